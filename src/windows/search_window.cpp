#include "windows/search_window.h"

#include "core/marking.h"
#include "core/product.h"
#include "core/selection.h"
#include "core/text.h"
#include "toolkit/dialogs.h"
#include "toolkit/spoken.h"
#include "windows/accessibility.h"
#include "windows/pictures.h"
#include "windows/program.h"
#include "windows/reader_window.h"
#include "windows/shared_actions.h"

namespace {

using toolkit::CellAlignment;

const toolkit::FormDesign kDesign{"Form2",         640, 480, 225, 56, /*maximized=*/true,
                                  /*centred=*/true};

constexpr std::string_view kMemoryWarning = "Memori Komputer anda ada indikasi bermasalah.";
// Marks take the pane's font from inside the line's number prefix.
constexpr long kHighlightProbePosition = 3;

}  // namespace

SearchWindow::SearchWindow(Program& program)
    : Form(kDesign),
      // Each component with its widget name and design place. Edit boxes
      // and radio buttons size themselves to their font.
      query(*this, "Edit1", "shabiin", {0, 9, 226, -1}),
      results(*this, "StringGrid1",
              {{"", 0},
               {"Surat", 200},
               {"Surat", 0, CellAlignment::kLeft, /*numeric=*/true},
               {"Ayat", 64, CellAlignment::kLeft, /*numeric=*/true}},
              {0, 40, 224, 436}),
      ordered_option(*this, "RadioButton1", "Berurutan", nullptr, {480, 24, -1, -1}),
      unordered_option(*this, "RadioButton2", "Tidak Berurutan", &ordered_option, {480, 0, -1, -1}),
      translation_pane(*this, "Memo1", {224, 296, 416, 170}),
      latin_search_button(*this, "Button1", "Cari Latin", {232, 8, 96, 32}),
      next_button(*this, "Button2", "Berikutnya>", {532, 260, 110, 32}),
      previous_button(*this, "Button3", "<Sebelumnya", {424, 260, 110, 32}),
      larger_text_button(*this, "Button4", "A", {240, 56, 26, 32}),
      smaller_text_button(*this, "Button5", "A", {264, 56, 26, 32}),
      arabic_pane(*this, "Memo2", {224, 88, 416, 170}),
      arabic_search_button(*this, "Button6", "Cari Arab", {336, 8, 96, 32}),
      play_button(*this, "Button7", SharedPlayPicture(), {300, 56, 50, 32}),
      link(*this, "Label29", "", 226, 266),
      program_(program) {
  SetColor(toolkit::kSkyBlue);
  GdkPixbuf* icon = NewIconB();
  SetIcon(icon);
  g_object_unref(icon);

  query.SetFontHeight(16);
  results.SetFontHeight(16);
  ordered_option.SetFontHeight(19);
  unordered_option.SetFontHeight(19);
  ordered_option.SetChecked(true);
  for (toolkit::Button* button : {&latin_search_button, &arabic_search_button}) {
    button->SetFontHeight(19);
  }
  for (toolkit::Button* button : {&next_button, &previous_button, &play_button}) {
    button->SetFontHeight(16);
  }
  larger_text_button.SetFontHeight(27);
  smaller_text_button.SetFontHeight(11);
  SetUpVersePanes(translation_pane, arabic_pane);
  SetUpWebLink(link, 19, [this] { return program_.state().link_address; });

  SetTabOrder({&query, &results, &unordered_option, &ordered_option, &translation_pane,
               &latin_search_button, &next_button, &previous_button, &larger_text_button,
               &smaller_text_button, &arabic_pane, &arabic_search_button, &play_button, &link});
  DescribeForScreenReaders(*this);
  toolkit::SetGroupName({&unordered_option, &ordered_option}, "Cara pencarian");

  OnShow = [this] { OnShown(); };
  OnClose = [this] { OnClosed(); };
  OnResize = [this] { OnResized(); };
  query.OnKeyPress = [this](char& key) { OnQueryKeyPress(key); };
  latin_search_button.OnClick = [this] { OnLatinSearchClicked(); };
  arabic_search_button.OnClick = [this] { OnArabicSearchClicked(); };
  results.OnClick = [this] { OnResultChosen(); };
  next_button.OnClick = [this] { OnNextClicked(); };
  previous_button.OnClick = [this] { OnPreviousClicked(); };
  larger_text_button.OnClick = [this] { OnLargerTextClicked(); };
  smaller_text_button.OnClick = [this] { OnSmallerTextClicked(); };
  play_button.OnClick = [this] { OnPlayClicked(); };
}

SearchWindow::~SearchWindow() = default;

