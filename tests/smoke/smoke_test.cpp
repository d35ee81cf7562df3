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

#include "x_windows.h"

namespace {

const char* kCaption = "Al Quran Kelvanta v1.02-Daftar Surat Al Quran";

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

  // A window manager, if any, puts a frame between the root and the window.
  const x_windows::TopLevels windows(display);
  Window window = 0;
  for (int i = 0; i < 2000 && window == 0; ++i) {
    window = windows.FindViewable(DefaultRootWindow(display), kCaption, pid, 1);
    if (window == 0) g_usleep(10000);
  }
  EXPECT_NE(window, 0u) << "the reader window never appeared";

  if (window != 0) windows.Close(window);
  int status = 0;
  const bool ended = x_windows::Reap(pid, 20, &status);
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
