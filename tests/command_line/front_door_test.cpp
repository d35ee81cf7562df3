// Every command's --help and --version as whole processes: printed and
// status 0 on an output that takes them, status 2 and a message when the
// output cannot (a full disk, a closed output); and `kelvanta --help` and
// `kelvanta --version` answered without opening anything.
#include <fcntl.h>
#include <glib.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "config.h"
#include "run_to_end.h"

namespace {

bool StartsWith(const std::string& text, const std::string& start) {
  return text.compare(0, start.size(), start) == 0;
}

struct Program {
  const char* name;
  const char* path;
};

// The reader program and the launcher are both `kelvanta`.
const Program kPrograms[] = {
    {"kelvanta-cari", KELVANTA_CARI},
    {"kelvanta-suara", KELVANTA_SUARA},
    {"kelvanta-search-provider", KELVANTA_SEARCH_PROVIDER},
    {"kelvanta", KELVANTA_LAUNCHER},
    {"kelvanta", KELVANTA_READER},
};

// Runs in the child: its standard output /dev/full, or closed.
void OutputToDevFull(gpointer) {
  const int full = open("/dev/full", O_WRONLY);
  dup2(full, STDOUT_FILENO);
  close(full);
}
void OutputClosed(gpointer) { close(STDOUT_FILENO); }

// No display, so that a window that opened would end the run with another
// status and message.
gchar** WithoutDisplay() { return g_environ_unsetenv(g_get_environ(), "DISPLAY"); }

TEST(FrontDoor, HelpAndVersionArePrintedOrTheFailedWriteTold) {
  gchar** environment = WithoutDisplay();
  for (const Program& program : kPrograms) {
    for (const char* option : {"--help", "--version"}) {
      SCOPED_TRACE(std::string(program.path) + " " + option);
      const test_files::Outcome printed =
          test_files::RunToEnd("/", {program.path, option}, environment);
      EXPECT_EQ(printed.status, 0) << printed.err;
      EXPECT_EQ(printed.err, "");
      if (std::string(option) == "--help") {
        EXPECT_TRUE(StartsWith(printed.out, "Pemakaian")) << printed.out;
        EXPECT_NE(printed.out.find(std::string(program.name) + " "), std::string::npos);
      } else {
        EXPECT_EQ(printed.out, std::string(program.name) + " " KELVANTA_VERSION "\n");
      }

      const std::string said = std::string(program.name) + ": tidak dapat menulis keluaran: ";
      const test_files::Outcome full =
          test_files::RunToEnd("/", {program.path, option}, environment, OutputToDevFull);
      EXPECT_EQ(full.status, 2);
      EXPECT_EQ(full.err, said + g_strerror(ENOSPC) + "\n");
      const test_files::Outcome closed =
          test_files::RunToEnd("/", {program.path, option}, environment, OutputClosed);
      EXPECT_EQ(closed.status, 2);
      EXPECT_EQ(closed.err, said + g_strerror(EBADF) + "\n");
    }
  }
  g_strfreev(environment);
}

// The usage of `kelvanta` names the optional verse and that the toolkit's
// options pass through; anything else, -h among it, still goes on to the
// reader, which here opens no display.
TEST(FrontDoor, KelvantaAnswersOnlyHelpOrVersionAlone) {
  gchar** environment = WithoutDisplay();
  const test_files::Outcome help =
      test_files::RunToEnd("/", {KELVANTA_READER, "--help"}, environment);
  EXPECT_NE(help.out.find("kelvanta [PILIHAN-GTK...] [S:V]\n"), std::string::npos) << help.out;
  EXPECT_NE(help.out.find("diteruskan apa adanya\n  ke GTK"), std::string::npos) << help.out;
  for (const std::vector<std::string>& arguments :
       std::vector<std::vector<std::string>>{{"-h"}, {"--help", "2:255"}, {"2:255", "--version"}}) {
    std::vector<std::string> run = {KELVANTA_READER};
    run.insert(run.end(), arguments.begin(), arguments.end());
    const test_files::Outcome passed = test_files::RunToEnd("/", run, environment);
    EXPECT_EQ(passed.status, 1) << arguments[0];
    EXPECT_EQ(passed.out, "") << arguments[0];
    EXPECT_EQ(passed.err, "kelvanta: cannot open the display\n") << arguments[0];
  }
  g_strfreev(environment);
}

}  // namespace
