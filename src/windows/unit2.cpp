/*
 * The search window runs a query over the stored texts, lists the hits and shows a chosen one with
 * the query marked in red. Search fills the grid and records in the shared state which script was
 * used; a click on a result reads the verse numbers back from the grid, makes them the shared
 * selection, draws the panes and then adds the marks. Because the reader window uses the same
 * selection, playing is left to its button. The reader is disabled while this window is open and
 * enabled again when it closes.
 */
#include "windows/unit2.h"

#include "core/marking.h"
#include "core/product.h"
#include "core/selection.h"
#include "core/text.h"
#include "toolkit/dialogs.h"
#include "windows/pictures.h"
#include "windows/program.h"
#include "windows/unit1.h"

namespace {

using toolkit::CellAlignment;

const toolkit::FormDesign kDesign{"Form2",           640,  480, 225, 56, /*maximized=*/true,
                                  /*centred=*/true};

constexpr std::string_view kArabicFamily = "Scheherazade";
constexpr std::string_view kMemoryWarning = "Memori Komputer anda ada indikasi bermasalah.";
// Marks take the pane's font from inside the line's number prefix.
constexpr long kHighlightProbePosition = 3;

// Lies in this file's unnamed namespace, so it keeps a picture separate from the one behind the
// reader's function of the same name.
GdkPixbuf* PlayPicture() {
  static GdkPixbuf* picture = NewPlayPicture();
  return picture;
}

}  // namespace

// The second "Surat" column has no width: it carries the surah number out of sight for
// StringGrid1Click, while the first shows the label. RadioButton2 joins the group of RadioButton1
// through its address, so RadioButton1 must be declared earlier in the header.
TForm2::TForm2(Program& program)
    : Form(kDesign),
      // Edit boxes and radio buttons size themselves to their font.
      Edit1(*this, "Edit1", "shabiin", {0, 9, 226, -1}),
      StringGrid1(*this, "StringGrid1",
                  {{"", 0},
                   {"Surat", 200},
                   {"Surat", 0, CellAlignment::kLeft, /*numeric=*/true},
                   {"Ayat", 64, CellAlignment::kLeft, /*numeric=*/true}},
                  {0, 40, 224, 436}),
      RadioButton1(*this, "RadioButton1", "Berurutan", nullptr, {480, 24, -1, -1}),
      RadioButton2(*this, "RadioButton2", "Tidak Berurutan", &RadioButton1, {480, 0, -1, -1}),
      Memo1(*this, "Memo1", {224, 296, 416, 170}),
      Button1(*this, "Button1", "Cari Latin", {232, 8, 96, 32}),
      Button2(*this, "Button2", "Berikutnya>", {532, 260, 110, 32}),
      Button3(*this, "Button3", "<Sebelumnya", {424, 260, 110, 32}),
      Button4(*this, "Button4", "A", {240, 56, 26, 32}),
      Button5(*this, "Button5", "A", {264, 56, 26, 32}),
      Memo2(*this, "Memo2", {224, 88, 416, 170}),
      Button6(*this, "Button6", "Cari Arab", {336, 8, 96, 32}),
      Button7(*this, "Button7", PlayPicture(), {300, 56, 50, 32}),
      Label29(*this, "Label29", "", 226, 266),
      program_(program) {
  SetColor(toolkit::kSkyBlue);
  GdkPixbuf* icon = NewIconB();
  SetIcon(icon);
  g_object_unref(icon);

  Edit1.SetFontHeight(16);
  StringGrid1.SetFontHeight(16);
  RadioButton1.SetFontHeight(19);
  RadioButton2.SetFontHeight(19);
  // Ordered search is the starting mode. Mode and StringGrid1Click look at this button alone, and
  // unchecked means unordered.
  RadioButton1.SetChecked(true);
  for (toolkit::Button* button : {&Button1, &Button6}) button->SetFontHeight(19);
  for (toolkit::Button* button : {&Button2, &Button3, &Button7}) button->SetFontHeight(16);
  Button4.SetFontHeight(27);
  Button5.SetFontHeight(11);
  Memo2.SetFontFamily(std::string(kArabicFamily));
  Memo2.SetFontHeight(27);
  Memo2.SetAlignment(toolkit::Alignment::kRight);
  Memo1.SetFontHeight(16);
  for (toolkit::RichMemo* memo : {&Memo1, &Memo2}) memo->SetReadOnly(true);
  Label29.SetFontHeight(19);
  Label29.SetBackground(toolkit::kYellow);
  Label29.SetUnderline(true);

  SetTabOrder({&Edit1, &StringGrid1, &RadioButton2, &RadioButton1, &Memo1, &Button1, &Button2,
               &Button3, &Button4, &Button5, &Memo2, &Button6, &Button7});
  components_ = {{"StringGrid1", &StringGrid1}, {"Edit1", &Edit1},
                 {"RadioButton1", &RadioButton1}, {"RadioButton2", &RadioButton2},
                 {"Button1", &Button1},         {"Button6", &Button6},
                 {"Button2", &Button2},         {"Button3", &Button3},
                 {"Button4", &Button4},         {"Button5", &Button5},
                 {"Button7", &Button7},         {"Memo1", &Memo1},
                 {"Memo2", &Memo2},             {"Label29", &Label29}};

  OnShow = [this] { FormShow(); };
  OnClose = [this] { FormClose(); };
  OnResize = [this] { FormResize(); };
  Edit1.OnKeyPress = [this](char& key) { Edit1KeyPress(key); };
  Button1.OnClick = [this] { Button1Click(); };
  Button6.OnClick = [this] { Button6Click(); };
  StringGrid1.OnClick = [this] { StringGrid1Click(); };
  Button2.OnClick = [this] { Button2Click(); };
  Button3.OnClick = [this] { Button3Click(); };
  Button4.OnClick = [this] { Button4Click(); };
  Button5.OnClick = [this] { Button5Click(); };
  Button7.OnClick = [this] { Button7Click(); };
  Label29.OnClick = [this] { Label29Click(); };
  Label29.OnMouseEnter = [this] { Label29MouseEnter(); };
  Label29.OnMouseLeave = [this] { Label29MouseLeave(); };
}

