// The search window: a query field, the Latin and Arabic searches in two
// modes, the result grid, the chosen verse with the query marked, stepping
// from it, zoom and play. It keeps its own last search; what closing it and
// playing mean for the rest of the program, its owner says.
#pragma once

#include <functional>

#include "core/search/exact_search.h"
#include "design/session.h"
#include "design/window_design.h"
#include "toolkit/button.h"
#include "toolkit/edit.h"
#include "toolkit/form.h"
#include "toolkit/label.h"
#include "toolkit/radio_button.h"
#include "toolkit/rich_memo.h"
#include "toolkit/string_grid.h"
#include "windows/window_parts.h"

class SearchWindow : public toolkit::Form {
 public:
  struct Callbacks {
    std::function<void()> closed;
    std::function<void()> play;
  };

  SearchWindow(core::Session& session, Callbacks callbacks);
  ~SearchWindow() override;

  // Components; their widget names, places and captions are in the design
  // table.
  toolkit::Edit query;
  toolkit::StringGrid results;
  toolkit::RadioButton ordered_option;
  toolkit::RadioButton unordered_option;
  toolkit::RichMemo translation_pane;
  toolkit::Button latin_search_button;
  toolkit::Button next_button;
  toolkit::Button previous_button;
  toolkit::Button larger_text_button;
  toolkit::Button smaller_text_button;
  toolkit::RichMemo arabic_pane;
  toolkit::Button arabic_search_button;
  toolkit::Button play_button;
  toolkit::Label link;

  // The options of the last search run; of these, only its script decides
  // how a chosen row is marked (the query and mode are read at the click).
  const core::SearchOptions& last_search() const { return last_search_; }

  void OnShown();
  void OnClosed();
  void OnResized();
  void OnQueryKeyPress(char& key);
  void OnLatinSearchClicked();
  void OnArabicSearchClicked();
  void OnResultChosen();
  void OnNextClicked();
  void OnPreviousClicked();
  void OnLargerTextClicked();
  void OnSmallerTextClicked();
  void OnPlayClicked();
  // Shows the current verse in the panes, unmarked.
  void ShowCurrentVerse();

 private:
  PartControl ControlOf(core::SearchPart part);
  void Search(core::SearchScript script);
  core::WordOrder Order() const;

  core::Session& session_;
  Callbacks callbacks_;
  core::SearchOptions last_search_;
};
