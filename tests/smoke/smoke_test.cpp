// The built program as a whole process, on the delivered data: it must put
// up its reader window with its caption, print no GTK or GLib warning, and
// end cleanly when the window is closed; a verse argument that names no
// verse changes nothing but a message.
// gtest before the X headers: they define macros (None, Bool) that clash
// with it.
#include <glib.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "x_windows.h"

namespace {

const char* kCaption = "Al Quran Kelvanta v1.02-Daftar Surat Al Quran";

// What one run of the program showed and wrote, started with `arguments`
// and its window closed as soon as it was up.
struct ProgramRun {
  bool window_seen = false;
  bool ended = false;
  int status = 0;
  std::string errors;
};

void RunAndClose(Display* display, const std::vector<std::string>& arguments, ProgramRun* run) {
  std::vector<gchar*> argv{const_cast<gchar*>(KELVANTA_PROGRAM)};
  for (const std::string& argument : arguments)
    argv.push_back(const_cast<gchar*>(argument.c_str()));
  argv.push_back(nullptr);
  GPid pid = 0;
  gint error_fd = -1;
  GError* error = nullptr;
  ASSERT_TRUE(g_spawn_async_with_pipes(KELVANTA_DATA_DIR, argv.data(), nullptr,
                                       G_SPAWN_DO_NOT_REAP_CHILD, nullptr, nullptr, &pid, nullptr,
                                       nullptr, &error_fd, &error))
      << (error != nullptr ? error->message : "");

  // A window manager, if any, puts a frame between the root and the window.
  const x_windows::TopLevels windows(display);
  Window window = 0;
  for (int i = 0; i < 2000 && window == 0; ++i) {
    window = windows.FindViewable(DefaultRootWindow(display), kCaption, pid, 1);
    if (window == 0) g_usleep(10000);
  }
  run->window_seen = window != 0;
  if (window != 0) windows.Close(window);
  run->ended = x_windows::Reap(pid, 20, &run->status);

  char buffer[4096];
  ssize_t n;
  while ((n = read(error_fd, buffer, sizeof buffer)) > 0) run->errors.append(buffer, n);
  close(error_fd);
}

}  // namespace

TEST(Smoke, ReaderWindowComesUpAndClosesCleanly) {
  Display* display = XOpenDisplay(nullptr);
  ASSERT_NE(display, nullptr) << "no X display; run under xvfb-run";
  ProgramRun run;
  ASSERT_NO_FATAL_FAILURE(RunAndClose(display, {}, &run));
  EXPECT_TRUE(run.window_seen) << "the reader window never appeared";
  EXPECT_TRUE(run.ended) << "the program did not end after its window was closed";
  EXPECT_TRUE(WIFEXITED(run.status) && WEXITSTATUS(run.status) == 0) << "status " << run.status;
  EXPECT_EQ(run.errors.find("WARNING"), std::string::npos) << run.errors;
  EXPECT_EQ(run.errors.find("CRITICAL"), std::string::npos) << run.errors;
  XCloseDisplay(display);
}

// A verse argument that names no verse is told on standard error, and the
// reader starts as it does without one; the toolkit's options before it
// are still the toolkit's.
TEST(Smoke, BadVerseArgumentIsToldAndTheReaderStartsAsUsual) {
  Display* display = XOpenDisplay(nullptr);
  ASSERT_NE(display, nullptr) << "no X display; run under xvfb-run";
  struct Case {
    std::vector<std::string> arguments;
    std::string told;
  };
  const Case cases[] = {
      {{"2:287"}, "ayat \"2:287\" tidak berlaku: surat 2 hanya punya ayat 1 sampai 286"},
      {{"115:1"}, "ayat \"115:1\" tidak berlaku: surat 115 tidak ada (1 sampai 114)"},
      {{"--name", "kelvanta", "yasin"},
       "ayat \"yasin\" tidak dapat dibaca: tulis S:V, misalnya 2:255"},
      {{"--sync", "1:1", "2:2"},
       "terlalu banyak argumen: hanya satu ayat S:V yang diterima, misalnya 2:255"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments.back());
    ProgramRun run;
    ASSERT_NO_FATAL_FAILURE(RunAndClose(display, c.arguments, &run));
    EXPECT_TRUE(run.window_seen) << "the reader window never appeared";
    EXPECT_TRUE(run.ended);
    EXPECT_TRUE(WIFEXITED(run.status) && WEXITSTATUS(run.status) == 0) << "status " << run.status;
    EXPECT_EQ(run.errors, "kelvanta: " + c.told + "\n");
  }
  XCloseDisplay(display);
}
