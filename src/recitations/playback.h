// Playing a range of verses one after another through the reader's player,
// each a number of times, waiting for each to end. A stop request (Ctrl+C)
// ends the running player at once and reaps it.
#pragma once

#include <csignal>
#include <string>
#include <string_view>
#include <vector>

#include "core/verses.h"

namespace recitations {

// The player's argument vector for one file: quiet, no keyboard, no video,
// the file as one argument.
std::vector<std::string> PlaybackArguments(std::string_view player, const std::string& file);

class PlaybackListener {
 public:
  virtual ~PlaybackListener() = default;
  virtual void OnPlaying(core::Verse, const std::string& /*file*/, int /*round*/) {}
  virtual void OnMissing(core::Verse, const std::string& /*expected*/) {}
  // The player could not be started, or ended with a failure.
  virtual void OnPlayerFailed(core::Verse, const std::string& /*why*/) {}
};

struct PlaybackOptions {
  std::vector<core::Verse> verses;
  int repeat = 1;
  std::string folder;  // the reader's working folder, absolute
  std::string player;
  const volatile std::sig_atomic_t* stop = nullptr;
};

struct PlaybackReport {
  int played = 0, missing = 0, failed = 0;
  bool stopped = false;
  bool player_missing = false;  // it could not be started at all
};

PlaybackReport Play(const PlaybackOptions& options, PlaybackListener& listener);

// The process id of the running player, 0 when none; for a signal handler,
// which may end it at once.
extern volatile std::sig_atomic_t g_running_player;

}  // namespace recitations
