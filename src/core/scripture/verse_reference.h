// References as Indonesians type and books print them, the words of a
// command line joined by spaces: "2:255", "2: 255", "2:255-257",
// "2:286-3:5", "36", "juz 30", "juz30", "yasin", "yasin 1-12",
// "al-kahfi 10", "surat yusuf ayat 54", "qs 2:255", "Al-Baqarah: 255",
// "QS. Al-Baqarah [2]: 255", "Al-Baqarah/2: 255", "QS. [2] Al-Baqarah:
// 255", "Al-Baqarah 2:255", "QS. Al-'Alaq: 1", "al-baqarah 255 sampai
// 257" (also "s.d.", "hingga" and a spaced "-"), passage names ("ayat
// kursi", "tiga qul", "juz amma"), and several of these in one query,
// apart by spaces, commas or semicolons ("2:255 2:256", "yasin 1-5;
// al-mulk 1"); after a comma a lone number continues the surah before it
// ("2:255, 257").
//
// Words that do not read as a reference are a search, unless they commit
// to being one: a colon, a range, a bracketed or slashed surah number, a
// verse number after a name, a leading "surat", "surah", "qs" or "juz", or
// a passage name. A committed reference that names no surah, or a verse
// the surah does not have, is an error with a sentence saying what is
// wrong. Lone names or numbers standing apart by spaces only ("nuh
// ibrahim", "2 255") are a search.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/scripture/verses.h"

namespace core {

struct ReferenceReading {
  enum Kind {
    kSearch,     // not a reference: look for the words instead
    kReference,  // `ranges` hold the verses, in the order typed
    kError,      // a bad reference: `error` says why, in Indonesian
  };
  Kind kind = kSearch;
  std::vector<VerseRange> ranges;
  std::string error;
  // kReference: one surah named by its name or number alone ("yasin",
  // "36"), which a shared search box does not take as meant for it.
  bool bare = false;
};

ReferenceReading ReadReference(std::string_view words);

// The verses of the ranges in reading order, each once.
std::vector<Verse> VersesInReadingOrder(const std::vector<VerseRange>& ranges);

// The verses of juz 1..30 of the Madani mushaf; nothing outside 1..30.
std::optional<VerseRange> JuzRange(int juz);

}  // namespace core
