// The program beside its floor, both as whole processes the way a user
// meets them: `kelvanta` and `kelvanta_floor` (a plain GTK2 program with the
// same lists, fonts and windows, see floor_main.c) are started by turns in
// one run, each in the data folder, under a window manager, and driven with
// XTest clicks at their widgets. Four figures per start:
//   1. start-up: spawn until the surah list's rows are on screen;
//   2. a click on "Pencarian" until the search window is on screen;
//   3. a click on "Cari Latin" with an empty query in "Tidak Berurutan"
//      mode until the result list's rows (all 6,350 entries) are on screen;
//   4. VmHWM of the process once the surah list is on screen.
// "On screen" is judged the same way for both: the X server's pixels in
// the area are read back (XGetImage on the root window, every millisecond)
// until they show ink, i.e. dark pixels of text or grid lines where only
// background was. Widgets are found by the reader's and search window's
// layout at the client size the window manager gives.
// Prints the medians and the median of the paired ratios program / floor.
//
//   xvfb-run -a -s "-screen 0 1366x768x24" build/bench/kelvanta_floor_compare [--runs 20]
//
// Options: --runs N (default 20 each), --program PATH, --floor PATH,
// --data DIR, --shots DIR (screens of the untimed first starts as PPM files,
// to see what was judged). A window manager is needed for maximised windows; when none
// runs on the display, openbox is started for the run and stopped after.
#include <glib.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/product/data_files.h"
#include "design/layout.h"

// clang-format off: the X headers stay last, their macros (None, Bool,
// Status) would hit names in the headers above
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include "x_windows.h"
// clang-format on

namespace {

using Clock = std::chrono::steady_clock;

double Milliseconds(Clock::time_point start, Clock::time_point end) {
  return std::chrono::duration<double, std::milli>(end - start).count();
}

void Pause(int milliseconds) { g_usleep(static_cast<gulong>(milliseconds) * 1000); }

struct Rect {
  int left, top, width, height;
};

// What is started: the program or its floor.
struct Target {
  const char* name;
  std::string path;
  std::vector<std::string> extra_args;
  std::string reader_caption;
  std::string search_caption;
};

struct Figures {
  double startup_ms = 0;
  double search_ms = 0;
  double fill_ms = 0;
  long hwm_kb = 0;         // once the surah list is on screen
  long hwm_filled_kb = 0;  // once the result list is on screen
  int width = 0;           // the reader's client size
  int height = 0;
};

long VmHwmKb(GPid pid) {
  gchar* status = nullptr;
  const std::string path = "/proc/" + std::to_string(pid) + "/status";
  long kb = -1;
  if (g_file_get_contents(path.c_str(), &status, nullptr, nullptr)) {
    if (const char* line = std::strstr(status, "VmHWM:")) kb = std::atol(line + 6);
    g_free(status);
  }
  return kb;
}

int IgnoreXError(Display*, XErrorEvent*) { return 0; }

class Server {
 public:
  Server() : display_(XOpenDisplay(nullptr)) {
    if (display_ == nullptr) return;
    XSetErrorHandler(IgnoreXError);
    root_ = DefaultRootWindow(display_);
    windows_.emplace(display_);
    XSelectInput(display_, root_, SubstructureNotifyMask);
    XSync(display_, False);
  }
  ~Server() {
    if (display_ != nullptr) XCloseDisplay(display_);
  }
  Server(const Server&) = delete;
  Server& operator=(const Server&) = delete;

  bool ok() const { return display_ != nullptr; }
  bool HasTest() {
    int event, error, major, minor;
    return XTestQueryExtension(display_, &event, &error, &major, &minor) != False;
  }
  Display* display() const { return display_; }

  // Blocks until a viewable window of process `pid` with `caption` is on
  // the server; 0 when none came within `seconds`.
  Window WaitViewable(const std::string& caption, GPid pid, double seconds) {
    const auto deadline = Clock::now() + std::chrono::duration<double>(seconds);
    while (Clock::now() < deadline) {
      if (const Window found = windows_->FindViewable(root_, caption, pid, 1)) return found;
      // The map raises an event on the root; the timeout only covers a
      // change that raises none there.
      Wait(5);
    }
    return 0;
  }

