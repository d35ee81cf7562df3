// What every search finds: a verse and the stretches of its stored texts
// that matched, so a caller can mark them, and how the words of a query
// must stand. The exact, the Arabic and the Indonesian search, the query
// runner and the desktop search all answer in these terms; labels, ids and
// character offsets are made where a verse is shown.
#pragma once

#include <cstddef>
#include <vector>

#include "core/scripture/verses.h"

namespace core {

// Bytes [begin, end) of a stored text, on whole characters.
struct ByteRange {
  std::size_t begin = 0;
  std::size_t end = 0;
  bool operator==(const ByteRange&) const = default;
};

// How a verse was found.
enum class MatchKind { kReference, kArabic, kLatin, kTranslation };

struct FoundVerse {
  Verse verse;                         // verse 0: a surah's entry 0 (the exact search only)
  std::vector<ByteRange> arabic;       // what matched in the stored Arabic text,
  std::vector<ByteRange> translation;  // and in the stored translation; in order, not overlapping
  // How it was found and how closely, for the query runner's ranking:
  // higher first, 3 the translation holds the phrase, 2 the Latin reading
  // with no edit, 1 the translation holds the words apart, below that the
  // Latin reading with edits (0 with one edit, -1 with two ...); 0 for
  // references and Arabic.
  MatchKind match = MatchKind::kReference;
  int score = 0;
  bool operator==(const FoundVerse&) const = default;
};

// How the words of a query must stand in a verse.
enum class WordOrder {
  kAnyOrder,  // every word somewhere in the verse
  kPhrase,    // the words in order, as one stretch
};

}  // namespace core
