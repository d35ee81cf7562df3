/*
 * The reader window shows one verse at a time from a selection kept in the program's shared state.
 * The constructor builds and wires the controls and ends with FormCreate, which prepares the
 * shared texts; FormShow then checks and loads the data and fills the surah list. The list clicks,
 * the go-to boxes and the step buttons change current_surah and current_verse, and ShowVerse draws
 * whatever those two name. Playback reads the same pair. The search window writes to it as well,
 * so handlers here cannot assume that the selection matches their own lists.
 */
#include "windows/unit1.h"

#include <glib.h>
#include <glib/gstdio.h>

#include "core/audio.h"
#include "core/data_check.h"
#include "core/layout.h"
#include "core/product.h"
#include "core/selection.h"
#include "core/text.h"
#include "toolkit/dialogs.h"
#include "toolkit/process.h"
#include "windows/bantuan.h"
#include "windows/pictures.h"
#include "windows/program.h"
#include "windows/unit2.h"

namespace {

using toolkit::Bounds;
using toolkit::CellAlignment;
using toolkit::GridColumn;

const toolkit::FormDesign kDesign{"Form1", 640, 480, 194, 90, /*maximized=*/true};

// The header row plus 114 surahs. FillSurahList writes rows 1 to core::kSurahCount without setting
// the row count, so the two numbers must agree.
constexpr int kSurahListRows = 115;
constexpr std::string_view kArabicFamily = "Scheherazade";
constexpr std::string_view kSurahRangeMessage = "Masukkan bilangan antara 1 s/d 114";
// Button6Click completes this with the verse count of the chosen surah.
constexpr std::string_view kVerseRangeMessage = "Masukkan bilangan antara 1 s/d ";

// The picture is made on the first call and kept for later ones. The static holds the reference,
// so callers must not release it, unlike the icon in the constructor.
GdkPixbuf* PlayPicture() {
  static GdkPixbuf* picture = NewPlayPicture();
  return picture;
}

}  // namespace

