#include "windows/program.h"

#include "toolkit/application.h"
#include "windows/help_window.h"
#include "windows/reader_window.h"
#include "windows/recording_window.h"
#include "windows/search_window.h"

Program::Program()
    : reader_window_(std::make_unique<ReaderWindow>(*this)),
      search_window_(std::make_unique<SearchWindow>(*this)),
      recording_window_(std::make_unique<RecordingWindow>(*this)),
      help_window_(std::make_unique<HelpWindow>(*this)) {}

Program::~Program() {
  help_window_.reset();
  recording_window_.reset();
  search_window_.reset();
  reader_window_.reset();
}

void Program::Run() { toolkit::Application::Instance().Run(); }
