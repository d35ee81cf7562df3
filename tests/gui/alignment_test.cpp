// Where the text really lands on screen: the Arabic pane flush right, the
// translation pane flush left (GTK2 swaps left and right for a paragraph
// whose direction differs from the widget's, so only pixels tell), and a
// marked Arabic verse drawn in the very shapes of the unmarked one.
#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <algorithm>
#include <string>
#include <vector>

#include "harness.h"
#include "windows/reader_window.h"
#include "windows/search_window.h"

namespace {

struct InkSpan {
  int left = -1;   // first column with ink, -1 when blank
  int right = -1;  // last column with ink
  int width = 0;   // of the pane's text area
};

GdkWindow* TextArea(toolkit::RichMemo& memo) {
  return gtk_text_view_get_window(memo.view(), GTK_TEXT_WINDOW_TEXT);
}

// The columns of the text area that hold dark pixels.
InkSpan Ink(toolkit::RichMemo& memo) {
  const gui_test::Screenshot shot(TextArea(memo));
  InkSpan span;
  span.width = shot.width();
  if (!shot.ok()) return span;
  for (int y = 0; y < shot.height(); ++y) {
    for (int x = 0; x < shot.width(); ++x) {
      const gui_test::Screenshot::Rgb p = shot.At(x, y);
      if (p.r + p.g + p.b < 3 * 128) {
        if (span.left < 0 || x < span.left) span.left = x;
        if (x > span.right) span.right = x;
      }
    }
  }
  return span;
}

// The pane's text area as a mask of ink: 'r' where a pixel is reddish,
// '#' where it is otherwise not the background.
std::vector<std::string> InkMask(toolkit::RichMemo& memo) {
  const gui_test::Screenshot shot(TextArea(memo));
  std::vector<std::string> mask;
  if (!shot.ok()) return mask;
  const gui_test::Screenshot::Rgb background = shot.At(0, 0);  // the corner holds no text
  for (int y = 0; y < shot.height(); ++y) {
    std::string row(static_cast<std::size_t>(shot.width()), '.');
    for (int x = 0; x < shot.width(); ++x) {
      const gui_test::Screenshot::Rgb p = shot.At(x, y);
      if (!(p == background)) row[x] = p.r > p.g + 64 ? 'r' : '#';
    }
    mask.push_back(row);
  }
  return mask;
}

void ExpectFlushRight(toolkit::RichMemo& memo) {
  const InkSpan ink = Ink(memo);
  ASSERT_GE(ink.left, 0) << "nothing drawn";
  EXPECT_GT(ink.left, ink.width / 2);
  EXPECT_GT(ink.right, ink.width - 16);
}

void ExpectFlushLeft(toolkit::RichMemo& memo) {
  const InkSpan ink = Ink(memo);
  ASSERT_GE(ink.left, 0) << "nothing drawn";
  EXPECT_LT(ink.left, 16);
  EXPECT_LT(ink.right, ink.width - 40);
}

}  // namespace

using Alignment = gui_test::ProgramTest;

TEST_F(Alignment, ArabicSitsRightAndTranslationLeftInBothWindows) {
  ReaderWindow& reader = app_.program->reader_window();
  reader.go_to_surah.SetText("1");
  reader.go_to_verse.SetText("1");
  reader.show_button.Click();
  ExpectFlushRight(reader.arabic_pane);
  ExpectFlushLeft(reader.translation_pane);

  SearchWindow& search =
      gui_test::OpenSearchAndSearch(*app_.program, "terjemah 1 ayat 1", core::WordOrder::kPhrase);
  search.results.SetRow(1);
  search.OnResultChosen();
  ExpectFlushRight(search.arabic_pane);
  ExpectFlushLeft(search.translation_pane);
  EXPECT_TRUE(dialogs_.errors.empty());
}

TEST_F(Alignment, AMarkedArabicVerseKeepsTheShapesOfTheUnmarkedOne) {
  // The middle letter of the verse's first word, joined on both sides.
  SearchWindow& search = gui_test::OpenSearchAndSearch(
      *app_.program, "\xd8\xb3", core::WordOrder::kPhrase, core::SearchScript::kArabic);
  // A verse, not a surah's name entry.
  int row = 1;
  while (row < search.results.RowCount() && search.results.Cell(3, row) == "0") ++row;
  search.results.SetRow(row);
  search.OnResultChosen();
  ASSERT_EQ(search.arabic_pane.GetTextAttributes(1).color, toolkit::kRed);
  std::vector<std::string> marked = InkMask(search.arabic_pane);
  // Some of the ink is red; as shapes, red and black ink are alike.
  int red = 0;
  for (std::string& row : marked) {
    red += static_cast<int>(std::count(row.begin(), row.end(), 'r'));
    std::replace(row.begin(), row.end(), 'r', '#');
  }
  EXPECT_GT(red, 20);

  search.ShowCurrentVerse();
  ASSERT_NE(search.arabic_pane.GetTextAttributes(1).color, toolkit::kRed);
  const std::vector<std::string> plain = InkMask(search.arabic_pane);
  ASSERT_FALSE(plain.empty());
  EXPECT_EQ(marked, plain);
  EXPECT_TRUE(dialogs_.errors.empty());
}
