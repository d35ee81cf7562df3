// One journey through the built program with real X input only, under a
// window manager, on the delivered data: choose a surah and a verse, step
// on, go to 2/255, zoom, search "shabiin" and choose a result, close the
// search, step again in the reader and open the help. The program is
// watched from outside: window titles from the X server, and the pixels
// of the panes and lists where the layout puts them. A screenshot of each
// window is kept in the test's output folder.
// gtest first: the X headers define macros (None, Bool) that clash with it.
// clang-format off
#include <gtest/gtest.h>
// clang-format on

#include <gdk-pixbuf/gdk-pixbuf.h>
#include <glib.h>
#include <glib/gstdio.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "data_links.h"
#include "design/layout.h"
#include "on_screen.h"
#include "x_input.h"
#include "x_windows.h"

// clang-format off
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>
// clang-format on

namespace {

const std::string kTitle = "Al Quran Kelvanta v1.02";
const std::string kReaderTitle = kTitle + "-Daftar Surat Al Quran";
const std::string kSearchTitle = kTitle + "-Pencarian";

struct Rgb {
  int r = 0, g = 0, b = 0;
  bool operator==(const Rgb&) const = default;
};
constexpr Rgb kAlternateRow{225, 250, 250};

using x_windows::OnScreen;
using x_windows::Place;
using x_windows::Rect;
using x_windows::Screen;

// The designed rectangles of the parts the journey uses, in the 640 x 480
// design frame, written here from the design and never read from the
// design tables: this test is the one check of those tables against the
// design. The edit boxes take the 20 pixels their font needs.
namespace designed {
constexpr Rect kSurahList{0, 0, 152, 480};
constexpr Rect kVerseList{152, 0, 72, 480};
constexpr Rect kReaderArabicPane{224, 40, 416, 180};
constexpr Rect kReaderTranslationPane{224, 264, 416, 180};
constexpr Rect kReaderNextButton{530, 226, 110, 32};
constexpr Rect kGoToSurah{312, 448, 47, 20};
constexpr Rect kGoToVerse{384, 448, 47, 20};
constexpr Rect kShowButton{512, 448, 128, 32};
constexpr Rect kReaderLargerTextButton{230, 0, 26, 32};
constexpr Rect kSearchButton{424, 0, 104, 32};
constexpr Rect kHelpButton{544, 0, 96, 32};
constexpr Rect kQuery{0, 9, 226, 20};
constexpr Rect kResults{0, 40, 224, 436};
constexpr Rect kSearchTranslationPane{224, 296, 416, 170};
constexpr Rect kHelpText{0, 40, 640, 440};
}  // namespace designed

// Polls `done` every 50 ms for up to `seconds`.
bool WaitFor(const std::function<bool()>& done, double seconds = 10.0) {
  for (int i = 0; i < seconds * 20; ++i) {
    if (done()) return true;
    g_usleep(50000);
  }
  return done();
}

// A picture of part of the screen as it is shown.
class Shot {
 public:
  Shot(Display* display, const Rect& area) : area_(area) {
    image_ = XGetImage(display, DefaultRootWindow(display), area.x, area.y,
                       static_cast<unsigned>(area.width), static_cast<unsigned>(area.height),
                       AllPlanes, ZPixmap);
  }
  ~Shot() {
    if (image_ != nullptr) XDestroyImage(image_);
  }
  Shot(const Shot&) = delete;
  Shot& operator=(const Shot&) = delete;

