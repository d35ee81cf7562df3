// `kelvanta-suara periksa` on a folder with every kind of problem, and
// `kelvanta-suara putar` through a stand-in player that records what it was
// given: order, repeats, missing verses, bad ranges and Ctrl+C.
#include <fcntl.h>
#include <glib.h>
#include <glib/gstdio.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/scripture/catalogue.h"
#include "sets.h"

namespace {

const std::string kCommand = KELVANTA_SUARA;

bool Contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  for (std::size_t from = 0; from < text.size();) {
    const std::size_t end = text.find('\n', from);
    if (end == std::string::npos) {
      lines.push_back(text.substr(from));
      break;
    }
    lines.push_back(text.substr(from, end - from));
    from = end + 1;
  }
  return lines;
}

class CheckTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(g_mkdir_with_parents(suara().c_str(), 0755), 0);
    for (int s = 1; s <= core::kSurahCount; ++s) {
      for (int v = 1; v <= core::VerseCount(s); ++v) {
        sets::WriteFile(suara() + "/" + std::to_string(s) + "," + std::to_string(v) + ".mp3",
                        sets::Recording(""));
      }
    }
  }
  std::string suara() const { return dir_ / "work/suara"; }
  sets::Run Check() {
    return sets::RunProgram(dir_.path(), {kCommand, "periksa", "--folder", "work"});
  }
  sets::TempDir dir_;
};

TEST_F(CheckTest, EveryVerseThereIsAllClear) {
  const sets::Run run = Check();
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_TRUE(Contains(run.out, "    1  Al Faatihah                7/7\n")) << run.out;
  EXPECT_TRUE(Contains(run.out, "  114  An Naas                    6/6\n")) << run.out;
  EXPECT_TRUE(Contains(run.out, "Ayat yang punya rekaman: 6236 dari 6236\n")) << run.out;
  EXPECT_FALSE(Contains(run.out, "Belum ada")) << run.out;
}

