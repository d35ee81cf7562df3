// The matcher of the forgiving Arabic search: runs one query pattern over
// the folded text, a bit-parallel automaton for the ends of matches and a
// backward window scan that finds where a match may begin without reading
// every code.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/search/arabic_pattern.h"

namespace core::arabic {

// Matches one pattern over the folded text: a Shift-And automaton where a
// code of the text the pattern may pass keeps the states it meets, and an
// optional element is passed over for free. Up to 64 elements run as one
// word of bits, longer patterns over as many words as they need.
class Matcher {
 public:
  // `elements` is not empty and neither ends with an optional element;
  // `passable` are the codes of the text a match may step over.
  Matcher(const std::vector<Element>& elements, const CodeSet& passable);

  // Whether AllEnds can run this pattern: up to 64 elements, none optional.
  bool Plain() const { return elements_ <= 64 && optional_ == 0; }

  // The ends of the matches in text[0, size), each match found from the
  // code after the end of the one before, as Next would find them one by
  // one. The text is read in stretches that begin after a separator (no
  // match spans one) and run side by side, so that the steps of one
  // stretch need not wait for those of another.
  std::vector<std::ptrdiff_t> AllEnds(const unsigned char* text, std::ptrdiff_t size) const;

  // The first end of a match at or after `from` and before `to` (the
  // index of the code that completes it), or `to`; `step` is +1 or -1.
  // Anchored: the first end of a match that begins at `from`, or with
  // `longest` the furthest.
  std::ptrdiff_t Next(const unsigned char* text, std::ptrdiff_t from, std::ptrdiff_t to, int step,
                      bool anchored = false, bool longest = false) const;

 private:
  std::ptrdiff_t NextBits(const unsigned char* text, std::ptrdiff_t from, std::ptrdiff_t to,
                          int step, bool anchored, bool longest) const;
  // The same over several words of bits, element j at bit j % 64 of word
  // j / 64.
  std::ptrdiff_t NextWide(const unsigned char* text, std::ptrdiff_t from, std::ptrdiff_t to,
                          int step, bool anchored, bool longest) const;

  std::size_t elements_;
  std::array<std::uint64_t, 256> masks_{};
  std::array<std::uint64_t, 256> keep_{};  // all ones for a passable code
  std::uint64_t optional_ = 0;
  std::uint64_t accept_ = 0;
  std::uint64_t start_ = 0;  // the elements a match may begin with
  std::size_t words_ = 0;
  std::vector<std::uint64_t> wide_start_;
  std::vector<std::uint64_t> wide_masks_;  // 256 rows of words_ words
  std::vector<std::uint64_t> wide_optional_;
};

// Finds where a match may begin without reading every code (backward
// nondeterministic DAWG matching): a window as long as the shortest match
// is read from its end backwards while what was read could still be part
// of a match; the window then moves on to the last place where the start
// of a match was seen. A code the pattern may pass may be read as
// skipped anywhere, so the scan never misses a start; the caller checks
// each place it gives. For patterns of up to 63 elements.
class WindowScan {
 public:
  WindowScan(const std::vector<Element>& elements, const CodeSet& passable);

  // The first place at or after `from` where a match may begin, or `to`.
  std::ptrdiff_t Next(const unsigned char* text, std::ptrdiff_t from, std::ptrdiff_t to) const;

 private:
  template <bool kOptionalElements>
  std::ptrdiff_t Scan(const unsigned char* text, std::ptrdiff_t from, std::ptrdiff_t to) const;

  std::size_t count_;
  std::size_t window_ = 0;  // the elements that are not optional
  std::array<std::uint64_t, 256> masks_{};
  std::array<std::uint64_t, 256> keep_{};  // all ones for a passable code
  std::uint64_t optional_ = 0;
  std::uint64_t all_ = 0;
};

}  // namespace core::arabic
