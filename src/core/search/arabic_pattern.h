// The query pattern of the forgiving Arabic search: a typed query, folded
// as the text is, becomes for each word (or for the whole phrase) a row of
// elements, each the set of folded codes of the text a typed letter
// matches, some of them optional.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "core/search/verse_match.h"

namespace core::arabic {

// A set of codes.
struct CodeSet {
  std::array<std::uint64_t, 4> bits{};
  void Add(unsigned char c) { bits[c >> 6] |= std::uint64_t{1} << (c & 63); }
  bool Has(unsigned char c) const { return (bits[c >> 6] >> (c & 63)) & 1; }
};

struct Element {
  CodeSet set;
  bool optional = false;
};

// A pattern ready to run: no optional element at its end (one there
// changes nothing about where a match is found). One at its start stays, so
// that a match takes in what it covers (the hamza of ءامنوا). A code of
// the text in `passable` may be stepped over between any two elements:
// always the letters the text writes small or marks as silent (the codes
// with kOptional).
struct Pattern {
  std::vector<Element> elements;
  CodeSet passable;
};

// How far a pattern reaches from what was typed.
enum class Reach {
  // The ways ordinary spelling writes the text's words: a hamza in any
  // seat for one in any other, a plain alef for one with a hamza, the
  // superscript alef typed as alef (or, in a short table of common words,
  // left out).
  kClose,
  // Also a hamza typed as its seat letter alone (و ي ا for ؤ ئ ـٔ ء),
  // a hamza that stands on no letter (ء, ـٔ) left out, أ typed for one
  // followed by an alef (ءا, آ: القرأن), and the text's own
  // skeleton: a superscript alef left out, a waw or yeh that carries one
  // typed as itself (الصلوة, التورية).
  kFar,
};

// kAnyOrder: one pattern per word; kPhrase: one for the words in order.
// A word with a character that is not Arabic gives a pattern that
// matches nothing; a query with no letter gives no pattern.
std::vector<Pattern> Compile(std::string_view query, WordOrder order, Reach reach);

}  // namespace core::arabic
