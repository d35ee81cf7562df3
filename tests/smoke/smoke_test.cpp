// The built program as a whole process, on the delivered data: it must put
// up its reader window with its caption, print no GTK or GLib warning, and
// end cleanly when the window is closed.
// gtest first: the X headers define macros (None, Bool) that clash with it.
#include <gtest/gtest.h>

#include <glib.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace {

const char* kCaption = "Al Quran Kelvanta v1.02-Daftar Surat Al Quran";

std::string WindowName(Display* display, Window window) {
  Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
  Atom net_wm_name = XInternAtom(display, "_NET_WM_NAME", False);
  Atom type;
  int format;
  unsigned long items, after;
  unsigned char* data = nullptr;
  std::string name;
  if (XGetWindowProperty(display, window, net_wm_name, 0, 1024, False, utf8, &type, &format,
                         &items, &after, &data) == Success &&
      data != nullptr) {
    name.assign(reinterpret_cast<char*>(data), items);
    XFree(data);
  }
  return name;
}

// A viewable window with the caption, searched two levels below the root
// (a window manager, if any, puts a frame in between).
Window FindWindow(Display* display, Window parent, int depth) {
  Window root, up;
  Window* children = nullptr;
  unsigned int count = 0;
  if (!XQueryTree(display, parent, &root, &up, &children, &count)) return 0;
  Window found = 0;
  for (unsigned int i = 0; i < count && found == 0; ++i) {
    XWindowAttributes attributes;
    if (WindowName(display, children[i]) == kCaption &&
        XGetWindowAttributes(display, children[i], &attributes) &&
        attributes.map_state == IsViewable) {
      found = children[i];
    } else if (depth > 0) {
      found = FindWindow(display, children[i], depth - 1);
    }
  }
  if (children != nullptr) XFree(children);
  return found;
}

bool WaitForExit(GPid pid, int* status, double seconds) {
  for (int i = 0; i < seconds * 100; ++i) {
    if (waitpid(pid, status, WNOHANG) == pid) return true;
    g_usleep(10000);
  }
  return false;
}

}  // namespace

TEST(Smoke, ReaderWindowComesUpAndClosesCleanly) {
  Display* display = XOpenDisplay(nullptr);
  ASSERT_NE(display, nullptr) << "no X display; run under xvfb-run";

  gchar* argv[] = {const_cast<gchar*>(KELVANTA_PROGRAM), nullptr};
  GPid pid = 0;
  gint error_fd = -1;
  GError* error = nullptr;
  ASSERT_TRUE(g_spawn_async_with_pipes(KELVANTA_DATA_DIR, argv, nullptr,
                                       G_SPAWN_DO_NOT_REAP_CHILD, nullptr, nullptr, &pid,
                                       nullptr, nullptr, &error_fd, &error))
      << (error != nullptr ? error->message : "");

  Window window = 0;
  for (int i = 0; i < 2000 && window == 0; ++i) {
    window = FindWindow(display, DefaultRootWindow(display), 1);
    if (window == 0) g_usleep(10000);
  }
  EXPECT_NE(window, 0u) << "the reader window never appeared";

  if (window != 0) {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, window, False, NoEventMask, &event);
    XFlush(display);
  }
  int status = 0;
  const bool ended = WaitForExit(pid, &status, 20);
  if (!ended) {
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
  }
  EXPECT_TRUE(ended) << "the program did not end after its window was closed";
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;

  std::string errors;
  char buffer[4096];
  ssize_t n;
  while ((n = read(error_fd, buffer, sizeof buffer)) > 0) errors.append(buffer, n);
  close(error_fd);
  EXPECT_EQ(errors.find("WARNING"), std::string::npos) << errors;
  EXPECT_EQ(errors.find("CRITICAL"), std::string::npos) << errors;
  XCloseDisplay(display);
}
