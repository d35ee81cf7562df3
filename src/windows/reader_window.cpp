#include "windows/reader_window.h"

#include "core/base/text.h"
#include "core/product/product.h"
#include "core/recitation/recitation_files.h"
#include "core/scripture/catalogue.h"
#include "design/layout.h"
#include "toolkit/dialogs.h"
#include "windows/pictures.h"
#include "windows/verse_panes.h"
#include "windows/web_link.h"

namespace {

using toolkit::CellAlignment;
using Part = core::ReaderPart;

// The heading row and one row per surah.
constexpr int kSurahListRows = 1 + core::kSurahCount;
constexpr std::string_view kSurahRangeMessage = "Masukkan bilangan antara 1 s/d 114";
constexpr std::string_view kVerseRangeMessage = "Masukkan bilangan antara 1 s/d ";

// The data row whose number cell names `number`, 0 when none does; a
// sorted list has it elsewhere than at row `number`.
int RowNumbered(const toolkit::StringGrid& list, int number) {
  const std::string wanted = core::Decimal(number);
  for (int row = 1; row < list.RowCount(); ++row) {
    if (list.Cell(1, row) == wanted) return row;
  }
  return 0;
}

}  // namespace

ReaderWindow::ReaderWindow(core::Session& session, Callbacks callbacks)
    : Form(FormDesignOf(core::kReaderFrame)),
      surah_list(*this, Placed(Part::kSurahList),
                 {{"", 0}, {"No", 22, CellAlignment::kRight, /*numeric=*/true}, {"Surat", 114}}),
      verse_list(*this, Placed(Part::kVerseList),
                 {{"", 0}, {"Ayat", 50, CellAlignment::kCentre, /*numeric=*/true}}),
      search_button(*this, Placed(Part::kSearchButton)),
      larger_text_button(*this, Placed(Part::kLargerTextButton)),
      smaller_text_button(*this, Placed(Part::kSmallerTextButton)),
      arabic_pane(*this, Placed(Part::kArabicPane)),
      translation_pane(*this, Placed(Part::kTranslationPane)),
      previous_button(*this, Placed(Part::kPreviousButton)),
      next_button(*this, Placed(Part::kNextButton)),
      go_to_surah(*this, Placed(Part::kGoToSurah)),
      go_to_verse(*this, Placed(Part::kGoToVerse)),
      show_button(*this, Placed(Part::kShowButton)),
      play_button(*this, Placed(Part::kPlayButton), SharedPlayPicture()),
      record_button(*this, Placed(Part::kRecordButton)),
      help_button(*this, Placed(Part::kHelpButton)),
      surah_label(*this, Placed(Part::kSurahLabel)),
      slash_label(*this, Placed(Part::kSlashLabel)),
      verse_label(*this, Placed(Part::kVerseLabel)),
      link(*this, Placed(Part::kLink)),
      session_(session),
      callbacks_(std::move(callbacks)) {
  SetColor(toolkit::kMoneyGreen);
  SetIcon(NewGreenBookIcon());

  ApplyDesignFonts<Part>([this](Part part) { return ControlOf(part); });
  for (toolkit::Edit* edit : {&go_to_surah, &go_to_verse}) edit->SetCentred(true);
  SetUpVersePanes(translation_pane, arabic_pane);
  SetUpWebLink(link, [this] { return session_.link_address; });
  surah_list.SetRowCount(kSurahListRows);
  surah_list.SetSortable(true);
  verse_list.SetSortable(true);

  SetTabOrder({&surah_list, &verse_list, &search_button, &larger_text_button, &smaller_text_button,
               &arabic_pane, &translation_pane, &previous_button, &next_button, &go_to_surah,
               &go_to_verse, &show_button, &play_button, &record_button, &help_button, &link});
  DescribeForScreenReaders<Part>([this](Part part) { return ControlOf(part); });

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

  SetCaption(session_.title_text + std::string(core::kReaderCaptionSuffix));
  surah_list.SetAlternateColor(toolkit::kAlternateRow);
  verse_list.SetAlternateColor(toolkit::kAlternateRow);
}

ReaderWindow::~ReaderWindow() = default;

