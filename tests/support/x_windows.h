// Top-level windows of other processes as the X server sees them: finding a
// process's viewable window by its caption, asking it to close as a window
// manager would, and reaping the process after; and a window manager
// started for a run. Shared by the benchmarks and the tests that start
// the program as a whole process or need a window manager.
#pragma once

#include <glib.h>
#include <signal.h>
#include <sys/wait.h>

#include <chrono>
#include <string>

// clang-format off: the X headers stay last, their macros (None, Bool,
// Status) would hit names in the headers above
#include <X11/Xatom.h>
#include <X11/Xlib.h>
// clang-format on

namespace x_windows {

class TopLevels {
 public:
  explicit TopLevels(Display* display)
      : display_(display),
        utf8_string_(XInternAtom(display, "UTF8_STRING", False)),
        net_wm_name_(XInternAtom(display, "_NET_WM_NAME", False)),
        net_wm_pid_(XInternAtom(display, "_NET_WM_PID", False)),
        wm_protocols_(XInternAtom(display, "WM_PROTOCOLS", False)),
        wm_delete_window_(XInternAtom(display, "WM_DELETE_WINDOW", False)) {}

  // The viewable window of process `pid` captioned `caption`, at most
  // `depth` levels below `parent` (a window manager puts a frame between
  // the root and the window); 0 when there is none.
  Window FindViewable(Window parent, const std::string& caption, GPid pid, int depth) const {
    Window root, up;
    Window* children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(display_, parent, &root, &up, &children, &count)) return 0;
    Window found = 0;
    for (unsigned int i = 0; i < count && found == 0; ++i) {
      XWindowAttributes attributes;
      if (Name(children[i]) == caption && OwnedBy(children[i], pid) &&
          XGetWindowAttributes(display_, children[i], &attributes) &&
          attributes.map_state == IsViewable) {
        found = children[i];
      } else if (depth > 0) {
        found = FindViewable(children[i], caption, pid, depth - 1);
      }
    }
    if (children != nullptr) XFree(children);
    return found;
  }

  // Asks the window to close, as a window manager's close button does.
  void Close(Window window) const {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = wm_protocols_;
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(wm_delete_window_);
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(display_, window, False, NoEventMask, &event);
    XFlush(display_);
  }

 private:
  std::string Name(Window window) const {
    Atom type;
    int format;
    unsigned long items, after;
    unsigned char* data = nullptr;
    std::string name;
    if (XGetWindowProperty(display_, window, net_wm_name_, 0, 1024, False, utf8_string_, &type,
                           &format, &items, &after, &data) == Success &&
        data != nullptr) {
      name.assign(reinterpret_cast<char*>(data), items);
      XFree(data);
    }
    return name;
  }

  // GDK marks its top-level windows with the owner's pid; a window that
  // names another process is a leftover of an earlier start not yet torn
  // down by the server.
  bool OwnedBy(Window window, GPid pid) const {
    Atom type;
    int format;
    unsigned long items, after;
    unsigned char* data = nullptr;
    bool owned = false;
    if (XGetWindowProperty(display_, window, net_wm_pid_, 0, 1, False, XA_CARDINAL, &type, &format,
                           &items, &after, &data) == Success &&
        data != nullptr) {
      if (items == 1 && format == 32) {
        owned = static_cast<GPid>(*reinterpret_cast<unsigned long*>(data)) == pid;
      }
      XFree(data);
    }
    return owned;
  }

  Display* display_;
  Atom utf8_string_;
  Atom net_wm_name_;
  Atom net_wm_pid_;
  Atom wm_protocols_;
  Atom wm_delete_window_;
};

// Waits for the process to end, killing it after `seconds`; true when it
// ended by itself, with its wait status in `status`.
inline bool Reap(GPid pid, double seconds, int* status) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (waitpid(pid, status, WNOHANG) != pid) {
    if (std::chrono::steady_clock::now() >= deadline) {
      kill(pid, SIGKILL);
      waitpid(pid, status, 0);
      return false;
    }
    g_usleep(500);
  }
  return true;
}

// Whether a window manager has announced itself on the root window.
inline bool WindowManagerRuns(Display* display) {
  const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False);
  Atom type;
  int format;
  unsigned long items, after;
  unsigned char* data = nullptr;
  const bool found =
      XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False, XA_WINDOW, &type,
                         &format, &items, &after, &data) == Success &&
      data != nullptr;
  if (data != nullptr) XFree(data);
  return found;
}

// Starts openbox on the display, unless a window manager runs there
// already, and waits up to `seconds` until it runs. `pid` is the started
// manager's, or 0 when none was started. Empty when a manager runs,
// otherwise what went wrong.
inline std::string StartWindowManager(Display* display, GPid* pid, double seconds = 10.0) {
  *pid = 0;
  if (WindowManagerRuns(display)) return {};
  gchar* openbox = g_find_program_in_path("openbox");
  if (openbox == nullptr) return "no window manager runs and openbox is not installed";
  gchar* argv[] = {openbox, const_cast<gchar*>("--sm-disable"), nullptr};
  GError* error = nullptr;
  const bool started = g_spawn_async(nullptr, argv, nullptr, G_SPAWN_DO_NOT_REAP_CHILD, nullptr,
                                     nullptr, pid, &error);
  g_free(openbox);
  if (!started) {
    std::string reason = std::string("cannot start openbox: ") + error->message;
    g_error_free(error);
    return reason;
  }
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (!WindowManagerRuns(display)) {
    if (std::chrono::steady_clock::now() >= deadline) return "openbox did not start";
    g_usleep(10000);
  }
  return {};
}

// Ends a process started for the run (a window manager, the program) and
// reaps it; nothing when it was never started or has ended and been reaped.
inline void Stop(GPid pid) {
  if (pid <= 0 || waitpid(pid, nullptr, WNOHANG) != 0) return;
  kill(pid, SIGTERM);
  waitpid(pid, nullptr, 0);
}

}  // namespace x_windows