  // The client area's size and where it is on the screen.
  bool Geometry(Window window, int* root_x, int* root_y, int* width, int* height) {
    XWindowAttributes attributes;
    Window child;
    if (!XGetWindowAttributes(display_, window, &attributes)) return false;
    if (!XTranslateCoordinates(display_, window, root_, 0, 0, root_x, root_y, &child)) return false;
    *width = attributes.width;
    *height = attributes.height;
    return true;
  }

  // Blocks until every area that `areas` gives for the window's current
  // client size shows ink; false when that did not happen within `seconds`.
  bool WaitInk(Window window, const std::function<std::vector<Rect>(int, int)>& areas,
               double seconds) {
    const auto deadline = Clock::now() + std::chrono::duration<double>(seconds);
    while (Clock::now() < deadline) {
      if (HasInk(window, areas)) return true;
      Wait(1);
    }
    return false;
  }

  bool HasInk(Window window, const std::function<std::vector<Rect>(int, int)>& areas) {
    int x, y, width, height;
    if (!Geometry(window, &x, &y, &width, &height)) return false;
    for (const Rect& area : areas(width, height)) {
      if (InkPixels(x + area.left, y + area.top, area.width, area.height) < kInkPixels) {
        return false;
      }
    }
    return true;
  }

  // A left click at a point of the window's client area: the pointer
  // moves there, the button goes down, and the returned time is taken just
  // before it comes up (the click happens on the release).
  Clock::time_point Click(Window window, int client_x, int client_y) {
    int x, y, width, height;
    Geometry(window, &x, &y, &width, &height);
    XTestFakeMotionEvent(display_, -1, x + client_x, y + client_y, CurrentTime);
    XSync(display_, False);
    Pause(30);
    XTestFakeButtonEvent(display_, 1, True, CurrentTime);
    XSync(display_, False);
    Pause(30);
    const auto start = Clock::now();
    XTestFakeButtonEvent(display_, 1, False, CurrentTime);
    XFlush(display_);
    return start;
  }

  void Key(KeySym key) {
    const KeyCode code = XKeysymToKeycode(display_, key);
    XTestFakeKeyEvent(display_, code, True, CurrentTime);
    XTestFakeKeyEvent(display_, code, False, CurrentTime);
    XSync(display_, False);
    Pause(5);
  }

  // The whole screen as a binary PPM file, to see what was judged.
  void SaveScreen(const std::string& path) {
    const int width = DisplayWidth(display_, DefaultScreen(display_));
    const int height = DisplayHeight(display_, DefaultScreen(display_));
    XImage* image = XGetImage(display_, root_, 0, 0, static_cast<unsigned>(width),
                              static_cast<unsigned>(height), AllPlanes, ZPixmap);
    if (image == nullptr) return;
    std::string bytes = "P6\n" + std::to_string(width) + " " + std::to_string(height) + "\n255\n";
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        const unsigned long pixel = XGetPixel(image, x, y);
        bytes += static_cast<char>((pixel & image->red_mask) * 255 / image->red_mask);
        bytes += static_cast<char>((pixel & image->green_mask) * 255 / image->green_mask);
        bytes += static_cast<char>((pixel & image->blue_mask) * 255 / image->blue_mask);
      }
    }
    XDestroyImage(image);
    g_file_set_contents(path.c_str(), bytes.data(), static_cast<gssize>(bytes.size()), nullptr);
  }

  // Asks the window to close, as a window manager's close button does.
  void Close(Window window) { windows_->Close(window); }

 private:
  // Dark pixels (every channel below 100) of an area of the screen; text
  // and grid lines are dark, no background of either window is.
  static constexpr int kInkPixels = 10;

  int InkPixels(int x, int y, int width, int height) {
    if (width <= 0 || height <= 0) return 0;
    XImage* image = XGetImage(display_, root_, x, y, static_cast<unsigned>(width),
                              static_cast<unsigned>(height), AllPlanes, ZPixmap);
    if (image == nullptr) return 0;
    int dark = 0;
    const bool plain = image->bits_per_pixel == 32 && image->red_mask == 0xff0000 &&
                       image->green_mask == 0xff00 && image->blue_mask == 0xff;
    for (int row = 0; row < height; ++row) {
      for (int column = 0; column < width; ++column) {
        unsigned long pixel;
        if (plain) {
          std::uint32_t value;
          std::memcpy(&value, image->data + row * image->bytes_per_line + column * 4, 4);
          pixel = value;
        } else {
          pixel = XGetPixel(image, column, row);
        }
        const unsigned long red = (pixel & image->red_mask) * 255 / image->red_mask;
        const unsigned long green = (pixel & image->green_mask) * 255 / image->green_mask;
        const unsigned long blue = (pixel & image->blue_mask) * 255 / image->blue_mask;
        if (red < 100 && green < 100 && blue < 100) ++dark;
      }
    }
    XDestroyImage(image);
    return dark;
  }

  // Sleeps until the server says something or `milliseconds` pass, then
  // takes its events.
  void Wait(int milliseconds) {
    if (XPending(display_) == 0) {
      pollfd server{ConnectionNumber(display_), POLLIN, 0};
      const timespec timeout{0, milliseconds * 1000000L};
      ppoll(&server, 1, &timeout, nullptr);
    }
    while (XPending(display_) > 0) {
      XEvent event;
      XNextEvent(display_, &event);
    }
  }

  Display* display_;
  Window root_ = 0;
  std::optional<x_windows::TopLevels> windows_;
};