PartControl ReaderWindow::ControlOf(Part part) {
  switch (part) {
    case Part::kSurahList:
      return surah_list;
    case Part::kVerseList:
      return verse_list;
    case Part::kTranslationPane:
      return translation_pane;
    case Part::kArabicPane:
      return arabic_pane;
    case Part::kSearchButton:
      return search_button;
    case Part::kLargerTextButton:
      return larger_text_button;
    case Part::kSmallerTextButton:
      return smaller_text_button;
    case Part::kNextButton:
      return next_button;
    case Part::kPreviousButton:
      return previous_button;
    case Part::kShowButton:
      return show_button;
    case Part::kPlayButton:
      return play_button;
    case Part::kRecordButton:
      return record_button;
    case Part::kHelpButton:
      return help_button;
    case Part::kSlashLabel:
      return slash_label;
    case Part::kVerseLabel:
      return verse_label;
    case Part::kSurahLabel:
      return surah_label;
    case Part::kLink:
      return link;
    case Part::kGoToSurah:
      return go_to_surah;
    case Part::kGoToVerse:
      return go_to_verse;
    case Part::kCount:
      break;
  }
  return surah_list;  // not reached: every part is listed above
}

void ReaderWindow::OnShown() {
  link.SetCaption(core::AssembleLinkCaption(session_.chars));
  link.SetAccessibleDescription(session_.link_address);
  callbacks_.start_up();
  FillSurahList();
}

void ReaderWindow::FillSurahList() {
  const core::VerseStore& store = session_.store;
  for (int s = 1; s <= core::kSurahCount; ++s) {
    surah_list.SetCell(1, s, core::Decimal(s));
    surah_list.SetCell(
        2, s,
        std::string(store.translation.At(s, 0)) + "(" + std::string(store.arabic.At(s, 0)) + ")");
  }
}

void ReaderWindow::OnResized() {
  ApplyLayout(core::ReaderWindowLayout(ClientWidth(), ClientHeight()),
              [this](Part part) { return ControlOf(part); });
}

void ReaderWindow::OnSurahChosen() {
  // The row's own number cell names the surah, so a sorted list still
  // shows what was clicked.
  const auto surah = core::ParseWholeNumber(surah_list.Cell(1, surah_list.Row()));
  if (!surah || *surah < 1 || *surah > core::kSurahCount) return;
  session_.current_surah = *surah;
  const int count = core::VerseCount(*surah);
  verse_list.SetRowCount(count + 1);
  for (int r = 1; r <= count; ++r) verse_list.SetCell(1, r, core::Decimal(r));
  session_.current_verse = 0;
}

void ReaderWindow::OnVerseChosen() {
  if (verse_list.RowCount() <= 1) return;
  const auto verse = core::ParseWholeNumber(verse_list.Cell(1, verse_list.Row()));
  if (!verse || *verse < 1) return;
  // After go-to or a search moved to a shorter surah, rows past its end
  // name no verse.
  if (*verse > core::VerseCount(session_.current_surah)) return;
  session_.current_verse = *verse;
  ShowCurrentVerse();
}

void ReaderWindow::ChooseVerse(core::Verse verse) {
  const int surah_row = RowNumbered(surah_list, verse.surah);
  if (surah_row == 0) return;
  surah_list.SetRow(surah_row);
  surah_list.ScrollToRow(surah_row);
  OnSurahChosen();
  const int verse_row = RowNumbered(verse_list, verse.verse);
  if (verse_row == 0) return;
  verse_list.SetRow(verse_row);
  verse_list.ScrollToRow(verse_row);
  verse_list.SetFocus();
  OnVerseChosen();
}

void ReaderWindow::ShowCurrentVerse() {
  ShowVerseInPanes(session_.store, {session_.current_surah, session_.current_verse},
                   translation_pane, arabic_pane);
}

void ReaderWindow::OnNextClicked() {
  StepAndShow(session_, StepDirection::kNext, translation_pane, arabic_pane);
}

void ReaderWindow::OnPreviousClicked() {
  StepAndShow(session_, StepDirection::kPrevious, translation_pane, arabic_pane);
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
  session_.current_surah = *surah;
  session_.current_verse = *verse;
  ShowCurrentVerse();
}

void ReaderWindow::OnLargerTextClicked() { EnlargePanes(translation_pane, arabic_pane); }

void ReaderWindow::OnSmallerTextClicked() { ShrinkPanes(translation_pane, arabic_pane); }

void ReaderWindow::OnPlayClicked() { callbacks_.play(); }

void ReaderWindow::OnRecordClicked() { toolkit::ShowMessage(core::RecordingUnavailableMessage()); }

void ReaderWindow::OnHelpClicked() { callbacks_.open_help(); }

void ReaderWindow::OnSearchClicked() { callbacks_.open_search(); }