TEST_F(CheckTest, NamesWhatNeverPlaysAndChangesNothing) {
  for (const char* gone : {"2,142.mp3", "3,1.mp3", "3,2.mp3", "114,6.mp3"}) {
    ASSERT_EQ(g_remove((suara() + "/" + gone).c_str()), 0);
  }
  sets::WriteFile(suara() + "/002255.mp3", sets::Recording(""));
  sets::WriteFile(suara() + "/2,300.mp3", sets::Recording(""));
  sets::WriteFile(suara() + "/2,255.MP3", sets::Recording(""));
  sets::WriteFile(suara() + "/02,5.mp3", sets::Recording(""));
  sets::WriteFile(suara() + "/3,1.wav", "");  // the reader would play an empty file
  ASSERT_EQ(symlink("/nonexistent/3,2.wav", (suara() + "/3,2.wav").c_str()), 0);
  sets::WriteFile(suara() + "/4,1.wav", sets::ShortWav());  // played before 4,1.mp3
  ASSERT_EQ(g_mkdir((suara() + "/114,6.mp3").c_str(), 0755), 0);
  sets::WriteFile(suara() + "/.kelvanta-suara-77-1.part", "ID");
  sets::WriteFile(suara() + "/.kelvanta-suara-77-2.part", "ID");
  sets::WriteFile(suara() + "/5,1.mp3", "<html>404</html>");  // what a failed download leaves
  sets::WriteFile(suara() + "/\x1b[2J\xe2\x80\xae.mp3",
                  sets::Recording(""));  // clears the screen, turns text
  const std::vector<std::string> before = sets::List(suara());

  const sets::Run run = Check();
  EXPECT_EQ(run.status, 1);
  EXPECT_TRUE(Contains(run.out,
                       "    2  Al Baqarah               285/286\n"
                       "    3  Ali 'Imran               198/200\n"))
      << run.out;
  EXPECT_TRUE(Contains(run.out,
                       "Ayat yang punya rekaman: 6231 dari 6236\n"
                       "Belum ada:\n  2:142, 3:1-2, 5:1, 114:6\n"
                       "Tidak akan diputar atau rusak:\n"
                       "  \\x1b[2J\\u202e.mp3: nama yang tidak dicari pembaca\n"
                       "  .kelvanta-suara-77-1.part: sisa impor yang terhenti\n"
                       "  .kelvanta-suara-77-2.part: sisa impor yang terhenti\n"
                       "  002255.mp3: nama yang tidak dicari pembaca\n"
                       "  02,5.mp3: nama yang tidak dicari pembaca\n"
                       "  114,6.mp3: bukan berkas biasa\n"
                       "  2,255.MP3: nama yang tidak dicari pembaca\n"
                       "  2,300.mp3: nama yang tidak dicari pembaca\n"
                       "  3,1.wav: bukan rekaman: kosong\n"
                       "  3,2.wav: tautan putus\n"
                       "  4,1.mp3: tidak akan diputar: ada .wav untuk ayat yang sama\n"
                       "  5,1.mp3: bukan rekaman: HTML\n"))
      << run.out;
  EXPECT_EQ(sets::List(suara()), before);

  // While an import holds its lock on suara/, its temporaries are its
  // work in progress, told in one line however many there are.
  const int held = open(suara().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  ASSERT_GE(held, 0);
  ASSERT_EQ(flock(held, LOCK_EX | LOCK_NB), 0);
  const sets::Run during = Check();
  close(held);
  EXPECT_TRUE(Contains(during.out,
                       "Tidak akan diputar atau rusak:\n"
                       "  \\x1b[2J\\u202e.mp3: nama yang tidak dicari pembaca\n"
                       "  .kelvanta-suara-*: 2 berkas sementara, sedang diimpor\n"
                       "  002255.mp3: nama yang tidak dicari pembaca\n"))
      << during.out;
  EXPECT_EQ(during.status, 1);
}

// A whole set whose lengths follow the verses, with the verses' text in
// the working folder: periksa names the recordings and surahs that cannot
// be right for their verses at the set's own pace, and only they change
// its exit status.
TEST(PaceCheckTest, NamesRecordingsThatCannotBeTheirVerses) {
  sets::TempDir dir;
  const std::string work = dir / "work", suara = dir / "work/suara";
  ASSERT_EQ(g_mkdir_with_parents(suara.c_str(), 0755), 0);
  for (const char* name : {"quran-surah.txt", "quran-text.txt", "indonesian.txt"}) {
    ASSERT_EQ(
        symlink((std::string(KELVANTA_DATA_DIR) + "/" + name).c_str(), (work + "/" + name).c_str()),
        0);
  }
  const core::VerseLetters letters = sets::LettersOf(KELVANTA_DATA_DIR);
  std::vector<int> every_verse;
  for (int n = 1; n <= core::kTotalVerses; ++n) every_verse.push_back(n);
  const std::vector<std::int64_t> samples = sets::RecordedSamples(letters, every_verse, 11);
  auto samples_of = [&](int surah, int verse) {
    return samples[static_cast<std::size_t>(core::GlobalNumber({surah, verse}) - 1)];
  };
  auto file = [&](int surah, int verse) {
    return suara + "/" + std::to_string(surah) + "," + std::to_string(verse) + ".wav";
  };
  auto write_right = [&](int surah, int verse) {
    sets::WriteFile(file(surah, verse), sets::WavOfSamples(samples_of(surah, verse)));
  };
  for (int s = 1; s <= core::kSurahCount; ++s) {
    for (int v = 1; v <= core::VerseCount(s); ++v) write_right(s, v);
  }
  std::int64_t surah_36 = 0;
  for (int v = 1; v <= core::VerseCount(36); ++v) surah_36 += samples_of(36, v);

  struct Case {
    const char* name;
    std::function<void()> change;
    std::function<void()> undo;
    int status;
    std::vector<std::string> named;  // the lines under the heading, in order
  } cases[] = {
      {"RightSet", [] {}, [] {}, 0, {}},
      {"WholeSurahInAVersesPlace",
       [&] { sets::WriteFile(file(2, 5), sets::WavOfSamples(surah_36)); },
       [&] { write_right(2, 5); },
       1,
       {"  2,5.wav: tidak sesuai panjang ayatnya ("}},
      // A recording cut to a tenth and written whole (a cut in its bytes
      // makes it no recording at all).
      {"CutShort",
       [&] { sets::WriteFile(file(2, 282), sets::WavOfSamples(samples_of(2, 282) / 10)); },
       [&] { write_right(2, 282); },
       1,
       {"  2,282.wav: tidak sesuai panjang ayatnya ("}},
      {"AnotherVersesRecording",
       [&] {
         sets::WriteFile(file(2, 282), sets::WavOfSamples(samples_of(112, 1)));
         sets::WriteFile(file(112, 1), sets::WavOfSamples(samples_of(2, 282)));
       },
       [&] { write_right(2, 282), write_right(112, 1); },
       1,
       {"  112,1.wav: tidak sesuai panjang ayatnya (",
        "  2,282.wav: tidak sesuai panjang ayatnya ("}},
      // Named as a whole, not file by file.
      {"AnotherSurahsRecordings",
       [&] {
         for (int v = 1; v <= core::VerseCount(26); ++v) {
           sets::WriteFile(file(26, v), sets::WavOfSamples(samples_of(2, v)));
         }
       },
       [&] {
         for (int v = 1; v <= core::VerseCount(26); ++v) write_right(26, v);
       },
       1,
       {"  surat 26 (" + std::string(core::LatinName(26)) +
        "): rekamannya tidak sesuai panjang ayatnya ("}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.change();
    const sets::Run run = sets::RunProgram(dir.path(), {kCommand, "periksa", "--folder", "work"});
    c.undo();
    EXPECT_EQ(run.status, c.status) << run.err;
    EXPECT_TRUE(Contains(run.out, "Ayat yang punya rekaman: 6236 dari 6236\n")) << run.out;
    const std::size_t heading = run.out.find("Mungkin bukan rekaman ayatnya:\n");
    ASSERT_EQ(heading != std::string::npos, !c.named.empty()) << run.out;
    if (c.named.empty()) continue;
    const std::vector<std::string> lines = Lines(run.out.substr(heading));
    ASSERT_EQ(lines.size(), c.named.size() + 1) << run.out;
    for (std::size_t i = 0; i < c.named.size(); ++i) {
      EXPECT_EQ(lines[i + 1].substr(0, c.named[i].size()), c.named[i]) << run.out;
    }
  }
}

class PlayTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(g_mkdir_with_parents(suara().c_str(), 0755), 0);
    sets::WriteFile(suara() + "/1,1.wav", sets::ShortWav());
    sets::WriteFile(suara() + "/1,3.mp3", sets::Recording(""));
    sets::WriteFile(suara() + "/1,7.mp3", sets::Recording(""));
    sets::WriteFile(suara() + "/2,1.mp3", sets::Recording(""));
  }
  std::string suara() const { return dir_ / "work/suara"; }
  std::string plays() const { return dir_ / "plays.txt"; }
  std::vector<std::string> Environment() const {
    return {"KELVANTA_SUARA_PEMUTAR=" STAND_IN_PLAYER, "KELVANTA_RECORD_PLAYS_TO=" + plays()};
  }
  // One player's arguments, playing `names` one after another.
  std::string Played(const std::vector<std::string>& names) const {
    std::string line =
        "-really-quiet\t-msglevel\tcplayer=1:identify=4\t-noconsolecontrols\t-nolirc\t-vo\tnull";
    for (const std::string& name : names) line += "\t" + suara() + "/" + name;
    return line + "\n";
  }
  sets::TempDir dir_;
};

