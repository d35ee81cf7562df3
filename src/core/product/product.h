// Fixed settings of the product that are plain texts of the program.
#pragma once

#include <string_view>

namespace core {

// The application's own title, set before anything else at start-up.
inline constexpr std::string_view kApplicationTitle = "Kelvanta Dadovuv 1.02";
// The version every command prints for --version: "<command> 1.02".
inline constexpr std::string_view kVersion = "1.02";
// The maker's web address: the help window's link caption and the end of
// the "modified file" message.
inline constexpr std::string_view kMakerWebAddress = "www.dadovuv.co.id";

inline constexpr std::string_view kReaderCaptionSuffix = "-Daftar Surat Al Quran";
inline constexpr std::string_view kSearchCaptionSuffix = "-Pencarian";

}  // namespace core
