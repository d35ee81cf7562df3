#include "gui_bench.h"

#include <glib/gstdio.h>

#include <cstdio>
#include <map>

#include "core/product/data_files.h"
#include "toolkit/dialogs.h"

namespace bench {

bool GtkReady() {
  static const bool ready = gtk_init_check(nullptr, nullptr) != FALSE;
  return ready;
}

void DrainEvents() {
  // Bounded, so a source that keeps rescheduling itself cannot hang a run.
  for (int round = 0; round < 1000; ++round) {
    while (gtk_events_pending()) gtk_main_iteration_do(FALSE);
    gdk_window_process_all_updates();
    gdk_flush();  // waits until the server has done the drawing
    if (!gtk_events_pending()) return;
  }
}

// An emission hook sees the expose of every widget, also of those with
// their own windows covering the top-level one.
ExposeWatch::ExposeWatch(GtkWidget* toplevel)
    : toplevel_(toplevel), signal_(g_signal_lookup("expose-event", GTK_TYPE_WIDGET)) {
  hook_ = g_signal_add_emission_hook(signal_, 0, OnExpose, this, nullptr);
}

ExposeWatch::~ExposeWatch() { g_signal_remove_emission_hook(signal_, hook_); }

gboolean ExposeWatch::OnExpose(GSignalInvocationHint*, guint n_params, const GValue* params,
                               gpointer self) {
  auto* watch = static_cast<ExposeWatch*>(self);
  if (n_params > 0 && G_VALUE_HOLDS_OBJECT(&params[0])) {
    auto* widget = static_cast<GtkWidget*>(g_value_get_object(&params[0]));
    if (widget != nullptr && gtk_widget_get_toplevel(widget) == watch->toplevel_) {
      watch->exposed_ = true;
    }
  }
  return TRUE;
}

bool ExposeWatch::Wait(double seconds) {
  bool timed_out = false;
  const guint timer = g_timeout_add(
      static_cast<guint>(seconds * 1000),
      +[](gpointer flag) -> gboolean {
        *static_cast<bool*>(flag) = true;
        return FALSE;
      },
      &timed_out);
  DrainEvents();
  while (!exposed_ && !timed_out) gtk_main_iteration_do(TRUE);
  if (!timed_out) g_source_remove(timer);
  DrainEvents();
  return exposed_;
}

namespace {

void RemoveTree(const std::string& path) {
  if (GDir* dir = g_dir_open(path.c_str(), 0, nullptr)) {
    while (const char* name = g_dir_read_name(dir)) g_remove((path + "/" + name).c_str());
    g_dir_close(dir);
  }
  g_rmdir(path.c_str());
}

}  // namespace

DataWorkDir::DataWorkDir() {
  gchar* previous = g_get_current_dir();
  previous_ = previous;
  g_free(previous);
  gchar* made = g_dir_make_tmp("kelvanta-bench-XXXXXX", nullptr);
  if (made == nullptr) {
    ok_ = false;
    return;
  }
  path_ = made;
  g_free(made);
  for (const core::DataFile& file : core::kDataFiles) {
    gchar* content = nullptr;
    gsize length = 0;
    const std::string source = std::string(KELVANTA_DATA_DIR) + "/" + file.name;
    if (!g_file_get_contents(source.c_str(), &content, &length, nullptr) ||
        !g_file_set_contents((path_ + "/" + file.name).c_str(), content,
                             static_cast<gssize>(length), nullptr)) {
      std::fprintf(stderr, "cannot copy %s\n", source.c_str());
      ok_ = false;
    }
    g_free(content);
  }
  if (g_chdir(path_.c_str()) != 0) ok_ = false;
}

DataWorkDir::~DataWorkDir() {
  if (path_.empty()) return;
  if (g_chdir(previous_.c_str()) != 0) {
    std::fprintf(stderr, "cannot go back to %s\n", previous_.c_str());
  }
  RemoveTree(path_);
}

DialogCatcher::DialogCatcher() {
  toolkit::SetMessageSink([this](const std::string& text) { texts_.push_back(text); });
  toolkit::SetErrorSink([this](const std::string& text) {
    texts_.push_back(text);
    return toolkit::ErrorChoice::kGoOn;
  });
}

DialogCatcher::~DialogCatcher() {
  toolkit::SetMessageSink(nullptr);
  toolkit::SetErrorSink(nullptr);
}

namespace {
struct FloorTime {
  double seconds = 0;
  std::int64_t iterations = 0;
};
std::map<std::string, FloorTime>& Baselines() {
  static std::map<std::string, FloorTime> baselines;
  return baselines;
}
}  // namespace

void RememberBaseline(const std::string& name, double total_seconds, std::int64_t iterations) {
  FloorTime& floor = Baselines()[name];
  floor.seconds += total_seconds;
  floor.iterations += iterations;
}

double Baseline(const std::string& name) {
  const auto found = Baselines().find(name);
  if (found == Baselines().end() || found->second.iterations == 0) return 0.0;
  return found->second.seconds / static_cast<double>(found->second.iterations);
}

}  // namespace bench
