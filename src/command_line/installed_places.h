// Where the installed parts are, found from the running program's own file
// and the layout the build wrote into config.h, so that an installation
// works under whatever prefix it was put.
#pragma once

#include <optional>
#include <string>

namespace command_line {

// The folder of the running program's own file (from /proc/self/exe), or
// nothing when it cannot be read.
std::optional<std::string> OwnProgramFolder();
// What a program says when OwnProgramFolder gives nothing.
inline constexpr const char* kOwnProgramUnknown =
    "tidak dapat menemukan berkas program ini sendiri";

// Where the running program itself is installed: in bin/ (the `kelvanta`
// launcher, kelvanta-cari, kelvanta-suara) or in the reader's folder (the
// search provider).
enum class InstalledIn { kBinFolder, kReaderFolder };

struct InstalledPlaces {
  std::string data_folder;  // the installed data files
  std::string reader;       // the reader program proper
  std::string launcher;     // the `kelvanta` command in bin/
};

// The places as seen from the running program, installed `where`, all
// absolute; nothing when its own folder cannot be read.
std::optional<InstalledPlaces> FindInstalledPlaces(InstalledIn where);

}  // namespace command_line