// Without a pause asked, the whole range goes to one player, gapless.
TEST_F(PlayTest, PlaysInOrderEachTimesNAndNamesTheMissing) {
  const sets::Run run = sets::RunProgram(
      dir_.path(), {kCommand, "putar", "1:1-1:3", "--ulang", "2", "--folder", "work"},
      Environment());
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(sets::ReadFile(plays()), Played({"1,1.wav", "1,1.wav", "1,3.mp3", "1,3.mp3"}));
  EXPECT_EQ(run.out, "1:1  " + suara() + "/1,1.wav\n1:1 (2)  " + suara() + "/1,1.wav\n" + "1:3  " +
                         suara() + "/1,3.mp3\n1:3 (2)  " + suara() + "/1,3.mp3\n");
  EXPECT_EQ(run.err, "kelvanta-suara: ayat 1:2 dilewati: suara/1,2.mp3 (atau .wav) tidak ada\n");

  g_remove(plays().c_str());
  const sets::Run across = sets::RunProgram(
      dir_.path(), {kCommand, "putar", "1:7-2:1", "--folder", "work"}, Environment());
  EXPECT_EQ(across.status, 0) << across.err;
  EXPECT_EQ(sets::ReadFile(plays()), Played({"1,7.mp3", "2,1.mp3"}));

  // A reference as people write it, in one operand or as several words.
  for (const std::vector<std::string>& words : {std::vector<std::string>{"al-fatihah 7"},
                                                {"surat", "al", "faatihah", "ayat", "7"},
                                                {"QS. Al-Faatihah [1]: 7"},
                                                {"Ummul", "Kitab:", "7"},
                                                {"1: 7"},
                                                {"1 : 7 sampai 7"},
                                                {"[1] Al-Faatihah: 7"}}) {
    g_remove(plays().c_str());
    std::vector<std::string> arguments = {kCommand, "putar"};
    arguments.insert(arguments.end(), words.begin(), words.end());
    arguments.insert(arguments.end(), {"--folder", "work"});
    const sets::Run named = sets::RunProgram(dir_.path(), arguments, Environment());
    EXPECT_EQ(named.status, 0) << named.err;
    EXPECT_EQ(sets::ReadFile(plays()), Played({"1,7.mp3"})) << words[0];
  }
}

