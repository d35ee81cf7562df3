// Which recordings of a set cannot be right for their verse, judged by the
// set's own pace: a reciter's lengths grow with the verses' letters, so a
// file far longer or shorter than its verse at that pace (a whole surah in
// a verse's place, a file cut short, another verse's recording) stands
// out, and so does a surah whose files as a whole do not follow its
// verses (another surah's recordings, files moved along by one). Judged
// only when the set's lengths carry a signal, as length_fit has it.
#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "core/recitation/length_fit.h"

namespace core {

// A file's length is out of pace when it is more than this many times
// longer or shorter than its verse at the set's pace (or further out than
// five times the set's own spread, where the spread is wider). Chosen from
// whole-Quran sets made with a reciter's noise (bench/micro/
// verse_pace_separation, 40 sets each): at a noise of 20 % no right file
// of 229,204 nor right surah of 4,267 was named, and at 30 % one file; a
// whole surah in a verse's place was named in 40 of 40 sets, a file cut
// to a tenth in 40, to a quarter in 24, another verse's recording four or
// more times as long in 14 of 15; a long surah's files moved along by one
// in 34 of 40, a surah holding another surah's recordings in 40. Lengths
// nearer the verse's (a file cut to a half) are not told from a
// reciter's own pace.
inline constexpr double kFarFromPace = 4;
// A surah of at least three files is out of pace when the middle of its
// files' lengths is this many times off the set's pace, or, with
// kLeastFilesForFit files or more, their ranks follow its verses' letters
// less than kWeakSurahFit.
inline constexpr double kSurahFarFromPace = 2.5;
inline constexpr double kWeakSurahFit = 0.3;
// Verses of fewer letters are not expected shorter than one of this many:
// the letters that open some surahs (الم) are spelled out by name with
// long vowels, and a short verse's recording holds its pause.
inline constexpr int kShortestPacedVerse = 12;

struct SurahOutOfPace {
  int surah = 0;
  std::optional<double> fit;  // its files' rank correlation, where judged
  double pace = 1;            // the middle of its files' lengths against the set's pace
};

struct PaceVerdict {
  bool judged = false;  // the lengths carry a signal
  std::optional<double> fit;
  // Indexes into the files given, in their order; none of a surah out of
  // pace, which is named as a whole.
  std::vector<std::size_t> files;
  std::vector<double> expected;        // each such file's length at the set's pace
  std::vector<SurahOutOfPace> surahs;  // by surah
};

// `files` as the set holds them (each verse once); `letters` as
// CountVerseLetters gives them.
PaceVerdict JudgePace(const std::vector<VerseLength>& files, const VerseLetters& letters);

}  // namespace core
