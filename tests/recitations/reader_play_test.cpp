// From a downloaded set to the play button: `kelvanta-suara impor`, run from
// an installed tree with a fresh HOME, prepares the user's folder and imports
// into it; the real reader windows, working in that folder as the launcher
// would start them, then play the imported file. The reader's player path is
// fixed, so the play button is pressed here in the windows' test harness
// (with its test-only player setting) rather than in the reader as a process.
#include <glib.h>
#include <glib/gstdio.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "harness.h"
#include "sets.h"
#include "windows/reader_window.h"

namespace {

void Copy(const std::string& from, const std::string& to, int mode) {
  sets::WriteFile(to, sets::ReadFile(from));
  ASSERT_EQ(g_chmod(to.c_str(), mode), 0);
}

TEST(ImportThenPlayTest, TheReaderPlaysWhatWasImportedIntoTheUserFolder) {
  gui_test::TempWorkDir dir;
  gui_test::WriteFixtureData(dir);
  const std::string bin = dir.File("prefix/bin");
  ASSERT_EQ(g_mkdir_with_parents(bin.c_str(), 0755), 0);
  ASSERT_NO_FATAL_FAILURE(Copy(KELVANTA_SUARA, bin + "/kelvanta-suara", 0755));
  gchar* data_path = g_canonicalize_filename(KELVANTA_DATA_FROM_BINDIR, bin.c_str());
  const std::string data = data_path;
  g_free(data_path);
  ASSERT_EQ(g_mkdir_with_parents(data.c_str(), 0755), 0);
  for (const core::DataFile& file : core::kDataFiles) {
    ASSERT_NO_FATAL_FAILURE(Copy(dir.File(file.name), data + "/" + file.name, 0644));
  }
  ASSERT_EQ(g_mkdir(dir.File("start").c_str(), 0755), 0);
  sets::Entry wav, other;
  wav.path = "Qari_64kbps/002255.mp3";
  wav.content = sets::ShortWav();
  other.path = "Qari_64kbps/002256.mp3";
  other.content = sets::Recording("");
  sets::WriteArchive(dir.File("Qari_64kbps.zip"), sets::Format::kZip, {wav, other});

  const sets::Run run = sets::RunProgram(
      dir.File("start"), {bin + "/kelvanta-suara", "impor", dir.File("Qari_64kbps.zip")},
      {"HOME=" + dir.File("home"), "XDG_DATA_HOME=" + dir.File("xdg")});
  EXPECT_EQ(run.status, 1) << run.err;  // two verses of 6236
  EXPECT_NE(run.out.find("Diimpor: 2\n"), std::string::npos) << run.out;

  const std::string user = dir.File("xdg/kelvanta");
  ASSERT_EQ(g_chdir(user.c_str()), 0);
  {
    g_setenv("KELVANTA_RECORD_ARGS_TO", dir.File("args.txt").c_str(), TRUE);
    gui_test::DialogRecorder dialogs;
    gui_test::TestProgram app(dir);
    app.program->set_player_path(KELVANTA_TEST_SUPPORT_DIR "/record-args");
    ReaderWindow& reader = app.program->reader_window();
    reader.go_to_surah.SetText("2");
    reader.go_to_verse.SetText("255");
    reader.show_button.Click();
    reader.play_button.Click();
    EXPECT_TRUE(gui_test::PumpUntil(
        [&] { return g_file_test(dir.File("args.txt").c_str(), G_FILE_TEST_EXISTS); }));
    EXPECT_EQ(sets::ReadFile(dir.File("args.txt")), user + "/suara/2,255.mp3\n");
    EXPECT_EQ(sets::ReadFile(user + "/suara/2,255.mp3"), sets::ShortWav());
    EXPECT_TRUE(dialogs.messages.empty());
    EXPECT_TRUE(dialogs.errors.empty());
    g_unsetenv("KELVANTA_RECORD_ARGS_TO");
  }
  ASSERT_EQ(g_chdir(dir.path().c_str()), 0);
}

}  // namespace
