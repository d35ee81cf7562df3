#include "recitations/playback.h"

#include <errno.h>
#include <glib.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <map>

#include "core/base/shown_text.h"
#include "core/recitation/recitation_files.h"
#include "core/recitation/recording_length.h"
#include "recitations/entries.h"

namespace recitations {

volatile std::sig_atomic_t g_running_player = 0;

namespace {

// mplayer's line when no audio output could be opened; it then plays on
// in silence, at the speed of the clock, and exits 0.
constexpr std::string_view kNoSoundDevice = "Could not open/initialize audio device";
// The line mplayer's identify messages start each file with.
constexpr std::string_view kFileStarted = "ID_FILENAME=";
// How long a player plays on after it starts its first file before the
// sound device counts as opened: mplayer says it has none at once.
constexpr gint64 kSoundSettles = G_USEC_PER_SEC / 4;
// The player's output kept unread at the most; more is dropped from the
// front, keeping what a file name could still need.
constexpr std::size_t kKeptOutput = 64 * 1024;

// Silences that meet are added into one step, so a verse pause of 4 s followed by a round pause of
// 10 s becomes a single 14 s step. Zero adds no step, which is what lets neighbouring verses share
// one player.
void AddPause(PlaybackPlan& plan, double seconds) {
  if (seconds <= 0) return;
  if (!plan.steps.empty() && plan.steps.back().kind == PlanStep::kPause) {
    plan.steps.back().seconds += seconds;
  } else {
    plan.steps.push_back({PlanStep::kPause, {}, seconds});
  }
}

void AddVerse(PlaybackPlan& plan, const PlannedVerse& verse) {
  if (plan.steps.empty() || plan.steps.back().kind != PlanStep::kPlay) {
    plan.steps.push_back({PlanStep::kPlay, {}, 0});
  }
  plan.steps.back().verses.push_back(verse);
}

// After a stop request or the player's report of no sound: the player is
// sent SIGTERM; one that has not ended within a second is killed. Reaps it
// either way.
int EndPlayer(GPid pid) {
  int status = 0;
  kill(pid, SIGTERM);
  for (int waited = 0; waited < 100; ++waited) {
    const pid_t done = waitpid(pid, &status, WNOHANG);
    if (done == pid || (done < 0 && errno != EINTR)) return status;
    g_usleep(10000);
  }
  kill(pid, SIGKILL);
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  return status;
}

std::string NotStartedMessage(const std::string& player, const GError* error) {
  const std::string named = "pemutar " + core::ShownText(player);
  if (error->domain == G_SPAWN_ERROR) {
    switch (error->code) {
      case G_SPAWN_ERROR_NOENT:
        return named + " tidak ada; pasang paket mplayer (sudo apt install mplayer)";
      case G_SPAWN_ERROR_ACCES:
      case G_SPAWN_ERROR_PERM:
        return named + " tidak boleh dijalankan: izinnya tidak membolehkan";
      case G_SPAWN_ERROR_NOEXEC:
        return named + " tidak dapat dijalankan: bukan program";
      default:
        break;
    }
  }
  return named + " tidak dapat dijalankan";
}

class Runner {
 public:
  Runner(const PlaybackOptions& options, const PlaybackPlan& plan, PlaybackListener& listener,
         PlaybackReport& report)
      : options_(options), plan_(plan), listener_(listener), report_(report) {}

  bool stopping() const { return options_.stop != nullptr && *options_.stop != 0; }

  // Sleeps in slices of at most 50 ms so that a stop request ends the silence soon, and measures
  // by the monotonic clock so that setting the system time neither stretches nor cuts it.
  void Pause(double seconds) {
    listener_.OnPause(seconds);
    const gint64 end = g_get_monotonic_time() + static_cast<gint64>(seconds * G_USEC_PER_SEC);
    for (gint64 now = g_get_monotonic_time(); now < end && !stopping();
         now = g_get_monotonic_time()) {
      g_usleep(static_cast<gulong>(std::min<gint64>(end - now, 50000)));
    }
  }