TForm2::~TForm2() = default;

// The captions come from the character table and title that TForm1::FormCreate prepares, so the
// reader window must have been created before this one is shown.
void TForm2::FormShow() {
  const core::SharedState& state = program_.state();
  Label29.SetCaption(core::AssembleLinkCaption(state.chars));
  StringGrid1.SetAlternateColor(toolkit::kAlternateRow);
  StringGrid1.SetSortable(true);
  SetCaption(state.title_text + std::string(core::kSearchCaptionSuffix));
  Memo2.SetAlignment(toolkit::Alignment::kRight);
  Memo2.SetFontFamily(std::string(kArabicFamily));
}

// Undoes the SetEnabled(false) of TForm1::Button1Click; without it the reader would stay disabled.
void TForm2::FormClose() { program_.Form1().SetEnabled(true); }

void TForm2::FormResize() {
  ApplyLayout(core::SearchWindowLayout(ClientWidth(), ClientHeight()), components_);
}

void TForm2::Edit1KeyPress(char& key) {
  // Enter in the query field does what the Latin button does; an Arabic search needs its own
  // button.
  if (key == '\r') Button1.Click();
}

core::SearchMode TForm2::Mode() const {
  return RadioButton1.Checked() ? core::SearchMode::kOrdered : core::SearchMode::kUnordered;
}

// Both search buttons come here and differ only in the script. The old results go before the new
// search runs, so a query without hits leaves an empty list and a count of 0.
void TForm2::Search(core::SearchScript script) {
  core::SharedState& state = program_.state();
  // Remembered for later clicks on results, which choose the pane to mark by it.
  state.search.arabic_search = script == core::SearchScript::kArabic;
  const core::SearchOptions options{Edit1.Text(), Mode(), script};
  state.search.query = core::EffectiveQuery(options);
  state.search.hit_count = 0;
  StringGrid1.ClearCells();
  // Keeps only the header row; the hits are appended below it.
  StringGrid1.SetRowCount(1);

  const std::vector<core::SearchHit> hits = core::RunSearch(
      state.store, options, state.search.word_list, core::CatalogueVerseCounts(),
      [] { toolkit::ShowMessage(std::string(kMemoryWarning)); });
  for (const core::SearchHit& hit : hits) {
    ++state.search.hit_count;
    // The column order is fixed by StringGrid1Click, which reads the surah from column 2 and the
    // verse from column 3. A hit in surah 2, verse 5 is stored there as "2" and "5".
    StringGrid1.AppendRow({"", hit.label, core::Decimal(hit.surah), core::Decimal(hit.index)});
  }
}

