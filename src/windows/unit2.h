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
#include "windows/shared_actions.h"

class Program;

class TForm2 : public toolkit::Form {
 public:
  explicit TForm2(Program& program);
  ~TForm2() override;

  toolkit::Edit Edit1;                // query
  toolkit::StringGrid StringGrid1;    // results
  toolkit::RadioButton RadioButton1;  // "Berurutan"
  toolkit::RadioButton RadioButton2;  // "Tidak Berurutan"
  toolkit::RichMemo Memo1;            // translation pane
  toolkit::Button Button1;            // "Cari Latin"
  toolkit::Button Button2;            // "Berikutnya>"
  toolkit::Button Button3;            // "<Sebelumnya"
  toolkit::Button Button4;            // larger text
  toolkit::Button Button5;            // smaller text
  toolkit::RichMemo Memo2;            // Arabic pane
  toolkit::Button Button6;            // "Cari Arab"
  toolkit::Button Button7;            // play
  toolkit::Label Label29;             // web link

  void FormShow();
  void FormClose();
  void FormResize();
  void Edit1KeyPress(char& key);
  void Button1Click();
  void Button6Click();
  void StringGrid1Click();
  void Button2Click();
  void Button3Click();
  void ShowSearchVerse();
  void Button4Click();
  void Button5Click();
  void Button7Click();
  void Label29Click();
  void Label29MouseEnter();
  void Label29MouseLeave();

 private:
  void Search(core::SearchScript script);
  core::SearchMode Mode() const;

  Program& program_;
  ComponentsByName components_;
};
