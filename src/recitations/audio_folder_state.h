// What suara/ holds under the names an import writes, read once before
// anything is written, and what that means for each recitation: written,
// already there, covered by the verse's .wav, or kept out by something in
// the way. Only removing the other extension's file changes the folder.
#pragma once

#include <string>
#include <unordered_set>

#include "core/scripture/verses.h"

namespace recitations {

// What lies under a recitation's name in suara/.
struct Found {
  // kNotRecording: a file whose bytes are no recording (an HTML page
  // saved as .mp3); like an empty one, it is replaced.
  enum Kind { kNothing, kEmpty, kNotRecording, kPlayable, kInTheWay } kind = kNothing;
  std::string what;  // for kInTheWay: "folder", "FIFO", ...
};

// `folder` is the path of the folder open as `folder_fd`.
Found Inspect(int folder_fd, const std::string& folder, const std::string& name);

class AudioFolderState {
 public:
  // Reads the names in `folder` (open as `folder_fd`) and removes what an
  // import that was killed left under temporary names. When the folder
  // cannot be listed, every name is looked at on disk.
  void Read(int folder_fd, const std::string& folder);
  // What lies under `name`: only names present before the import are
  // looked at.
  Found Look(const std::string& name) const;
  int folder_fd() const { return folder_fd_; }

 private:
  int folder_fd_ = -1;
  std::string folder_;
  std::unordered_set<std::string> present_names_;
  bool names_known_ = false;  // present_names_ was read
};

// What to do with one recitation, given what is in place.
struct Placement {
  enum Kind {
    kWrite,         // to be written
    kInTheWay,      // left out: `in_the_way` says what is there
    kCoveredByWav,  // an .mp3 the verse's playable .wav keeps from playing
    kAlreadyThere,  // a playable file is in place
  } kind = kWrite;
  std::string in_the_way;  // "001001.wav adalah folder"
  // The verse's file under the other extension is to go: for kWrite once
  // the new file is in place, for kAlreadyThere at once (an empty .wav
  // keeps a good .mp3 from being played).
  bool remove_other = false;
  // For kAlreadyThere and kCoveredByWav: the name of the recording in
  // place that the reader plays.
  std::string recording;
};
Placement DecidePlacement(const AudioFolderState& state, core::Verse verse,
                          const std::string& extension, bool replace);

// The recitation's name under the other playable extension.
std::string OtherExtension(const std::string& extension);

// Removes the verse's file under the other extension than `extension`,
// when it is a file (empty, a recording or not); what was removed.
enum class Removed { kNothing, kEmpty, kOther };
Removed RemoveOther(int folder_fd, const std::string& folder, core::Verse verse,
                    const std::string& extension);

}  // namespace recitations
