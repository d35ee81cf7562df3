// The design of each window, one table per window, written once: the
// window's frame, and every part's GTK widget name, its place and font in
// the 640 x 480 design frame, its caption, what a resize scales, and what a
// screen reader calls it. The windows build their components from these
// rows and the layout scales from them, so the two can never disagree; a
// row whose resize departs from its design says why beside it.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

#include "core/product/product.h"

namespace core {

// A window's frame as designed: its name, client size, where it opens, and
// its caption where one is known before it runs (empty: made at run time).
struct WindowFrame {
  std::string_view name{};  // stable: tests and themes address it
  int client_width = 640;
  int client_height = 480;
  int left = 0;
  int top = 0;
  bool maximized = false;  // opened maximised
  bool centred = false;    // placed at the screen centre
  bool stays_on_top = false;
  std::string_view caption{};
};

// A width or height the widget chooses itself (labels, edit boxes, radio
// buttons take the size their font needs).
inline constexpr int kOwnSize = -1;

struct DesignRect {
  int left = 0;
  int top = 0;
  int width = kOwnSize;
  int height = kOwnSize;
};

// Which figures of a part's rectangle a resize scales; the others keep
// their design value.
struct Resizes {
  enum : unsigned {
    kNone = 0,
    kLeft = 1,
    kTop = 2,
    kWidth = 4,
    kHeight = 8,
    kPosition = kLeft | kTop,  // moves, keeps its size
    kPositionAndSize = kPosition | kWidth | kHeight,
    kLeftAndSize = kLeft | kWidth | kHeight,  // keeps its top
  };
};

// A resize's font for a part: points at the design frame, or one of these.
inline constexpr int kFontKept = 0;   // a resize leaves the font alone
inline constexpr int kGridRule = -1;  // the grid rule of layout.h sets font and rows

// A grid column whose width follows the grid's: numerator / denominator of
// the grid's new width, rounded down. `column` counts the grid's fixed
// first column as 0.
struct ColumnShare {
  int column = 0;
  int numerator = 0;
  int denominator = 0;  // 0: no such column
};

// A part's resize width when it is its scaled design width.
inline constexpr int kResizedAsDesigned = -1;

template <typename Part>
struct PartDesign {
  Part part{};
  std::string_view widget_name{};  // stable: tests and themes address it
  DesignRect place;
  // What the part shows from the start: a button's, label's or option's
  // text, an edit box's first text. Empty for parts drawn as a picture or
  // given their text at run time, and for grids, whose column titles come
  // with their columns.
  std::string_view caption{};
  int design_font_px = 0;  // design font in pixels; 0: the theme's
  unsigned resizes = Resizes::kNone;
  int resized_font_pt = kFontKept;  // or kGridRule
  std::array<ColumnShare, 2> columns{};
  // What a screen reader calls the part when its caption would not do;
  // empty: the caption.
  std::string_view accessible_name{};
  // The part of the same window whose caption names this one on screen.
  std::optional<Part> labelled_by{};
  int resized_width = kResizedAsDesigned;  // a design frame width
  std::string_view quirk{};                // why the resize departs from the design
};

// What a screen reader calls a part: its own accessible name, or else its
// caption as designed.
template <typename Part>
constexpr std::string_view AccessibleNameOf(const PartDesign<Part>& row) {
  return row.accessible_name.empty() ? row.caption : row.accessible_name;
}

template <typename Part>
inline constexpr std::size_t kPartCount = static_cast<std::size_t>(Part::kCount);

template <typename Part>
using DesignTable = std::array<PartDesign<Part>, kPartCount<Part>>;

// Each row stands at its part's index, so a table can be indexed by part.
template <typename Part>
consteval bool InPartOrder(const DesignTable<Part>& rows) {
  for (std::size_t i = 0; i < rows.size(); ++i) {
    if (static_cast<std::size_t>(rows[i].part) != i) return false;
  }
  return true;
}

// Captions and accessible names the reader and search windows share.
inline constexpr std::string_view kArabicPaneName = "Teks Arab";
inline constexpr std::string_view kTranslationPaneName = "Terjemahan";
inline constexpr std::string_view kZoomCaption = "A";
inline constexpr std::string_view kLargerTextName = "Perbesar huruf";
inline constexpr std::string_view kSmallerTextName = "Perkecil huruf";
inline constexpr std::string_view kPreviousCaption = "<Sebelumnya";
inline constexpr std::string_view kPreviousName = "Sebelumnya";
inline constexpr std::string_view kNextCaption = "Berikutnya>";
inline constexpr std::string_view kNextName = "Berikutnya";
inline constexpr std::string_view kPlayName = "Putar bacaan ayat";
inline constexpr std::string_view kLinkName = "Tautan situs web";

// The Arabic panes of the reader and search windows.
inline constexpr std::string_view kArabicFontQuirk =
    "27 pixels (about 20 points) only until the first resize, which comes before the window "
    "is drawn; from then on Arabic is twice the translation's size";

// ---------------------------------------------------------------------------
// The reader window. Parts in the order its resize sets them.
enum class ReaderPart {
  kSurahList,
  kVerseList,
  kTranslationPane,
  kArabicPane,
  kSearchButton,
  kLargerTextButton,
  kSmallerTextButton,
  kNextButton,
  kPreviousButton,
  kShowButton,
  kPlayButton,
  kRecordButton,
  kHelpButton,
  kSlashLabel,
  kVerseLabel,
  kSurahLabel,
  kLink,
  kGoToSurah,
  kGoToVerse,
  kCount
};

// The main window, opened maximised; its caption is made at run time.
inline constexpr WindowFrame kReaderFrame{
    .name = "Form1", .left = 194, .top = 90, .maximized = true};

// clang-format off
// part, widget name, design rectangle, caption, design font (px), what a
// resize scales, resize font (pt), grid columns, accessible name, labelled
// by, quirk.
inline constexpr DesignTable<ReaderPart> kReaderDesign{{
    {.part = ReaderPart::kSurahList, .widget_name = "StringGrid1",
     .place = {.left = 0, .top = 0, .width = 152, .height = 480}, .design_font_px = 16,
     .resizes = Resizes::kWidth | Resizes::kHeight, .resized_font_pt = kGridRule,
     .columns = {{{.column = 1, .numerator = 3, .denominator = 20},
                  {.column = 2, .numerator = 3, .denominator = 4}}},
     .accessible_name = "Daftar surat"},
    {.part = ReaderPart::kVerseList, .widget_name = "StringGrid2",
     .place = {.left = 152, .top = 0, .width = 72, .height = 480}, .design_font_px = 16,
     .resizes = Resizes::kLeftAndSize, .resized_font_pt = kGridRule,
     .columns = {{{.column = 1, .numerator = 7, .denominator = 10}}},
     .accessible_name = "Daftar ayat"},
    {.part = ReaderPart::kTranslationPane, .widget_name = "Memo1",
     .place = {.left = 224, .top = 264, .width = 416, .height = 180}, .design_font_px = 16,
     .resizes = Resizes::kPositionAndSize, .resized_font_pt = 12,
     .accessible_name = kTranslationPaneName},
    {.part = ReaderPart::kArabicPane, .widget_name = "Memo2",
     .place = {.left = 224, .top = 40, .width = 416, .height = 180}, .design_font_px = 27,
     .resizes = Resizes::kPositionAndSize, .resized_font_pt = 24,
     .accessible_name = kArabicPaneName, .quirk = kArabicFontQuirk},
    {.part = ReaderPart::kSearchButton, .widget_name = "Button1",
     .place = {.left = 424, .top = 0, .width = 104, .height = 32}, .caption = "Pencarian",
     .design_font_px = 19, .resizes = Resizes::kLeftAndSize, .resized_font_pt = 14},
    {.part = ReaderPart::kLargerTextButton, .widget_name = "Button4",
     .place = {.left = 230, .top = 0, .width = 26, .height = 32}, .caption = kZoomCaption,
     .design_font_px = 27, .resizes = Resizes::kLeftAndSize, .resized_font_pt = 20,
     .accessible_name = kLargerTextName},
    {.part = ReaderPart::kSmallerTextButton, .widget_name = "Button5",
     .place = {.left = 255, .top = 0, .width = 26, .height = 32}, .caption = kZoomCaption,
     .design_font_px = 11, .resizes = Resizes::kLeftAndSize, .resized_font_pt = 8,
     .accessible_name = kSmallerTextName},
    {.part = ReaderPart::kNextButton, .widget_name = "Button2",
     .place = {.left = 530, .top = 226, .width = 110, .height = 32}, .caption = kNextCaption,
     .design_font_px = 16, .resizes = Resizes::kPositionAndSize, .resized_font_pt = 12,
     .accessible_name = kNextName},
    {.part = ReaderPart::kPreviousButton, .widget_name = "Button3",
     .place = {.left = 420, .top = 226, .width = 110, .height = 32}, .caption = kPreviousCaption,
     .design_font_px = 16, .resizes = Resizes::kPositionAndSize, .resized_font_pt = 12,
     .accessible_name = kPreviousName},
    {.part = ReaderPart::kShowButton, .widget_name = "Button6",
     .place = {.left = 512, .top = 448, .width = 128, .height = 32}, .caption = "Tampilkan",
     .design_font_px = 16, .resizes = Resizes::kPositionAndSize, .resized_font_pt = 14,
     .quirk = "16 pixels (12 points) in the design, as the step buttons; every resize, the "
              "first one included, gives it the 14 points of the top-row buttons, so it is "
              "never seen at 12"},
    // A picture button: no font of its own.
    {.part = ReaderPart::kPlayButton, .widget_name = "Button7",
     .place = {.left = 360, .top = 0, .width = 50, .height = 32},
     .resizes = Resizes::kLeftAndSize, .accessible_name = kPlayName},
    {.part = ReaderPart::kRecordButton, .widget_name = "Button8",
     .place = {.left = 288, .top = 0, .width = 72, .height = 32}, .caption = "Rekam",
     .design_font_px = 19, .resizes = Resizes::kLeftAndSize, .resized_font_pt = 14},
    {.part = ReaderPart::kHelpButton, .widget_name = "Button9",
     .place = {.left = 544, .top = 0, .width = 96, .height = 32}, .caption = "Bantuan",
     .design_font_px = 19, .resizes = Resizes::kLeftAndSize, .resized_font_pt = 14},
    {.part = ReaderPart::kSlashLabel, .widget_name = "Label1", .place = {.left = 368, .top = 450},
     .caption = "/", .design_font_px = 16, .resizes = Resizes::kPosition, .resized_font_pt = 12,
     .accessible_name = "Garis miring"},
    {.part = ReaderPart::kVerseLabel, .widget_name = "Label2", .place = {.left = 440, .top = 450},
     .caption = "Ayat", .design_font_px = 16, .resizes = Resizes::kPosition, .resized_font_pt = 12},
    {.part = ReaderPart::kSurahLabel, .widget_name = "Label3", .place = {.left = 264, .top = 450},
     .caption = "Surat", .design_font_px = 16, .resizes = Resizes::kPosition,
     .resized_font_pt = 12},
    {.part = ReaderPart::kLink, .widget_name = "Label29", .place = {.left = 228, .top = 230},
     .design_font_px = 19, .resizes = Resizes::kPosition, .resized_font_pt = 14,
     .accessible_name = kLinkName},
    {.part = ReaderPart::kGoToSurah, .widget_name = "Edit1",
     .place = {.left = 312, .top = 448, .width = 47}, .design_font_px = 16,
     .resizes = Resizes::kPosition | Resizes::kWidth, .resized_font_pt = 12,
     .accessible_name = "Nomor surat", .labelled_by = ReaderPart::kSurahLabel},
    {.part = ReaderPart::kGoToVerse, .widget_name = "Edit2",
     .place = {.left = 384, .top = 448, .width = 47}, .design_font_px = 16,
     .resizes = Resizes::kPosition | Resizes::kWidth, .resized_font_pt = 12,
     .accessible_name = "Nomor ayat", .labelled_by = ReaderPart::kVerseLabel},
}};
// clang-format on
static_assert(InPartOrder(kReaderDesign));

// ---------------------------------------------------------------------------
// The search window. Parts in the order its resize sets them.
enum class SearchPart {
  kResults,
  kQuery,
  kOrderedOption,
  kUnorderedOption,
  kLatinSearchButton,
  kArabicSearchButton,
  kNextButton,
  kPreviousButton,
  kLargerTextButton,
  kSmallerTextButton,
  kPlayButton,
  kTranslationPane,
  kArabicPane,
  kLink,
  kCount
};

inline constexpr std::string_view kStepButtonQuirk =
    "110 in the design would make \"<Sebelumnya\" (424 + 110) run into \"Berikutnya>\" at 532; "
    "every resize, the first one included, makes both 100 wide";

// Its caption is made at run time.
inline constexpr WindowFrame kSearchFrame{
    .name = "Form2", .left = 225, .top = 56, .maximized = true, .centred = true};

// clang-format off
// part, widget name, design rectangle, caption, design font (px), what a
// resize scales, resize font (pt), grid columns, accessible name, resize
// width, quirk.
inline constexpr DesignTable<SearchPart> kSearchDesign{{
    // Only the surah-name column follows the grid; the hidden surah-number
    // column and the verse column keep their widths.
    {.part = SearchPart::kResults, .widget_name = "StringGrid1",
     .place = {.left = 0, .top = 40, .width = 224, .height = 436}, .design_font_px = 16,
     .resizes = Resizes::kTop | Resizes::kWidth | Resizes::kHeight, .resized_font_pt = kGridRule,
     .columns = {{{.column = 1, .numerator = 19, .denominator = 20}}},
     .accessible_name = "Hasil pencarian"},
    {.part = SearchPart::kQuery, .widget_name = "Edit1",
     .place = {.left = 0, .top = 9, .width = 226}, .caption = "shabiin", .design_font_px = 16,
     .resizes = Resizes::kTop | Resizes::kWidth, .resized_font_pt = 12,
     .accessible_name = "Kata yang dicari"},
    {.part = SearchPart::kOrderedOption, .widget_name = "RadioButton1",
     .place = {.left = 480, .top = 24}, .caption = "Berurutan", .design_font_px = 19,
     .resizes = Resizes::kPosition, .resized_font_pt = 14},
    // At the very top: its top scales from 0 and stays 0.
    {.part = SearchPart::kUnorderedOption, .widget_name = "RadioButton2",
     .place = {.left = 480, .top = 0}, .caption = "Tidak Berurutan", .design_font_px = 19,
     .resizes = Resizes::kPosition, .resized_font_pt = 14},
    {.part = SearchPart::kLatinSearchButton, .widget_name = "Button1",
     .place = {.left = 232, .top = 8, .width = 96, .height = 32}, .caption = "Cari Latin",
     .design_font_px = 19, .resizes = Resizes::kPositionAndSize, .resized_font_pt = 14},
    {.part = SearchPart::kArabicSearchButton, .widget_name = "Button6",
     .place = {.left = 336, .top = 8, .width = 96, .height = 32}, .caption = "Cari Arab",
     .design_font_px = 19, .resizes = Resizes::kPositionAndSize, .resized_font_pt = 14},
    {.part = SearchPart::kNextButton, .widget_name = "Button2",
     .place = {.left = 532, .top = 260, .width = 110, .height = 32}, .caption = kNextCaption,
     .design_font_px = 16, .resizes = Resizes::kPositionAndSize, .resized_font_pt = 12,
     .accessible_name = kNextName, .resized_width = 100, .quirk = kStepButtonQuirk},
    {.part = SearchPart::kPreviousButton, .widget_name = "Button3",
     .place = {.left = 424, .top = 260, .width = 110, .height = 32}, .caption = kPreviousCaption,
     .design_font_px = 16, .resizes = Resizes::kPositionAndSize, .resized_font_pt = 12,
     .accessible_name = kPreviousName, .resized_width = 100, .quirk = kStepButtonQuirk},
    {.part = SearchPart::kLargerTextButton, .widget_name = "Button4",
     .place = {.left = 240, .top = 56, .width = 26, .height = 32}, .caption = kZoomCaption,
     .design_font_px = 27, .resizes = Resizes::kPositionAndSize, .resized_font_pt = 20,
     .accessible_name = kLargerTextName},
    {.part = SearchPart::kSmallerTextButton, .widget_name = "Button5",
     .place = {.left = 264, .top = 56, .width = 26, .height = 32}, .caption = kZoomCaption,
     .design_font_px = 11, .resizes = Resizes::kPositionAndSize, .resized_font_pt = 8,
     .accessible_name = kSmallerTextName},
    // Unlike the reader's play button, this one has a font, unused by its
    // picture.
    {.part = SearchPart::kPlayButton, .widget_name = "Button7",
     .place = {.left = 300, .top = 56, .width = 50, .height = 32}, .design_font_px = 16,
     .resizes = Resizes::kPositionAndSize, .resized_font_pt = 12, .accessible_name = kPlayName},
    {.part = SearchPart::kTranslationPane, .widget_name = "Memo1",
     .place = {.left = 224, .top = 296, .width = 416, .height = 170}, .design_font_px = 16,
     .resizes = Resizes::kPositionAndSize, .resized_font_pt = 12,
     .accessible_name = kTranslationPaneName},
    {.part = SearchPart::kArabicPane, .widget_name = "Memo2",
     .place = {.left = 224, .top = 88, .width = 416, .height = 170}, .design_font_px = 27,
     .resizes = Resizes::kPositionAndSize, .resized_font_pt = 24,
     .accessible_name = kArabicPaneName, .quirk = kArabicFontQuirk},
    {.part = SearchPart::kLink, .widget_name = "Label29", .place = {.left = 226, .top = 266},
     .design_font_px = 19, .resizes = Resizes::kPosition, .resized_font_pt = 14,
     .accessible_name = kLinkName},
}};
// clang-format on
static_assert(InPartOrder(kSearchDesign));

// ---------------------------------------------------------------------------
// The help window. Parts in the order its resize sets them; it rebuilds its
// text between the two.
enum class HelpPart { kHelpText, kLink, kCount };

// Called "Bantuan" until it is first shown, and after that by the program's
// title.
inline constexpr WindowFrame kHelpFrame{
    .name = "Bantuan", .left = 230, .top = 18, .stays_on_top = true, .caption = "Bantuan"};

// clang-format off
// part, widget name, design rectangle, caption, design font (px), what a
// resize scales, resize font (pt), accessible name.
inline constexpr DesignTable<HelpPart> kHelpDesign{{
    // Its left edge stays at 0.
    {.part = HelpPart::kHelpText, .widget_name = "Memo1",
     .place = {.left = 0, .top = 40, .width = 640, .height = 440}, .design_font_px = 16,
     .resizes = Resizes::kTop | Resizes::kWidth | Resizes::kHeight, .resized_font_pt = 12,
     .accessible_name = "Petunjuk penggunaan"},
    {.part = HelpPart::kLink, .widget_name = "Label29", .place = {.left = 216, .top = 8},
     .caption = kMakerWebAddress, .design_font_px = 21, .resizes = Resizes::kPosition,
     .resized_font_pt = 16, .accessible_name = kLinkName},
}};
// clang-format on
static_assert(InPartOrder(kHelpDesign));

// ---------------------------------------------------------------------------
// The recording window: never shown, never resized; a screen reader would
// call each part by its caption.
enum class RecordingPart {
  kSurahLabel,
  kStartButton,
  kStopAndSaveButton,
  kTestRecordingButton,
  kCount
};

// It can be made no taller than its design.
inline constexpr WindowFrame kRecordingFrame{.name = "Form3",
                                             .client_height = 180,
                                             .left = 234,
                                             .top = 168,
                                             .centred = true,
                                             .stays_on_top = true,
                                             .caption = "Rekam"};

// clang-format off
// part, widget name, design rectangle, caption, design font (px).
inline constexpr DesignTable<RecordingPart> kRecordingDesign{{
    {.part = RecordingPart::kSurahLabel, .widget_name = "Label1", .place = {.left = 16, .top = 16},
     .caption = "Surat", .design_font_px = 27},
    {.part = RecordingPart::kStartButton, .widget_name = "Button1",
     .place = {.left = 16, .top = 64, .width = 180, .height = 48}, .caption = "Mulai rekam",
     .design_font_px = 27},
    {.part = RecordingPart::kStopAndSaveButton, .widget_name = "Button2",
     .place = {.left = 212, .top = 64, .width = 216, .height = 48},
     .caption = "Berhenti dan simpan", .design_font_px = 27},
    {.part = RecordingPart::kTestRecordingButton, .widget_name = "Button3",
     .place = {.left = 444, .top = 64, .width = 180, .height = 48},
     .caption = "Test hasil rekaman", .design_font_px = 27},
}};
// clang-format on
static_assert(InPartOrder(kRecordingDesign));

// The row of a part.
template <typename Part>
constexpr const PartDesign<Part>& DesignOf(Part part);
template <>
constexpr const PartDesign<ReaderPart>& DesignOf(ReaderPart part) {
  return kReaderDesign[static_cast<std::size_t>(part)];
}
template <>
constexpr const PartDesign<SearchPart>& DesignOf(SearchPart part) {
  return kSearchDesign[static_cast<std::size_t>(part)];
}
template <>
constexpr const PartDesign<HelpPart>& DesignOf(HelpPart part) {
  return kHelpDesign[static_cast<std::size_t>(part)];
}
template <>
constexpr const PartDesign<RecordingPart>& DesignOf(RecordingPart part) {
  return kRecordingDesign[static_cast<std::size_t>(part)];
}

}  // namespace core
