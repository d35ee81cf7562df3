#include "windows/program.h"

#include "toolkit/application.h"
#include "windows/help_window.h"
#include "windows/reader_window.h"
#include "windows/recording_window.h"
#include "windows/search_window.h"

Program::Program() : reader_window_(std::make_unique<ReaderWindow>(*this)) {}

SearchWindow& Program::search_window() {
  if (!search_window_) search_window_ = std::make_unique<SearchWindow>(*this);
  return *search_window_;
}

RecordingWindow& Program::recording_window() {
  if (!recording_window_) recording_window_ = std::make_unique<RecordingWindow>(*this);
  return *recording_window_;
}

HelpWindow& Program::help_window() {
  if (!help_window_) help_window_ = std::make_unique<HelpWindow>(*this);
  return *help_window_;
}

Program::~Program() {
  help_window_.reset();
  recording_window_.reset();
  search_window_.reset();
  reader_window_.reset();
}

void Program::Run() { toolkit::Application::Instance().Run(); }
