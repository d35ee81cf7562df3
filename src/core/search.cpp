#include "core/search.h"

#include <string.h>  // memmem

#include <cstddef>

#include "core/text.h"

namespace core {
namespace {

// No surah comes near this many verses; a count beyond it means the verse
// counts themselves are damaged, so the rest of that surah is not scanned.
constexpr int kGuardIndex = 300;

bool IsUpper(char c) { return static_cast<unsigned char>(c - 'A') < 26; }
bool IsLower(char c) { return static_cast<unsigned char>(c - 'a') < 26; }

bool HasUpper(std::string_view text) {
  for (char c : text) {
    if (IsUpper(c)) return true;
  }
  return false;
}

bool HasLower(std::string_view text) {
  for (char c : text) {
    if (IsLower(c)) return true;
  }
  return false;
}

// Lower-cases into a buffer that is reused from entry to entry, so the scan
// does not allocate once the buffer has grown to the longest entry.
std::string_view LowerInto(std::string_view text, std::string& buffer) {
  if (buffer.size() < text.size()) buffer.resize(text.size());
  const char* __restrict src = text.data();
  char* __restrict dst = buffer.data();
  const std::size_t n = text.size();
  for (std::size_t i = 0; i < n; ++i) {
    const char c = src[i];
    dst[i] = IsUpper(c) ? static_cast<char>(c + ('a' - 'A')) : c;
  }
  return std::string_view(buffer.data(), n);
}

bool Contains(std::string_view haystack, std::string_view needle) {
  return memmem(haystack.data(), haystack.size(), needle.data(), needle.size()) != nullptr;
}

// The pieces every entry is tested against: one for an ordered search, the
// words for an unordered one. An entry is a hit when all pieces occur in its
// lower-cased form.
class EntryMatcher {
 public:
  explicit EntryMatcher(const std::vector<std::string>& pieces) : pieces_(pieces) {
    for (const std::string& piece : pieces) {
      // An empty piece occurs nowhere. A capital A-Z cannot occur in a
      // lower-cased entry, so such a piece never matches either.
      if (piece.empty() || HasUpper(piece)) never_ = true;
      // Lower-casing only changes A-Z, which then can only ever meet a-z of
      // a piece; pieces without a-z (Arabic script, digits) can be looked
      // for in the stored bytes directly.
      if (HasLower(piece)) fold_ = true;
    }
  }

  bool Matches(std::string_view entry) {
    if (never_) return false;
    const std::string_view text = fold_ ? LowerInto(entry, buffer_) : entry;
    for (const std::string& piece : pieces_) {
      if (!Contains(text, piece)) return false;
    }
    return true;
  }

 private:
  const std::vector<std::string>& pieces_;
  bool never_ = false;
  bool fold_ = false;
  std::string buffer_;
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
  EntryMatcher matcher(pieces);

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
