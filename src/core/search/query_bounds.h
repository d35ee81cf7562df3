// The bounds on a query as typed, so that no query can cost much more than
// the longest verse pasted whole: a query past them is refused before any
// work, and the words of a search in any order count once each.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace core {

// Well above the longest verse in Arabic (with its marks) or in the
// translation.
inline constexpr std::size_t kMostQueryCharacters = 4000;
inline constexpr std::size_t kMostQueryWords = 600;
inline constexpr const char* kQueryTooLongMessage = "kueri terlalu panjang";

// Whether the query as typed holds more than kMostQueryCharacters
// characters (as DisplayCharCount counts them: a byte of no valid UTF-8
// sequence is one) or more than kMostQueryWords words (runs of anything but
// ASCII white space). It stops at the first character past a bound.
bool QueryTooLong(std::string_view typed);

// The words of the query, each once (the first time it is typed; words
// differing only in the case of A-Z are one word), joined by single spaces.
// For searches where the order of the words does not count, so that a
// word typed many times costs what it costs once.
std::string DistinctWords(std::string_view typed);

}  // namespace core
