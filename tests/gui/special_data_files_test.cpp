// Start-up with a data file replaced by something that is not a regular
// file: a FIFO (opening it the usual way would wait for a writer for ever)
// or a link to /dev/zero (which never ends). Either must go the way of a
// missing file: both check messages, then the load error naming it, and
// the program ends, without hanging before any window.
#include <glib/gstdio.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <string>
#include <vector>

#include "harness.h"
#include "toolkit/application.h"
#include "windows/reader_window.h"

using gui_test::DialogRecorder;
using gui_test::TempWorkDir;
using gui_test::TestProgram;

namespace {

std::string InUse(const std::string& name) {
  return "File \"" + name +
         "\" sedang digunakan oleh aplikasi lainnya, silahkan tutup aplikasi tersebut, jika "
         "masih belum bisa matikan komputer anda kemudian hidupkan lagi.";
}
std::string Modified(const std::string& name) {
  return "File \"" + name +
         "\" sudah dimodifikasi silahkan unduh kembali Aplikasi ini di "
         "www.dadovuv.co.id";
}

// Ends the test program rather than let a blocked start-up hang the run.
class Watchdog {
 public:
  Watchdog() { alarm(60); }
  ~Watchdog() { alarm(0); }
};

struct SpecialFileCase {
  const char* what;
  std::string name;
  std::function<int(const std::string&)> make;  // 0 on success
};

TEST(SpecialDataFiles, AreReportedLikeMissingFilesAndEndTheProgram) {
  const std::vector<SpecialFileCase> cases = {
      {"Arabic text a FIFO", gui_test::kArabicFile,
       [](const std::string& path) { return mkfifo(path.c_str(), 0600); }},
      {"translation a link to /dev/zero", gui_test::kTranslationFile,
       [](const std::string& path) { return symlink("/dev/zero", path.c_str()); }},
      {"headings a FIFO", gui_test::kHeadingsFile,
       [](const std::string& path) { return mkfifo(path.c_str(), 0600); }},
  };
  const Watchdog watchdog;
  for (const SpecialFileCase& c : cases) {
    SCOPED_TRACE(c.what);
    TempWorkDir dir;
    gui_test::WriteFixtureData(dir);
    const core::ReferenceDigests delivered = gui_test::DigestsOf(dir);
    ASSERT_EQ(g_remove(dir.File(c.name).c_str()), 0);
    ASSERT_EQ(c.make(dir.File(c.name)), 0);

    DialogRecorder dialogs;
    TestProgram app(dir, /*show=*/false, /*fixture_digests=*/false);
    app.program->set_reference_digests(delivered);
    app.program->Run();

    EXPECT_TRUE(toolkit::Application::Instance().terminated());
    EXPECT_EQ(dialogs.messages, (std::vector<std::string>{InUse(c.name), Modified(c.name)}));
    ASSERT_EQ(dialogs.errors.size(), 1u);
    EXPECT_EQ(dialogs.errors[0], c.name + ": Invalid argument");
    // Loading stopped at that file: the surah list was never filled.
    EXPECT_EQ(app.program->reader_window().surah_list.Cell(1, 1), "");
  }
}

}  // namespace
