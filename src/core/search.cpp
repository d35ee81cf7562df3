#include "core/search.h"

#include <string.h>  // memchr

#include <array>
#include <cstddef>

#include "core/text.h"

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
// of each entry. A Horspool search keyed on pairs of bytes: in running text
// a pair rules out far more places than one byte, so most steps jump the
// piece's length less one. The table is built once for the whole scan,
// where memmem would rebuild its own for every entry.
class FoldedFinder {
 public:
  // `piece` is not empty and holds no A-Z (which could never occur).
  explicit FoldedFinder(std::string_view piece) : piece_(piece), last_(piece.size() - 1) {
    const auto* p = reinterpret_cast<const unsigned char*>(piece_.data());
    if (last_ == 0) return;  // one byte: no pairs, see HasByte
    for (std::size_t end = 1; end < last_; ++end) rightmost_end_[PairKey(p + end)] = end;
    const unsigned last_key = PairKey(p + last_);
    after_check_ = last_ - rightmost_end_[last_key];
    rightmost_end_[last_key] = last_;
  }

  bool In(std::string_view text) const {
    if (text.size() < piece_.size()) return false;
    if (last_ == 0) return HasByte(text);
    const auto* start = reinterpret_cast<const unsigned char*>(text.data());
    const unsigned char* const final_place = start + (text.size() - piece_.size());
    const unsigned char* at = start;
    while (at <= final_place) {
      const std::size_t end = rightmost_end_[PairKey(at + last_)];
      // Kept apart so that the common step does not wait for the table.
      if (end == 0) {
        at += last_;
      } else if (end != last_) {
        at += last_ - end;
      } else {
        if (Equal(at)) return true;
        at += after_check_;
      }
    }
    return false;
  }

 private:
  // Equal keys and equal first bytes imply equal second bytes.
  static unsigned PairKey(const unsigned char* second) {
    return (kFold[second[0]] - (static_cast<unsigned>(kFold[second[-1]]) << 3)) & 0xFFu;
  }

  bool HasByte(std::string_view text) const {
    const unsigned char c = static_cast<unsigned char>(piece_[0]);
    if (memchr(text.data(), c, text.size()) != nullptr) return true;
    return IsLower(c) && memchr(text.data(), c - ('a' - 'A'), text.size()) != nullptr;
  }

  bool Equal(const unsigned char* at) const {
    const auto* p = reinterpret_cast<const unsigned char*>(piece_.data());
    for (std::size_t i = 0; i <= last_; ++i) {
      if (kFold[at[i]] != p[i]) return false;
    }
    return true;
  }

  std::string piece_;
  std::size_t last_;             // index of the piece's last byte
  std::size_t after_check_ = 0;  // step after checking a place in full
  // For the key of each byte pair: the largest index 1..last_ at which a
  // pair of the piece with that key ends, or 0 if none does.
  std::array<std::size_t, 256> rightmost_end_{};
};

// The pieces every entry is tested against: the query for an ordered search,
// its words for an unordered one. An entry is a hit when all pieces occur in
// its lower-cased form.
class EntryMatcher {
 public:
  explicit EntryMatcher(const std::vector<std::string>& pieces) {
    for (const std::string& piece : pieces) {
      // An empty piece occurs nowhere. A capital A-Z cannot occur in a
      // lower-cased entry, so such a piece never matches either.
      if (piece.empty() || HasUpper(piece)) {
        never_ = true;
        return;
      }
      finders_.emplace_back(piece);
    }
  }

  bool Matches(std::string_view entry) const {
    if (never_) return false;
    for (const FoldedFinder& finder : finders_) {
      if (!finder.In(entry)) return false;
    }
    return true;
  }

 private:
  bool never_ = false;
  std::vector<FoldedFinder> finders_;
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

std::string HitLabel(std::string_view name, int surah, int index) {
  std::string label(name);
  label += " (";
  label += Decimal(surah);
  label += ")/";
  label += Decimal(index);
  return label;
}

std::vector<SearchHit> RunSearch(const VerseStore& store, const SearchOptions& options,
                                 std::vector<std::string>& words, const VerseCounts& counts,
                                 const std::function<void()>& on_guard) {
  const VerseTable& table =
      options.script == SearchScript::kLatin ? store.translation : store.arabic;
  const std::string query = EffectiveQuery(options);
  std::vector<std::string> pieces;
  if (options.mode == SearchMode::kUnordered) {
    SplitWords(' ', query, words);
    pieces = words;
  } else {
    // The query is looked for as one piece; an empty one occurs nowhere.
    pieces.push_back(query);
  }
  const EntryMatcher matcher(pieces);

  std::vector<SearchHit> hits;
  for (int surah = 1; surah <= kSurahCount; ++surah) {
    const int count = counts[surah];
    for (int index = 0; index <= count; ++index) {
      if (index > kGuardIndex) {
        if (on_guard) on_guard();
        break;
      }
      if (!matcher.Matches(table.At(surah, index))) continue;
      hits.push_back({surah, index, HitLabel(table.At(surah, 0), surah, index)});
    }
  }
  return hits;
}

}  // namespace core