// Inside a component of a layout, `inset` pixels off every edge; `right`
// more off the right edge (a list's scroll bar).
Rect Inside(const core::ComponentLayout& c, int inset, int right = 0) {
  const int left = c.left.value_or(0);
  const int top = c.top.value_or(0);
  return {left + inset, top + inset, c.width.value_or(0) - 2 * inset - right,
          c.height.value_or(0) - 2 * inset};
}

// The middle of a list's rows, well below its title row.
Rect ListRows(const core::ComponentLayout& list) {
  const int left = list.left.value_or(0);
  const int top = list.top.value_or(0);
  const int height = list.height.value_or(0);
  return {left + 6, top + height * 3 / 10, list.width.value_or(0) - 36, height * 3 / 10};
}

struct Point {
  int x = 0, y = 0;
};
Point Middle(const core::ComponentLayout& c) {
  return {c.left.value_or(0) + c.width.value_or(0) / 2,
          c.top.value_or(0) + c.height.value_or(0) / 2};
}

// Where to save the screen at each figure ("" for nowhere).
std::string shots_dir;

void Shot(Server& server, const Target& target, const char* stage) {
  if (!shots_dir.empty()) server.SaveScreen(shots_dir + "/" + target.name + "-" + stage + ".ppm");
}

bool RunOnce(Server& server, const Target& target, const std::string& data_dir, Figures* figures,
             std::string* error) {
  std::vector<gchar*> argv{const_cast<gchar*>(target.path.c_str())};
  for (const std::string& arg : target.extra_args) argv.push_back(const_cast<gchar*>(arg.c_str()));
  argv.push_back(nullptr);
  GPid pid = 0;
  GError* spawn_error = nullptr;
  const auto start = Clock::now();
  if (!g_spawn_async(data_dir.c_str(), argv.data(), nullptr, G_SPAWN_DO_NOT_REAP_CHILD, nullptr,
                     nullptr, &pid, &spawn_error)) {
    *error = "cannot start " + target.path + ": " + spawn_error->message;
    g_error_free(spawn_error);
    return false;
  }
  const auto fail = [&](const std::string& what) {
    *error = std::string(target.name) + ": " + what;
    int status = 0;
    x_windows::Reap(pid, 0, &status);
    g_spawn_close_pid(pid);
    return false;
  };

  // 1. Start-up until the surah list's rows show.
  const Window reader = server.WaitViewable(target.reader_caption, pid, 30);
  if (reader == 0) return fail("the reader window never became viewable");
  const auto surah_rows = [](int width, int height) {
    return std::vector<Rect>{
        ListRows(core::ReaderWindowLayout(width, height)[core::ReaderPart::kSurahList])};
  };
  if (!server.WaitInk(reader, surah_rows, 30)) return fail("the surah list was never drawn");
  figures->startup_ms = Milliseconds(start, Clock::now());
  figures->hwm_kb = VmHwmKb(pid);
  Shot(server, target, "1-surah-list");
  int x = 0, y = 0;
  server.Geometry(reader, &x, &y, &figures->width, &figures->height);
  Pause(300);

  // 2. "Pencarian" until the search window's buttons show.
  const core::ReaderLayout reader_layout =
      core::ReaderWindowLayout(figures->width, figures->height);
  const Point pencarian = Middle(reader_layout[core::ReaderPart::kSearchButton]);
  const auto clicked = server.Click(reader, pencarian.x, pencarian.y);
  const Window search = server.WaitViewable(target.search_caption, pid, 30);
  if (search == 0) return fail("the search window never became viewable");
  const auto search_buttons = [](int width, int height) {
    const core::SearchLayout layout = core::SearchWindowLayout(width, height);
    return std::vector<Rect>{Inside(layout[core::SearchPart::kLatinSearchButton], 6),
                             Inside(layout[core::SearchPart::kArabicSearchButton], 6)};
  };
  if (!server.WaitInk(search, search_buttons, 30)) return fail("the search window was never drawn");
  figures->search_ms = Milliseconds(clicked, Clock::now());
  Shot(server, target, "2-search-window");
  Pause(300);

  // 3. An empty query, "Tidak Berurutan", then "Cari Latin" until the
  // result list's rows show.
  int search_width = 0, search_height = 0;
  server.Geometry(search, &x, &y, &search_width, &search_height);
  const core::SearchLayout layout = core::SearchWindowLayout(search_width, search_height);
  const core::ComponentLayout& unordered = layout[core::SearchPart::kUnorderedOption];
  server.Click(search, unordered.left.value_or(0) + 8, core::Scaled(layout.factors.ky, 12));
  Pause(30);
  const core::ComponentLayout& query = layout[core::SearchPart::kQuery];
  server.Click(search, query.width.value_or(0) / 2, query.top.value_or(0) + 8);
  Pause(50);
  server.Key(XK_End);
  for (int i = 0; i < 16; ++i) server.Key(XK_BackSpace);
  Pause(300);
  const auto result_rows = [](int width, int height) {
    return std::vector<Rect>{
        ListRows(core::SearchWindowLayout(width, height)[core::SearchPart::kResults])};
  };
  Shot(server, target, "3-empty-query");
  if (server.HasInk(search, result_rows)) return fail("the result list was not empty before");
  const Point cari_latin = Middle(layout[core::SearchPart::kLatinSearchButton]);
  const auto searched = server.Click(search, cari_latin.x, cari_latin.y);
  if (!server.WaitInk(search, result_rows, 60)) return fail("the result list was never drawn");
  figures->fill_ms = Milliseconds(searched, Clock::now());
  figures->hwm_filled_kb = VmHwmKb(pid);
  Pause(500);
  Shot(server, target, "4-result-list");

  server.Close(reader);
  int status = 0;
  const bool ended = x_windows::Reap(pid, 10, &status);
  g_spawn_close_pid(pid);
  if (!ended) {
    *error = std::string(target.name) + " did not end after its reader window was closed";
    return false;
  }
  return true;
}