void TForm2::Button1Click() { Search(core::SearchScript::kLatin); }

void TForm2::Button6Click() { Search(core::SearchScript::kArabic); }

// Each row carries its own surah and verse numbers, so the right verse opens even after the grid
// has been sorted.
void TForm2::StringGrid1Click() {
  core::SharedState& state = program_.state();
  const int row = StringGrid1.Row();
  const int surah = StrToInt(StringGrid1.Cell(2, row));
  const int verse = StrToInt(StringGrid1.Cell(3, row));
  state.current_surah = surah;
  state.current_verse = verse;

  // Must come before the marking: it clears and refills both panes, and marks set earlier would go
  // with the old text.
  ShowSearchVerse();

  // Marks are placed on the stored bytes, not the text as shown.
  const std::string arabic(state.store.arabic.At(surah, verse));
  // Built by the same call that ShowVerseInPanes uses, so it includes the verse number prefix and
  // the marks are worked out on the whole line.
  const std::string line = core::TranslationLine(state.store, surah, verse);

  // A Latin query is marked in the translation, an Arabic one where it was
  // searched: in the Arabic text.
  const bool arabic_search = state.search.arabic_search;
  toolkit::RichMemo& pane = arabic_search ? Memo2 : Memo1;
  const std::string& shown = arabic_search ? arabic : line;
  // The field is read again here, so text edited since the search is what gets marked. A Latin
  // query is lowered first, so "Shabiin" is looked for as "shabiin"; an Arabic one is used as
  // typed.
  state.search.query = arabic_search ? Edit1.Text() : core::LowerAscii(Edit1.Text());
  // Starting from the pane's own attributes means that only colour and weight change and the
  // marked words keep their font and size. The Arabic text has no number prefix, so position 0
  // serves there.
  toolkit::TextAttributes highlight =
      pane.GetTextAttributes(arabic_search ? 0 : kHighlightProbePosition);
  highlight.color = toolkit::kRed;
  highlight.bold = true;

  std::vector<core::MarkRange> marks;
  // The mode is read at the click, not kept from the search, so switching the radio button changes
  // how the next chosen result is marked.
  if (RadioButton1.Checked()) {
    marks = core::OrderedMarks(shown, state.search.query);
  } else {
    core::SplitWords(' ', state.search.query, state.search.word_list);
    marks = core::UnorderedMarks(shown, state.search.query);
  }
  for (const core::MarkRange& mark : marks) pane.SetTextAttributes(mark.start, mark.length, highlight);
}

void TForm2::Button2Click() {
  // Stepping starts only once this window has shown a verse.
  if (Memo1.Line(0).empty()) return;
  // Stepping redraws without marking, so the query is highlighted only in a verse opened from the
  // result list.
  if (core::StepToNextVerse(program_.state())) ShowSearchVerse();
}

void TForm2::Button3Click() {
  if (Memo1.Line(0).empty()) return;
  if (core::StepToPreviousVerse(program_.state())) ShowSearchVerse();
}

// Draws the shared selection and leaves the marks to StringGrid1Click; callers set the selection
// first.
void TForm2::ShowSearchVerse() {
  const core::SharedState& state = program_.state();
  ShowVerseInPanes(state.store, state.current_surah, state.current_verse, Memo1, Memo2);
}

void TForm2::Button4Click() { EnlargePanes(Memo1, Memo2); }

void TForm2::Button5Click() { ShrinkPanes(Memo1, Memo2); }

// Goes through the reader's play button, whose handler reads the shared selection, so the verse
// last chosen or stepped to here is the one played.
void TForm2::Button7Click() { program_.Form1().Button7.Click(); }

// The address is read from the shared state at the click, after the reader's FormCreate has put it
// there.
void TForm2::Label29Click() { OpenWebAddress(program_.state().link_address); }

void TForm2::Label29MouseEnter() { Label29.SetFontColor(toolkit::kBlue); }

void TForm2::Label29MouseLeave() { Label29.SetFontColor(toolkit::kBlack); }