  bool valid() const { return image_ != nullptr; }
  // At screen coordinates.
  Rgb At(int x, int y) const {
    const unsigned long pixel = XGetPixel(image_, x - area_.x, y - area_.y);
    return {Channel(pixel, image_->red_mask), Channel(pixel, image_->green_mask),
            Channel(pixel, image_->blue_mask)};
  }
  bool Same(const Shot& other, const Rect& part) const {
    for (int y = part.y; y < part.y + part.height; ++y) {
      for (int x = part.x; x < part.x + part.width; ++x) {
        if (!(At(x, y) == other.At(x, y))) return false;
      }
    }
    return true;
  }
  // Counts the pixels of `part` for which `test` holds.
  int Count(const Rect& part, const std::function<bool(Rgb)>& test) const {
    int count = 0;
    for (int y = part.y; y < part.y + part.height; ++y) {
      for (int x = part.x; x < part.x + part.width; ++x) count += test(At(x, y)) ? 1 : 0;
    }
    return count;
  }
  // The number of lines of text in `part`: runs of pixel rows holding ink.
  int InkLines(const Rect& part) const {
    int lines = 0;
    bool in_line = false;
    for (int y = part.y; y < part.y + part.height; ++y) {
      bool ink = false;
      for (int x = part.x; x < part.x + part.width && !ink; ++x) ink = Dark(At(x, y));
      if (ink && !in_line) ++lines;
      in_line = ink;
    }
    return lines;
  }
  void Save(const std::string& path) const {
    GdkPixbuf* pixbuf = gdk_pixbuf_new(GDK_COLORSPACE_RGB, FALSE, 8, area_.width, area_.height);
    const int stride = gdk_pixbuf_get_rowstride(pixbuf);
    guchar* pixels = gdk_pixbuf_get_pixels(pixbuf);
    for (int y = 0; y < area_.height; ++y) {
      for (int x = 0; x < area_.width; ++x) {
        const Rgb c = At(area_.x + x, area_.y + y);
        guchar* p = pixels + y * stride + x * 3;
        p[0] = static_cast<guchar>(c.r);
        p[1] = static_cast<guchar>(c.g);
        p[2] = static_cast<guchar>(c.b);
      }
    }
    GError* error = nullptr;
    EXPECT_TRUE(gdk_pixbuf_save(pixbuf, path.c_str(), "png", &error, nullptr))
        << (error != nullptr ? error->message : path);
    g_clear_error(&error);
    g_object_unref(pixbuf);
  }

  static bool Dark(Rgb c) { return c.r + c.g + c.b < 3 * 100; }
  static bool Red(Rgb c) { return c.r > 180 && c.g < 90 && c.b < 90; }

 private:
  static int Channel(unsigned long pixel, unsigned long mask) {
    if (mask == 0) return 0;
    int shift = 0;
    while (((mask >> shift) & 1) == 0) ++shift;
    const unsigned long value = (pixel & mask) >> shift;
    const unsigned long max = mask >> shift;
    return static_cast<int>(value * 255 / max);
  }

  Rect area_;
  XImage* image_ = nullptr;
};

// Inside a frame: the text area of a pane without its border and scroll bar.
Rect Inner(const Rect& r) { return {r.x + 4, r.y + 4, r.width - 30, r.height - 8}; }

// The first band of the alternate row colour in a grid, from the top: the
// second data row.
std::optional<Rect> FirstAlternateRow(const Shot& shot, const Rect& grid) {
  std::optional<Rect> band;
  for (int y = grid.y; y < grid.y + grid.height; ++y) {
    int hits = 0;
    for (int x = grid.x; x < grid.x + grid.width; ++x) hits += shot.At(x, y) == kAlternateRow;
    const bool in_band = hits > grid.width / 3;
    if (in_band && !band) band = Rect{grid.x, y, grid.width, 0};
    if (in_band && band) band->height = y - band->y + 1;
    if (!in_band && band && band->height >= 6) return band;
    if (!in_band) band.reset();
  }
  return std::nullopt;
}

class Journey : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(screen_.display(), nullptr) << "no X display; run under xvfb-run";
    ASSERT_TRUE(screen_.HasXTest()) << "the X server lacks the XTEST extension";
    g_mkdir_with_parents(KELVANTA_JOURNEY_OUTPUT, 0755);
    StartWindowManager();
    StartProgram();
  }

  void TearDown() override {
    for (GPid pid : {program_, window_manager_}) x_windows::Stop(pid);
    if (error_fd_ >= 0) close(error_fd_);
    data_links::RemoveFolder(work_);
  }

  void StartWindowManager() {
    const std::string problem = x_windows::StartWindowManager(screen_.display(), &window_manager_);
    ASSERT_TRUE(problem.empty()) << problem;
  }

  // The program in a folder of its own holding the delivered data files,
  // since it makes its audio folder beside them.
  void StartProgram() {
    ASSERT_NO_FATAL_FAILURE(
        data_links::MakeFolder("kelvanta-journey-XXXXXX", KELVANTA_DATA_DIR, &work_));
    ASSERT_NO_FATAL_FAILURE(
        data_links::StartIn(work_, KELVANTA_PROGRAM, nullptr, &program_, &error_fd_));
  }

  // Waits for the window with this title, maximised when asked, with its
  // client area settled.
  Window WaitForWindow(const std::string& title, bool maximised) {
    Window window = 0;
    Rect last;
    int steady = 0;
    WaitFor([&] {
      window = screen_.Find(title, program_);
      if (window == 0 || (maximised && !screen_.Maximised(window))) return false;
      const Rect now = screen_.ClientArea(window);
      steady = (now.width == last.width && now.height == last.height) ? steady + 1 : 0;
      last = now;
      return steady >= 4;
    });
    return window;
  }

  void SaveShot(const std::string& name, Window window) {
    Shot shot(screen_.display(), screen_.ClientArea(window));
    ASSERT_TRUE(shot.valid());
    shot.Save(std::string(KELVANTA_JOURNEY_OUTPUT) + "/" + name + ".png");
  }

  Shot Take(const Rect& area) { return Shot(screen_.display(), area); }

  // Waits until the pixels of `area` differ from `before`.
  bool WaitForChange(const Shot& before, const Rect& area) {
    return WaitFor([&] { return !Take(area).Same(before, area); });
  }

  Screen screen_;
  std::string work_;
  GPid window_manager_ = 0;
  GPid program_ = 0;
  gint error_fd_ = -1;
};

