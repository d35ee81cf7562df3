// The search window: a query field, the Latin and Arabic searches in two
// modes, the result grid, the chosen verse with the query marked, stepping
// from it, zoom and play. Opening it disables the reader window.
#pragma once

#include "core/search.h"
#include "toolkit/button.h"
#include "toolkit/edit.h"
#include "toolkit/form.h"
#include "toolkit/label.h"
#include "toolkit/radio_button.h"
#include "toolkit/rich_memo.h"
#include "toolkit/string_grid.h"

class Program;

class SearchWindow : public toolkit::Form {
 public:
  explicit SearchWindow(Program& program);
  ~SearchWindow() override;

  // Components; their widget names are in the constructor.
  toolkit::Edit query;
  toolkit::StringGrid results;
  toolkit::RadioButton ordered_option;    // "Berurutan"
  toolkit::RadioButton unordered_option;  // "Tidak Berurutan"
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
  void Search(core::SearchScript script);
  core::SearchMode Mode() const;

  Program& program_;
};
