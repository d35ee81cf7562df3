// `kelvanta-suara putar` practice modes as a process: through the stand-in
// player (which players were started, with which arguments, in which order,
// and what the command printed), the player's failures, the verse texts on
// a terminal, and one run of the real /usr/bin/mplayer reporting that it has
// no sound device.
#include <errno.h>
#include <fcntl.h>
#include <glib.h>
#include <glib/gstdio.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/data/data_folder.h"
#include "core/product/data_files.h"
#include "core/scripture/verse_store.h"
#include "data_links.h"
#include "sets.h"

namespace {

const std::string kCommand = KELVANTA_SUARA;
// The message when no sound device opens, ending with where to see the
// devices: `hint`.
std::string NoSound(const std::string& hint) {
  return "kelvanta-suara: tidak ada perangkat suara yang dapat dibuka, jadi tidak ada yang "
         "terdengar; periksa pengaturan suara (keluaran suara yang dipilih, tidak dibisukan) dan "
         "kartu suara yang dikenal sistem " +
         hint + "\n";
}

// Ten MPEG 1 layer III frames: 0.26 s by its frames.
std::string ShortMp3() {
  std::string frame("\xff\xfb\x90\x00", 4);
  frame.resize(417, '\0');
  std::string mp3;
  for (int i = 0; i < 10; ++i) mp3 += frame;
  return mp3;
}

// Runs `argv` in `directory` with its standard output on a terminal (raw,
// so its lines end as written) and its standard error on a pipe.
sets::Run RunOnTerminal(const std::string& directory, const std::vector<std::string>& argv,
                        const std::vector<std::string>& environment) {
  sets::Run run;
  const int terminal = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (terminal < 0 || grantpt(terminal) != 0 || unlockpt(terminal) != 0) return run;
  const int far_end = open(ptsname(terminal), O_RDWR | O_NOCTTY | O_CLOEXEC);
  termios mode{};
  tcgetattr(far_end, &mode);
  cfmakeraw(&mode);
  tcsetattr(far_end, TCSANOW, &mode);
  int errors[2];
  if (far_end < 0 || pipe2(errors, O_CLOEXEC) != 0) return run;
  gchar** env = sets::EnvironmentWith(environment);
  std::vector<char*> args;
  for (const std::string& argument : argv) args.push_back(const_cast<char*>(argument.c_str()));
  args.push_back(nullptr);
  const pid_t pid = fork();
  if (pid == 0) {
    const int nothing = open("/dev/null", O_RDONLY);
    if (chdir(directory.c_str()) != 0 || dup2(nothing, 0) < 0 || dup2(far_end, 1) < 0 ||
        dup2(errors[1], 2) < 0) {
      _exit(126);
    }
    execve(args[0], args.data(), env);
    _exit(127);
  }
  g_strfreev(env);
  close(far_end);
  close(errors[1]);
  run.started = pid > 0;
  pollfd streams[2] = {{terminal, POLLIN, 0}, {errors[0], POLLIN, 0}};
  while (run.started && (streams[0].fd >= 0 || streams[1].fd >= 0)) {
    if (poll(streams, 2, -1) < 0 && errno != EINTR) break;
    for (pollfd& stream : streams) {
      if (stream.fd < 0 || stream.revents == 0) continue;
      char block[4096];
      const ssize_t got = read(stream.fd, block, sizeof block);
      if (got > 0) {
        (&stream == &streams[0] ? run.out : run.err).append(block, static_cast<std::size_t>(got));
      } else if (got == 0 || errno != EINTR) {  // EIO: the terminal's other end is closed
        close(stream.fd);
        stream.fd = -1;
      }
    }
  }
  int status = 0;
  if (run.started && waitpid(pid, &status, 0) == pid && WIFEXITED(status)) {
    run.status = WEXITSTATUS(status);
  }
  return run;
}

class PutarTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(g_mkdir_with_parents(suara().c_str(), 0755), 0);
    sets::WriteFile(suara() + "/1,1.wav", sets::ShortWav());
    sets::WriteFile(suara() + "/1,2.mp3", ShortMp3());
    sets::WriteFile(suara() + "/1,3.mp3", "ID3");  // a tag cut short: no recording
  }
  std::string suara() const { return dir_ / "work/suara"; }
  std::string plays() const { return dir_ / "plays.txt"; }
  std::vector<std::string> Environment(const std::vector<std::string>& more = {}) const {
    std::vector<std::string> settings = {"KELVANTA_SUARA_PEMUTAR=" STAND_IN_PLAYER,
                                         "KELVANTA_RECORD_PLAYS_TO=" + plays()};
    settings.insert(settings.end(), more.begin(), more.end());
    return settings;
  }
  // PATH=a folder holding programs named `tools` (never run).
  std::string PathWith(const std::vector<std::string>& tools) const {
    std::string folder = dir_ / "tools";
    for (const std::string& tool : tools) folder += "-" + tool;
    g_mkdir(folder.c_str(), 0755);
    for (const std::string& tool : tools) {
      sets::WriteFile(folder + "/" + tool, "#!/bin/sh\n");
      g_chmod((folder + "/" + tool).c_str(), 0755);
    }
    return "PATH=" + folder;
  }
  sets::Run Putar(std::vector<std::string> arguments, const std::vector<std::string>& environment) {
    g_remove(plays().c_str());
    arguments.insert(arguments.begin(), {kCommand, "putar"});
    arguments.insert(arguments.end(), {"--folder", "work"});
    return sets::RunProgram(dir_.path(), arguments, environment);
  }
  // One player started on `names` (in suara/), with `tempo` before them.
  std::string Player(const std::vector<std::string>& names, const std::string& tempo = "") const {
    std::string line =
        "-really-quiet\t-msglevel\tcplayer=1:identify=4\t-noconsolecontrols\t-nolirc\t-vo\tnull";
    if (!tempo.empty()) line += "\t-af\tscaletempo\t-speed\t" + tempo;
    for (const std::string& name : names) line += "\t" + suara() + "/" + name;
    return line + "\n";
  }
  std::string Line(const std::string& label, const std::string& name) const {
    return label + "  " + suara() + "/" + name + "\n";
  }
  sets::TempDir dir_;
};

