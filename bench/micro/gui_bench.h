// Helpers for the benchmarks of the real windows: GTK started once on the
// (virtual) display, waiting until a window is on screen, letting GTK and
// the X server finish every redraw, and a working directory holding copies
// of the shipped data files, as the program expects to find them.
#pragma once

#include <gtk/gtk.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

namespace bench {

// Starts GTK on first use; false when there is no display.
bool GtkReady();

// Handles every pending event, idle job and redraw, and waits for the X
// server to finish drawing, until nothing is left to do.
void DrainEvents();

// Notes the first expose of any widget inside one top-level window. Make it
// before the window is shown, then Wait() blocks in the main loop (as the
// program would) until the window has been drawn, and drains the rest.
class ExposeWatch {
 public:
  explicit ExposeWatch(GtkWidget* toplevel);
  ~ExposeWatch();
  ExposeWatch(const ExposeWatch&) = delete;
  ExposeWatch& operator=(const ExposeWatch&) = delete;
  // False when the window was not drawn within `seconds`.
  bool Wait(double seconds = 5.0);

 private:
  static gboolean OnExpose(GSignalInvocationHint* hint, guint n_params, const GValue* params,
                           gpointer self);
  GtkWidget* toplevel_;
  guint signal_;
  gulong hook_ = 0;
  bool exposed_ = false;
};

// A fresh temporary folder with copies of the three data files, made the
// working directory; the previous one comes back when it goes.
class DataWorkDir {
 public:
  DataWorkDir();
  ~DataWorkDir();
  DataWorkDir(const DataWorkDir&) = delete;
  DataWorkDir& operator=(const DataWorkDir&) = delete;
  // False when a data file could not be copied.
  bool ok() const { return ok_; }

 private:
  std::string path_;
  std::string previous_;
  bool ok_ = true;
};

// Takes the texts of message boxes and error dialogs while it lives, so no
// modal dialog can stop a run; a benchmark fails when any was raised.
class DialogCatcher {
 public:
  DialogCatcher();
  ~DialogCatcher();
  DialogCatcher(const DialogCatcher&) = delete;
  DialogCatcher& operator=(const DialogCatcher&) = delete;
  bool quiet() const { return texts_.empty(); }
  const std::vector<std::string>& texts() const { return texts_; }

 private:
  std::vector<std::string> texts_;
};

// Wall-clock seconds between two points, for manual timing.
using Clock = std::chrono::steady_clock;
inline double Seconds(Clock::time_point start, Clock::time_point end) {
  return std::chrono::duration<double>(end - start).count();
}

// The time of the floors, kept by name so each measured benchmark can
// report its ratio to the floor run just before it. Repetitions add up.
void RememberBaseline(const std::string& name, double total_seconds, std::int64_t iterations);
// Mean seconds per iteration over every run of that floor so far; 0 when it
// has not run in this process.
double Baseline(const std::string& name);

}  // namespace bench
