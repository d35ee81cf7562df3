// The grids as a user sees them: the distance between two drawn rows is the
// layout's row height, and every column is drawn exactly as wide as the
// layout makes it, the room left over staying empty. Read from the pixels
// of the grids' row area, at several window sizes.
#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "design/layout.h"
#include "harness.h"
#include "toolkit/color.h"
#include "toolkit/control.h"
#include "windows/reader_window.h"
#include "windows/search_window.h"

namespace {

using Rgb = gui_test::Screenshot::Rgb;

// What the user sees of a grid's rows: the part of them inside the view
// (the scroll bars cover the rest), inside the window and on the screen.
std::pair<int, int> VisibleRowArea(GtkTreeView* view) {
  GdkWindow* bin = gtk_tree_view_get_bin_window(view);
  gint width = 0, height = 0, left = 0, top = 0;
  gdk_drawable_get_size(bin, &width, &height);
  gdk_window_get_origin(bin, &left, &top);
  if (left < 0 || top < 0) return {0, 0};
  width = std::min(width, gdk_screen_width() - left);
  height = std::min(height, gdk_screen_height() - top);
  for (GtkWidget* clip : {GTK_WIDGET(view), gtk_widget_get_toplevel(GTK_WIDGET(view))}) {
    GdkWindow* window = gtk_widget_get_window(clip);
    gint clip_left = 0, clip_top = 0, clip_width = 0, clip_height = 0;
    gdk_window_get_origin(window, &clip_left, &clip_top);
    gdk_drawable_get_size(window, &clip_width, &clip_height);
    width = std::min(width, clip_left + clip_width - left);
    height = std::min(height, clip_top + clip_height - top);
  }
  return {width, height};
}

class RowArea {
 public:
  explicit RowArea(toolkit::StringGrid& grid)
      : shot_(gtk_tree_view_get_bin_window(grid.view()), VisibleRowArea(grid.view()).first,
              VisibleRowArea(grid.view()).second),
        width_(shot_.width()),
        height_(shot_.height()) {
    const GdkColor base = gtk_widget_get_style(GTK_WIDGET(grid.view()))->base[GTK_STATE_NORMAL];
    base_ = {static_cast<guchar>(base.red >> 8), static_cast<guchar>(base.green >> 8),
             static_cast<guchar>(base.blue >> 8)};
    alternate_ = {toolkit::kAlternateRow.red, toolkit::kAlternateRow.green,
                  toolkit::kAlternateRow.blue};
  }

  bool ok() const { return shot_.ok(); }
  int width() const { return width_; }
  Rgb At(int x, int y) const { return shot_.At(x, y); }

  // Where the rows' colours change (plain to alternate and back) going
  // down at x. Text never fakes a change: what shows through a letter is
  // the colour of its own row, and other colours are passed over.
  std::vector<int> RowStarts(int x) const {
    std::vector<int> starts;
    int state = -1;
    for (int y = 0; y < height_; ++y) {
      const Rgb pixel = At(x, y);
      const int now = pixel == alternate_ ? 1 : pixel == base_ ? 0 : -1;
      if (now < 0 || now == state) continue;
      if (state >= 0) starts.push_back(y);
      state = now;
    }
    return starts;
  }

  // The most common distance between two drawn rows.
  int Pitch(int x) const {
    const std::vector<int> starts = RowStarts(x);
    std::map<int, int> counts;
    for (std::size_t i = 1; i < starts.size(); ++i) ++counts[starts[i] - starts[i - 1]];
    int pitch = 0, seen = 0;
    for (const auto& [distance, count] : counts) {
      if (count > seen) pitch = distance, seen = count;
    }
    return pitch;
  }

  // The columns' drawn widths, read off the tinted rows' top lines: a pixel
  // that is neither tint nor plain at the same x on nearly all of them is
  // the grid line closing a column.
  std::vector<int> ColumnWidths(int probe_x) const {
    std::vector<int> tinted_tops;
    for (int y : RowStarts(probe_x)) {
      if (y + 4 < height_ && At(probe_x, y + 2) == alternate_) tinted_tops.push_back(y);
    }
    if (tinted_tops.empty()) return {};
    const auto most = [&](const std::function<bool(const Rgb&)>& holds, int x) {
      int hits = 0;
      for (int y : tinted_tops) {
        // Grid lines are dotted: of two pixels running down, one is on.
        if (holds(At(x, y + 2)) || holds(At(x, y + 3))) ++hits;
      }
      return hits * 10 >= static_cast<int>(tinted_tops.size()) * 9;
    };
    std::vector<int> widths;
    int left = 0;
    for (int x = 0; x < width_; ++x) {
      // The tint ends with the last column; the room after it is plain.
      if (most([&](const Rgb& p) { return p == base_; }, x)) {
        if (x > left) widths.push_back(x - left);
        break;
      }
      if (most([&](const Rgb& p) { return !(p == alternate_) && !(p == base_); }, x)) {
        widths.push_back(x + 1 - left);
        left = x + 1;
      }
    }
    return widths;
  }

