#include "command_line/installed_places.h"

#include <glib.h>

#include "config.h"
#include "core/base/text.h"

namespace command_line {
namespace {

// The reader program and the launcher both go by this name, in their own
// folders.
constexpr const char* kReaderName = "kelvanta";

// `relative` (which may be empty: the same folder) taken from `folder`.
std::string From(const std::string& folder, const char* relative, const char* name = nullptr) {
  const std::string path = core::TakeString(g_build_filename(relative, name, nullptr));
  return core::TakeString(g_canonicalize_filename(path.c_str(), folder.c_str()));
}

}  // namespace

std::optional<std::string> OwnProgramFolder() {
  gchar* self = g_file_read_link("/proc/self/exe", nullptr);
  if (self == nullptr) return std::nullopt;
  std::string folder = core::TakeString(g_path_get_dirname(self));
  g_free(self);
  return folder;
}

std::optional<InstalledPlaces> FindInstalledPlaces(InstalledIn where) {
  const auto own = OwnProgramFolder();
  if (!own) return std::nullopt;
  if (where == InstalledIn::kBinFolder) {
    return InstalledPlaces{From(*own, KELVANTA_DATA_FROM_BINDIR),
                           From(*own, KELVANTA_READER_FROM_BINDIR, kReaderName),
                           From(*own, "", kReaderName)};
  }
  return InstalledPlaces{From(*own, KELVANTA_DATA_FROM_READER), From(*own, "", kReaderName),
                         From(*own, KELVANTA_BINDIR_FROM_READER, kReaderName)};
}

}  // namespace command_line
