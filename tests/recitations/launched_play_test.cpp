// From a downloaded set to the player, all as a user does it: `kelvanta-suara
// impor` from an installed tree with a fresh HOME, then that tree's `kelvanta`
// started from the same folder, a verse chosen with real X input and its play
// button pressed. The reader starts the player at its one fixed path, so it
// runs here under with_stand_in_player, which puts the stand-in player over
// that path in a mount namespace of the reader's own.
// gtest first: the X headers define macros (None, Bool) that clash with it.
#include <errno.h>
#include <glib.h>
#include <glib/gstdio.h>
#include <gtest/gtest.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "design/layout.h"
#include "design/window_design.h"
#include "on_screen.h"
#include "run_to_end.h"
#include "sets.h"
#include "x_input.h"
#include "x_windows.h"

// clang-format off
#include <X11/Xlib.h>
#include <X11/Xutil.h>
// clang-format on

namespace {

const std::string kReaderTitle = "Al Quran Kelvanta v1.02-Daftar Surat Al Quran";
constexpr int kCannotHere = 77;  // with_stand_in_player: no namespace or mount here

using x_windows::Rect;

bool WaitFor(const std::function<bool()>& done, double seconds = 15.0) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (!done()) {
    if (std::chrono::steady_clock::now() >= deadline) return false;
    g_usleep(50000);
  }
  return true;
}

std::string ReadAll(int fd) {
  std::string text;
  char buffer[4096];
  ssize_t n;
  while ((n = read(fd, buffer, sizeof buffer)) > 0) text.append(buffer, static_cast<size_t>(n));
  return text;
}

// How many pixels of `area` on screen are of the colour `test` picks.
int Count(Display* display, const Rect& area,
          const std::function<bool(int r, int g, int b)>& test) {
  XImage* image = XGetImage(display, DefaultRootWindow(display), area.x, area.y,
                            static_cast<unsigned>(area.width), static_cast<unsigned>(area.height),
                            AllPlanes, ZPixmap);
  if (image == nullptr) return 0;
  auto channel = [](unsigned long pixel, unsigned long mask) {
    int shift = 0;
    while (mask != 0 && ((mask >> shift) & 1) == 0) ++shift;
    return mask == 0 ? 0 : static_cast<int>(((pixel & mask) >> shift) * 255 / (mask >> shift));
  };
  int count = 0;
  for (int y = 0; y < area.height; ++y) {
    for (int x = 0; x < area.width; ++x) {
      const unsigned long p = XGetPixel(image, x, y);
      count += test(channel(p, image->red_mask), channel(p, image->green_mask),
                    channel(p, image->blue_mask));
    }
  }
  XDestroyImage(image);
  return count;
}

// A reader part on screen: where the layout puts it at this client size,
// its design figures for what the layout leaves alone.
Rect Part(const Rect& client, core::ReaderPart part) {
  const core::DesignRect& d = core::kReaderDesign[static_cast<std::size_t>(part)].place;
  return x_windows::OnScreen(
      client, x_windows::Place(core::ReaderWindowLayout(client.width, client.height), part,
                               {d.left, d.top, d.width, d.height}));
}

class LaunchedPlayTest : public testing::Test {
 protected:
  void SetUp() override {
    // The player is started detached, through a child that ends at once; as
    // a subreaper this test inherits it and can see it reaped.
    ASSERT_EQ(prctl(PR_SET_CHILD_SUBREAPER, 1), 0);
  }

  void TearDown() override {
    for (GPid pid : {program_, window_manager_}) x_windows::Stop(pid);
    if (error_fd_ >= 0) close(error_fd_);
    // Every process started below has ended: nothing is left to reap.
    EXPECT_TRUE(WaitFor([] {
      while (waitpid(-1, nullptr, WNOHANG) > 0) {
      }
      return waitpid(-1, nullptr, WNOHANG) < 0 && errno == ECHILD;
    })) << "a process started by the test is still running";
  }

  sets::TempDir dir_;
  x_windows::Screen screen_;
  GPid window_manager_ = 0;
  GPid program_ = 0;
  gint error_fd_ = -1;
};

