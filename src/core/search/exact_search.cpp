#include "core/search/exact_search.h"

#include <string.h>  // memchr

#include <array>
#include <cstddef>
#include <optional>
#include <string>

#include "core/base/text.h"

namespace core {
namespace {

// No surah comes near this many verses; a count beyond it means the verse
// counts themselves are damaged, so the rest of that surah is not scanned.
constexpr int kGuardIndex = 300;

constexpr bool IsUpper(unsigned c) { return c - 'A' < 26u; }
constexpr bool IsLower(unsigned c) { return c - 'a' < 26u; }

// The byte rule of the comparison: A-Z become a-z, every other byte stays.
constexpr std::array<unsigned char, 256> MakeFoldTable() {
  std::array<unsigned char, 256> table{};
  for (unsigned c = 0; c < 256; ++c) {
    table[c] = static_cast<unsigned char>(IsUpper(c) ? c + ('a' - 'A') : c);
  }
  return table;
}
constexpr std::array<unsigned char, 256> kFold = MakeFoldTable();

bool HasUpper(std::string_view text) {
  for (char c : text) {
    if (IsUpper(static_cast<unsigned char>(c))) return true;
  }
  return false;
}

// Finds a piece in the lower-cased form of a text without ever making that
// form: every byte is folded as it is read, so a scan does not write a copy
// of each entry. A Horspool search keyed on the bytes that end where the
// piece's last byte would lie, six bits of each, so that most steps jump the
// piece's length less one or two. The table is built once for the whole
// scan, where memmem would rebuild its own for every entry.
//
// Latin text is keyed on pairs of bytes, which rule out far more places
// than single bytes in running text. Arabic script is keyed on four bytes: a letter or
// mark takes two bytes, the first of which nearly always is one of two
// values, so a pair would tell apart little more than single letters, and
// the commonest letters and vowel signs would stop nearly every step; four
// bytes always hold two whole characters.
class FoldedFinder {
 public:
  static constexpr std::size_t kNone = std::string_view::npos;
  enum class Keys { kPairs, kQuads };

  // `piece` is not empty and holds no A-Z (which could never occur).
  explicit FoldedFinder(std::string_view piece, Keys keys = Keys::kPairs)
      : piece_(piece), last_(piece.size() - 1) {
    const auto* p = reinterpret_cast<const unsigned char*>(piece_.data());
    if (last_ == 0) return;  // one byte: no keys, see FindByte
    quads_ = keys == Keys::kQuads && last_ >= 3;
    const std::size_t span = quads_ ? 4 : 2;
    // A key of the text moves the piece on until a key of the piece with
    // the same value lies under it; a value not in the piece moves it on
    // until only the key's last span - 1 bytes still lie under it.
    const std::size_t longest = last_ + 2 - span;
    longest_ = static_cast<unsigned>(longest < 255 ? longest : 255);
    step_.fill(static_cast<unsigned char>(longest_));
    for (std::size_t end = span - 1; end < last_; ++end) {
      const std::size_t distance = last_ - end;
      step_[Key(p + end)] = static_cast<unsigned char>(distance < 255 ? distance : 255);
    }
    const unsigned last_key = Key(p + last_);
    after_check_ = step_[last_key];
    step_[last_key] = 0;  // check the place in full
  }

  std::size_t size() const { return piece_.size(); }

  // The first place at or after `from` where the piece occurs, or kNone.
  std::size_t Find(std::string_view text, std::size_t from = 0) const {
    if (from > text.size() || text.size() - from < piece_.size()) return kNone;
    if (last_ == 0) return FindByte(text, from);
    return quads_ ? Scan<true>(text, from) : Scan<false>(text, from);
  }

  bool In(std::string_view text) const { return Find(text) != kNone; }

  // Whether the piece lies at text[at], which has room for it.
  bool EqualAt(const unsigned char* at) const {
    const auto* p = reinterpret_cast<const unsigned char*>(piece_.data());
    for (std::size_t i = 0; i <= last_; ++i) {
      if (kFold[at[i]] != p[i]) return false;
    }
    return true;
  }

 private:
  // Pairs: the second byte less the first shifted by three, in eight bits
  // (distinct for the pairs of a few letters). Quads: six bits of each half, each half
  // the two bytes of one Arabic character folded together, whichever byte
  // of a character the four begin at.
  template <bool kQuads>
  static unsigned KeyOf(const unsigned char* end) {
    if constexpr (!kQuads) {
      return (kFold[end[0]] - (static_cast<unsigned>(kFold[end[-1]]) << 3)) & 0xFFu;
    }
    const unsigned first = (kFold[end[-3]] ^ kFold[end[-2]]) & 0x3Fu;
    const unsigned second = (kFold[end[-1]] ^ kFold[end[0]]) & 0x3Fu;
    return (first << 6) | second;
  }
  unsigned Key(const unsigned char* end) const {
    return quads_ ? KeyOf<true>(end) : KeyOf<false>(end);
  }

