#include "core/scripture/catalogue.h"

#include <numeric>

namespace core {
namespace {

struct SurahEntry {
  std::string_view latin_name;
  std::uint16_t verse_count;
};

// Surahs 1..114 in order, one a line with its number.
// clang-format off
constexpr SurahEntry kSurahs[kSurahCount] = {
    {"Al Faatihah", 7},  // 1
    {"Al Baqarah", 286},  // 2
    {"Ali 'Imran", 200},  // 3
    {"An Nisaa'", 176},  // 4
    {"Al Maa-idah", 120},  // 5
    {"Al An'am", 165},  // 6
    {"Al A'raaf", 206},  // 7
    {"Al Anfaal", 75},  // 8
    {"At Taubah", 129},  // 9
    {"Yunus", 109},  // 10
    {"Huud", 123},  // 11
    {"Yusuf", 111},  // 12
    {"Ar Ra'd", 43},  // 13
    {"Ibrahim", 52},  // 14
    {"Al Hijr", 99},  // 15
    {"An Nahl", 128},  // 16
    {"Al Israa'", 111},  // 17
    {"Al Kahfi", 110},  // 18
    {"Maryam", 98},  // 19
    {"Thaahaa", 135},  // 20
    {"Al Anbiyaa'", 112},  // 21
    {"Al Hajj", 78},  // 22
    {"Al Mu'minuun", 118},  // 23
    {"An Nuur", 64},  // 24
    {"Al Furqaan", 77},  // 25
    {"Asy Syu'araa'", 227},  // 26
    {"An Naml", 93},  // 27
    {"Al Qashash", 88},  // 28
    {"Al 'Ankabuut", 69},  // 29
    {"Ar Ruum", 60},  // 30
    {"Luqman", 34},  // 31
    {"As Sajdah", 30},  // 32
    {"Al Ahzab", 73},  // 33
    {"Saba'", 54},  // 34
    {"Faathir", 45},  // 35
    {"Yaasiin", 83},  // 36
    {"Ash Shaaffat", 182},  // 37
    {"Shaad", 88},  // 38
    {"Az Zumar", 75},  // 39
    {"Al Mu'min", 85},  // 40
    {"Fushshilat", 54},  // 41
    {"Asy Syuura", 53},  // 42
    {"Az Zukhruf", 89},  // 43
    {"Ad Dukhaan", 59},  // 44
    {"Al Jaatsiyah", 37},  // 45
    {"Al Ahqaaf", 35},  // 46
    {"Muhammad", 38},  // 47
    {"Al Fath", 29},  // 48
    {"Al Hujuraat", 18},  // 49
    {"Qaaf", 45},  // 50
    {"Adz Dzariyaat", 60},  // 51
    {"Ath Thuur", 49},  // 52
    {"An Najm", 62},  // 53
    {"Al Qamar", 55},  // 54
    {"Ar Rahmaan", 78},  // 55
    {"Al Waaqi'ah", 96},  // 56
    {"Al Hadiid", 29},  // 57
    {"Al Mujaadilah", 22},  // 58
    {"Al Hasyr", 24},  // 59
    {"Al Mumtahanah", 13},  // 60
    {"Ash Shaff", 14},  // 61
    {"Al Jumu'ah", 11},  // 62
    {"Al Munaafiquun", 11},  // 63
    {"At Taghaabun", 18},  // 64
    {"Ath Thalaaq", 12},  // 65
    {"At Tahriim", 12},  // 66
    {"Al Mulk", 30},  // 67
    {"Al Qalam", 52},  // 68
    {"Al Haaqqah", 52},  // 69
    {"Al Ma'aarij", 44},  // 70
    {"Nuh", 28},  // 71
    {"Al Jin", 28},  // 72
    {"Al Muzzammil", 20},  // 73
    {"Al Muddatstsir", 56},  // 74
    {"Al Qiyaamah", 40},  // 75
    {"Al Insaan", 31},  // 76
    {"Al Mursalaat", 50},  // 77
    {"An Naba", 40},  // 78
    {"An Nazi'at", 46},  // 79
    {"Abasa", 42},  // 80
    {"At Takwiir", 29},  // 81
    {"Al Infithaar", 19},  // 82
    {"Al Muthaffifii", 36},  // 83
    {"Al Insyiqaaq", 25},  // 84
    {"Al Buruuj", 22},  // 85
    {"Ath Thaariq", 17},  // 86
    {"Al A'laa", 19},  // 87
    {"Al Ghaasyiyah", 26},  // 88
    {"Al Fajr", 30},  // 89
    {"Al Balad", 20},  // 90
    {"Asy Syams", 15},  // 91
    {"Al Lail", 21},  // 92
    {"Adh Dhuhaa", 11},  // 93
    {"Alam Nasyrah", 8},  // 94
    {"At Tiin", 8},  // 95
    {"Al 'Alaq", 19},  // 96
    {"Al Qadr", 5},  // 97
    {"Al Bayyinah", 8},  // 98
    {"Al Zalzalah", 8},  // 99
    {"Al 'Aadiyaat", 11},  // 100
    {"Al Qaari'ah", 11},  // 101
    {"At Takaatsur", 8},  // 102
    {"Al 'Ashr", 3},  // 103
    {"Al Humazah", 9},  // 104
    {"Al Fiil", 5},  // 105
    {"Quraisy", 4},  // 106
    {"Al Maa'uun", 7},  // 107
    {"Al Kautsar", 3},  // 108
    {"Al Kaafiruun", 6},  // 109
    {"An Nashr", 3},  // 110
    {"Al Lahab", 5},  // 111
    {"Al Ikhlash", 4},  // 112
    {"Al Falaq", 5},  // 113
    {"An Naas", 6},  // 114
};
// clang-format on

constexpr VerseCounts MakeVerseCounts() {
  VerseCounts counts{};
  for (int s = 1; s <= kSurahCount; ++s) counts[s] = kSurahs[s - 1].verse_count;
  return counts;
}

constexpr VerseCounts kVerseCounts = MakeVerseCounts();

constexpr int SumOfCounts() {
  int total = 0;
  for (int s = 1; s <= kSurahCount; ++s) total += kVerseCounts[s];
  return total;
}
static_assert(SumOfCounts() == kTotalVerses);

}  // namespace

const VerseCounts& CatalogueVerseCounts() { return kVerseCounts; }

std::size_t TotalVerses(const VerseCounts& counts) {
  return std::accumulate(counts.begin() + 1, counts.end(), std::size_t{0});
}

int VerseCount(int surah) {
  if (surah < 1 || surah > kSurahCount) return 0;
  return kVerseCounts[surah];
}

std::string_view LatinName(int surah) {
  if (surah < 1 || surah > kSurahCount) return {};
  return kSurahs[surah - 1].latin_name;
}

}  // namespace core