// The members are built in the order the header declares them, whatever the order of this list,
// and each control registers with this form as its parent. The bounds are starting positions for
// the 640 by 480 design size, and FormResize lays the window out again for its real size.
TForm1::TForm1(Program& program)
    : Form(kDesign),
      StringGrid1(*this, "StringGrid1",
                  {{"", 0},
                   {"No", 22, CellAlignment::kRight, /*numeric=*/true},
                   {"Surat", 114}},
                  {0, 0, 152, 480}),
      StringGrid2(*this, "StringGrid2",
                  {{"", 0}, {"Ayat", 50, CellAlignment::kCentre, /*numeric=*/true}},
                  {152, 0, 72, 480}),
      Button1(*this, "Button1", "Pencarian", {424, 0, 104, 32}),
      Button4(*this, "Button4", "A", {230, 0, 26, 32}),
      Button5(*this, "Button5", "A", {255, 0, 26, 32}),
      Memo2(*this, "Memo2", {224, 40, 416, 180}),
      Memo1(*this, "Memo1", {224, 264, 416, 180}),
      Button3(*this, "Button3", "<Sebelumnya", {420, 226, 110, 32}),
      Button2(*this, "Button2", "Berikutnya>", {530, 226, 110, 32}),
      // Edit boxes take the height their font needs, as radio buttons and
      // labels take their whole size: the layout never sets it.
      Edit1(*this, "Edit1", "", {312, 448, 47, -1}),
      Edit2(*this, "Edit2", "", {384, 448, 47, -1}),
      Button6(*this, "Button6", "Tampilkan", {512, 448, 128, 32}),
      Button7(*this, "Button7", PlayPicture(), {360, 0, 50, 32}),
      Button8(*this, "Button8", "Rekam", {288, 0, 72, 32}),
      Button9(*this, "Button9", "Bantuan", {544, 0, 96, 32}),
      Label3(*this, "Label3", "Surat", 264, 450),
      Label1(*this, "Label1", "/", 368, 450),
      Label2(*this, "Label2", "Ayat", 440, 450),
      Label29(*this, "Label29", "", 228, 230),
      program_(program) {
  SetColor(toolkit::kMoneyGreen);
  GdkPixbuf* icon = NewIconA();
  SetIcon(icon);
  // NewIconA gives the constructor a reference of its own, which is dropped once the form has the
  // icon.
  g_object_unref(icon);

  // Design fonts, as character heights in pixels.
  StringGrid1.SetFontHeight(16);
  StringGrid2.SetFontHeight(16);
  for (toolkit::Button* button : {&Button1, &Button8, &Button9}) button->SetFontHeight(19);
  Button4.SetFontHeight(27);
  Button5.SetFontHeight(11);
  for (toolkit::Button* button : {&Button2, &Button3, &Button6}) button->SetFontHeight(16);
  for (toolkit::Label* label : {&Label1, &Label2, &Label3}) label->SetFontHeight(16);
  Edit1.SetFontHeight(16);
  Edit2.SetFontHeight(16);
  Edit1.SetCentred(true);
  Edit2.SetCentred(true);
  Memo2.SetFontFamily(std::string(kArabicFamily));
  Memo2.SetFontHeight(27);
  Memo2.SetAlignment(toolkit::Alignment::kRight);
  Memo1.SetFontHeight(16);
  for (toolkit::RichMemo* memo : {&Memo1, &Memo2}) memo->SetReadOnly(true);
  Label29.SetFontHeight(19);
  Label29.SetBackground(toolkit::kYellow);
  Label29.SetUnderline(true);
  StringGrid1.SetRowCount(kSurahListRows);
  // Sorting moves rows, so a row's position says nothing about its surah or verse. Click handlers
  // must read the number cell in column 1.
  StringGrid1.SetSortable(true);
  StringGrid2.SetSortable(true);

  SetTabOrder({&StringGrid1, &StringGrid2, &Button1, &Button4, &Button5, &Memo2, &Memo1, &Button3,
               &Button2, &Edit1, &Edit2, &Button6, &Button7, &Button8, &Button9});
  components_ = {{"StringGrid1", &StringGrid1}, {"StringGrid2", &StringGrid2},
                 {"Memo1", &Memo1},             {"Memo2", &Memo2},
                 {"Button1", &Button1},         {"Button2", &Button2},
                 {"Button3", &Button3},         {"Button4", &Button4},
                 {"Button5", &Button5},         {"Button6", &Button6},
                 {"Button7", &Button7},         {"Button8", &Button8},
                 {"Button9", &Button9},         {"Label1", &Label1},
                 {"Label2", &Label2},           {"Label3", &Label3},
                 {"Label29", &Label29},         {"Edit1", &Edit1},
                 {"Edit2", &Edit2}};

  OnShow = [this] { FormShow(); };
  OnResize = [this] { FormResize(); };
  StringGrid1.OnClick = [this] { StringGrid1Click(); };
  StringGrid2.OnClick = [this] { StringGrid2Click(); };
  Button1.OnClick = [this] { Button1Click(); };
  Button2.OnClick = [this] { Button2Click(); };
  Button3.OnClick = [this] { Button3Click(); };
  Button4.OnClick = [this] { Button4Click(); };
  Button5.OnClick = [this] { Button5Click(); };
  Button6.OnClick = [this] { Button6Click(); };
  Button7.OnClick = [this] { Button7Click(); };
  Button8.OnClick = [this] { Button8Click(); };
  Button9.OnClick = [this] { Button9Click(); };
  Label29.OnClick = [this] { Label29Click(); };
  Label29.OnMouseEnter = [this] { Label29MouseEnter(); };
  Label29.OnMouseLeave = [this] { Label29MouseLeave(); };

  // Runs last because it uses program_ and the finished grids. The shared texts it prepares are
  // then ready before the window is first shown.
  FormCreate();
}

TForm1::~TForm1() = default;

