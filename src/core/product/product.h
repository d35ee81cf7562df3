// Fixed settings of the product that are plain texts of the program.
#pragma once

#include <string_view>

#include "config.h"

namespace core {

// The application's own title, set before anything else at start-up:
// "Kelvanta Dadovuv <version>".
inline constexpr std::string_view kApplicationTitle = "Kelvanta Dadovuv " KELVANTA_VERSION;
// The version every command prints for --version: "<command> <version>".
inline constexpr std::string_view kVersion = KELVANTA_VERSION;
// The maker's web address: the help window's link caption and the end of
// the "modified file" message.
inline constexpr std::string_view kMakerWebAddress = "www.dadovuv.co.id";

inline constexpr std::string_view kReaderCaptionSuffix = "-Daftar Surat Al Quran";
inline constexpr std::string_view kSearchCaptionSuffix = "-Pencarian";

}  // namespace core
