#include "design/layout.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <ostream>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace core {
namespace {

// The figures of the reader window that carry its rounding rules: the
// factors as stored, the two grids and their columns, the grid rule and the
// pane fonts.
struct ReaderFigures {
  double kx = 0, ky = 0;
  int surah_width = 0, surah_height = 0, surah_no_column = 0, surah_name_column = 0;
  int verse_left = 0, verse_width = 0, verse_column = 0;
  int grid_font = 0, grid_row = 0;
  int arabic_left = 0, arabic_width = 0, arabic_font = 0, translation_font = 0;
  bool operator==(const ReaderFigures&) const = default;
};

void PrintTo(const ReaderFigures& f, std::ostream* os) {
  os->precision(30);
  *os << "{kx " << f.kx << ", ky " << f.ky << ", surahs " << f.surah_width << "x" << f.surah_height
      << " cols " << f.surah_no_column << "/" << f.surah_name_column << ", verses at "
      << f.verse_left << " w " << f.verse_width << " col " << f.verse_column << ", grid "
      << f.grid_font << "pt/" << f.grid_row << "px, arabic at " << f.arabic_left << " w "
      << f.arabic_width << " " << f.arabic_font << "pt, translation " << f.translation_font
      << "pt}";
}

ReaderFigures Observe(const ReaderLayout& layout) {
  const ComponentLayout& surahs = layout[ReaderPart::kSurahList];
  const ComponentLayout& verses = layout[ReaderPart::kVerseList];
  const ComponentLayout& arabic = layout[ReaderPart::kArabicPane];
  EXPECT_EQ(surahs.columns.size(), 2u);
  EXPECT_EQ(verses.columns.size(), 1u);
  ReaderFigures f;
  f.kx = layout.factors.kx;
  f.ky = layout.factors.ky;
  f.surah_width = surahs.width.value();
  f.surah_height = surahs.height.value();
  f.surah_no_column = surahs.columns.at(0).width;
  f.surah_name_column = surahs.columns.at(1).width;
  f.verse_left = verses.left.value();
  f.verse_width = verses.width.value();
  f.verse_column = verses.columns.at(0).width;
  f.grid_font = surahs.font_size.value();
  f.grid_row = surahs.row_height.value();
  EXPECT_EQ(verses.font_size, surahs.font_size);
  EXPECT_EQ(verses.row_height, surahs.row_height);
  f.arabic_left = arabic.left.value();
  f.arabic_width = arabic.width.value();
  f.arabic_font = arabic.font_size.value();
  f.translation_font = layout[ReaderPart::kTranslationPane].font_size.value();
  return f;
}

struct ReaderCase {
  const char* what;
  int width, height;
  ReaderFigures expected;
};

TEST(LayoutTest, ReaderWindowFiguresAcrossWindowSizes) {
  // Figures in the order of ReaderFigures.
  // clang-format off
  const ReaderCase cases[] = {
      {"design size", 640, 480, {1, 1, 152, 480, 22, 114, 152, 72, 50, 12, 20, 224, 416, 24, 12}},
      {"smaller than design", 300, 200,
       {1, 1, 152, 480, 22, 114, 152, 72, 50, 12, 20, 224, 416, 24, 12}},
      {"zero size", 0, 0, {1, 1, 152, 480, 22, 114, 152, 72, 50, 12, 20, 224, 416, 24, 12}},
      {"ky rounds below 500/480", 640, 500,
       {1, 1.04166662693023681640625, 152, 499, 22, 114, 152, 72, 50, 12, 20, 224, 416, 24, 12}},
      {"ky rounds below 800/480", 640, 800,
       {1, 1.66666662693023681640625, 152, 799, 22, 114, 152, 72, 50, 19, 33, 224, 416, 39, 19}},
      {"last height of the scaled grid font", 640, 899,
       {1, 1.872916698455810546875, 152, 899, 22, 114, 152, 72, 50, 22, 37, 224, 416, 44, 22}},
      {"first height of the fixed grid font", 640, 900,
       {1, 1.875, 152, 900, 22, 114, 152, 72, 50, 14, 30, 224, 416, 45, 22}},
      {"height 600", 640, 600, {1, 1.25, 152, 600, 22, 114, 152, 72, 50, 15, 25, 224, 416, 30, 15}},
      {"height 720", 640, 720, {1, 1.5, 152, 720, 22, 114, 152, 72, 50, 18, 30, 224, 416, 36, 18}},
      {"height 960", 640, 960, {1, 2, 152, 960, 22, 114, 152, 72, 50, 14, 30, 224, 416, 48, 24}},
      {"height 1080", 640, 1080,
       {1, 2.25, 152, 1080, 22, 114, 152, 72, 50, 14, 30, 224, 416, 54, 27}},
      {"width 800: verse column needs the exact quotient", 800, 480,
       {1.25, 1, 190, 480, 28, 142, 190, 90, 63, 12, 20, 280, 520, 24, 12}},
      {"width 1024", 1024, 480,
       {1.60000002384185791015625, 1, 243, 480, 36, 182, 243, 115, 80, 12, 20, 358, 665, 24, 12}},
      {"width 1366", 1366, 480,
       {2.134375095367431640625, 1, 324, 480, 48, 243, 324, 153, 107, 12, 20, 478, 887, 24, 12}},
      {"1366 x 768", 1366, 768,
       {2.134375095367431640625, 1.60000002384185791015625, 324, 768, 48, 243, 324, 153, 107, 19,
        32, 478, 887, 38, 19}},
  };
  // clang-format on
  for (const ReaderCase& c : cases) {
    SCOPED_TRACE(std::string(c.what) + ": " + std::to_string(c.width) + " x " +
                 std::to_string(c.height));
    EXPECT_EQ(Observe(ReaderWindowLayout(c.width, c.height)), c.expected);
  }
}

TEST(LayoutTest, FactorsAreTheNearestFloatOfTheQuotient) {
  // The float quotient must come from one rounding of the exact value: no
  // neighbouring float lies closer to size / 640 or size / 480.
  auto nearest = [](float stored, double exact) {
    const double below = std::nextafter(stored, -INFINITY);
    const double above = std::nextafter(stored, INFINITY);
    const double error = std::fabs(stored - exact);
    return error <= std::fabs(below - exact) && error <= std::fabs(above - exact);
  };
  for (int size = 641; size <= 8000; ++size) {
    const ScaleFactors k = ComputeScaleFactors(size, size);
    ASSERT_TRUE(nearest(k.kx, size / 640.0)) << size;
    ASSERT_TRUE(nearest(k.ky, size / 480.0)) << size;
  }
}

TEST(LayoutTest, GridRuleSwitchesAtEightTimesFactorAboveFourteen) {
  struct Case {
    float ky;
    GridRule expected;
  };
  const Case cases[] = {
      {1.0f, {12, 20}}, {1.5f, {18, 30}}, {1.874f, {22, 37}}, {1.875f, {14, 30}}, {3.0f, {14, 30}},
  };
  for (const Case& c : cases) {
    const GridRule rule = ComputeGridRule(c.ky);
    EXPECT_EQ(std::pair(rule.font_size, rule.row_height),
              std::pair(c.expected.font_size, c.expected.row_height))
        << "ky " << c.ky;
  }
}

template <typename Part>
std::vector<std::string> Names(const WindowLayout<Part>& layout) {
  std::vector<std::string> names;
  for (const ComponentLayout& c : layout.parts) names.emplace_back(c.name);
  return names;
}

TEST(LayoutTest, ReaderWindowSetsComponentsInHandlerOrder) {
  const ReaderLayout layout = ReaderWindowLayout(1280, 960);
  EXPECT_EQ(Names(layout),
            (std::vector<std::string>{"StringGrid1", "StringGrid2", "Memo1", "Memo2", "Button1",
                                      "Button4", "Button5", "Button2", "Button3", "Button6",
                                      "Button7", "Button8", "Button9", "Label1", "Label2", "Label3",
                                      "Label29", "Edit1", "Edit2"}));
}

TEST(LayoutTest, ReaderWindowLeavesUnscaledPropertiesAlone) {
  const ReaderLayout layout = ReaderWindowLayout(1280, 960);
  // The grids stay at the left and top edge, the top-row buttons at the top.
  for (ReaderPart part : {ReaderPart::kSurahList, ReaderPart::kVerseList}) {
    EXPECT_FALSE(layout[part].top.has_value()) << layout[part].name;
  }
  EXPECT_FALSE(layout[ReaderPart::kSurahList].left.has_value());
  for (ReaderPart part :
       {ReaderPart::kSearchButton, ReaderPart::kLargerTextButton, ReaderPart::kSmallerTextButton,
        ReaderPart::kPlayButton, ReaderPart::kRecordButton, ReaderPart::kHelpButton}) {
    EXPECT_FALSE(layout[part].top.has_value()) << layout[part].name;
  }
  // The play button shows a picture; its font is never touched.
  EXPECT_FALSE(layout[ReaderPart::kPlayButton].font_size.has_value());
  // Labels and edit boxes keep the height the toolkit gives them.
  constexpr ReaderPart kLabels[] = {ReaderPart::kSlashLabel, ReaderPart::kVerseLabel,
                                    ReaderPart::kSurahLabel, ReaderPart::kLink};
  for (ReaderPart part : {ReaderPart::kGoToSurah, ReaderPart::kGoToVerse}) {
    EXPECT_FALSE(layout[part].height.has_value()) << layout[part].name;
  }
  for (ReaderPart part : kLabels) {
    EXPECT_FALSE(layout[part].height.has_value()) << layout[part].name;
    EXPECT_FALSE(layout[part].width.has_value()) << layout[part].name;
  }
  // Only the grids have rows and columns.
  for (const ComponentLayout& c : layout.parts) {
    if (c.name.starts_with("StringGrid")) continue;
    EXPECT_FALSE(c.row_height.has_value()) << c.name;
    EXPECT_TRUE(c.columns.empty()) << c.name;
  }
}

TEST(LayoutTest, ReaderGridColumnsAreCountedAfterTheFixedColumn) {
  const ReaderLayout layout = ReaderWindowLayout(640, 480);
  EXPECT_EQ(layout[ReaderPart::kSurahList].columns, (std::vector<ColumnWidth>{{1, 22}, {2, 114}}));
  EXPECT_EQ(layout[ReaderPart::kVerseList].columns, (std::vector<ColumnWidth>{{1, 50}}));
}

TEST(LayoutTest, SearchWindowAtScreenSize) {
  const SearchLayout layout = SearchWindowLayout(1366, 768);
  EXPECT_EQ(Names(layout),
            (std::vector<std::string>{"StringGrid1", "Edit1", "RadioButton1", "RadioButton2",
                                      "Button1", "Button6", "Button2", "Button3", "Button4",
                                      "Button5", "Button7", "Memo1", "Memo2", "Label29"}));
  const ComponentLayout& grid = layout[SearchPart::kResults];
  EXPECT_FALSE(grid.left.has_value());
  EXPECT_EQ(grid.top, 64);
  EXPECT_EQ(grid.width, 478);
  EXPECT_EQ(grid.height, 697);
  EXPECT_EQ(grid.font_size, 19);
  EXPECT_EQ(grid.row_height, 32);
  // Only the surah-name column follows the grid's width.
  EXPECT_EQ(grid.columns, (std::vector<ColumnWidth>{{1, 454}}));

  const ComponentLayout& edit = layout[SearchPart::kQuery];
  EXPECT_FALSE(edit.left.has_value());
  EXPECT_FALSE(edit.height.has_value());
  EXPECT_EQ(edit.width, 482);
}

TEST(LayoutTest, SearchWindowQuirksHoldAtEverySize) {
  for (const auto& [w, h] : {std::pair(640, 480), std::pair(1024, 768), std::pair(1920, 1080)}) {
    SCOPED_TRACE(std::to_string(w) + " x " + std::to_string(h));
    const SearchLayout layout = SearchWindowLayout(w, h);
    const ScaleFactors k = layout.factors;
    // The second radio button is moved to the very top, unscaled.
    EXPECT_EQ(layout[SearchPart::kUnorderedOption].top, 0);
    EXPECT_EQ(layout[SearchPart::kOrderedOption].top, Scaled(k.ky, 24));
    // Unlike the reader's, this play button gets a font size.
    EXPECT_EQ(layout[SearchPart::kPlayButton].font_size, Scaled(k.ky, 12));
    // The step buttons are 100 units wide, not the design's 110.
    EXPECT_EQ(layout[SearchPart::kNextButton].width, Scaled(k.kx, 100));
    EXPECT_EQ(layout[SearchPart::kPreviousButton].width, Scaled(k.kx, 100));
  }
}

TEST(LayoutTest, HelpWindowMemoSpansTheWindow) {
  const HelpLayout layout = HelpWindowLayout(1366, 768);
  EXPECT_EQ(Names(layout), (std::vector<std::string>{"Memo1", "Label29"}));
  const ComponentLayout& memo = layout[HelpPart::kHelpText];
  EXPECT_FALSE(memo.left.has_value());
  EXPECT_EQ(memo.width, 1366);
  EXPECT_EQ(memo.top, 64);
  EXPECT_EQ(memo.height, 704);
  EXPECT_EQ(memo.font_size, 19);
  const ComponentLayout& label = layout[HelpPart::kLink];
  EXPECT_EQ(label.left, 461);
  EXPECT_EQ(label.top, 12);
  EXPECT_EQ(label.font_size, 25);
  EXPECT_FALSE(label.width.has_value());
  EXPECT_FALSE(label.height.has_value());
}

// A window's layout is indexed by that window's parts only: asking it for
// another window's part does not build.
template <typename Layout, typename Part>
concept IndexedBy = requires(const Layout& layout, Part part) {
  layout[part];
};
static_assert(IndexedBy<HelpLayout, HelpPart>);
static_assert(!IndexedBy<HelpLayout, ReaderPart>);
static_assert(!IndexedBy<HelpLayout, int>);
static_assert(!IndexedBy<ReaderLayout, SearchPart>);
static_assert(IndexedBy<SearchLayout, SearchPart>);

TEST(LayoutTest, ColumnWidthsAreExactQuotientsUpToWidth20000) {
  // The window's design applies 0.15, 0.75, 0.7 and 0.95 at extended
  // precision, which matches the exact integer quotient at every width
  // here; where long double is that extended format, check it directly too.
  constexpr bool kExtended = LDBL_MANT_DIG >= 64;
  auto extended = [](int gw, long double fraction) {
    return static_cast<int>(std::trunc(gw * fraction));
  };
  for (int width = 1; width <= 20000; ++width) {
    const ReaderLayout reader = ReaderWindowLayout(width, 480);
    const ComponentLayout& surahs = reader[ReaderPart::kSurahList];
    const ComponentLayout& verses = reader[ReaderPart::kVerseList];
    const SearchLayout search = SearchWindowLayout(width, 480);
    const ComponentLayout& results = search[SearchPart::kResults];
    const int sw = *surahs.width, vw = *verses.width, rw = *results.width;
    ASSERT_EQ(surahs.columns.at(0).width, sw * 3 / 20) << width;
    ASSERT_EQ(surahs.columns.at(1).width, sw * 3 / 4) << width;
    ASSERT_EQ(verses.columns.at(0).width, vw * 7 / 10) << width;
    ASSERT_EQ(results.columns.at(0).width, rw * 19 / 20) << width;
    if (kExtended) {
      ASSERT_EQ(surahs.columns.at(0).width, extended(sw, 0.15L)) << width;
      ASSERT_EQ(surahs.columns.at(1).width, extended(sw, 0.75L)) << width;
      ASSERT_EQ(verses.columns.at(0).width, extended(vw, 0.7L)) << width;
      ASSERT_EQ(results.columns.at(0).width, extended(rw, 0.95L)) << width;
    }
  }
}

// A row whose resize departs from its design (another width, or a font
// other than the design's pixels at 96 dots per inch, 3/4 of a point each)
// carries the reason; widget and accessible names (a caption standing for
// a missing one) are distinct within their window.
template <typename Part>
void ExpectRowsExplained(const DesignTable<Part>& rows) {
  std::set<std::string_view> widget_names, accessible_names;
  for (const PartDesign<Part>& row : rows) {
    SCOPED_TRACE(std::string(row.widget_name));
    EXPECT_TRUE(widget_names.insert(row.widget_name).second);
    if (!AccessibleNameOf(row).empty()) {
      EXPECT_TRUE(accessible_names.insert(AccessibleNameOf(row)).second);
    }
    // A part is labelled by another part's caption on screen.
    if (row.labelled_by) {
      EXPECT_NE(*row.labelled_by, row.part);
      EXPECT_FALSE(rows[static_cast<std::size_t>(*row.labelled_by)].caption.empty());
    }
    const bool other_width = row.resized_width != kResizedAsDesigned;
    const bool other_font = row.resized_font_pt > 0 && row.design_font_px > 0 &&
                            std::fabs(row.resized_font_pt - row.design_font_px * 0.75) > 0.5;
    EXPECT_EQ(other_width || other_font, !row.quirk.empty());
  }
}

TEST(WindowDesignTest, EveryDepartureFromTheDesignSaysWhy) {
  ExpectRowsExplained(kReaderDesign);
  ExpectRowsExplained(kSearchDesign);
  ExpectRowsExplained(kHelpDesign);
  ExpectRowsExplained(kRecordingDesign);
  // The ones there are: the Arabic panes' fonts and the search window's
  // step buttons.
  EXPECT_FALSE(DesignOf(ReaderPart::kArabicPane).quirk.empty());
  EXPECT_FALSE(DesignOf(SearchPart::kArabicPane).quirk.empty());
  EXPECT_EQ(DesignOf(SearchPart::kNextButton).place.width, 110);
  EXPECT_EQ(*SearchWindowLayout(640, 480)[SearchPart::kNextButton].width, 100);
}

}  // namespace
}  // namespace core
