// What the separation programs make their sets of: the letters of every
// verse, read from the data folder given on the command line (the shipped
// one when none is), and a verse's recording length in proportion to the
// letters said, times the reciter's noise, with a pause at each end.
#pragma once

#include <cmath>
#include <cstddef>
#include <string>

#include "core/recitation/length_fit.h"
#include "core/scripture/catalogue.h"
#include "core/scripture/verse_store.h"
#include "core/scripture/verses.h"

namespace bench {

// The letters of every verse of the Arabic text in argv[1], or in the
// shipped data folder.
inline core::VerseLetters VerseLettersOfDataFolder(int argc, char** argv) {
  const std::string data = argc > 1 ? argv[1] : KELVANTA_DATA_DIR;
  core::VerseTable arabic;
  core::LoadVerses(data + "/quran-text.txt", arabic);
  return core::CountVerseLetters(arabic);
}

// The made length of the recording of `verse` (its global number), its
// letters said at the pace `noise` draws; with `basmala`, a surah's first
// verse also holds the basmala's 19 letters, except in the first surah
// (where the basmala is that verse) and the ninth (which has none).
inline double MadeRecordingLength(const core::VerseLetters& letters, int verse, bool basmala,
                                  double noise) {
  const core::Verse v = *core::VerseAt(verse);
  double said = letters[static_cast<std::size_t>(verse)];
  if (basmala && v.verse == 1 && v.surah != 1 && v.surah != 9) said += 19;
  return std::round((said * noise + 8) * 400);
}

}  // namespace bench