// A player per run of verses with no pause between: one for the whole
// range unless a pause is asked.
TEST_F(PutarTest, ModesStartThePlayersInOrderWithTheirArguments) {
  const std::string both = Line("1:1", "1,1.wav") + Line("1:2", "1,2.mp3");
  struct Case {
    std::vector<std::string> arguments;
    std::string players, out, err;
    int status;
  };
  const Case cases[] = {
      {{"1:1-1:2", "--putaran", "2"},
       Player({"1,1.wav", "1,2.mp3", "1,1.wav", "1,2.mp3"}),
       "Putaran 1 dari 2: 1:1-1:2\n" + both + "Putaran 2 dari 2: 1:1-1:2\n" + both,
       "",
       0},
      {{"1:1-1:2", "--putaran=2", "--jeda-putaran", "0,2"},
       Player({"1,1.wav", "1,2.mp3"}) + Player({"1,1.wav", "1,2.mp3"}),
       "Putaran 1 dari 2: 1:1-1:2\n" + both + "Putaran 2 dari 2: 1:1-1:2\n" + both,
       "",
       0},
      {{"1:1-1:2", "--bertahap"},
       Player({"1,1.wav", "1,1.wav", "1,2.mp3"}),
       "Putaran 1 dari 2: 1:1\n" + Line("1:1", "1,1.wav") + "Putaran 2 dari 2: 1:1-1:2\n" + both,
       "",
       0},
      {{"1:1-1:2", "--kecepatan", "0,75", "--jeda-ayat", "0.5"},
       Player({"1,1.wav"}, "0.75") + Player({"1,2.mp3"}, "0.75"),
       both,
       "",
       0},
      // A file that is no recording is named before any player starts.
      {{"1:2-1:3", "--jeda-ayat", "1"},
       Player({"1,2.mp3"}),
       Line("1:2", "1,2.mp3"),
       "kelvanta-suara: " + suara() +
           "/1,3.mp3: bukan rekaman: terpotong; ayat 1:3 tidak diputar\n",
       1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments[1] + " " + c.arguments.back());
    const sets::Run run = Putar(c.arguments, Environment());
    EXPECT_EQ(run.status, c.status) << run.err;
    EXPECT_EQ(sets::ReadFile(plays()), c.players);
    EXPECT_EQ(run.out, c.out);
    EXPECT_EQ(run.err, c.err);
  }
}

