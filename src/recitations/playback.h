// Playing a range of verses through the reader's player, the ways people
// memorising practise: each verse several times, the whole range several
// rounds with a pause between them, stepping (verse 1; 1-2; 1-3 ...), a
// silence after each verse as long as the verse, a slower or faster speed.
//
// What plays when is planned first, as a pure function of the verses, their
// recorded lengths and the settings; the plan is then played. Verses with
// no pause between them play in one player process, without a gap. The
// player's own report is read as it plays: which file it has started, and
// whether it could open a sound device at all. A stop request (Ctrl+C)
// ends the running player at once and reaps it.
#pragma once

#include <csignal>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/scripture/verses.h"

namespace recitations {

struct PracticeSettings {
  int repeat = 1;          // each verse this many times in a row
  int rounds = 1;          // the range (or each step of it) this many times
  double round_pause = 0;  // seconds of silence between rounds
  bool stepwise = false;   // verse 1; 1-2; 1-3 ...: each step a round
  double speed = 1;        // tempo, pitch kept
  double verse_pause = 0;  // after each verse, this many times its played length
};

inline constexpr double kSlowest = 0.5, kFastest = 1.5;

struct PlannedVerse {
  core::Verse verse;
  int repetition = 1;  // 1..repeat
  int round = 1;       // 1-based; each step of a stepwise plan is a round
  bool operator==(const PlannedVerse&) const = default;
};

// One step: a run of verses the player plays without a gap, or a silence
// (the pauses that meet at a round's end are one silence).
struct PlanStep {
  enum Kind { kPlay, kPause } kind = kPlay;
  std::vector<PlannedVerse> verses;  // kPlay
  double seconds = 0;                // kPause
  bool operator==(const PlanStep&) const = default;
};

struct PlaybackPlan {
  std::vector<PlanStep> steps;
  // The first and last verse of each round, in order.
  std::vector<core::VerseRange> rounds;
};

// The plan for `verses` (in order, each with a recording) whose recorded
// lengths in seconds are `lengths` (same order; 0 where unknown, which gets
// no pause). A verse pause follows every verse played, the last one too (it
// is the time to recite it); a round pause comes between rounds only.
PlaybackPlan PlanPlayback(const std::vector<core::Verse>& verses,
                          const std::vector<double>& lengths, const PracticeSettings& settings);

// How many times verses would be played for a range of `verses` verses;
// the plan holds one entry for each.
std::int64_t PlannedPlays(std::int64_t verses, const PracticeSettings& settings);
// The most a plan may hold: even at 3 s a verse, days of listening.
inline constexpr std::int64_t kMostPlannedPlays = 100000;

// The most files given to one player: a longer gapless run is played by
// one player after another, so that the argument vector stays far below
// the system's limit.
inline constexpr std::size_t kMostFilesPerPlayer = 1000;

// The argument vector of the practice player (kelvanta-suara's `putar`),
// which plays the files of one step and reports on them: quiet but for
// its errors and the name of each file as it starts, no keyboard, no
// video, the tempo when it is not 1, then each file as one argument.
std::vector<std::string> PracticePlayerArguments(std::string_view player, double speed,
                                                 const std::vector<std::string>& files);

// What the player says as it plays, fed in pieces as it comes (standard
// output and error alike): each file it starts, and the line by which
// mplayer tells it has no sound device (it plays on in silence and exits
// 0).
class PlayerReportReader {
 public:
  explicit PlayerReportReader(std::vector<std::string> files) : files_(std::move(files)) {}
  void Feed(std::string_view text);
  // How many of the files, in order, the player has said it started.
  std::size_t started() const { return started_; }
  bool no_sound_device() const { return no_sound_device_; }
  // The player's last line of its own, for a message when it fails.
  const std::string& last_line() const { return last_line_; }

 private:
  std::vector<std::string> files_;
  std::size_t started_ = 0;
  bool no_sound_device_ = false;
  std::string pending_;  // the text since the last line end
  std::string last_line_;
};

class PlaybackListener {
 public:
  virtual ~PlaybackListener() = default;
  // As a round's first verse starts, when there is more than one round.
  virtual void OnRound(int /*round*/, int /*of*/, const core::VerseRange& /*range*/) {}
  virtual void OnPlaying(core::Verse, const std::string& /*file*/, int /*repetition*/) {}
  virtual void OnPause(double /*seconds*/) {}
  virtual void OnMissing(core::Verse, const std::string& /*expected*/) {}
  // The verse's file is no recording (`what`: "HTML", "kosong", ...); it
  // is not played.
  virtual void OnNotRecording(core::Verse, const std::string& /*file*/,
                              const std::string& /*what*/) {}
  // A verse pause was asked, but the file's length cannot be read.
  virtual void OnLengthUnknown(core::Verse, const std::string& /*file*/) {}
  // The player ended well but never said it started this verse's file:
  // it could not read it.
  virtual void OnNotPlayed(core::Verse, const std::string& /*file*/) {}
  // The player ended with a failure.
  virtual void OnPlayerFailed(core::Verse, const std::string& /*why*/) {}
};

struct PlaybackOptions {
  std::vector<core::Verse> verses;
  PracticeSettings settings;
  std::string folder;  // the reader's working folder, absolute
  std::string player;
  const volatile std::sig_atomic_t* stop = nullptr;
};

struct PlaybackReport {
  int played = 0, missing = 0, failed = 0, unknown_lengths = 0;
  bool stopped = false;
  // Why the player could not be started at all, in Indonesian; empty when
  // it could.
  std::string player_not_started;
  bool no_sound_device = false;  // the player said so; playing stopped
};

PlaybackReport Play(const PlaybackOptions& options, PlaybackListener& listener);

// The process id of the running player, 0 when none; for a signal handler,
// which may end it at once.
extern volatile std::sig_atomic_t g_running_player;

}  // namespace recitations
