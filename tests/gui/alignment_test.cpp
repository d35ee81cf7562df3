// Where the text really lands on screen: the Arabic pane flush right, the
// translation pane flush left. GTK2 swaps left and right for a paragraph
// whose direction differs from the widget's, so only pixels tell.
#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include "harness.h"
#include "windows/reader_window.h"
#include "windows/search_window.h"

namespace {

struct InkSpan {
  int left = -1;   // first column with ink, -1 when blank
  int right = -1;  // last column with ink
  int width = 0;   // of the pane's text area
};

// The columns of the text area that hold dark pixels.
InkSpan Ink(toolkit::RichMemo& memo) {
  gui_test::Pump();
  gdk_window_process_all_updates();
  gui_test::Pump();
  GdkWindow* window = gtk_text_view_get_window(memo.view(), GTK_TEXT_WINDOW_TEXT);
  gint width = 0, height = 0;
  gdk_drawable_get_size(window, &width, &height);
  GdkPixbuf* pixbuf =
      gdk_pixbuf_get_from_drawable(nullptr, window, nullptr, 0, 0, 0, 0, width, height);
  InkSpan span;
  span.width = width;
  if (pixbuf == nullptr) return span;
  const int stride = gdk_pixbuf_get_rowstride(pixbuf);
  const int channels = gdk_pixbuf_get_n_channels(pixbuf);
  const guchar* pixels = gdk_pixbuf_get_pixels(pixbuf);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const guchar* p = pixels + y * stride + x * channels;
      if (p[0] + p[1] + p[2] < 3 * 128) {
        if (span.left < 0 || x < span.left) span.left = x;
        if (x > span.right) span.right = x;
      }
    }
  }
  g_object_unref(pixbuf);
  return span;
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

TEST(Alignment, ArabicSitsRightAndTranslationLeftInBothWindows) {
  gui_test::TempWorkDir dir;
  gui_test::WriteFixtureData(dir);
  gui_test::DialogRecorder dialogs;
  gui_test::TestProgram app(dir);
  ReaderWindow& reader = app.program->reader_window();
  reader.go_to_surah.SetText("1");
  reader.go_to_verse.SetText("1");
  reader.show_button.Click();
  ExpectFlushRight(reader.arabic_pane);
  ExpectFlushLeft(reader.translation_pane);

  reader.search_button.Click();
  SearchWindow& search = app.program->search_window();
  search.query.SetText("terjemah 1 ayat 1");
  search.latin_search_button.Click();
  search.results.SetRow(1);
  search.OnResultChosen();
  ExpectFlushRight(search.arabic_pane);
  ExpectFlushLeft(search.translation_pane);
  EXPECT_TRUE(dialogs.errors.empty());
}
