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

class Program;

class ReaderWindow : public toolkit::Form {
 public:
  explicit ReaderWindow(Program& program);
  ~ReaderWindow() override;

  // Components, in tab order; their widget names are in the constructor.
  toolkit::StringGrid surah_list;
  toolkit::StringGrid verse_list;
  toolkit::Button search_button;  // "Pencarian"
  toolkit::Button larger_text_button;
  toolkit::Button smaller_text_button;
  toolkit::RichMemo arabic_pane;
  toolkit::RichMemo translation_pane;
  toolkit::Button previous_button;
  toolkit::Button next_button;
  toolkit::Edit go_to_surah;
  toolkit::Edit go_to_verse;
  toolkit::Button show_button;  // "Tampilkan": go to the typed verse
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

 private:
  void PrepareSharedState();
  void FillSurahList();
  void ShowCurrentVerse();
  void PlayAudioFile(const std::string& audio_path);

  Program& program_;
};
