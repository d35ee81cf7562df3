// The program object: it runs start-up (the shared texts, then, when the
// reader window first shows, the data checks and loading, and the decision
// to end on a failure), owns the session all windows share and the four
// windows, the reader window first, which makes it the main window, and
// wires what one window's buttons mean for the others.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "core/data/data_check.h"
#include "core/product/char_table.h"
#include "core/recitation/recitation_files.h"
#include "core/scripture/verses.h"
#include "design/session.h"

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

  core::Session& session() { return session_; }
  ReaderWindow& reader_window() { return *reader_window_; }
  // The other windows are built hidden when first wanted: the search and
  // help windows as they are first shown, the recording window (never
  // shown) when asked for. Start-up builds the reader window alone.
  SearchWindow& search_window();
  RecordingWindow& recording_window();
  HelpWindow& help_window();
  // False until the user first asks for help.
  bool help_requested() const;

  // Shows the reader window and runs until it closes; with a verse, the
  // reader shows it once start-up is done, as if chosen in its lists.
  void Run(std::optional<core::Verse> start_verse = std::nullopt);

  // Where the recitation player lives; only tests point it elsewhere.
  void set_player_path(std::string path) { player_path_ = std::move(path); }
  // Reference digests for data files other than the delivered ones; only
  // tests set them, the product always checks against its own digests.
  void set_reference_digests(const core::ReferenceDigests& digests) { digests_override_ = digests; }

 private:
  // Before the reader window first shows: the data checks, each failure
  // told and ending the program, then the data loaded whatever came of
  // them.
  void CheckAndLoadData();
  void OpenSearchWindow();
  void Play();

  core::Session session_;
  std::string player_path_{core::kPlayerPath};
  std::optional<core::ReferenceDigests> digests_override_;
  // Until the checks have run.
  std::unique_ptr<core::DigestsTakenAhead> digests_ahead_;
  std::unique_ptr<ReaderWindow> reader_window_;
  std::unique_ptr<SearchWindow> search_window_;
  std::unique_ptr<RecordingWindow> recording_window_;
  std::unique_ptr<HelpWindow> help_window_;
};