TEST_F(Journey, ReadSearchAndGetHelpWithRealInput) {
  const Window reader = WaitForWindow(kReaderTitle, true);
  ASSERT_NE(reader, 0u) << "the reader window never came up maximised";
  const Rect client = screen_.ClientArea(reader);
  const core::ReaderLayout layout = core::ReaderWindowLayout(client.width, client.height);
  using R = core::ReaderPart;
  auto at = [&](R part, Rect design) { return OnScreen(client, Place(layout, part, design)); };
  const Rect surah_list = at(R::kSurahList, designed::kSurahList);
  const Rect verse_list = at(R::kVerseList, designed::kVerseList);
  const Rect arabic = Inner(at(R::kArabicPane, designed::kReaderArabicPane));
  const Rect translation = Inner(at(R::kTranslationPane, designed::kReaderTranslationPane));
  const Rect next = at(R::kNextButton, designed::kReaderNextButton);
  const Rect go_surah = at(R::kGoToSurah, designed::kGoToSurah);
  const Rect go_verse = at(R::kGoToVerse, designed::kGoToVerse);
  const Rect show = at(R::kShowButton, designed::kShowButton);
  const Rect larger = at(R::kLargerTextButton, designed::kReaderLargerTextButton);
  const Rect search_button = at(R::kSearchButton, designed::kSearchButton);
  const Rect help_button = at(R::kHelpButton, designed::kHelpButton);
  auto go_to_edit = [&](const Rect& edit) {
    return std::pair{edit.x + edit.width / 2, edit.y + 8};
  };

  // The surah list is filled once the data are loaded.
  std::optional<Rect> surah_row;
  ASSERT_TRUE(WaitFor([&] {
    return (surah_row = FirstAlternateRow(Take(surah_list), surah_list)).has_value();
  })) << "the surah list was never filled";
  SaveShot("1-reader", reader);

  // Surah 2 from the list, then its verse 2, then verse 3 with the arrow key.
  screen_.Click(surah_row->CentreX(), surah_row->CentreY());
  std::optional<Rect> verse_row;
  ASSERT_TRUE(WaitFor([&] {
    return (verse_row = FirstAlternateRow(Take(verse_list), verse_list)).has_value();
  })) << "choosing a surah listed no verses";
  screen_.Click(verse_row->CentreX(), verse_row->CentreY());
  ASSERT_TRUE(WaitFor([&] { return Take(translation).InkLines(translation) > 0; }))
      << "choosing a verse showed nothing";
  EXPECT_GT(Take(arabic).InkLines(arabic), 0);
  {
    const Shot before = Take(translation);
    screen_.Key(XK_Down);
    EXPECT_TRUE(WaitForChange(before, translation)) << "the arrow key chose no other verse";
  }

  // One verse on.
  {
    const Shot before = Take(translation);
    screen_.Click(next.CentreX(), next.CentreY());
    EXPECT_TRUE(WaitForChange(before, translation)) << "Berikutnya showed nothing new";
  }
  const int short_verse_lines = Take(translation).InkLines(translation);

  // 2/255 through the go-to fields: many more lines than 2/4.
  for (const auto& [edit, text] : {std::pair{go_surah, "2"}, std::pair{go_verse, "255"}}) {
    const auto [x, y] = go_to_edit(edit);
    screen_.Click(x, y);
    screen_.Type(text);
  }
  screen_.Click(show.CentreX(), show.CentreY());
  EXPECT_TRUE(WaitFor([&] {
    return Take(translation).InkLines(translation) > short_verse_lines + 2;
  })) << "Tampilkan did not show the long verse 2/255";
  SaveShot("2-reader-2-255", reader);

  // Larger text: more ink in the translation pane.
  {
    auto ink = [&] { return Take(translation).Count(translation, Shot::Dark); };
    const int before = ink();
    screen_.Click(larger.CentreX(), larger.CentreY());
    screen_.Click(larger.CentreX(), larger.CentreY());
    EXPECT_TRUE(WaitFor([&] { return ink() > before + before / 20; })) << "zooming changed nothing";
  }
  SaveShot("3-reader-zoomed", reader);

  // The search window.
  screen_.Click(search_button.CentreX(), search_button.CentreY());
  const Window search = WaitForWindow(kSearchTitle, true);
  ASSERT_NE(search, 0u) << "Pencarian opened no search window";
  const Rect search_client = screen_.ClientArea(search);
  const core::SearchLayout search_layout =
      core::SearchWindowLayout(search_client.width, search_client.height);
  using S = core::SearchPart;
  auto search_at = [&](S part, Rect design) {
    return OnScreen(search_client, Place(search_layout, part, design));
  };
  const Rect query = search_at(S::kQuery, designed::kQuery);
  const Rect results = search_at(S::kResults, designed::kResults);
  const Rect search_translation =
      Inner(search_at(S::kTranslationPane, designed::kSearchTranslationPane));

  // The query field holds the last query: select it all and type anew,
  // then Enter runs the Latin search.
  screen_.Click(query.x + query.width / 2, query.y + 8);
  screen_.Key(XK_a, {XK_Control_L});
  screen_.Type("shabiin");
  screen_.Key(XK_Return);
  std::optional<Rect> result_row;
  ASSERT_TRUE(WaitFor([&] {
    return (result_row = FirstAlternateRow(Take(results), results)).has_value();
  })) << "the search listed fewer than two results";
  EXPECT_EQ(Take(search_translation).Count(search_translation, Shot::Red), 0);

  // A chosen result shows its verse with the query marked in red.
  screen_.Click(result_row->CentreX(), result_row->CentreY());
  EXPECT_TRUE(WaitFor([&] {
    return Take(search_translation).Count(search_translation, Shot::Red) > 20;
  })) << "the chosen result shows no red mark";
  SaveShot("4-search", search);

  // Closing the search through the window manager gives the reader back;
  // its next verse follows the chosen result.
  screen_.Key(XK_F4, {XK_Alt_L});
  EXPECT_TRUE(WaitFor([&] { return screen_.Find(kSearchTitle, program_) == 0; }))
      << "the search window stayed";
  {
    const Shot before = Take(translation);
    screen_.Click(next.CentreX(), next.CentreY());
    EXPECT_TRUE(WaitForChange(before, translation)) << "the reader took no input after the search";
  }
  SaveShot("5-reader-after-search", reader);

  // The help window, with its text.
  screen_.Click(help_button.CentreX(), help_button.CentreY());
  const Window help = WaitForWindow(kTitle, false);
  ASSERT_NE(help, 0u) << "Bantuan opened no help window";
  const Rect help_client = screen_.ClientArea(help);
  const Rect help_text = Inner(
      OnScreen(help_client, Place(core::HelpWindowLayout(help_client.width, help_client.height),
                                  core::HelpPart::kHelpText, designed::kHelpText)));
  EXPECT_TRUE(WaitFor([&] { return Take(help_text).InkLines(help_text) > 3; }))
      << "the help window shows no text";
  SaveShot("6-help", help);

  // Close the help, then the reader, which ends the program.
  screen_.Key(XK_F4, {XK_Alt_L});
  EXPECT_TRUE(WaitFor([&] { return screen_.Find(kTitle, program_) == 0; }))
      << "the help window stayed";
  screen_.Click(arabic.CentreX(), arabic.CentreY());
  screen_.Key(XK_F4, {XK_Alt_L});
  int status = -1;
  const bool ended = WaitFor([&] { return waitpid(program_, &status, WNOHANG) == program_; }, 20);
  EXPECT_TRUE(ended) << "the program did not end when its reader window closed";
  if (ended) {
    program_ = 0;
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
    std::string errors;
    char buffer[4096];
    ssize_t n;
    while ((n = read(error_fd_, buffer, sizeof buffer)) > 0) errors.append(buffer, n);
    EXPECT_EQ(errors.find("WARNING"), std::string::npos) << errors;
    EXPECT_EQ(errors.find("CRITICAL"), std::string::npos) << errors;
  }
}

}  // namespace