void TForm1::FormCreate() {
  core::SharedState& state = program_.state();
  // The table must be filled first: the link address and the title are both put together from it,
  // and so is the link caption in FormShow.
  state.chars.Fill();
  state.link_address = core::AssembleLinkAddress(state.chars);
  // Kept in the shared state because the search window builds its own caption from it.
  state.title_text = core::AssembleTitleText(state.chars);
  SetCaption(state.title_text + std::string(core::kReaderCaptionSuffix));
  StringGrid1.SetAlternateColor(toolkit::kAlternateRow);
  StringGrid2.SetAlternateColor(toolkit::kAlternateRow);
  state.search.word_list.clear();
  core::SetLatinNames(state.store);
}

void TForm1::FormShow() {
  core::SharedState& state = program_.state();
  Memo2.SetAlignment(toolkit::Alignment::kRight);
  Label29.SetCaption(core::AssembleLinkCaption(state.chars));

  core::DataFileChecks checks = core::ProductDataFileChecks(state.chars);
  // Digests given in the shared state take the place of the product's own, so this must come
  // before the checks run.
  if (state.digests_override) checks.digests = *state.digests_override;
  core::RunDataFileChecks(checks, [this](const std::string& message) {
    toolkit::ShowMessage(message);
    Close();
  });

  core::LoadSurahHeadings(std::string(core::kSurahFileName), state.store);
  core::LoadVerses(std::string(core::kTranslationFileName), state.store.translation);
  core::LoadVerses(std::string(core::kArabicFileName), state.store.arabic);
  // Filled after the loads, as the list takes its names from the store.
  FillSurahList();
  Memo2.SetAlignment(toolkit::Alignment::kRight);
}

// Index 0 of a surah holds its name and verses count from 1, so the list reads At(s, 0) from both
// texts. Row s gets the number s and the translated name followed by the Arabic one in brackets.
void TForm1::FillSurahList() {
  const core::VerseStore& store = program_.state().store;
  for (int s = 1; s <= core::kSurahCount; ++s) {
    StringGrid1.SetCell(1, s, core::Decimal(s));
    StringGrid1.SetCell(2, s, std::string(store.translation.At(s, 0)) + "(" +
                                  std::string(store.arabic.At(s, 0)) + ")");
  }
}

void TForm1::FormResize() {
  ApplyLayout(core::ReaderWindowLayout(ClientWidth(), ClientHeight()), components_);
}

void TForm1::StringGrid1Click() {
  // The row's own number cell names the surah, so a sorted list still
  // shows what was clicked.
  const auto surah = core::ParseWholeNumber(StringGrid1.Cell(1, StringGrid1.Row()));
  // A cell without a number, or with one outside the surah range, leaves the selection and the
  // verse list alone.
  if (!surah || *surah < 1 || *surah > core::kSurahCount) return;
  core::SharedState& state = program_.state();
  state.current_surah = *surah;
  const int count = core::VerseCount(*surah);
  // One more row than there are verses, for the header: a surah of 7 verses gets 8 rows, numbered
  // 1 to 7 below row 0.
  StringGrid2.SetRowCount(count + 1);
  for (int r = 1; r <= count; ++r) StringGrid2.SetCell(1, r, core::Decimal(r));
  // Zero means that no verse is chosen yet. The panes keep the verse they show, and playback asks
  // for a verse until one is picked.
  state.current_verse = 0;
}

void TForm1::StringGrid2Click() {
  // With only the header row there is no verse to choose, as before the first click on a surah.
  if (StringGrid2.RowCount() <= 1) return;
  core::SharedState& state = program_.state();
  const auto verse = core::ParseWholeNumber(StringGrid2.Cell(1, StringGrid2.Row()));
  if (!verse || *verse < 1) return;
  // After go-to or a search moved to a shorter surah, rows past its end
  // name no verse.
  if (*verse > core::VerseCount(state.current_surah)) return;
  state.current_verse = *verse;
  ShowVerse();
}

// Draws the shared selection without checking it, so callers must set a valid surah and verse
// first. The translation pane goes before the Arabic one; both have the same type, so the compiler
// would not notice a swap.
void TForm1::ShowVerse() {
  const core::SharedState& state = program_.state();
  ShowVerseInPanes(state.store, state.current_surah, state.current_verse, Memo1, Memo2);
}