  template <bool kQuads>
  std::size_t Scan(std::string_view text, std::size_t from) const {
    const auto* start = reinterpret_cast<const unsigned char*>(text.data());
    const unsigned char* const final_place = start + (text.size() - piece_.size());
    const unsigned char* at = start + from;
    while (at <= final_place) {
      const unsigned step = step_[KeyOf<kQuads>(at + last_)];
      // The common step is kept apart: its length does not wait for the
      // table, so the next place can be looked at before this one is done.
      if (step == longest_) {
        at += longest_;
      } else if (step != 0) {
        at += step;
      } else {
        if (EqualAt(at)) return static_cast<std::size_t>(at - start);
        at += after_check_;
      }
    }
    return kNone;
  }

  std::size_t FindByte(std::string_view text, std::size_t from) const {
    const unsigned char c = static_cast<unsigned char>(piece_[0]);
    const char* begin = text.data() + from;
    const std::size_t length = text.size() - from;
    const void* small = memchr(begin, c, length);
    const std::size_t end = small != nullptr ? static_cast<const char*>(small) - begin : length;
    const void* capital = IsLower(c) ? memchr(begin, c - ('a' - 'A'), end) : nullptr;
    if (capital != nullptr) return from + (static_cast<const char*>(capital) - begin);
    return small != nullptr ? from + end : kNone;
  }

  std::string piece_;
  std::size_t last_;          // index of the piece's last byte
  unsigned after_check_ = 1;  // step after checking a place in full
  unsigned longest_ = 1;      // the step past a key not in the piece
  bool quads_ = false;
  std::array<unsigned char, 4096> step_{};
};

// A piece split for the Arabic search: the combining marks it starts with
// (before its first character of class 0), its core from that character to
// its last character of class 0, and the marks after that.
struct MarkSplit {
  std::size_t lead = 0;     // bytes of the leading marks
  std::size_t core = 0;     // bytes of the core; 0 when the piece is all marks
  bool well_formed = true;  // every byte belongs to a valid character
};

MarkSplit SplitAtMarks(std::string_view piece) {
  MarkSplit split;
  std::size_t first_base = std::string_view::npos;
  std::size_t base_end = 0;
  for (std::size_t i = 0; i < piece.size();) {
    std::size_t length = 0;
    const int cc = CombiningClassAt(piece, i, &length);
    if (cc == 0) {
      // A byte that starts no valid character is taken as class 0 too, but
      // then the quick way below does not hold.
      const unsigned char byte = static_cast<unsigned char>(piece[i]);
      if (byte == 0 || (byte >= 0x80 && length == 1)) split.well_formed = false;
      if (first_base == std::string_view::npos) first_base = i;
      base_end = i + length;
    }
    i += length;
  }
  if (first_base == std::string_view::npos) {
    split.lead = piece.size();
    return split;
  }
  split.lead = first_base;
  split.core = base_end - first_base;
  return split;
}

// One piece of an Arabic search. An entry holds it when it holds the piece
// byte for byte, or when it holds the piece's canonical order
// (CanonicalMarkOrder) once the entry is put in that order too.
//
// Both kinds of occurrence contain the canonical order of the piece's core
// at the same place of the ordered entry: the core begins and ends with a
// character of class 0, and ordering moves marks only within the run after
// such a character, so the bytes from the core's first character to its
// last are the same runs in both orders. One scan of the ordered entry for
// the ordered core therefore finds every candidate place; at each, the
// marks before and after the core are compared, ordered in the ordered
// entry and as typed in the stored one. Only a piece that is all marks, or
// holds bytes that start no valid character, falls back to two full scans.
class ArabicPieceFinder {
 public:
  explicit ArabicPieceFinder(std::string_view piece) : typed_(piece) {
    const std::string ordered = CanonicalMarkOrder(piece);
    const MarkSplit split = SplitAtMarks(piece);
    if (!split.well_formed || split.core == 0) {
      typed_finder_.emplace(piece, FoldedFinder::Keys::kQuads);
      ordered_finder_.emplace(ordered, FoldedFinder::Keys::kQuads);
      return;
    }
    lead_ = split.lead;
    core_ = split.core;
    ordered_lead_ = ordered.substr(0, lead_);
    ordered_tail_ = ordered.substr(lead_ + core_);
    ordered_finder_.emplace(std::string_view(ordered).substr(lead_, core_),
                            FoldedFinder::Keys::kQuads);
  }

