// Whether a set's recording lengths follow its verses' lengths in letters,
// and which of several readings of its file names they favour. A reciter
// takes longer over a longer verse whatever the pace, so the ranks of the
// lengths follow the ranks of the letters under the right reading and lose
// that order under a wrong one (files on other verses). Lengths are any
// measure that grows with the time a file plays: a set's byte sizes do,
// as its files share one format and bit rate.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "core/scripture/verse_store.h"

namespace core {

// Arabic letters in `text`: the base letters (hamza, alef wasla and the
// other extended letters included), no marks, tatweel or signs of the
// mushaf.
int ArabicLetterCount(std::string_view text);

// The letters of every verse by its position in the whole Quran: entry 0
// unused, entries 1 to 6236.
using VerseLetters = std::vector<int>;
VerseLetters CountVerseLetters(const VerseTable& arabic);

// Spearman's rank correlation of two series of the same length, tied
// values given their mean rank; nothing when either series is constant or
// holds fewer than two values.
std::optional<double> RankCorrelation(const std::vector<double>& x, const std::vector<double>& y);

// The lengths tell nothing from fewer files than this.
inline constexpr std::size_t kLeastFilesForFit = 30;
// A reading fits when its rank correlation reaches this, and is taken only
// when it passes every other reading by the margin. Chosen from sets made
// with lengths in proportion to the letters, times a reciter's noise
// (bench/length_fit_separation): with a noise of 20 %, right readings fit
// at 0.74 or more in 95 sets of 100 (median 0.89), wrong ones at 0.03 in
// the median and 0.46 in 99 of 100, up to 0.77 where 30 verses of a short
// surah lengthen through it as another surah's do. With these figures no
// wrong reading was taken at any noise up to 40 %.
inline constexpr double kStrongFit = 0.6;
inline constexpr double kClearMargin = 0.2;

// One file under one reading: the verse it is read as (its position in
// the whole Quran) and its length.
struct VerseLength {
  int verse = 0;
  double length = 0;
};

struct FitVerdict {
  enum Kind {
    kNoSignal,   // too few files, lengths alike, or no reading fits: the names decide
    kChosen,     // reading `chosen` fits, clearly better than every other
    kUndecided,  // some reading fits, but none clearly better than the rest
  } kind = kNoSignal;
  std::size_t chosen = 0;
  // Each reading's rank correlation; nothing where it has none (lengths
  // or letters all the same).
  std::vector<std::optional<double>> fits;
};

// Judges the readings of one set, each the list of its files as it reads
// them. `letters` as CountVerseLetters gives them.
FitVerdict JudgeReadings(const std::vector<std::vector<VerseLength>>& readings,
                         const VerseLetters& letters);

}  // namespace core
