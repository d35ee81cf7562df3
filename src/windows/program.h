// The program object: the state all windows share and the four windows,
// created in start-up order (the reader window first, which makes it the
// main window). Windows reach the state and each other through here.
#pragma once

#include <memory>

#include "core/shared_state.h"

class ReaderWindow;
class SearchWindow;
class RecordingWindow;
class HelpWindow;

class Program {
 public:
  Program();
  ~Program();
  Program(const Program&) = delete;
  Program& operator=(const Program&) = delete;

  core::SharedState& state() { return state_; }
  ReaderWindow& reader_window() { return *reader_window_; }
  SearchWindow& search_window() { return *search_window_; }
  RecordingWindow& recording_window() { return *recording_window_; }
  HelpWindow& help_window() { return *help_window_; }

  // Shows the reader window and runs until it closes.
  void Run();

 private:
  core::SharedState state_;
  std::unique_ptr<ReaderWindow> reader_window_;
  std::unique_ptr<SearchWindow> search_window_;
  std::unique_ptr<RecordingWindow> recording_window_;
  std::unique_ptr<HelpWindow> help_window_;
};