  bool In(std::string_view stored, std::string_view ordered) const {
    if (typed_finder_) return typed_finder_->In(stored) || ordered_finder_->In(ordered);
    const std::size_t tail = ordered_tail_.size();
    for (std::size_t at = ordered_finder_->Find(ordered); at != FoldedFinder::kNone;
         at = ordered_finder_->Find(ordered, at + 1)) {
      if (at < lead_ || ordered.size() - at - core_ < tail) continue;
      if (ordered.compare(at - lead_, lead_, ordered_lead_) == 0 &&
          ordered.compare(at + core_, tail, ordered_tail_) == 0) {
        return true;
      }
      if (FoldedEqual(stored.data() + (at - lead_), typed_)) return true;
    }
    return false;
  }

 private:
  static bool FoldedEqual(const char* at, std::string_view piece) {
    for (std::size_t i = 0; i < piece.size(); ++i) {
      if (kFold[static_cast<unsigned char>(at[i])] != static_cast<unsigned char>(piece[i])) {
        return false;
      }
    }
    return true;
  }

  std::string typed_;
  std::size_t lead_ = 0;
  std::size_t core_ = 0;
  std::string ordered_lead_;
  std::string ordered_tail_;
  std::optional<FoldedFinder> typed_finder_;  // only when falling back
  std::optional<FoldedFinder> ordered_finder_;
};

// The pieces every entry is tested against: the query for an ordered search,
// its words for an unordered one. An entry is a hit when all pieces occur in
// its lower-cased form (an Arabic entry: in it or in its canonical order).
class EntryMatcher {
 public:
  EntryMatcher(const std::vector<std::string>& pieces, SearchScript script) {
    for (const std::string& piece : pieces) {
      // An empty piece occurs nowhere. A capital A-Z cannot occur in a
      // lower-cased entry, so such a piece never matches either.
      if (piece.empty() || HasUpper(piece)) {
        never_ = true;
        return;
      }
      if (script == SearchScript::kLatin) {
        latin_.emplace_back(piece);
      } else {
        arabic_.emplace_back(piece);
      }
    }
  }

  bool Matches(const VerseTable& table, int surah, int index) const {
    if (never_) return false;
    const std::string_view entry = table.At(surah, index);
    for (const FoldedFinder& finder : latin_) {
      if (!finder.In(entry)) return false;
    }
    if (arabic_.empty()) return true;
    const std::string_view ordered = table.CanonicalAt(surah, index);
    for (const ArabicPieceFinder& finder : arabic_) {
      if (!finder.In(entry, ordered)) return false;
    }
    return true;
  }

 private:
  bool never_ = false;
  std::vector<FoldedFinder> latin_;
  std::vector<ArabicPieceFinder> arabic_;
};

}  // namespace

void SplitWords(char delimiter, std::string_view text, std::vector<std::string>& list) {
  list.clear();
  if (text.empty()) return;
  std::size_t start = 0;
  while (true) {
    const std::size_t end = text.find(delimiter, start);
    if (end == std::string_view::npos) {
      list.emplace_back(text.substr(start));
      return;
    }
    list.emplace_back(text.substr(start, end - start));
    start = end + 1;
  }
}

std::string EffectiveQuery(const SearchOptions& options) {
  if (options.script == SearchScript::kLatin) return LowerAscii(options.typed_query);
  return options.typed_query;
}

std::string FoundRowsAnnouncement(std::size_t rows) {
  if (rows == 0) return "Tidak ada ayat yang ditemukan";
  return std::to_string(rows) + " ayat ditemukan";
}

std::vector<FoundVerse> RunSearch(const VerseStore& store, const SearchOptions& options,
                                  const VerseCounts& counts,
                                  const std::function<void()>& on_guard) {
  const VerseTable& table =
      options.script == SearchScript::kLatin ? store.translation : store.arabic;
  const std::string query = EffectiveQuery(options);
  std::vector<std::string> pieces;
  if (options.order == WordOrder::kAnyOrder) {
    SplitWords(' ', query, pieces);
  } else {
    // The query is looked for as one piece; an empty one occurs nowhere.
    pieces.push_back(query);
  }
  const EntryMatcher matcher(pieces, options.script);

  std::vector<FoundVerse> hits;
  for (int surah = 1; surah <= kSurahCount; ++surah) {
    const int count = counts[surah];
    for (int index = 0; index <= count; ++index) {
      if (index > kGuardIndex) {
        if (on_guard) on_guard();
        break;
      }
      if (!matcher.Matches(table, surah, index)) continue;
      hits.push_back({{surah, index}, {}, {}});
    }
  }
  return hits;
}

}  // namespace core