void SearchWindow::OnShown() {
  const core::SharedState& state = program_.state();
  link.SetCaption(core::AssembleLinkCaption(state.chars));
  results.SetAlternateColor(toolkit::kAlternateRow);
  results.SetSortable(true);
  SetCaption(state.title_text + std::string(core::kSearchCaptionSuffix));
  arabic_pane.SetAlignment(toolkit::Alignment::kRight);
  arabic_pane.SetFontFamily(std::string(kArabicFamily));
  link.SetAccessibleDescription(state.link_address);
}

void SearchWindow::OnClosed() { program_.reader_window().SetEnabled(true); }

void SearchWindow::OnResized() {
  ApplyLayout(core::SearchWindowLayout(ClientWidth(), ClientHeight()), *this);
}

void SearchWindow::OnQueryKeyPress(char& key) {
  if (key == '\r') latin_search_button.Click();
}

core::SearchMode SearchWindow::Mode() const {
  return ordered_option.Checked() ? core::SearchMode::kOrdered : core::SearchMode::kUnordered;
}

void SearchWindow::Search(core::SearchScript script) {
  core::SharedState& state = program_.state();
  state.search.arabic_search = script == core::SearchScript::kArabic;
  const core::SearchOptions options{query.Text(), Mode(), script};
  state.search.query = core::EffectiveQuery(options);
  state.search.hit_count = 0;
  results.ReplaceRows({});

  const std::vector<core::SearchHit> hits =
      core::RunSearch(state.store, options, state.search.word_list, core::CatalogueVerseCounts(),
                      [] { toolkit::ShowMessage(std::string(kMemoryWarning)); });
  state.search.hit_count = static_cast<int>(hits.size());
  // Each row's texts are made as the grid takes them, into the same strings.
  const std::string empty;
  std::string surah, verse;
  results.ReplaceRows(hits.size(), [&](std::size_t r, const std::string** cells) {
    const core::SearchHit& hit = hits[r];
    surah = core::Decimal(hit.surah);
    verse = core::Decimal(hit.index);
    cells[0] = &empty;
    cells[1] = &hit.label;
    cells[2] = &surah;
    cells[3] = &verse;
  });
  toolkit::Announce(results, core::FoundRowsAnnouncement(hits.size()));
}

void SearchWindow::OnLatinSearchClicked() { Search(core::SearchScript::kLatin); }

void SearchWindow::OnArabicSearchClicked() { Search(core::SearchScript::kArabic); }

void SearchWindow::OnResultChosen() {
  core::SharedState& state = program_.state();
  const int row = results.Row();
  const int surah = ReadGridNumber(results.Cell(2, row));
  const int verse = ReadGridNumber(results.Cell(3, row));
  state.current_surah = surah;
  state.current_verse = verse;

  ShowCurrentVerse();

  // Marks are placed on the stored bytes, not the text as shown.
  const std::string arabic(state.store.arabic.At(surah, verse));
  const std::string line = core::TranslationLine(state.store, surah, verse);

  // A Latin query is marked in the translation, an Arabic one where it was
  // searched: in the Arabic text.
  const bool arabic_search = state.search.arabic_search;
  toolkit::RichMemo& pane = arabic_search ? arabic_pane : translation_pane;
  const std::string& shown = arabic_search ? arabic : line;
  state.search.query = arabic_search ? query.Text() : core::LowerAscii(query.Text());
  toolkit::TextAttributes highlight =
      pane.GetTextAttributes(arabic_search ? 0 : kHighlightProbePosition);
  highlight.color = toolkit::kRed;
  // The Arabic pane recolours its marks in place, keeping its shapes.
  highlight.bold = !arabic_search;

  std::vector<core::MarkRange> marks;
  if (ordered_option.Checked()) {
    marks = core::OrderedMarks(shown, state.search.query);
  } else {
    core::SplitWords(' ', state.search.query, state.search.word_list);
    marks = core::UnorderedMarks(shown, state.search.query);
  }
  for (const core::MarkRange& mark : marks)
    pane.SetTextAttributes(mark.start, mark.length, highlight);
}

void SearchWindow::OnNextClicked() {
  StepAndShow(program_.state(), StepDirection::kNext, translation_pane, arabic_pane);
}

void SearchWindow::OnPreviousClicked() {
  StepAndShow(program_.state(), StepDirection::kPrevious, translation_pane, arabic_pane);
}

void SearchWindow::ShowCurrentVerse() {
  const core::SharedState& state = program_.state();
  ShowVerseInPanes(state.store, state.current_surah, state.current_verse, translation_pane,
                   arabic_pane);
}

void SearchWindow::OnLargerTextClicked() { EnlargePanes(translation_pane, arabic_pane); }

void SearchWindow::OnSmallerTextClicked() { ShrinkPanes(translation_pane, arabic_pane); }

void SearchWindow::OnPlayClicked() { program_.reader_window().play_button.Click(); }