TEST_F(PutarTest, BadPracticeValuesAreRefusedBeforeAnythingPlays) {
  const std::pair<std::vector<std::string>, const char*> cases[] = {
      {{"--kecepatan", "2"}, "--kecepatan memerlukan bilangan 0,5 sampai 1,5"},
      {{"--kecepatan", "0,4"}, "--kecepatan memerlukan bilangan 0,5 sampai 1,5"},
      {{"--kecepatan", "1,2,3"}, "--kecepatan memerlukan bilangan 0,5 sampai 1,5"},
      {{"--putaran", "0"}, "--putaran memerlukan bilangan 1 sampai 1000"},
      {{"--jeda-putaran", "-1"}, "--jeda-putaran memerlukan lama dalam detik, 0 sampai 3600"},
      {{"--jeda-ayat", "satu"}, "--jeda-ayat memerlukan bilangan 0 sampai 10"},
  };
  for (const auto& [options, message] : cases) {
    std::vector<std::string> arguments = {"1:1"};
    arguments.insert(arguments.end(), options.begin(), options.end());
    const sets::Run run = Putar(arguments, Environment());
    EXPECT_EQ(run.status, 2) << options[1];
    EXPECT_EQ(run.err.rfind(std::string("kelvanta-suara: ") + message + "\n", 0), 0u) << run.err;
    EXPECT_FALSE(g_file_test(plays().c_str(), G_FILE_TEST_EXISTS));
  }
}

// A long gapless run goes to one player after another, a thousand files
// each; a plan beyond all use is refused before anything plays.
TEST_F(PutarTest, LongRunsAreSplitAndHugePlansRefused) {
  for (int v = 1; v <= 286; ++v)
    sets::WriteFile(suara() + "/2," + std::to_string(v) + ".mp3", sets::Recording(""));
  const sets::Run run = Putar({"2", "--ulang", "4"}, Environment());
  EXPECT_EQ(run.status, 0) << run.err;
  const std::string players = sets::ReadFile(plays());
  std::vector<std::size_t> files;
  for (std::size_t at = 0, end; (end = players.find('\n', at)) != std::string::npos; at = end + 1) {
    const std::string line = players.substr(at, end - at);
    std::size_t count = 0;
    for (std::size_t f = line.find(suara()); f != std::string::npos;
         f = line.find(suara(), f + 1)) {
      ++count;
    }
    files.push_back(count);
  }
  EXPECT_EQ(files, (std::vector<std::size_t>{1000, 144}));
  EXPECT_EQ(std::count(run.out.begin(), run.out.end(), '\n'), 1144);
  EXPECT_EQ(run.out.substr(run.out.rfind('\n', run.out.size() - 2) + 1),
            Line("2:286 (4)", "2,286.mp3"));

  const sets::Run huge = Putar({"2", "--bertahap", "--putaran", "3"}, Environment());
  EXPECT_EQ(huge.status, 2);
  EXPECT_EQ(huge.err.rfind("kelvanta-suara: terlalu banyak ayat untuk diputar: 123123 kali (paling "
                           "banyak 100000); kurangi --ulang, --putaran atau rentangnya\n",
                           0),
            0u)
      << huge.err;
}

