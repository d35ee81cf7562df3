// References as Indonesians type them, the words of a command line joined
// by spaces: "2:255", "2:255-257", "2:286-3:5", "36", "juz 30", "yasin",
// "yasin 1-12", "al-kahfi 10", "surat yusuf ayat 54", "qs 2:255".
//
// Words that do not read as a reference are a search, unless they commit
// to being one: words that begin with "surat", "surah", "qs" or "juz",
// a name-like word followed by a verse number, or a range of numbers. A
// committed reference that names no surah, or a verse the surah does not
// have, is an error with a sentence saying what is wrong.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/scripture/verses.h"

namespace core {

struct ReferenceReading {
  enum Kind {
    kSearch,     // not a reference: look for the words instead
    kReference,  // `range` holds the verses
    kError,      // a bad reference: `error` says why, in Indonesian
  };
  Kind kind = kSearch;
  VerseRange range;
  std::string error;
};

ReferenceReading ReadReference(std::string_view words);

// The verses of juz 1..30 of the Madani mushaf; nothing outside 1..30.
std::optional<VerseRange> JuzRange(int juz);

}  // namespace core
