// Start-up of the program as a whole process, the way a user meets it: the
// time from spawning `kelvanta` until the X server reports its reader window
// viewable, beside the same for a bare GTK2 window of the same size
// (bare_gtk_window) spawned in the same run. The reader runs its show
// handler (data checks, loading, the surah list fill) before its window is
// mapped, so viewable means the list is filled. Each iteration then closes
// the window as a window manager would and reaps the process; the "ratio"
// counter is program / bare window.
// Needs an X display; the figures are meant for Xvfb without a window
// manager, e.g.
//   xvfb-run -a -s "-screen 0 1366x768x24" build/bench/kelvanta_process_bench
//     --benchmark_repetitions=5
#include <benchmark/benchmark.h>
#include <glib.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>

#include <chrono>
#include <optional>
#include <string>

#include "gui_bench.h"

// clang-format off: the X headers stay last, their macros (None, Bool,
// Status) would hit names in the headers above
#include "x_windows.h"
// clang-format on

namespace {

constexpr const char* kReaderCaption = "Al Quran Kelvanta v1.02-Daftar Surat Al Quran";
constexpr const char* kBareCaption = "Bare GTK2 window";
constexpr double kAppearSeconds = 20.0;
constexpr double kEndSeconds = 10.0;

// One connection to the X server, listening on the root for windows being
// created, mapped or reparented, so a new window is seen as soon as the
// server has it rather than on the next tick of a poll.
class ServerWatch {
 public:
  ServerWatch() : display_(XOpenDisplay(nullptr)) {
    if (display_ == nullptr) return;
    windows_.emplace(display_);
    XSelectInput(display_, DefaultRootWindow(display_), SubstructureNotifyMask);
    XSync(display_, False);
  }
  ~ServerWatch() {
    if (display_ != nullptr) XCloseDisplay(display_);
  }
  ServerWatch(const ServerWatch&) = delete;
  ServerWatch& operator=(const ServerWatch&) = delete;

  bool ok() const { return display_ != nullptr; }

  // Blocks until a viewable window of process `pid` with `caption` is on
  // the server; 0 when none came within `seconds`.
  Window WaitViewable(const char* caption, GPid pid, double seconds) {
    const auto deadline = bench::Clock::now() + std::chrono::duration<double>(seconds);
    while (bench::Clock::now() < deadline) {
      if (const Window found = windows_->FindViewable(DefaultRootWindow(display_), caption, pid, 1))
        return found;
      // Sleep until the server says something. The map raises an event on
      // the root; the timeout only covers a change that raises none there
      // (a title set after mapping, say). A shorter one would have this
      // process and the server busy answering queries while the program
      // starts, which showed in the figures.
      if (XPending(display_) == 0) {
        pollfd server{ConnectionNumber(display_), POLLIN, 0};
        const timespec fallback{0, 5000000};
        ppoll(&server, 1, &fallback, nullptr);
      }
      while (XPending(display_) > 0) {
        XEvent event;
        XNextEvent(display_, &event);
      }
    }
    return 0;
  }

  // Asks the window to close, as a window manager's close button does.
  void Close(Window window) { windows_->Close(window); }

 private:
  Display* display_;
  std::optional<x_windows::TopLevels> windows_;
};

// One start: spawn, wait for the window, close it, reap. Returns the
// seconds from spawn to viewable, or a negative value with `error` set.
double StartOnce(ServerWatch& server, const char* program, const char* caption,
                 std::string* error) {
  gchar* argv[] = {const_cast<gchar*>(program), nullptr};
  GPid pid = 0;
  GError* spawn_error = nullptr;
  const auto start = bench::Clock::now();
  if (!g_spawn_async(KELVANTA_DATA_DIR, argv, nullptr, G_SPAWN_DO_NOT_REAP_CHILD, nullptr, nullptr,
                     &pid, &spawn_error)) {
    *error = std::string("cannot start ") + program + ": " + spawn_error->message;
    g_error_free(spawn_error);
    return -1;
  }
  const Window window = server.WaitViewable(caption, pid, kAppearSeconds);
  const double seconds = bench::Seconds(start, bench::Clock::now());
  if (window == 0) {
    int status = 0;
    x_windows::Reap(pid, 0, &status);
    *error = std::string(program) + ": its window never became viewable";
    return -1;
  }
  server.Close(window);
  int status = 0;
  const bool ended =
      x_windows::Reap(pid, kEndSeconds, &status) && WIFEXITED(status) && WEXITSTATUS(status) == 0;
  g_spawn_close_pid(pid);
  if (!ended) {
    *error = std::string(program) + " did not end cleanly after its window was closed";
    return -1;
  }
  return seconds;
}

// Both benchmarks run alike: one start first, untimed, so neither pays for
// bringing shared libraries, fonts and caches into memory.
bool Measure(benchmark::State& state, const char* program, const char* caption, double* total) {
  ServerWatch server;
  if (!server.ok()) {
    state.SkipWithError("no X display; run under xvfb-run");
    return false;
  }
  std::string error;
  if (StartOnce(server, program, caption, &error) < 0) {
    state.SkipWithError(error.c_str());
    return false;
  }
  *total = 0;
  for (auto _ : state) {
    const double seconds = StartOnce(server, program, caption, &error);
    if (seconds < 0) {
      state.SkipWithError(error.c_str());
      return false;
    }
    state.SetIterationTime(seconds);
    *total += seconds;
  }
  return true;
}

void BM_ProcessStartupFloor_BareWindow(benchmark::State& state) {
  double total = 0;
  if (Measure(state, BARE_GTK_WINDOW_PROGRAM, kBareCaption, &total)) {
    bench::RememberBaseline("bare window process", total, state.iterations());
  }
}
BENCHMARK(BM_ProcessStartupFloor_BareWindow)
    ->UseManualTime()
    ->Iterations(20)
    ->Unit(benchmark::kMillisecond);

void BM_ProcessStartup_ReaderWindowShown(benchmark::State& state) {
  double total = 0;
  if (!Measure(state, KELVANTA_PROGRAM, kReaderCaption, &total)) return;
  const double floor = bench::Baseline("bare window process");
  if (floor > 0 && state.iterations() > 0) {
    state.counters["ratio"] = total / static_cast<double>(state.iterations()) / floor;
  }
}
BENCHMARK(BM_ProcessStartup_ReaderWindowShown)
    ->UseManualTime()
    ->Iterations(20)
    ->Unit(benchmark::kMillisecond);

}  // namespace
