#include "windows/reader_window.h"

#include <glib.h>

#include "core/audio.h"
#include "core/data_check.h"
#include "core/layout.h"
#include "core/product.h"
#include "core/selection.h"
#include "core/text.h"
#include "toolkit/dialogs.h"
#include "toolkit/process.h"
#include "windows/accessibility.h"
#include "windows/help_window.h"
#include "windows/pictures.h"
#include "windows/program.h"
#include "windows/search_window.h"
#include "windows/shared_actions.h"

namespace {

using toolkit::CellAlignment;

const toolkit::FormDesign kDesign{"Form1", 640, 480, 194, 90, /*maximized=*/true};

constexpr int kSurahListRows = 115;
constexpr std::string_view kSurahRangeMessage = "Masukkan bilangan antara 1 s/d 114";
constexpr std::string_view kVerseRangeMessage = "Masukkan bilangan antara 1 s/d ";

}  // namespace

ReaderWindow::ReaderWindow(Program& program)
    : Form(kDesign),
      // Each component with its widget name and design place.
      surah_list(*this, "StringGrid1",
                 {{"", 0}, {"No", 22, CellAlignment::kRight, /*numeric=*/true}, {"Surat", 114}},
                 {0, 0, 152, 480}),
      verse_list(*this, "StringGrid2",
                 {{"", 0}, {"Ayat", 50, CellAlignment::kCentre, /*numeric=*/true}},
                 {152, 0, 72, 480}),
      search_button(*this, "Button1", "Pencarian", {424, 0, 104, 32}),
      larger_text_button(*this, "Button4", "A", {230, 0, 26, 32}),
      smaller_text_button(*this, "Button5", "A", {255, 0, 26, 32}),
      arabic_pane(*this, "Memo2", {224, 40, 416, 180}),
      translation_pane(*this, "Memo1", {224, 264, 416, 180}),
      previous_button(*this, "Button3", "<Sebelumnya", {420, 226, 110, 32}),
      next_button(*this, "Button2", "Berikutnya>", {530, 226, 110, 32}),
      // Edit boxes take the height their font needs, as radio buttons and
      // labels take their whole size: the layout never sets it.
      go_to_surah(*this, "Edit1", "", {312, 448, 47, -1}),
      go_to_verse(*this, "Edit2", "", {384, 448, 47, -1}),
      show_button(*this, "Button6", "Tampilkan", {512, 448, 128, 32}),
      play_button(*this, "Button7", SharedPlayPicture(), {360, 0, 50, 32}),
      record_button(*this, "Button8", "Rekam", {288, 0, 72, 32}),
      help_button(*this, "Button9", "Bantuan", {544, 0, 96, 32}),
      surah_label(*this, "Label3", "Surat", 264, 450),
      slash_label(*this, "Label1", "/", 368, 450),
      verse_label(*this, "Label2", "Ayat", 440, 450),
      link(*this, "Label29", "", 228, 230),
      program_(program) {
  SetColor(toolkit::kMoneyGreen);
  GdkPixbuf* icon = NewIconA();
  SetIcon(icon);
  g_object_unref(icon);

  // Design fonts, as character heights in pixels.
  surah_list.SetFontHeight(16);
  verse_list.SetFontHeight(16);
  for (toolkit::Button* button : {&search_button, &record_button, &help_button}) {
    button->SetFontHeight(19);
  }
  larger_text_button.SetFontHeight(27);
  smaller_text_button.SetFontHeight(11);
  for (toolkit::Button* button : {&next_button, &previous_button, &show_button}) {
    button->SetFontHeight(16);
  }
  for (toolkit::Label* label : {&slash_label, &verse_label, &surah_label}) label->SetFontHeight(16);
  for (toolkit::Edit* edit : {&go_to_surah, &go_to_verse}) {
    edit->SetFontHeight(16);
    edit->SetCentred(true);
  }
  SetUpVersePanes(translation_pane, arabic_pane);
  SetUpWebLink(link, 19, [this] { return program_.state().link_address; });
  surah_list.SetRowCount(kSurahListRows);
  surah_list.SetSortable(true);
  verse_list.SetSortable(true);

  SetTabOrder({&surah_list, &verse_list, &search_button, &larger_text_button, &smaller_text_button,
               &arabic_pane, &translation_pane, &previous_button, &next_button, &go_to_surah,
               &go_to_verse, &show_button, &play_button, &record_button, &help_button, &link});
  DescribeForScreenReaders(*this);

  OnShow = [this] { OnShown(); };
  OnResize = [this] { OnResized(); };
  surah_list.OnClick = [this] { OnSurahChosen(); };
  verse_list.OnClick = [this] { OnVerseChosen(); };
  search_button.OnClick = [this] { OnSearchClicked(); };
  next_button.OnClick = [this] { OnNextClicked(); };
  previous_button.OnClick = [this] { OnPreviousClicked(); };
  larger_text_button.OnClick = [this] { OnLargerTextClicked(); };
  smaller_text_button.OnClick = [this] { OnSmallerTextClicked(); };
  show_button.OnClick = [this] { OnShowClicked(); };
  play_button.OnClick = [this] { OnPlayClicked(); };
  record_button.OnClick = [this] { OnRecordClicked(); };
  help_button.OnClick = [this] { OnHelpClicked(); };

  PrepareSharedState();
}

ReaderWindow::~ReaderWindow() = default;

void ReaderWindow::PrepareSharedState() {
  core::SharedState& state = program_.state();
  state.chars.Fill();
  state.link_address = core::AssembleLinkAddress(state.chars);
  state.title_text = core::AssembleTitleText(state.chars);
  SetCaption(state.title_text + std::string(core::kReaderCaptionSuffix));
  surah_list.SetAlternateColor(toolkit::kAlternateRow);
  verse_list.SetAlternateColor(toolkit::kAlternateRow);
  state.search.word_list.clear();
  core::SetLatinNames(state.store);
}

