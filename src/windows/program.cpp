#include "windows/program.h"

#include "core/data/data_check.h"
#include "core/data/data_folder.h"
#include "core/scripture/catalogue.h"
#include "core/scripture/verse_store.h"
#include "toolkit/application.h"
#include "toolkit/dialogs.h"
#include "toolkit/dispatch.h"
#include "windows/help_window.h"
#include "windows/reader_window.h"
#include "windows/recitation.h"
#include "windows/recording_window.h"
#include "windows/search_window.h"

Program::Program() {
  // The texts kept as cell numbers are made once, before any window needs
  // them.
  session_.chars.Fill();
  // The data files' digests are read on a worker thread while the reader
  // window is built; the checks take them when the window first shows.
  digests_ahead_ =
      std::make_unique<core::DigestsTakenAhead>(core::AssembleCheckFileNames(session_.chars));
  session_.link_address = core::AssembleLinkAddress(session_.chars);
  session_.title_text = core::AssembleTitleText(session_.chars);
  core::SetLatinNames(session_.store);

  reader_window_ = std::make_unique<ReaderWindow>(
      session_, ReaderWindow::Callbacks{
                    .start_up = [this] { CheckAndLoadData(); },
                    .play = [this] { Play(); },
                    .open_search = [this] { OpenSearchWindow(); },
                    .open_help = [this] { help_window().ShowRequested(); },
                });
}

SearchWindow& Program::search_window() {
  if (!search_window_) {
    search_window_ = std::make_unique<SearchWindow>(
        session_, SearchWindow::Callbacks{
                      .closed = [this] { reader_window_->SetEnabled(true); },
                      // The reader is disabled meanwhile; playing does not
                      // go through it.
                      .play = [this] { Play(); },
                  });
  }
  return *search_window_;
}

// The reader takes no input while the search window is open: it is disabled
// once the search window shows, and enabled again when that closes.
void Program::OpenSearchWindow() {
  search_window().Show();
  reader_window_->SetEnabled(false);
}

RecordingWindow& Program::recording_window() {
  if (!recording_window_) recording_window_ = std::make_unique<RecordingWindow>();
  return *recording_window_;
}

HelpWindow& Program::help_window() {
  if (!help_window_) help_window_ = std::make_unique<HelpWindow>(session_);
  return *help_window_;
}

bool Program::help_requested() const { return help_window_ && help_window_->help_requested(); }

Program::~Program() {
  help_window_.reset();
  recording_window_.reset();
  search_window_.reset();
  reader_window_.reset();
}

void Program::CheckAndLoadData() {
  core::DataFileChecks checks = core::ProductDataFileChecks(session_.chars);
  if (digests_override_) checks.digests = *digests_override_;
  core::RunDataFileChecks(
      checks,
      [this](const std::string& message) {
        toolkit::ShowMessage(message);
        reader_window_->Close();
      },
      digests_ahead_.get());
  digests_ahead_.reset();

  core::LoadVerseStoreByName(session_.store);
}

void Program::Play() { PlayCurrentVerse(session_, player_path_); }

void Program::Run(std::optional<core::Verse> start_verse) {
  toolkit::Application& application = toolkit::Application::Instance();
  if (start_verse) {
    reader_window_->Show();
    if (application.terminated()) return;
    toolkit::RunHandler([&] { reader_window_->ChooseVerse(*start_verse); });
  }
  application.Run();
}