// The player's failures, each said once in Indonesian; no sound device
// stops everything, the rounds still to come too.
TEST_F(PutarTest, PlayerFailuresAreSaidInIndonesian) {
  struct Case {
    std::vector<std::string> environment;
    std::string players, err;
    int status;
  };
  // The player ends well but never says it started the file: it could not
  // read it.
  const std::string not_played =
      "kelvanta-suara: ayat 1:1 tidak diputar: pemutar tidak dapat membaca " + suara() +
      "/1,1.wav\n";
  const std::string no_device =
      "KELVANTA_PLAYER_SAYS=Could not open/initialize audio device -> no sound.";
  const Case cases[] = {
      // The hint names the first sound tool installed, else the kernel's list.
      {Environment({PathWith({"aplay", "pactl", "wpctl"}), no_device}), Player({"1,1.wav"}),
       NoSound("dengan 'wpctl status'"), 1},
      {Environment({PathWith({"aplay", "pactl"}), no_device}), Player({"1,1.wav"}),
       NoSound("dengan 'pactl list short sinks'"), 1},
      {Environment({PathWith({"aplay"}), no_device}), Player({"1,1.wav"}),
       NoSound("dengan 'aplay -l'"), 1},
      {Environment({PathWith({}), no_device}), Player({"1,1.wav"}),
       NoSound("di /proc/asound/cards"), 1},
      {Environment({"KELVANTA_PLAYER_SAYS=Error: \x1b[2Jcannot decode", "KELVANTA_PLAYER_EXIT=1"}),
       Player({"1,1.wav"}) + Player({"1,1.wav"}),
       "kelvanta-suara: pemutar gagal pada ayat 1:1: keluar dengan status 1 (Error: "
       "\\x1b[2Jcannot decode)\n"
       "kelvanta-suara: pemutar gagal pada ayat 1:1: keluar dengan status 1 (Error: "
       "\\x1b[2Jcannot decode)\n",
       1},
      {Environment({"KELVANTA_PLAYER_UNREADABLE=1,1.wav"}),
       Player({"1,1.wav"}) + Player({"1,1.wav"}), not_played + not_played, 1},
      {{"KELVANTA_SUARA_PEMUTAR=/nonexistent/mplayer"},
       "(unreadable)",
       "kelvanta-suara: pemutar /nonexistent/mplayer tidak ada; pasang paket mplayer (sudo apt "
       "install mplayer)\n",
       2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.environment.back());
    const sets::Run run = Putar({"1:1", "--putaran", "2", "--jeda-putaran", "0.1"}, c.environment);
    EXPECT_EQ(run.status, c.status);
    EXPECT_EQ(sets::ReadFile(plays()), c.players);
    EXPECT_EQ(run.err, c.err);
    // Without a sound device no verse is shown as if it played.
    if (c.err.find("perangkat suara") != std::string::npos) EXPECT_EQ(run.out, "");
  }
}

TEST_F(PutarTest, CtrlCInAPauseEndsAtOnce) {
  std::vector<std::string> arguments = {kCommand,         "putar", "1:1",      "--putaran", "2",
                                        "--jeda-putaran", "60",    "--folder", "work"};
  std::vector<gchar*> argv;
  for (std::string& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);
  gchar** env = sets::EnvironmentWith(Environment());
  GPid pid = 0;
  gint out = -1;
  const bool started = g_spawn_async_with_pipes(
      dir_.path().c_str(), argv.data(), env,
      static_cast<GSpawnFlags>(G_SPAWN_DO_NOT_REAP_CHILD | G_SPAWN_STDERR_TO_DEV_NULL), nullptr,
      nullptr, &pid, nullptr, &out, nullptr, nullptr);
  g_strfreev(env);
  ASSERT_TRUE(started);
  // The first round is over when its verse has been said and the player
  // has ended; the pause follows.
  std::string said;
  const gint64 deadline = g_get_monotonic_time() + 10 * G_USEC_PER_SEC;
  while (said.find("1:1  ") == std::string::npos && g_get_monotonic_time() < deadline) {
    char block[256];
    const ssize_t got = read(out, block, sizeof block);
    if (got <= 0) break;
    said.append(block, static_cast<std::size_t>(got));
  }
  close(out);
  g_usleep(200000);
  ASSERT_EQ(kill(pid, SIGINT), 0);
  const gint64 sent = g_get_monotonic_time();
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  g_spawn_close_pid(pid);
  EXPECT_LT(g_get_monotonic_time() - sent, G_USEC_PER_SEC);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 1);
  EXPECT_EQ(sets::ReadFile(plays()), Player({"1,1.wav"}));
}

