// The program object: the state all windows share and the four windows,
// the reader window first, which makes it the main window. Windows reach
// the state and each other through here.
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
  // The other windows are built hidden when first wanted, which is when
  // they are first shown: start-up builds the reader window alone.
  SearchWindow& search_window();
  RecordingWindow& recording_window();
  HelpWindow& help_window();

  // Shows the reader window and runs until it closes.
  void Run();

 private:
  core::SharedState state_;
  std::unique_ptr<ReaderWindow> reader_window_;
  std::unique_ptr<SearchWindow> search_window_;
  std::unique_ptr<RecordingWindow> recording_window_;
  std::unique_ptr<HelpWindow> help_window_;
};