  // Plays one step's files in one player. False when playing must stop:
  // a stop request, a player that cannot start or has no sound device.
  bool PlayStep(const std::vector<PlannedVerse>& verses,
                const std::map<int, std::string>& file_of) {
    std::vector<std::string> files;
    for (const PlannedVerse& planned : verses) {
      files.push_back(file_of.at(core::GlobalNumber(planned.verse)));
    }
    std::vector<std::string> arguments =
        PracticePlayerArguments(options_.player, options_.settings.speed, files);
    std::vector<gchar*> argv;
    for (std::string& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    GPid pid = 0;
    gint out = -1, err = -1;
    GError* error = nullptr;
    const auto flags =
        static_cast<GSpawnFlags>(G_SPAWN_DO_NOT_REAP_CHILD | G_SPAWN_STDIN_FROM_DEV_NULL);
    if (!g_spawn_async_with_pipes(nullptr, argv.data(), nullptr, flags, nullptr, nullptr, &pid,
                                  nullptr, &out, &err, &error)) {
      report_.player_not_started = NotStartedMessage(options_.player, error);
      g_error_free(error);
      return false;
    }
    g_running_player = pid;
    PlayerReportReader out_report(files), err_report(files);
    std::size_t announced = 0;
    auto announce = [&](std::size_t started) {
      for (; announced < std::min(started, verses.size()); ++announced) {
        const PlannedVerse& planned = verses[announced];
        const auto rounds = static_cast<int>(plan_.rounds.size());
        if (rounds > 1 && planned.round != round_) {
          round_ = planned.round;
          listener_.OnRound(round_, rounds, plan_.rounds[static_cast<std::size_t>(round_ - 1)]);
        }
        listener_.OnPlaying(planned.verse, files[announced], planned.repetition);
      }
    };
    bool ended = false;
    int status = 0;
    // Until a player has played on for a moment without saying it has no
    // sound device, no verse is shown: mplayer says so only after it has
    // started the file, and a verse shown above that message misleads.
    gint64 first_started = 0;
    auto device_settled = [&] {
      if (sound_known_) return true;
      const gint64 now = g_get_monotonic_time();
      if (first_started == 0) first_started = now;
      sound_known_ = now - first_started >= kSoundSettles;
      return sound_known_;
    };
    pollfd streams[2] = {{out, POLLIN, 0}, {err, POLLIN, 0}};
    while (streams[0].fd >= 0 || streams[1].fd >= 0) {
      if (stopping()) {
        status = EndPlayer(pid);
        ended = true;
        break;
      }
      // A stop request interrupts the poll; the time limit covers one that
      // comes just before it.
      if (poll(streams, 2, sound_known_ ? 100 : 20) < 0 && errno != EINTR) break;
      for (pollfd& stream : streams) {
        if (stream.fd < 0 || stream.revents == 0) continue;
        char block[4096];
        const ssize_t got = read(stream.fd, block, sizeof block);
        if (got > 0) {
          (&stream == &streams[0] ? out_report : err_report)
              .Feed({block, static_cast<std::size_t>(got)});
        } else if (got == 0 || (errno != EINTR && errno != EAGAIN)) {
          close(stream.fd);
          stream.fd = -1;
        }
      }
      if (out_report.no_sound_device() || err_report.no_sound_device()) {
        report_.no_sound_device = true;
        status = EndPlayer(pid);
        ended = true;
        break;
      }
      const std::size_t started = std::max(out_report.started(), err_report.started());
      if (started > 0 && device_settled()) announce(started);
    }
    // A player that ended without saying it has no sound device had one.
    if (!report_.no_sound_device && !stopping()) {
      sound_known_ = true;
      announce(std::max(out_report.started(), err_report.started()));
    }
    for (const pollfd& stream : streams) {
      if (stream.fd >= 0) close(stream.fd);
    }
    while (!ended) {
      if (stopping()) {
        status = EndPlayer(pid);
        break;
      }
      const pid_t done = waitpid(pid, &status, WNOHANG);
      if (done == pid || (done < 0 && errno != EINTR)) break;
      g_usleep(10000);
    }
    g_spawn_close_pid(pid);
    g_running_player = 0;
    if (stopping() || report_.no_sound_device) return false;
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0) {
      report_.played += static_cast<int>(announced);
      // mplayer passes over a file it cannot read without a word, and ends
      // with success: a file it did not say it started was not played.
      for (std::size_t i = announced; i < verses.size(); ++i) {
        ++report_.failed;
        listener_.OnNotPlayed(verses[i].verse, files[i]);
      }
      return true;
    }
    const std::size_t at = announced > 0 ? announced - 1 : 0;
    report_.played += static_cast<int>(at);
    ++report_.failed;
    std::string why = WIFEXITED(status)
                          ? "keluar dengan status " + std::to_string(WEXITSTATUS(status))
                          : std::string("berhenti karena sinyal");
    const std::string& said =
        err_report.last_line().empty() ? out_report.last_line() : err_report.last_line();
    if (!said.empty()) why += " (" + core::ShownText(said) + ")";
    listener_.OnPlayerFailed(verses[at].verse, why);
    return true;
  }