TEST_F(PlayTest, BadRangesAreRefusedBeforeAnythingPlays) {
  const std::pair<const char*, const char*> cases[] = {
      {"2:300", "rentang \"2:300\" tidak berlaku: surat 2 hanya punya ayat 1 sampai 286"},
      {"115", "rentang \"115\" tidak berlaku: surat 115 tidak ada (1 sampai 114)"},
      {"2:5-2:3", "rentang \"2:5-2:3\" tidak berlaku: akhirnya 2:3 sebelum awalnya 2:5"},
      {"dua", "rentang \"dua\" tidak dapat dibaca"},
      {"yasin 99",
       "rentang \"yasin 99\" tidak berlaku: surat Yaasiin (36) tidak punya ayat 99: ayatnya 1 "
       "sampai 83"},
      {"surat yusup 3",
       "rentang \"surat yusup 3\" tidak berlaku: nama surat \"yusup\" tidak dikenal"},
      {"yasin 1; 3:18", "rentang \"yasin 1; 3:18\" tidak berlaku: putar memutar satu rentang saja"},
      {"1:1 1:2", "rentang \"1:1 1:2\" tidak berlaku: putar memutar satu rentang saja"},
      {"2:255 sampai", "rentang \"2:255 sampai\" tidak dapat dibaca"},
  };
  for (const auto& [range, message] : cases) {
    const sets::Run run = sets::RunProgram(
        dir_.path(), {kCommand, "putar", range, "--folder", "work"}, Environment());
    EXPECT_EQ(run.status, 2) << range;
    EXPECT_EQ(run.err.rfind(std::string("kelvanta-suara: ") + message, 0), 0u) << run.err;
  }
  EXPECT_FALSE(g_file_test(plays().c_str(), G_FILE_TEST_EXISTS));
}

// A player that ignores SIGTERM is killed a second later.
TEST_F(PlayTest, CtrlCEndsThePlayerAndTheCommandAtOnce) {
  for (const bool stubborn : {false, true}) {
    SCOPED_TRACE(stubborn ? "stubborn player" : "player");
    const std::string waiting = dir_ / "player.pid";
    g_remove(waiting.c_str());
    g_remove(plays().c_str());
    std::vector<std::string> arguments = {kCommand, "putar", "1", "--folder", "work"};
    std::vector<gchar*> argv;
    for (std::string& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    gchar** env = sets::EnvironmentWith(Environment());
    env = g_environ_setenv(env, "KELVANTA_PLAYER_WAIT", waiting.c_str(), TRUE);
    if (stubborn) env = g_environ_setenv(env, "KELVANTA_PLAYER_STUBBORN", "1", TRUE);
    GPid pid = 0;
    const bool started = g_spawn_async(
        dir_.path().c_str(), argv.data(), env,
        static_cast<GSpawnFlags>(G_SPAWN_DO_NOT_REAP_CHILD | G_SPAWN_STDOUT_TO_DEV_NULL |
                                 G_SPAWN_STDERR_TO_DEV_NULL),
        nullptr, nullptr, &pid, nullptr);
    g_strfreev(env);
    ASSERT_TRUE(started);
    const gint64 deadline = g_get_monotonic_time() + 10 * G_USEC_PER_SEC;
    while (!g_file_test(waiting.c_str(), G_FILE_TEST_EXISTS) && g_get_monotonic_time() < deadline) {
      g_usleep(1000);
    }
    const int player = std::stoi(sets::ReadFile(waiting));
    ASSERT_EQ(kill(pid, SIGINT), 0);
    const gint64 sent = g_get_monotonic_time();
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    g_spawn_close_pid(pid);
    EXPECT_LT(g_get_monotonic_time() - sent, (stubborn ? 3 : 1) * G_USEC_PER_SEC);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1);
    // The player was ended and reaped by the command: no process, no zombie.
    EXPECT_FALSE(g_file_test(("/proc/" + std::to_string(player)).c_str(), G_FILE_TEST_EXISTS));
    EXPECT_EQ(sets::ReadFile(plays()), Played({"1,1.wav", "1,3.mp3", "1,7.mp3"}));
  }
}

}  // namespace