double Median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  const std::size_t n = values.size();
  return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

}  // namespace

int main(int argc, char** argv) {
  int runs = 20;
  std::string program = KELVANTA_PROGRAM;
  std::string floor = KELVANTA_FLOOR_PROGRAM;
  std::string data_dir = KELVANTA_DATA_DIR;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    const bool has_value = i + 1 < argc;
    if (arg == "--runs" && has_value) {
      runs = std::max(1, std::atoi(argv[++i]));
    } else if (arg == "--program" && has_value) {
      program = argv[++i];
    } else if (arg == "--floor" && has_value) {
      floor = argv[++i];
    } else if (arg == "--data" && has_value) {
      data_dir = argv[++i];
    } else if (arg == "--shots" && has_value) {
      shots_dir = argv[++i];
    } else {
      std::fprintf(stderr,
                   "usage: %s [--runs N] [--program PATH] [--floor PATH] [--data DIR] "
                   "[--shots DIR]\n",
                   argv[0]);
      return 2;
    }
  }

  Server server;
  if (!server.ok()) {
    std::fprintf(stderr, "no X display; run under xvfb-run\n");
    return 1;
  }
  if (!server.HasTest()) {
    std::fprintf(stderr, "the X server has no XTest extension\n");
    return 1;
  }
  GPid window_manager = 0;
  const std::string window_manager_problem =
      x_windows::StartWindowManager(server.display(), &window_manager);
  if (!window_manager_problem.empty()) {
    std::fprintf(stderr, "%s\n", window_manager_problem.c_str());
    return 1;
  }
  const auto stop_window_manager = [&] { x_windows::Stop(window_manager); };

  Target targets[2] = {
      {"program",
       program,
       {},
       "Al Quran Kelvanta v1.02-Daftar Surat Al Quran",
       "Al Quran Kelvanta v1.02-Pencarian"},
      {"floor", floor, {}, "Kelvanta floor", "Kelvanta floor-Pencarian"},
  };

  // One start of each first, untimed, so neither pays for bringing shared
  // libraries, fonts and caches into memory; the program's tells the
  // floor the client size to lay itself out for.
  std::string error;
  Figures warm;
  if (!RunOnce(server, targets[0], data_dir, &warm, &error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    stop_window_manager();
    return 1;
  }
  targets[1].extra_args = {std::to_string(warm.width), std::to_string(warm.height),
                           core::DataFileName(core::DataFileRole::kHeadings),
                           core::DataFileName(core::DataFileRole::kTranslation),
                           core::DataFileName(core::DataFileRole::kArabic)};
  if (!RunOnce(server, targets[1], data_dir, &warm, &error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    stop_window_manager();
    return 1;
  }

  shots_dir.clear();  // the first starts only

  // By turns, the order swapped every pair so neither always goes first.
  std::vector<Figures> measured[2];
  for (int run = 0; run < runs; ++run) {
    for (int k = 0; k < 2; ++k) {
      const int which = (run % 2 == 0) ? k : 1 - k;
      Figures figures;
      if (!RunOnce(server, targets[which], data_dir, &figures, &error)) {
        std::fprintf(stderr, "run %d: %s\n", run + 1, error.c_str());
        stop_window_manager();
        return 1;
      }
      measured[which].push_back(figures);
    }
    std::fprintf(stderr, "\rrun %d of %d", run + 1, runs);
  }
  std::fprintf(stderr, "\n");
  stop_window_manager();

  struct Row {
    const char* what;
    const char* unit;
    std::function<double(const Figures&)> value;
  };
  const Row rows[] = {
      {"start-up, spawn to surah list drawn", "ms", [](const Figures& f) { return f.startup_ms; }},
      {"Pencarian click to search window drawn", "ms",
       [](const Figures& f) { return f.search_ms; }},
      {"Cari Latin (all 6,350 rows) to list drawn", "ms",
       [](const Figures& f) { return f.fill_ms; }},
      {"VmHWM once the surah list is drawn", "MB",
       [](const Figures& f) { return static_cast<double>(f.hwm_kb) / 1024.0; }},
      {"VmHWM once the result list is drawn", "MB",
       [](const Figures& f) { return static_cast<double>(f.hwm_filled_kb) / 1024.0; }},
  };
  std::printf("%d runs each, by turns; client area %d x %d\n", runs, measured[0][0].width,
              measured[0][0].height);
  std::printf("%-44s %12s %12s %14s %10s\n", "median", "program", "floor", "paired ratio",
              "difference");
  for (const Row& row : rows) {
    std::vector<double> values[2], ratios;
    for (int which = 0; which < 2; ++which) {
      for (const Figures& f : measured[which]) values[which].push_back(row.value(f));
    }
    for (int run = 0; run < runs; ++run) ratios.push_back(values[0][run] / values[1][run]);
    const double program_median = Median(values[0]);
    const double floor_median = Median(values[1]);
    std::printf("%-44s %9.1f %-2s %9.1f %-2s %14.2f %7.1f %-2s\n", row.what, program_median,
                row.unit, floor_median, row.unit, Median(ratios), program_median - floor_median,
                row.unit);
  }
  return 0;
}