void ReaderWindow::OnShown() {
  core::SharedState& state = program_.state();
  arabic_pane.SetAlignment(toolkit::Alignment::kRight);
  link.SetCaption(core::AssembleLinkCaption(state.chars));
  link.SetAccessibleDescription(state.link_address);

  core::DataFileChecks checks = core::ProductDataFileChecks(state.chars);
  if (state.digests_override) checks.digests = *state.digests_override;
  core::RunDataFileChecks(checks, [this](const std::string& message) {
    toolkit::ShowMessage(message);
    Close();
  });

  core::LoadSurahHeadings(std::string(core::kSurahFileName), state.store);
  core::LoadVerses(std::string(core::kTranslationFileName), state.store.translation);
  core::LoadVerses(std::string(core::kArabicFileName), state.store.arabic);
  FillSurahList();
  arabic_pane.SetAlignment(toolkit::Alignment::kRight);
}

void ReaderWindow::FillSurahList() {
  const core::VerseStore& store = program_.state().store;
  for (int s = 1; s <= core::kSurahCount; ++s) {
    surah_list.SetCell(1, s, core::Decimal(s));
    surah_list.SetCell(
        2, s,
        std::string(store.translation.At(s, 0)) + "(" + std::string(store.arabic.At(s, 0)) + ")");
  }
}

void ReaderWindow::OnResized() {
  ApplyLayout(core::ReaderWindowLayout(ClientWidth(), ClientHeight()), *this);
}

void ReaderWindow::OnSurahChosen() {
  // The row's own number cell names the surah, so a sorted list still
  // shows what was clicked.
  const auto surah = core::ParseWholeNumber(surah_list.Cell(1, surah_list.Row()));
  if (!surah || *surah < 1 || *surah > core::kSurahCount) return;
  core::SharedState& state = program_.state();
  state.current_surah = *surah;
  const int count = core::VerseCount(*surah);
  verse_list.SetRowCount(count + 1);
  for (int r = 1; r <= count; ++r) verse_list.SetCell(1, r, core::Decimal(r));
  state.current_verse = 0;
}

void ReaderWindow::OnVerseChosen() {
  if (verse_list.RowCount() <= 1) return;
  core::SharedState& state = program_.state();
  const auto verse = core::ParseWholeNumber(verse_list.Cell(1, verse_list.Row()));
  if (!verse || *verse < 1) return;
  // After go-to or a search moved to a shorter surah, rows past its end
  // name no verse.
  if (*verse > core::VerseCount(state.current_surah)) return;
  state.current_verse = *verse;
  ShowCurrentVerse();
}

void ReaderWindow::ShowCurrentVerse() {
  const core::SharedState& state = program_.state();
  ShowVerseInPanes(state.store, state.current_surah, state.current_verse, translation_pane,
                   arabic_pane);
}

void ReaderWindow::OnNextClicked() {
  StepAndShow(program_.state(), StepDirection::kNext, translation_pane, arabic_pane);
}

void ReaderWindow::OnPreviousClicked() {
  StepAndShow(program_.state(), StepDirection::kPrevious, translation_pane, arabic_pane);
}

void ReaderWindow::OnShowClicked() {
  const auto surah = core::ParseWholeNumber(go_to_surah.Text());
  if (!surah || *surah < 1 || *surah > core::kSurahCount) {
    toolkit::ShowMessage(std::string(kSurahRangeMessage));
    go_to_surah.SetFocus();
    return;
  }
  const int count = core::VerseCount(*surah);
  const auto verse = core::ParseWholeNumber(go_to_verse.Text());
  if (!verse || *verse < 1 || *verse > count) {
    toolkit::ShowMessage(std::string(kVerseRangeMessage) + core::Decimal(count));
    go_to_verse.SetFocus();
    return;
  }
  core::SharedState& state = program_.state();
  state.current_surah = *surah;
  state.current_verse = *verse;
  ShowCurrentVerse();
}

void ReaderWindow::OnLargerTextClicked() { EnlargePanes(translation_pane, arabic_pane); }

void ReaderWindow::OnSmallerTextClicked() { ShrinkPanes(translation_pane, arabic_pane); }

void ReaderWindow::OnPlayClicked() {
  const core::SharedState& state = program_.state();
  if (state.current_surah == 0) {
    toolkit::ShowMessage(std::string(core::kChooseSurahMessage));
    return;
  }
  if (state.current_verse == 0) {
    toolkit::ShowMessage(std::string(core::kChooseVerseMessage));
    return;
  }
  // A failure to make the folder shows up as the missing-file message.
  core::EnsureAudioFolder();
  if (const auto path = core::FindRecitation(state.current_surah, state.current_verse)) {
    PlayAudioFile(*path);
    return;
  }
  toolkit::ShowMessage(
      core::MissingAudioMessage(core::AudioPath(state.current_surah, state.current_verse, ".mp3")));
}

void ReaderWindow::PlayAudioFile(const std::string& audio_path) {
  gchar* working_directory = g_get_current_dir();
  const std::vector<std::string> arguments =
      core::PlayerArguments(program_.state().player_path, working_directory, audio_path);
  g_free(working_directory);
  toolkit::StartDetached(arguments);
}

void ReaderWindow::OnRecordClicked() { toolkit::ShowMessage(core::RecordingUnavailableMessage()); }

void ReaderWindow::OnHelpClicked() {
  program_.state().help_requested = true;
  program_.help_window().Show();
}

void ReaderWindow::OnSearchClicked() {
  program_.search_window().Show();
  SetEnabled(false);
}
