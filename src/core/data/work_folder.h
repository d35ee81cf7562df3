// The reader's working folder: the reader opens its data files and suara/ in
// its working directory, and the `kelvanta` command picks that directory. The
// same rule serves every program that must find the reader's recitations:
//  - the current folder, when it holds the three data files and is not the
//    installed data folder itself (which a user cannot write to);
//  - otherwise the user's own folder, $XDG_DATA_HOME/kelvanta, made ready with
//    links to the installed data files and a suara/ folder.
#pragma once

#include <optional>
#include <string>

namespace core {

// True when `folder` holds the three data files and is not `data_directory`.
bool HoldsOwnData(const std::string& folder, const std::string& data_directory);

// $XDG_DATA_HOME when it is set to an absolute path, otherwise
// ~/.local/share (a relative value is ignored, as the XDG rules say).
std::string UserDataFolder();
// UserDataFolder() + "/kelvanta".
std::string UserWorkFolder();

// The folder the reader works in when started from `current`; nothing is
// made or changed.
std::string ChooseWorkFolder(const std::string& current, const std::string& data_directory);

// What went wrong while making the user's folder ready; each program words
// the message itself.
struct WorkFolderFailure {
  enum Kind {
    kDataFileMissing,   // path: the installed data file
    kCannotCreate,      // path: the folder
    kCannotRemoveLink,  // path: the old link
    kCannotLink,        // path: the link, other: its target
  } kind;
  std::string path;
  std::string other;
  int error_number = 0;
};

// The launcher's rule in full: ChooseWorkFolder, and when that is the user's
// folder, makes it ready. A link found there that points elsewhere (left by
// an installation under another prefix, or dangling) is replaced; anything
// else found there is the user's own and stays untouched.
struct PreparedWorkFolder {
  std::string folder;                        // set when it worked
  std::optional<WorkFolderFailure> failure;  // set when it did not
};
PreparedWorkFolder PrepareWorkFolder(const std::string& current, const std::string& data_directory);

// The failure as every program words it, in Indonesian, naming the path.
std::string DescribeWorkFolderFailure(const WorkFolderFailure& failure);

}  // namespace core
