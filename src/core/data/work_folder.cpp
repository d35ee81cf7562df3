#include "core/data/work_folder.h"

#include <errno.h>
#include <glib.h>
#include <glib/gstdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>

#include "core/base/text.h"
#include "core/product/data_files.h"
#include "core/recitation/recitation_files.h"

namespace core {

namespace {

std::string Join(const std::string& directory, const char* name) {
  return TakeString(g_build_filename(directory.c_str(), name, nullptr));
}

bool SameDirectory(const std::string& a, const std::string& b) {
  GStatBuf first, second;
  return g_stat(a.c_str(), &first) == 0 && g_stat(b.c_str(), &second) == 0 &&
         first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

std::optional<WorkFolderFailure> Link(const std::string& target, const std::string& link) {
  GStatBuf status;
  if (g_lstat(link.c_str(), &status) == 0) {
    if (!S_ISLNK(status.st_mode)) return std::nullopt;
    if (TakeString(g_file_read_link(link.c_str(), nullptr)) == target) return std::nullopt;
    if (g_unlink(link.c_str()) != 0) {
      return WorkFolderFailure{WorkFolderFailure::kCannotRemoveLink, link, {}, errno};
    }
  }
  if (symlink(target.c_str(), link.c_str()) != 0) {
    return WorkFolderFailure{WorkFolderFailure::kCannotLink, link, target, errno};
  }
  return std::nullopt;
}

// The order the data files are looked for and linked in: the headings
// first, so that of several installed files missing the headings file is
// the one a message names.
constexpr std::array<DataFileRole, kDataFileCount> kLinkOrder = {
    DataFileRole::kHeadings, DataFileRole::kArabic, DataFileRole::kTranslation};

}  // namespace

bool HoldsOwnData(const std::string& folder, const std::string& data_directory) {
  for (const DataFileRole role : kLinkOrder) {
    if (!g_file_test(Join(folder, DataFileName(role)).c_str(), G_FILE_TEST_IS_REGULAR))
      return false;
  }
  return !SameDirectory(folder, data_directory);
}

std::string UserDataFolder() {
  // The XDG rules: a relative path in the variable is invalid and ignored.
  const char* set = g_getenv("XDG_DATA_HOME");
  if (set != nullptr && g_path_is_absolute(set)) return set;
  return Join(g_get_home_dir(), ".local/share");
}

std::string UserWorkFolder() { return Join(UserDataFolder(), "kelvanta"); }

std::string ChooseWorkFolder(const std::string& current, const std::string& data_directory) {
  return HoldsOwnData(current, data_directory) ? current : UserWorkFolder();
}

PreparedWorkFolder PrepareWorkFolder(const std::string& current,
                                     const std::string& data_directory) {
  PreparedWorkFolder result;
  if (HoldsOwnData(current, data_directory)) {
    result.folder = current;
    return result;
  }
  for (const DataFileRole role : kLinkOrder) {
    const std::string installed = Join(data_directory, DataFileName(role));
    if (!g_file_test(installed.c_str(), G_FILE_TEST_IS_REGULAR)) {
      result.failure = WorkFolderFailure{WorkFolderFailure::kDataFileMissing, installed, {}, 0};
      return result;
    }
  }
  const std::string folder = UserWorkFolder();
  if (g_mkdir_with_parents(folder.c_str(), 0700) != 0) {
    result.failure = WorkFolderFailure{WorkFolderFailure::kCannotCreate, folder, {}, errno};
    return result;
  }
  for (const DataFileRole role : kLinkOrder) {
    result.failure =
        Link(Join(data_directory, DataFileName(role)), Join(folder, DataFileName(role)));
    if (result.failure) return result;
  }
  const std::string audio = AudioFolder(folder);
  if (g_mkdir(audio.c_str(), 0777) != 0 && errno != EEXIST) {
    result.failure = WorkFolderFailure{WorkFolderFailure::kCannotCreate, audio, {}, errno};
    return result;
  }
  result.folder = folder;
  return result;
}

std::string DescribeWorkFolderFailure(const WorkFolderFailure& failure) {
  const std::string reason = g_strerror(failure.error_number);
  switch (failure.kind) {
    case WorkFolderFailure::kDataFileMissing:
      return "berkas data terpasang " + failure.path + " tidak ada";
    case WorkFolderFailure::kCannotCreate:
      return "tidak dapat membuat " + failure.path + ": " + reason;
    case WorkFolderFailure::kCannotRemoveLink:
      return "tidak dapat menghapus tautan lama " + failure.path + ": " + reason;
    case WorkFolderFailure::kCannotLink:
      return "tidak dapat menautkan " + failure.path + " ke " + failure.other + ": " + reason;
  }
  return failure.path;
}

}  // namespace core
