// The reader window: the surah and verse lists, the Arabic and translation
// panes, stepping and go-to, zoom, playback, and the buttons that open the
// search and help windows. Its creation prepares the shared state; its
// first showing checks and loads the data files.
#pragma once

#include <string>

#include "toolkit/button.h"
#include "toolkit/edit.h"
#include "toolkit/form.h"
#include "toolkit/label.h"
#include "toolkit/rich_memo.h"
#include "toolkit/string_grid.h"
#include "windows/shared_actions.h"

class Program;

class TForm1 : public toolkit::Form {
 public:
  explicit TForm1(Program& program);
  ~TForm1() override;

  // Components, in tab order.
  toolkit::StringGrid StringGrid1;  // surah list
  toolkit::StringGrid StringGrid2;  // verse list
  toolkit::Button Button1;          // "Pencarian"
  toolkit::Button Button4;          // larger text
  toolkit::Button Button5;          // smaller text
  toolkit::RichMemo Memo2;          // Arabic pane
  toolkit::RichMemo Memo1;          // translation pane
  toolkit::Button Button3;          // "<Sebelumnya"
  toolkit::Button Button2;          // "Berikutnya>"
  toolkit::Edit Edit1;              // surah to go to
  toolkit::Edit Edit2;              // verse to go to
  toolkit::Button Button6;          // "Tampilkan"
  toolkit::Button Button7;          // play
  toolkit::Button Button8;          // "Rekam"
  toolkit::Button Button9;          // "Bantuan"
  toolkit::Label Label3;            // "Surat"
  toolkit::Label Label1;            // "/"
  toolkit::Label Label2;            // "Ayat"
  toolkit::Label Label29;           // web link

  void FormCreate();
  void FormShow();
  void FormResize();
  void StringGrid1Click();
  void StringGrid2Click();
  void ShowVerse();
  void Button1Click();
  void Button2Click();
  void Button3Click();
  void Button4Click();
  void Button5Click();
  void Button6Click();
  void Button7Click();
  void Button8Click();
  void Button9Click();
  void EnsureAudioFolder();
  void PlayAudioFile(const std::string& audio_path);
  void Label29Click();
  void Label29MouseEnter();
  void Label29MouseLeave();

 private:
  void FillSurahList();

  Program& program_;
  ComponentsByName components_;
};
