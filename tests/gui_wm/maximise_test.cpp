// With a real window manager the reader and search windows open maximised
// and their first layout already follows the screen size.
#include <glib.h>
#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <signal.h>
#include <sys/wait.h>

#include <cstdio>
#include <utility>
#include <vector>

#include "design/layout.h"
#include "harness.h"
#include "toolkit/application.h"
#include "windows/reader_window.h"
#include "windows/search_window.h"
#include "x_windows.h"

// clang-format off: the X header after the others, its macros would hit them
#include <gdk/gdkx.h>
// clang-format on

namespace {

// The window manager runs for the whole test program.
class WindowManager : public ::testing::Environment {
 public:
  void SetUp() override {
    const std::string problem =
        x_windows::StartWindowManager(GDK_DISPLAY_XDISPLAY(gdk_display_get_default()), &pid_);
    ASSERT_TRUE(problem.empty()) << problem;
  }
  void TearDown() override { x_windows::Stop(pid_); }

 private:
  GPid pid_ = 0;
};

bool Maximised(GtkWidget* window) {
  GdkWindow* gdk_window = gtk_widget_get_window(window);
  return gdk_window != nullptr &&
         (gdk_window_get_state(gdk_window) & GDK_WINDOW_STATE_MAXIMIZED) != 0;
}

}  // namespace

using MaximisedProgram = gui_test::ProgramTest;

TEST_F(MaximisedProgram, ReaderAndSearchWindowsOpenMaximisedWithTheirLayout) {
  ReaderWindow& reader = app_.program->reader_window();
  ASSERT_TRUE(gui_test::PumpUntil([&] { return Maximised(reader.window()); }));
  gui_test::PumpUntil([&] { return reader.ClientWidth() > 640; });
  const int width = reader.ClientWidth();
  const int height = reader.ClientHeight();
  EXPECT_GT(width, 640);
  const core::ReaderLayout layout = core::ReaderWindowLayout(width, height);
  EXPECT_EQ(reader.surah_list.Width(), *layout[core::ReaderPart::kSurahList].width);
  EXPECT_EQ(reader.arabic_pane.Left(), *layout[core::ReaderPart::kArabicPane].left);
  EXPECT_EQ(reader.arabic_pane.FontSize(), *layout[core::ReaderPart::kArabicPane].font_size);

  reader.search_button.Click();
  SearchWindow& search = app_.program->search_window();
  ASSERT_TRUE(gui_test::PumpUntil([&] { return Maximised(search.window()); }));
  gui_test::PumpUntil([&] { return search.ClientWidth() > 640; });
  const core::SearchLayout search_layout =
      core::SearchWindowLayout(search.ClientWidth(), search.ClientHeight());
  EXPECT_EQ(search.results.Width(), *search_layout[core::SearchPart::kResults].width);
  EXPECT_FALSE(reader.Enabled());
  EXPECT_TRUE(dialogs_.messages.empty());
}

namespace {

// Every size a window is laid out at, in order.
struct LayoutLog {
  explicit LayoutLog(toolkit::Form& form) {
    form.OnResize = [&form, this, lay_out = form.OnResize] {
      sizes.emplace_back(form.ClientWidth(), form.ClientHeight());
      lay_out();
    };
  }
  std::vector<std::pair<int, int>> sizes;
};

}  // namespace

TEST(Maximise, WindowsAreLaidOutOnceAtTheirMaximisedSizeAndKeepAZoomWhenShownAgain) {
  gui_test::TempWorkDir dir;
  gui_test::WriteFixtureData(dir);
  gui_test::DialogRecorder dialogs;
  gui_test::TestProgram app(dir, /*show=*/false);
  ReaderWindow& reader = app.program->reader_window();
  SearchWindow& search = app.program->search_window();
  LayoutLog reader_log(reader);
  LayoutLog search_log(search);

  reader.Show();
  ASSERT_TRUE(gui_test::PumpUntil([&] { return Maximised(reader.window()); }));
  gui_test::PumpUntil([&] { return !reader_log.sizes.empty(); });
  gui_test::PumpUntil([] { return false; }, 0.3);
  const std::pair maximised(reader.ClientWidth(), reader.ClientHeight());
  // Straight to the maximised size: never laid out at the design size.
  EXPECT_EQ(reader_log.sizes, (std::vector{maximised}));

  reader.search_button.Click();
  ASSERT_TRUE(gui_test::PumpUntil([&] { return Maximised(search.window()); }));
  gui_test::PumpUntil([&] { return !search_log.sizes.empty(); });
  gui_test::PumpUntil([] { return false; }, 0.3);
  EXPECT_EQ(search_log.sizes,
            (std::vector{std::pair(search.ClientWidth(), search.ClientHeight())}));

  // Zoom twice, close, open again at the same size: the zoom stays.
  search.larger_text_button.Click();
  search.larger_text_button.Click();
  const int translation = search.translation_pane.FontSize();
  const int arabic = search.arabic_pane.FontSize();
  search.Close();
  gui_test::PumpUntil([] { return false; }, 0.3);
  reader.search_button.Click();
  ASSERT_TRUE(gui_test::PumpUntil([&] { return search.Visible() && Maximised(search.window()); }));
  gui_test::PumpUntil([] { return false; }, 0.5);
  EXPECT_EQ(search_log.sizes.size(), 1u);
  EXPECT_EQ(search.translation_pane.FontSize(), translation);
  EXPECT_EQ(search.arabic_pane.FontSize(), arabic);
  EXPECT_TRUE(dialogs.messages.empty());
}

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  if (!toolkit::Application::Instance().Initialize(&argc, &argv)) {
    std::fprintf(stderr, "maximise_tests: no X display; run them under xvfb-run\n");
    return 1;
  }
  g_log_set_always_fatal(static_cast<GLogLevelFlags>(G_LOG_LEVEL_WARNING | G_LOG_LEVEL_CRITICAL));
  ::testing::AddGlobalTestEnvironment(new WindowManager);
  return RUN_ALL_TESTS();
}
