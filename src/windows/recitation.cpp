#include "windows/recitation.h"

#include <glib.h>

#include <vector>

#include "core/recitation/recitation_files.h"
#include "toolkit/dialogs.h"
#include "toolkit/process.h"

namespace {

void PlayAudioFile(const std::string& player, const std::string& audio_path) {
  gchar* working_directory = g_get_current_dir();
  const std::vector<std::string> arguments =
      core::ReaderPlayerArguments(player, working_directory, audio_path);
  g_free(working_directory);
  toolkit::StartDetached(arguments);
}

}  // namespace

void PlayCurrentVerse(const core::Session& session, const std::string& player) {
  if (session.current_surah == 0) {
    toolkit::ShowMessage(std::string(core::kChooseSurahMessage));
    return;
  }
  if (session.current_verse == 0) {
    toolkit::ShowMessage(std::string(core::kChooseVerseMessage));
    return;
  }
  // A failure to make the folder shows up as the missing-file message.
  core::EnsureAudioFolder();
  const core::Verse verse{session.current_surah, session.current_verse};
  if (const auto path = core::FindRecitation(verse)) {
    PlayAudioFile(player, *path);
    return;
  }
  toolkit::ShowMessage(core::MissingAudioMessage(core::AudioPath(verse, ".mp3")));
}