TEST_F(LaunchedPlayTest, TheLaunchedReaderPlaysTheImportedFile) {
  ASSERT_NE(screen_.display(), nullptr) << "no X display; run under xvfb-run";
  ASSERT_TRUE(screen_.HasXTest()) << "the X server lacks the XTEST extension";
  if (!g_file_test("/usr/bin/mplayer", G_FILE_TEST_EXISTS)) {
    GTEST_SKIP() << "/usr/bin/mplayer is not installed, so there is nothing to put the "
                    "stand-in player over";
  }

  // An installed tree, a fresh user and a set of one real recitation.
  const std::string prefix = dir_ / "prefix";
  const test_files::Outcome install =
      test_files::InstallInto(CMAKE_COMMAND, KELVANTA_BUILD_DIR, prefix, dir_.path());
  ASSERT_TRUE(install.started) << install.err;
  ASSERT_EQ(install.status, 0) << install.err;

  for (const char* folder : {"home", "xdg", "start"}) {
    ASSERT_EQ(g_mkdir((dir_ / folder).c_str(), 0755), 0) << folder;
  }
  sets::Entry wav;
  wav.path = "Qari_64kbps/002255.mp3";
  wav.content = sets::ShortWav();
  ASSERT_NO_FATAL_FAILURE(sets::WriteArchive(dir_ / "Qari_64kbps.zip", sets::Format::kZip, {wav}));
  const std::vector<std::string> user = {"HOME=" + (dir_ / "home"),
                                         "XDG_DATA_HOME=" + (dir_ / "xdg")};

  // The import, from a folder without data files: into the user's folder.
  const sets::Run import = sets::RunProgram(
      dir_ / "start",
      {prefix + "/" KELVANTA_BINDIR "/kelvanta-suara", "impor", dir_ / "Qari_64kbps.zip"}, user);
  EXPECT_EQ(import.status, 1) << import.err;  // one verse of 6236
  EXPECT_NE(import.out.find("Diimpor: 1\n"), std::string::npos) << import.out;
  const std::string imported = dir_ / "xdg/kelvanta/suara/2,255.mp3";
  ASSERT_EQ(sets::ReadFile(imported), sets::ShortWav());

  // The installed command, from the same folder, with the stand-in player.
  const std::string problem = x_windows::StartWindowManager(screen_.display(), &window_manager_);
  ASSERT_TRUE(problem.empty()) << problem;
  const std::string plays = dir_ / "plays.txt";
  gchar** environment = sets::EnvironmentWith(user);
  environment = g_environ_setenv(environment, "KELVANTA_RECORD_PLAYS_TO", plays.c_str(), TRUE);
  const std::string launcher = prefix + "/" KELVANTA_BINDIR "/kelvanta";
  gchar* program_argv[] = {const_cast<gchar*>(WITH_STAND_IN_PLAYER),
                           const_cast<gchar*>(STAND_IN_PLAYER),
                           const_cast<gchar*>(launcher.c_str()), nullptr};
  GError* error = nullptr;
  const bool started = g_spawn_async_with_pipes((dir_ / "start").c_str(), program_argv, environment,
                                                G_SPAWN_DO_NOT_REAP_CHILD, nullptr, nullptr,
                                                &program_, nullptr, nullptr, &error_fd_, &error);
  g_strfreev(environment);
  ASSERT_TRUE(started) << error->message;

  // The reader's window, maximised and settled; or the stand-in could not be
  // put in place on this machine.
  Window reader = 0;
  int status = 0;
  Rect last;
  int steady = 0;
  bool ended = false;
  WaitFor([&] {
    if (waitpid(program_, &status, WNOHANG) == program_) return ended = true;
    reader = screen_.Find(kReaderTitle, program_);
    if (reader == 0 || !screen_.Maximised(reader)) return false;
    const Rect now = screen_.ClientArea(reader);
    steady = (now.width == last.width && now.height == last.height) ? steady + 1 : 0;
    last = now;
    return steady >= 4;
  });
  if (ended) {
    program_ = 0;
    const std::string errors = ReadAll(error_fd_);
    if (WIFEXITED(status) && WEXITSTATUS(status) == kCannotHere) {
      GTEST_SKIP() << "the stand-in player cannot be put in place here: " << errors;
    }
    FAIL() << "the program ended before its window came up (status " << status << "): " << errors;
  }
  ASSERT_NE(reader, 0u) << "the reader window never came up maximised";

  // 2/255 through the go-to fields once the surah list is filled, then play.
  using R = core::ReaderPart;
  const Rect client = screen_.ClientArea(reader);
  const Rect surahs = Part(client, R::kSurahList);
  const Rect pane = Part(client, R::kTranslationPane);
  const Rect translation = {pane.x + 4, pane.y + 4, pane.width - 30, pane.height - 8};
  auto alternate_row = [](int r, int g, int b) { return r == 225 && g == 250 && b == 250; };
  auto ink = [](int r, int g, int b) { return r + g + b < 300; };
  ASSERT_TRUE(WaitFor([&] {
    return Count(screen_.display(), surahs, alternate_row) > surahs.width;
  })) << "the surah list was never filled";
  ASSERT_EQ(Count(screen_.display(), translation, ink), 0)
      << "a verse is shown before one was chosen";
  for (const auto& [part, digits] :
       {std::pair{R::kGoToSurah, "2"}, std::pair{R::kGoToVerse, "255"}}) {
    const Rect edit = Part(client, part);
    screen_.Click(edit.x + edit.width / 2, edit.y + 8);
    screen_.Type(digits);
  }
  const Rect show = Part(client, R::kShowButton);
  screen_.Click(show.x + show.width / 2, show.y + show.height / 2);
  ASSERT_TRUE(WaitFor([&] { return Count(screen_.display(), translation, ink) > 0; }))
      << "Tampilkan showed no verse";
  ASSERT_FALSE(g_file_test(plays.c_str(), G_FILE_TEST_EXISTS));
  const Rect play = Part(client, R::kPlayButton);
  screen_.Click(play.x + play.width / 2, play.y + play.height / 2);

  // The stand-in ran once, on the imported file, named as the reader names it.
  ASSERT_TRUE(WaitFor([&] {
    const std::string text = sets::ReadFile(plays);
    return !text.empty() && text.back() == '\n';
  })) << "the play button started no player";
  EXPECT_EQ(sets::ReadFile(plays), imported + "\n");
  EXPECT_EQ(sets::ReadFile(imported), sets::ShortWav());

  // Closing the reader window ends the program.
  x_windows::TopLevels(screen_.display()).Close(reader);
  ASSERT_TRUE(WaitFor([&] { return waitpid(program_, &status, WNOHANG) == program_; }, 20))
      << "the program did not end when its window closed";
  program_ = 0;
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
  const std::string errors = ReadAll(error_fd_);
  EXPECT_EQ(errors.find("CRITICAL"), std::string::npos) << errors;
  EXPECT_EQ(errors.find("WARNING"), std::string::npos) << errors;
}

}  // namespace