 private:
  const PlaybackOptions& options_;
  const PlaybackPlan& plan_;
  PlaybackListener& listener_;
  PlaybackReport& report_;
  int round_ = 0;             // the round of the verse last announced
  bool sound_known_ = false;  // a player has played with sound
};

}  // namespace

PlaybackPlan PlanPlayback(const std::vector<core::Verse>& verses,
                          const std::vector<double>& lengths, const PracticeSettings& settings) {
  PlaybackPlan plan;
  if (verses.empty()) return plan;
  // How many verses from the first each round plays.
  std::vector<std::size_t> round_sizes;
  // Stepwise sizes grow from 1 to the full range, each repeated settings.rounds times: 3 verses
  // with 2 rounds give 1, 1, 2, 2, 3, 3, which are six rounds. Otherwise only the full size is
  // used.
  for (std::size_t size = settings.stepwise ? 1 : verses.size(); size <= verses.size(); ++size) {
    for (int r = 0; r < settings.rounds; ++r) round_sizes.push_back(size);
  }
  int round = 0;
  for (const std::size_t size : round_sizes) {
    ++round;
    if (round > 1) AddPause(plan, settings.round_pause);
    plan.rounds.push_back({verses.front(), verses[size - 1]});
    for (std::size_t i = 0; i < size; ++i) {
      for (int repetition = 1; repetition <= settings.repeat; ++repetition) {
        AddVerse(plan, {verses[i], repetition, round});
        const double length = i < lengths.size() ? lengths[i] : 0;
        // Slower play lengthens the silence too: a 10 s recording at speed 0.5 with verse_pause
        // 1.5 gives 1.5 * 10 / 0.5 = 30 s.
        AddPause(plan, settings.verse_pause * length / settings.speed);
      }
    }
  }
  return plan;
}

// Stepwise rounds play 1 + 2 + ... + n verses, hence n(n + 1) / 2: 5 verses give 15, and with 2
// rounds and 3 repeats 90. This must agree with the loops of PlanPlayback.
std::int64_t PlannedPlays(std::int64_t verses, const PracticeSettings& settings) {
  const std::int64_t per_round_set = settings.stepwise ? verses * (verses + 1) / 2 : verses;
  return per_round_set * settings.rounds * settings.repeat;
}

std::vector<std::string> PracticePlayerArguments(std::string_view player, double speed,
                                                 const std::vector<std::string>& files) {
  std::vector<std::string> arguments = {
      std::string(player),  "-really-quiet", "-msglevel", "cplayer=1:identify=4",
      "-noconsolecontrols", "-nolirc",       "-vo",       "null"};
  if (speed != 1) {
    char text[G_ASCII_DTOSTR_BUF_SIZE];
    arguments.insert(arguments.end(), {"-af", "scaletempo", "-speed",
                                       g_ascii_formatd(text, sizeof text, "%.4g", speed)});
  }
  arguments.insert(arguments.end(), files.begin(), files.end());
  return arguments;
}

// Looks for the files strictly in order and erases the text up to each one found, so a file listed
// twice needs two lines. Text split between two reads is completed in pending_.
void PlayerReportReader::Feed(std::string_view text) {
  pending_ += text;
  // Files are matched in the raw text, not line by line: a file's name may
  // hold a line end of its own.
  while (started_ < files_.size()) {
    const std::string line = std::string(kFileStarted) + files_[started_] + "\n";
    std::size_t at = pending_.find(line);
    // A match counts only at the start of a line, so the same words inside another message do not
    // advance started_.
    while (at != std::string::npos && at > 0 && pending_[at - 1] != '\n') {
      at = pending_.find(line, at + 1);
    }
    if (at == std::string::npos) break;
    ++started_;
    pending_.erase(0, at + line.size());
  }
  // The line saying there is no sound device counts before its line end.
  if (pending_.find(kNoSoundDevice) != std::string::npos) no_sound_device_ = true;
  // Of whole lines, the player's last own one is kept (not its ID_ lines).
  std::size_t begin = 0;
  for (std::size_t end; (end = pending_.find('\n', begin)) != std::string::npos; begin = end + 1) {
    const std::string_view line(pending_.data() + begin, end - begin);
    if (!line.empty() && line.rfind("ID_", 0) != 0) last_line_ = line;
  }
  // With files still to come the text is kept, since a name may be half received; past 64 KiB only
  // the last 32 KiB stay. Once all have started, just the unfinished line is kept.
  if (started_ == files_.size()) {
    pending_.erase(0, begin);
  } else if (pending_.size() > kKeptOutput) {
    pending_.erase(0, pending_.size() - kKeptOutput / 2);
  }
}

PlaybackReport Play(const PlaybackOptions& options, PlaybackListener& listener) {
  PlaybackReport report;
  std::vector<core::Verse> playable;
  std::vector<double> lengths;
  std::map<int, std::string> file_of;
  auto stopping = [&] { return options.stop != nullptr && *options.stop != 0; };
  for (const core::Verse& verse : options.verses) {
    // Reading the lengths of a long range's files takes a while.
    if (stopping()) {
      report.stopped = true;
      return report;
    }
    const auto file = core::FindRecitation(verse, options.folder);
    if (!file) {
      ++report.missing;
      listener.OnMissing(verse, core::AudioPath(verse, ".mp3"));
      continue;
    }
    // What would sound as nothing is named before any player starts.
    if (const core::RecordingKind kind = core::CheckRecordingFile(*file);
        kind != core::RecordingKind::kRecording) {
      ++report.failed;
      listener.OnNotRecording(verse, *file, std::string(core::RecordingKindName(kind)));
      continue;
    }
    double length = 0;
    if (options.settings.verse_pause > 0) {
      if (const auto seconds = core::RecordedSecondsOfFile(*file)) {
        length = *seconds;
      } else {
        ++report.unknown_lengths;
        listener.OnLengthUnknown(verse, *file);
      }
    }
    playable.push_back(verse);
    lengths.push_back(length);
    file_of[core::GlobalNumber(verse)] = *file;
  }
  const PlaybackPlan plan = PlanPlayback(playable, lengths, options.settings);
  Runner runner(options, plan, listener, report);
  for (const PlanStep& step : plan.steps) {
    if (runner.stopping()) break;
    if (step.kind == PlanStep::kPause) {
      runner.Pause(step.seconds);
      continue;
    }
    for (std::size_t from = 0; from < step.verses.size(); from += kMostFilesPerPlayer) {
      const auto begin = step.verses.begin() + static_cast<std::ptrdiff_t>(from);
      const std::size_t count = std::min(kMostFilesPerPlayer, step.verses.size() - from);
      if (!runner.PlayStep({begin, begin + static_cast<std::ptrdiff_t>(count)}, file_of)) {
        report.stopped = runner.stopping();
        return report;
      }
    }
  }
  report.stopped = runner.stopping();
  return report;
}

}  // namespace recitations
