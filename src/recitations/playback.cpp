#include "recitations/playback.h"

#include <errno.h>
#include <glib.h>
#include <signal.h>
#include <sys/wait.h>

#include "core/audio.h"

namespace recitations {

volatile std::sig_atomic_t g_running_player = 0;

namespace {

// After a stop request: the player has been sent SIGTERM; one that has not
// ended within a second is killed. Reaps it either way.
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

}  // namespace

std::vector<std::string> PlaybackArguments(std::string_view player, const std::string& file) {
  return {std::string(player), "-really-quiet", "-noconsolecontrols", "-nolirc", "-vo", "null", file};
}

PlaybackReport Play(const PlaybackOptions& options, PlaybackListener& listener) {
  PlaybackReport report;
  auto stopping = [&] { return options.stop != nullptr && *options.stop != 0; };
  for (const core::Verse& verse : options.verses) {
    if (stopping()) break;
    const auto file = core::FindRecitation(verse.surah, verse.verse, options.folder);
    if (!file) {
      ++report.missing;
      listener.OnMissing(verse, core::AudioPath(verse.surah, verse.verse, ".mp3"));
      continue;
    }
    for (int round = 1; round <= options.repeat && !stopping(); ++round) {
      listener.OnPlaying(verse, *file, round);
      std::vector<std::string> arguments = PlaybackArguments(options.player, *file);
      std::vector<gchar*> argv;
      for (std::string& argument : arguments) argv.push_back(argument.data());
      argv.push_back(nullptr);
      GPid pid = 0;
      GError* error = nullptr;
      const auto flags = static_cast<GSpawnFlags>(G_SPAWN_DO_NOT_REAP_CHILD |
                                                  G_SPAWN_STDIN_FROM_DEV_NULL |
                                                  G_SPAWN_STDOUT_TO_DEV_NULL);
      if (!g_spawn_async(nullptr, argv.data(), nullptr, flags, nullptr, nullptr, &pid, &error)) {
        listener.OnPlayerFailed(verse, error->message);
        g_error_free(error);
        report.player_missing = true;
        return report;
      }
      g_running_player = pid;
      int status = 0;
      if (stopping()) {
        // The stop came while the player was being started.
        status = EndPlayer(pid);
      } else {
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
          if (stopping()) {
            status = EndPlayer(pid);
            break;
          }
        }
      }
      g_running_player = 0;
      if (stopping()) break;
      if (WIFEXITED(status) && WEXITSTATUS(status) == 0) {
        ++report.played;
      } else {
        ++report.failed;
        listener.OnPlayerFailed(verse, WIFEXITED(status) ? "keluar dengan status " +
                                                               std::to_string(WEXITSTATUS(status))
                                                         : std::string("berhenti karena sinyal"));
      }
    }
  }
  report.stopped = stopping();
  return report;
}

}  // namespace recitations