 private:
  gui_test::Screenshot shot_;
  int width_ = 0;
  int height_ = 0;
  Rgb base_;
  Rgb alternate_;
};

// The columns seen end where the layout puts them; a column that reaches
// past the visible edge shows as far as that edge.
void ExpectColumns(const RowArea& area, int probe_x, const std::vector<int>& expected) {
  const std::vector<int> seen = area.ColumnWidths(probe_x);
  ASSERT_LE(seen.size(), expected.size());
  int end = 0;
  for (std::size_t i = 0; i < seen.size(); ++i) {
    EXPECT_EQ(seen[i], expected[i]) << "column " << i;
    end += expected[i];
  }
  if (seen.size() < expected.size()) {
    EXPECT_GE(end + expected[seen.size()], area.width())
        << "column " << seen.size() << " should end inside the view, at "
        << end + expected[seen.size()];
  }
}

bool ResizeTo(toolkit::Form& form, int width, int height) {
  form.Resize(width, height);
  return gui_test::PumpUntil(
      [&] { return form.ClientWidth() == width && form.ClientHeight() == height; });
}

struct Size {
  int width;
  int height;
};

// The sizes a user reported: maximised on a 1366 x 768 screen, the 800 x 600
// of the example, and heights on either side of the grid rule's switch.
const Size kSizes[] = {{1366, 749}, {800, 600}, {1024, 400}, {1366, 899}, {1280, 960}};

}  // namespace

using GridDrawing = gui_test::ProgramTest;

TEST_F(GridDrawing, ReaderListsDrawRowsAndColumnsAsTheLayoutGives) {
  ReaderWindow& reader = app_.program->reader_window();
  gui_test::ClickGridRow(reader.surah_list.view(), 2);  // 286 verses to draw

  for (const Size& size : kSizes) {
    SCOPED_TRACE(std::to_string(size.width) + "x" + std::to_string(size.height));
    ASSERT_TRUE(ResizeTo(reader, size.width, size.height));
    const core::ReaderLayout layout = core::ReaderWindowLayout(size.width, size.height);
    const std::pair<toolkit::StringGrid*, core::ReaderPart> grids[] = {
        {&reader.surah_list, core::ReaderPart::kSurahList},
        {&reader.verse_list, core::ReaderPart::kVerseList}};
    for (const auto& [grid, part] : grids) {
      SCOPED_TRACE(grid->name());
      const core::ComponentLayout& expected = layout[part];
      RowArea area(*grid);
      ASSERT_TRUE(area.ok());
      // Two pixels in from the left: the numbers there are right-aligned
      // or centred, so no ink stands in the way.
      EXPECT_EQ(area.Pitch(2), *expected.row_height);
      std::vector<int> widths;
      for (const core::ColumnWidth& column : expected.columns) widths.push_back(column.width);
      ExpectColumns(area, 2, widths);
    }
  }
  EXPECT_TRUE(dialogs_.errors.empty());
}

TEST_F(GridDrawing, SearchResultsDrawRowsAndTheNameColumnAsTheLayoutGives) {
  SearchWindow& search =
      gui_test::OpenSearchAndSearch(*app_.program, "", core::WordOrder::kAnyOrder);
  ASSERT_GT(search.results.RowCount(), 100);

  for (const Size& size : kSizes) {
    SCOPED_TRACE(std::to_string(size.width) + "x" + std::to_string(size.height));
    ASSERT_TRUE(ResizeTo(search, size.width, size.height));
    const core::ComponentLayout expected =
        core::SearchWindowLayout(size.width, size.height)[core::SearchPart::kResults];
    RowArea area(search.results);
    ASSERT_TRUE(area.ok());
    // Near the right end of the name column (as far as it shows), past
    // the labels; the hidden surah column draws nothing.
    const int probe = std::min(expected.columns.at(0).width, area.width()) - 3;
    EXPECT_EQ(area.Pitch(probe), *expected.row_height);
    ExpectColumns(area, probe, {expected.columns.at(0).width, search.results.ColumnWidth(3)});
  }
  EXPECT_TRUE(dialogs_.errors.empty());
}
