// What a search that forgives spelling finds in a verse: the verse and the
// stretches of its stored text that matched, so a caller can mark them.
// The Arabic and the Indonesian search both answer in these terms.
#pragma once

#include <cstddef>
#include <vector>

namespace core {

// Bytes [begin, end) of the stored text, on whole characters.
struct ByteRange {
  std::size_t begin = 0;
  std::size_t end = 0;
  bool operator==(const ByteRange&) const = default;
};

struct VerseMatch {
  int surah = 0;
  int verse = 0;
  std::vector<ByteRange> ranges;  // in order, not overlapping
  bool operator==(const VerseMatch&) const = default;
};

// How the words of a query must stand in a verse.
enum class WordOrder {
  kAnyOrder,  // every word somewhere in the verse
  kPhrase,    // the words in order, as one stretch
};

}  // namespace core