void TForm1::Button2Click() {
  // Stepping starts only once this window has shown a verse.
  if (Memo1.Line(0).empty()) return;
  // The step starts from the shared selection, which may be a verse picked in the search window
  // and not the one on show here.
  if (core::StepToNextVerse(program_.state())) ShowVerse();
}

void TForm1::Button3Click() {
  if (Memo1.Line(0).empty()) return;
  if (core::StepToPreviousVerse(program_.state())) ShowVerse();
}

// Go-to checks the surah first because the limit for the verse depends on it: surah 1 with verse 8
// brings up the range 1 to 7. The selection is written only when both numbers pass, so bad input
// leaves it as it was, and the focus moves to the box to correct. The verse list is not refilled,
// which is why StringGrid2Click checks its number against the current surah.
void TForm1::Button6Click() {
  const auto surah = core::ParseWholeNumber(Edit1.Text());
  if (!surah || *surah < 1 || *surah > core::kSurahCount) {
    toolkit::ShowMessage(std::string(kSurahRangeMessage));
    Edit1.SetFocus();
    return;
  }
  const int count = core::VerseCount(*surah);
  const auto verse = core::ParseWholeNumber(Edit2.Text());
  if (!verse || *verse < 1 || *verse > count) {
    toolkit::ShowMessage(std::string(kVerseRangeMessage) + core::Decimal(count));
    Edit2.SetFocus();
    return;
  }
  core::SharedState& state = program_.state();
  state.current_surah = *surah;
  state.current_verse = *verse;
  ShowVerse();
}

void TForm1::Button4Click() { EnlargePanes(Memo1, Memo2); }

void TForm1::Button5Click() { ShrinkPanes(Memo1, Memo2); }

void TForm1::Button7Click() {
  const core::SharedState& state = program_.state();
  // The surah is tested before the verse, so with neither chosen the user is asked for the surah
  // first.
  if (state.current_surah == 0) {
    toolkit::ShowMessage(std::string(core::kChooseSurahMessage));
    return;
  }
  if (state.current_verse == 0) {
    toolkit::ShowMessage(std::string(core::kChooseVerseMessage));
    return;
  }
  EnsureAudioFolder();
  // The order decides which file plays: when a verse has both, the .wav one wins.
  for (const char* extension : {".wav", ".mp3"}) {
    const std::string path =
        core::AudioPath(state.current_surah, state.current_verse, extension);
    if (g_file_test(path.c_str(), G_FILE_TEST_EXISTS)) {
      PlayAudioFile(path);
      return;
    }
  }
  // Reached only when neither file exists; the message names the .mp3 path.
  toolkit::ShowMessage(core::MissingAudioMessage(
      core::AudioPath(state.current_surah, state.current_verse, ".mp3")));
}

void TForm1::EnsureAudioFolder() {
  const std::string folder(core::kAudioFolder);
  if (g_file_test(folder.c_str(), G_FILE_TEST_IS_DIR)) return;
  // A failure shows up as the missing-file message that follows.
  g_mkdir(folder.c_str(), 0777);
}

void TForm1::PlayAudioFile(const std::string& audio_path) {
  gchar* working_directory = g_get_current_dir();
  const std::vector<std::string> arguments =
      core::PlayerArguments(program_.state().player_path, working_directory, audio_path);
  // The argument strings own their text, so the buffer from GLib can be freed before the player
  // starts.
  g_free(working_directory);
  toolkit::StartDetached(arguments);
}

void TForm1::Button8Click() { toolkit::ShowMessage(core::RecordingUnavailableMessage()); }

void TForm1::Button9Click() {
  // Set before Show, so the flag already holds when the help window appears.
  program_.state().help_requested = true;
  program_.Bantuan().Show();
}

// The reader stays disabled while the search window is open; TForm2::FormClose enables it again.
void TForm1::Button1Click() {
  program_.Form2().Show();
  SetEnabled(false);
}

void TForm1::Label29Click() { OpenWebAddress(program_.state().link_address); }

void TForm1::Label29MouseEnter() { Label29.SetFontColor(toolkit::kBlue); }

void TForm1::Label29MouseLeave() { Label29.SetFontColor(toolkit::kBlack); }
