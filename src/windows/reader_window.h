// The reader window: the surah and verse lists, the Arabic and translation
// panes, stepping and go-to, zoom, and the buttons that play the verse and
// open the search and help windows. What those buttons start, and the
// checks and loading before the first showing, belong to its owner, which
// hands them in as callbacks.
#pragma once

#include <functional>

#include "core/scripture/verses.h"
#include "design/session.h"
#include "design/window_design.h"
#include "toolkit/button.h"
#include "toolkit/edit.h"
#include "toolkit/form.h"
#include "toolkit/label.h"
#include "toolkit/rich_memo.h"
#include "toolkit/string_grid.h"
#include "windows/window_parts.h"

class ReaderWindow : public toolkit::Form {
 public:
  struct Callbacks {
    // Checks and loads the data before the window first shows; it may end
    // the program.
    std::function<void()> start_up;
    std::function<void()> play;
    std::function<void()> open_search;
    std::function<void()> open_help;
  };

  ReaderWindow(core::Session& session, Callbacks callbacks);
  ~ReaderWindow() override;

  // Components, in tab order (Tab skips the captions before the link);
  // their widget names, places and captions are in the design table.
  toolkit::StringGrid surah_list;
  toolkit::StringGrid verse_list;
  toolkit::Button search_button;
  toolkit::Button larger_text_button;
  toolkit::Button smaller_text_button;
  toolkit::RichMemo arabic_pane;
  toolkit::RichMemo translation_pane;
  toolkit::Button previous_button;
  toolkit::Button next_button;
  toolkit::Edit go_to_surah;
  toolkit::Edit go_to_verse;
  toolkit::Button show_button;  // goes to the typed verse
  toolkit::Button play_button;
  toolkit::Button record_button;
  toolkit::Button help_button;
  toolkit::Label surah_label;
  toolkit::Label slash_label;
  toolkit::Label verse_label;
  toolkit::Label link;

  void OnShown();
  void OnResized();
  void OnSurahChosen();
  void OnVerseChosen();
  void OnSearchClicked();
  void OnNextClicked();
  void OnPreviousClicked();
  void OnLargerTextClicked();
  void OnSmallerTextClicked();
  void OnShowClicked();
  void OnPlayClicked();
  void OnRecordClicked();
  void OnHelpClicked();

  // Shows a verse as choosing its surah and then the verse in the two
  // lists does: each list on its row, scrolled to it, the verse list
  // holding the focus.
  void ChooseVerse(core::Verse verse);

 private:
  PartControl ControlOf(core::ReaderPart part);
  void FillSurahList();
  void ShowCurrentVerse();

  core::Session& session_;
  Callbacks callbacks_;
};
