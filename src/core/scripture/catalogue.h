// The surah catalogue: Latin name and verse count of each of the 114 surahs.
// These are constants of the program; the surah headings come from the data
// files and live in the verse store.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace core {

inline constexpr int kSurahCount = 114;
inline constexpr int kTotalVerses = 6236;
inline constexpr int kLargestVerseCount = 286;

// Entry s (1..114) is the verse count of surah s; entry 0 is unused.
using VerseCounts = std::array<std::uint16_t, kSurahCount + 1>;

const VerseCounts& CatalogueVerseCounts();
// How many verses `counts` gives in all (kTotalVerses for the catalogue's).
std::size_t TotalVerses(const VerseCounts& counts);
// Verse count of surah s, 1..114 (0 outside that range).
int VerseCount(int surah);
// Latin name of surah s, 1..114 ("Al Faatihah" ...; empty outside).
std::string_view LatinName(int surah);

}  // namespace core