// On a terminal each verse comes with its text, from the working folder's
// data files when they are as delivered.
TEST_F(PutarTest, OnATerminalEachVerseComesWithItsText) {
  core::VerseStore store;
  core::LoadVerseStore(KELVANTA_DATA_DIR, store);
  auto text = [&](int verse) {
    return std::string(store.arabic.At(1, verse)) + "\n" +
           std::string(store.translation.At(1, verse)) + "\n";
  };
  ASSERT_FALSE(store.arabic.At(1, 2).empty());
  std::string delivered;
  ASSERT_NO_FATAL_FAILURE(data_links::MakeFolder("putar-XXXXXX", KELVANTA_DATA_DIR, &delivered));
  ASSERT_EQ(symlink(suara().c_str(), (delivered + "/suara").c_str()), 0);
  // The same files, the translation with one letter changed.
  const std::string modified = dir_ / "modified";
  ASSERT_EQ(g_mkdir(modified.c_str(), 0755), 0);
  const std::string translation = core::DataFileName(core::DataFileRole::kTranslation);
  for (const core::DataFile& file : core::kDataFiles) {
    std::string content = sets::ReadFile(std::string(KELVANTA_DATA_DIR) + "/" + file.name);
    if (file.role == core::DataFileRole::kTranslation) content[10] ^= 1;
    sets::WriteFile(modified + "/" + file.name, content);
  }
  ASSERT_EQ(symlink(suara().c_str(), (modified + "/suara").c_str()), 0);

  struct Case {
    std::string folder, out, err;
  };
  const Case cases[] = {
      {delivered, "1:1\n" + text(1) + "1:2\n" + text(2), ""},
      {modified, "1:1\n1:2\n",
       "kelvanta-suara: teks ayat tidak ditampilkan: " + translation + " sudah diubah\n"},
      {dir_ / "work", "1:1\n1:2\n",
       "kelvanta-suara: teks ayat tidak ditampilkan: " + translation + " tidak ada\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.folder);
    const sets::Run run = RunOnTerminal(
        dir_.path(), {kCommand, "putar", "1:1-1:2", "--folder", c.folder}, Environment());
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, c.out);
    EXPECT_EQ(run.err, c.err);
  }
  test_files::RemoveTree(delivered);
}

// The real player, told to use a sound device that is not there (as on a
// machine with no sound set up): it says so and exits 0; the command says
// it once in its own words and stops.
TEST_F(PutarTest, RealMplayerWithoutASoundDeviceIsNoticed) {
  if (!g_file_test("/usr/bin/mplayer", G_FILE_TEST_IS_EXECUTABLE)) {
    GTEST_SKIP() << "/usr/bin/mplayer is not installed here";
  }
  const std::string home = dir_ / "mplayer";
  ASSERT_EQ(g_mkdir(home.c_str(), 0755), 0);
  sets::WriteFile(home + "/config", "ao=alsa:device=kelvanta_no_such_device\n");
  const sets::Run run = Putar({"1:1", "--putaran", "2", "--jeda-putaran", "30"},
                              {"MPLAYER_HOME=" + home, PathWith({})});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err, NoSound("di /proc/asound/cards"));
}

// What a failed download leaves, an HTML page saved as .mp3, is named for
// what it is and never given to the player.
TEST_F(PutarTest, AFileThatIsNoRecordingIsNamedAndNotPlayed) {
  sets::WriteFile(suara() + "/2,1.mp3", "<html><body>404 Not Found</body></html>\n");
  const sets::Run run = Putar({"2:1"}, Environment());
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out, "");
  EXPECT_FALSE(g_file_test(plays().c_str(), G_FILE_TEST_EXISTS));
  EXPECT_EQ(run.err, "kelvanta-suara: " + suara() +
                         "/2,1.mp3: bukan rekaman: HTML; ayat 2:1 tidak diputar\n");
}

}  // namespace
