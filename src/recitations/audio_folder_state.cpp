#include "recitations/audio_folder_state.h"

#include <fcntl.h>
#include <glib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <vector>

#include "core/recitation/recitation_files.h"
#include "core/recitation/recording_length.h"
#include "recitations/importer.h"

namespace recitations {

Found Inspect(int folder_fd, const std::string& folder, const std::string& name) {
  struct stat status;
  if (fstatat(folder_fd, name.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0) return {};
  if (S_ISLNK(status.st_mode) && fstatat(folder_fd, name.c_str(), &status, 0) != 0) {
    // The reader passes over a broken link, so nothing plays from it.
    return {Found::kInTheWay, "tautan putus"};
  }
  if (S_ISREG(status.st_mode)) {
    if (status.st_size == 0) return {Found::kEmpty, {}};
    // "Sudah ada" only for a recording the reader can play.
    return {core::CheckRecordingFile(folder + "/" + name) == core::RecordingKind::kRecording
                ? Found::kPlayable
                : Found::kNotRecording,
            {}};
  }
  if (S_ISDIR(status.st_mode)) return {Found::kInTheWay, "folder"};
  if (S_ISFIFO(status.st_mode)) return {Found::kInTheWay, "FIFO"};
  if (S_ISSOCK(status.st_mode)) return {Found::kInTheWay, "soket"};
  if (S_ISCHR(status.st_mode) || S_ISBLK(status.st_mode)) return {Found::kInTheWay, "perangkat"};
  return {Found::kInTheWay, "bukan berkas biasa"};
}

void AudioFolderState::Read(int folder_fd, const std::string& folder) {
  folder_fd_ = folder_fd;
  folder_ = folder;
  GDir* dir = g_dir_open(folder.c_str(), 0, nullptr);
  if (dir == nullptr) return;
  names_known_ = true;
  std::vector<std::string> stale;
  while (const gchar* name = g_dir_read_name(dir)) {
    if (g_str_has_prefix(name, std::string(kTemporaryPrefix).c_str()) &&
        g_str_has_suffix(name, ".part")) {
      stale.emplace_back(name);
    } else {
      present_names_.insert(name);
    }
  }
  g_dir_close(dir);
  for (const std::string& name : stale) unlinkat(folder_fd_, name.c_str(), 0);
}

Found AudioFolderState::Look(const std::string& name) const {
  if (names_known_ && present_names_.count(name) == 0) return {};
  return Inspect(folder_fd_, folder_, name);
}

std::string OtherExtension(const std::string& extension) {
  return extension == ".wav" ? ".mp3" : ".wav";
}

Placement DecidePlacement(const AudioFolderState& state, core::Verse verse,
                          const std::string& extension, bool replace) {
  const std::string name = core::RecitationFileName(verse, extension);
  const std::string other_name = core::RecitationFileName(verse, OtherExtension(extension));
  const Found here = state.Look(name);
  const Found other = state.Look(other_name);
  // The reader looks for the .wav first: whatever is there decides.
  const bool wav = extension == ".wav";
  const Found& wav_found = wav ? here : other;
  const std::string& wav_name = wav ? name : other_name;
  Placement placement;
  if (here.kind == Found::kInTheWay || wav_found.kind == Found::kInTheWay) {
    const bool at_own = here.kind == Found::kInTheWay;
    placement.kind = Placement::kInTheWay;
    placement.in_the_way =
        (at_own ? name : wav_name) + " adalah " + (at_own ? here.what : wav_found.what);
    return placement;
  }
  // An empty file or one that is no recording keeps nothing from playing
  // but may keep the reader from the one that would.
  const bool other_dead = other.kind == Found::kEmpty || other.kind == Found::kNotRecording;
  placement.remove_other = other_dead || (replace && other.kind == Found::kPlayable);
  if (replace) return placement;
  if (wav_found.kind == Found::kPlayable && !wav) {
    placement.kind = Placement::kCoveredByWav;
    placement.remove_other = false;
    placement.recording = wav_name;
    return placement;
  }
  // A .wav whose name holds an empty file or no recording would still be
  // played before the good .mp3: it is written over.
  if (here.kind == Found::kPlayable ||
      (other.kind == Found::kPlayable && wav && here.kind == Found::kNothing)) {
    placement.kind = Placement::kAlreadyThere;
    placement.remove_other = other_dead;
    placement.recording = here.kind == Found::kPlayable ? name : other_name;
    return placement;
  }
  return placement;
}

Removed RemoveOther(int folder_fd, const std::string& folder, core::Verse verse,
                    const std::string& extension) {
  const std::string other_name = core::RecitationFileName(verse, OtherExtension(extension));
  const Found other = Inspect(folder_fd, folder, other_name);
  if (other.kind == Found::kNothing || other.kind == Found::kInTheWay) return Removed::kNothing;
  if (unlinkat(folder_fd, other_name.c_str(), 0) != 0) return Removed::kNothing;
  return other.kind == Found::kEmpty ? Removed::kEmpty : Removed::kOther;
}

}  // namespace recitations
