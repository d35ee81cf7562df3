#include "core/search/arabic_search.h"

#include <glib.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <set>
#include <utility>

#include "core/base/text.h"
#include "core/search/arabic_folding.h"
#include "core/search/arabic_matcher.h"
#include "core/search/arabic_pattern.h"

namespace core {

using arabic::AppendFolded;
using arabic::Cluster;
using arabic::ClusterEnd;
using arabic::CodeSet;
using arabic::Compile;
using arabic::Element;
using arabic::kSeparator;
using arabic::Matcher;
using arabic::Pattern;
using arabic::Reach;
using arabic::WindowScan;

namespace {

struct FoldedMatch {
  std::size_t verse;        // index into the verse list
  std::size_t first, last;  // folded positions, both inside the match
  std::size_t pattern;      // which pattern of the query found it
};

// The codes a far pattern takes or steps over that its close twin does
// not: a stretch without them is a close match as it stands.
CodeSet FarOnlyCodes(const Pattern& far, const Pattern& close) {
  CodeSet codes;
  const bool twins = far.elements.size() == close.elements.size();
  for (int c = 0; c < 256; ++c) {
    const auto code = static_cast<unsigned char>(c);
    bool differs = !twins || (far.passable.Has(code) && !close.passable.Has(code));
    for (std::size_t j = 0; twins && !differs && j < far.elements.size(); ++j) {
      differs = far.elements[j].set.Has(code) && !close.elements[j].set.Has(code);
    }
    if (differs) codes.Add(code);
  }
  return codes;
}

}  // namespace

bool HasArabicLetter(std::string_view text) {
  const std::string valid = DisplayUtf8(text);
  for (const gchar* p = valid.data(); p < valid.data() + valid.size(); p = g_utf8_next_char(p)) {
    const gunichar c = g_utf8_get_char(p);
    if (g_unichar_get_script(c) == G_UNICODE_SCRIPT_ARABIC && g_unichar_isalpha(c)) return true;
  }
  return false;
}

std::string ForgivingArabicSearch::Fold(std::string_view text) {
  std::string out;
  AppendFolded(text, out);
  return out;
}

ForgivingArabicSearch::ForgivingArabicSearch(const VerseStore& store, const VerseCounts& counts,
                                             SearchUse use)
    : store_(store), clusters_kept_(use == SearchUse::kManyQueries) {
  const std::string_view prepared = store.prepared.Payload(kFoldedArabicTable);
  if (!prepared.empty() && TakePrepared(prepared, counts)) return;
  FoldVerses(counts);
}

namespace {

// The prepared table's payload, each number in the byte order of the
// machine (the table's header has checked that it is this one's):
//   u32 the number of verses V, u32 the number of folded codes N,
//   u32 V times: where each verse begins in the folded text,
//   N bytes: the folded text, '\n' before and after every verse,
//   a NUL when that leaves an odd length,
//   u16 N times: where each code's cluster begins in its verse.
constexpr std::size_t kCountsSize = 2 * sizeof(std::uint32_t);

}  // namespace

std::string ForgivingArabicSearch::PreparedPayload() const {
  if (!clusters_kept_) return {};
  std::string payload;
  AppendToPayload(payload, static_cast<std::uint32_t>(verses_.size()));
  AppendToPayload(payload, static_cast<std::uint32_t>(folded_.size()));
  for (const Verse& verse : verses_) AppendToPayload(payload, std::uint32_t{verse.begin});
  payload.append(folded_);
  if (payload.size() % 2 != 0) payload.push_back('\0');
  AppendToPayload(payload, std::span<const std::uint16_t>(cluster_starts_, folded_.size()));
  return payload;
}

bool ForgivingArabicSearch::TakePrepared(std::string_view payload, const VerseCounts& counts) {
  if (payload.size() < kCountsSize) return false;
  const std::uint32_t verse_count = PayloadNumber(payload, 0);
  const std::uint32_t code_count = PayloadNumber(payload, sizeof(std::uint32_t));
  const std::size_t codes_at = kCountsSize + std::size_t{verse_count} * sizeof(std::uint32_t);
  const std::size_t starts_at = codes_at + code_count + (codes_at + code_count) % 2;
  if (payload.size() < codes_at || payload.size() - codes_at < code_count ||
      payload.size() != starts_at + std::size_t{code_count} * sizeof(std::uint16_t)) {
    return false;
  }
  // The 16-bit places must lie on even addresses: the mapping starts on a
  // page and the payload 72 bytes after it.
  if (reinterpret_cast<std::uintptr_t>(payload.data() + starts_at) % alignof(std::uint16_t) != 0) {
    return false;
  }
  const std::string_view codes = payload.substr(codes_at, code_count);
  if (codes.empty() || codes.front() != static_cast<char>(kSeparator) ||
      codes.back() != static_cast<char>(kSeparator)) {
    return false;
  }
  // Every verse counted, in reading order, each after its separator.
  verses_.reserve(kTotalVerses);
  std::size_t next = 0;
  std::uint32_t last = 0;
  for (int surah = 1; surah <= kSurahCount; ++surah) {
    for (int verse = 1; verse <= counts[static_cast<std::size_t>(surah)]; ++verse) {
      if (next == verse_count) break;
      const std::uint32_t begin =
          PayloadNumber(payload, kCountsSize + next * sizeof(std::uint32_t));
      if (begin <= last || begin >= code_count ||
          codes[begin - 1] != static_cast<char>(kSeparator)) {
        break;
      }
      verses_.push_back({surah, verse, begin});
      last = begin;
      ++next;
    }
  }
  const std::size_t counted = TotalVerses(counts);
  if (verses_.size() != counted || next != verse_count) {
    verses_.clear();
    return false;
  }
  folded_ = codes;
  cluster_starts_ = reinterpret_cast<const std::uint16_t*>(payload.data() + starts_at);
  clusters_kept_ = true;
  prepared_ = true;
  return true;
}

void ForgivingArabicSearch::FoldVerses(const VerseCounts& counts) {
  const VerseStore& store = store_;
  // Most letters carry a mark or two: a code for about every third byte.
  std::size_t bytes = 0;
  for (int surah = 1; surah <= kSurahCount; ++surah) {
    for (int verse = 1; verse <= counts[static_cast<std::size_t>(surah)]; ++verse) {
      const std::size_t length = store.arabic.At(surah, verse).size();
      bytes += length + 1;
      // A cluster's place is kept in 16 bits; a longer verse than that
      // would take (none in any real text) is folded again when found.
      if (length > UINT16_MAX) clusters_kept_ = false;
    }
  }
  std::string& folded = folded_text_;
  std::vector<std::uint16_t>& starts = cluster_starts_kept_;
  folded.reserve(bytes / 3 + 64);
  if (clusters_kept_) starts.reserve(folded.capacity());
  const auto separate = [&] {
    folded.push_back(static_cast<char>(kSeparator));
    if (clusters_kept_) starts.push_back(0);
  };
  separate();
  verses_.reserve(kTotalVerses);
  for (int surah = 1; surah <= kSurahCount; ++surah) {
    for (int verse = 1; verse <= counts[static_cast<std::size_t>(surah)]; ++verse) {
      verses_.push_back({surah, verse, static_cast<std::uint32_t>(folded.size())});
      if (clusters_kept_) {
        AppendFolded(store.arabic.At(surah, verse), folded, starts);
      } else {
        AppendFolded(store.arabic.At(surah, verse), folded);
      }
      separate();
    }
  }
  folded_ = folded;
  cluster_starts_ = starts.data();
}

std::vector<FoundVerse> ForgivingArabicSearch::Find(std::string_view query, WordOrder order) const {
  const std::vector<Pattern> patterns = Compile(query, order, Reach::kFar);
  if (patterns.empty()) return {};
  for (const Pattern& pattern : patterns) {
    if (pattern.elements.empty()) return {};
  }
  const std::vector<Pattern> close = Compile(query, order, Reach::kClose);
  const auto* text = reinterpret_cast<const unsigned char*>(folded_.data());
  const auto size = static_cast<std::ptrdiff_t>(folded_.size());

  // Per verse, how many of the patterns it holds, and the stretches. Only
  // a verse holding every pattern so far keeps its stretches, so that what
  // is kept shrinks with each word rather than grows.
  std::vector<std::size_t> held(verses_.size(), 0);
  std::vector<FoldedMatch> found;
  for (std::size_t p = 0; p < patterns.size(); ++p) {
    const Pattern& pattern = patterns[p];
    if (p > 0) {
      std::erase_if(found, [&](const FoldedMatch& m) { return held[m.verse] < p; });
      if (found.empty()) return {};
    }
    const Matcher forward(pattern.elements, pattern.passable);
    std::vector<Element> reversed(pattern.elements.rbegin(), pattern.elements.rend());
    const Matcher backward(reversed, pattern.passable);
    const bool windows = !forward.Plain() && pattern.elements.size() <= 63;
    const WindowScan scan(windows ? pattern.elements : std::vector<Element>{}, pattern.passable);
    std::size_t verse = 0;
    std::size_t last_verse = verses_.size();
    const auto record = [&](std::ptrdiff_t start, std::ptrdiff_t end) {
      while (verse + 1 < verses_.size() &&
             verses_[verse + 1].begin <= static_cast<std::size_t>(start))
        ++verse;
      if (verse != last_verse) {
        if (held[verse] == p) ++held[verse];
        last_verse = verse;
      }
      if (held[verse] == p + 1) {
        found.push_back({verse, static_cast<std::size_t>(start), static_cast<std::size_t>(end), p});
      }
    };
    if (forward.Plain()) {
      // Every end in one pass, then the furthest start of a match that ends
      // there.
      for (const std::ptrdiff_t end : forward.AllEnds(text, size)) {
        record(backward.Next(text, end, -1, -1, /*anchored=*/true, /*longest=*/true), end);
      }
      continue;
    }
    std::ptrdiff_t at = 0;
    while (at < size) {
      std::ptrdiff_t start = 0;
      std::ptrdiff_t end = 0;
      if (windows) {
        // The first start, then the first end from there.
        start = scan.Next(text, at, size);
        if (start == size) break;
        end = forward.Next(text, start, size, 1, /*anchored=*/true);
        if (end == size) {
          at = start + 1;
          continue;
        }
      } else {
        // The first end, then the furthest start of a match that ends there.
        end = forward.Next(text, at, size, 1);
        if (end == size) break;
        start = backward.Next(text, end, -1, -1, /*anchored=*/true, /*longest=*/true);
      }
      record(start, end);
      at = end + 1;
    }
  }

  // One pattern finds its stretches in reading order already.
  if (patterns.size() > 1) {
    std::stable_sort(found.begin(), found.end(), [](const FoldedMatch& a, const FoldedMatch& b) {
      return a.verse != b.verse ? a.verse < b.verse : a.first < b.first;
    });
  }
  // The close twins of the patterns tell which verses hold the query as
  // ordinary spelling writes it: those come first. A stretch with none of
  // the codes only the far pattern reaches is a close match as it stands;
  // a verse with no such stretch is read again by the close pattern.
  std::vector<CodeSet> far_only;
  std::vector<Matcher> close_matchers;
  const bool twins = close.size() == patterns.size();
  for (std::size_t p = 0; twins && p < patterns.size(); ++p) {
    far_only.push_back(FarOnlyCodes(patterns[p], close[p]));
    close_matchers.emplace_back(
        close[p].elements.empty() ? patterns[p].elements : close[p].elements, close[p].passable);
  }
  std::vector<char> confirmed(patterns.size(), 0);
  std::vector<char> closer;  // for each match
  const auto judge = [&](std::size_t verse) {
    bool is_close = twins;
    for (std::size_t p = 0; is_close && p < patterns.size(); ++p) {
      if (confirmed[p]) continue;
      const auto from = static_cast<std::ptrdiff_t>(verses_[verse].begin);
      // The separator after the verse.
      const auto to = static_cast<std::ptrdiff_t>(
          verse + 1 < verses_.size() ? verses_[verse + 1].begin - 1 : folded_.size() - 1);
      is_close = close_matchers[p].Next(text, from, to, 1) != to;
    }
    closer.push_back(is_close ? 1 : 0);
  };

  std::vector<FoundVerse> matches;
  // Where each folded letter of a found verse came from: kept, or found by
  // folding that verse again.
  std::vector<Cluster> sources;
  std::string codes;
  std::string_view stored;
  std::size_t verse_begin = 0;  // of the found verse in folded_
  std::size_t current = verses_.size();
  // A place kept is within its verse (a prepared table's is taken as it
  // lies, so it is held there).
  const auto kept_start = [&](std::size_t at) -> std::uint32_t {
    return std::min<std::uint32_t>(cluster_starts_[at], static_cast<std::uint32_t>(stored.size()));
  };
  const auto begin_of = [&](std::size_t at) -> std::size_t {
    return clusters_kept_ ? kept_start(at) : sources[at - verse_begin].begin;
  };
  const auto end_of = [&](std::size_t at) -> std::size_t {
    if (!clusters_kept_) return sources[at - verse_begin].end;
    const std::uint32_t start = kept_start(at);
    return start < stored.size() ? ClusterEnd(stored, start) : start;
  };
  for (const FoldedMatch& m : found) {
    if (held[m.verse] != patterns.size()) continue;
    const Verse& v = verses_[m.verse];
    if (m.verse != current) {
      if (current != verses_.size()) judge(current);
      current = m.verse;
      std::fill(confirmed.begin(), confirmed.end(), 0);
      matches.push_back({{v.surah, v.verse}, {}, {}});
      stored = store_.arabic.At(v.surah, v.verse);
      verse_begin = v.begin;
      if (!clusters_kept_) {
        sources.clear();
        codes.clear();
        AppendFolded(stored, codes, sources);
      }
    }
    if (twins && !confirmed[m.pattern]) {
      bool far = false;
      for (std::size_t i = m.first; !far && i <= m.last; ++i)
        far = far_only[m.pattern].Has(text[i]);
      confirmed[m.pattern] = far ? 0 : 1;
    }
    std::vector<ByteRange>& ranges = matches.back().arabic;
    // A match that begins on the alef of a madda stepped over its hamza
    // (امنوا, أمنوا for ءامنوا): the word is marked from the hamza.
    std::size_t first = m.first;
    if ((text[first] & ~arabic::kOptional) == arabic::kMaddaAlef &&
        (text[first - 1] == arabic::kHamza || text[first - 1] == arabic::kHamzaOnTatweel)) {
      --first;
    }
    const ByteRange range{begin_of(first), end_of(m.last)};
    if (!ranges.empty() && range.begin < ranges.back().end) {
      ranges.back().end = std::max(ranges.back().end, range.end);
    } else {
      ranges.push_back(range);
    }
  }
  if (current != verses_.size()) judge(current);

  // The close hits first, then the far ones, each in reading order.
  std::vector<FoundVerse> ordered;
  ordered.reserve(matches.size());
  for (const int want : {1, 0}) {
    for (std::size_t i = 0; i < matches.size(); ++i) {
      if (closer[i] == want) ordered.push_back(std::move(matches[i]));
    }
  }
  return ordered;
}

std::vector<StoredForm> ForgivingArabicSearch::StoredForms(
    const std::vector<FoundVerse>& found) const {
  struct Seen {
    int verses = 0;
    std::size_t first = 0;
    const FoundVerse* last = nullptr;
  };
  std::map<std::string, Seen> seen;
  std::size_t order = 0;
  for (const FoundVerse& match : found) {
    const std::string_view text = store_.arabic.At(match.verse.surah, match.verse.verse);
    for (const ByteRange& range : match.arabic) {
      if (range.begin > range.end || range.end > text.size()) continue;
      // The stored words are what lies between spaces.
      std::size_t begin = text.rfind(' ', range.begin);
      begin = begin == std::string_view::npos ? 0 : begin + 1;
      std::size_t end = text.find(' ', range.end);
      if (end == std::string_view::npos) end = text.size();
      auto [it, inserted] = seen.try_emplace(std::string(text.substr(begin, end - begin)));
      if (inserted) it->second.first = order++;
      if (it->second.last != &match) {
        ++it->second.verses;
        it->second.last = &match;
      }
    }
  }
  std::vector<std::pair<std::size_t, StoredForm>> forms;
  for (auto& [word, s] : seen) forms.push_back({s.first, {word, s.verses}});
  std::sort(forms.begin(), forms.end(), [](const auto& a, const auto& b) {
    return a.second.verses != b.second.verses ? a.second.verses > b.second.verses
                                              : a.first < b.first;
  });
  std::vector<StoredForm> out;
  for (auto& [first, form] : forms) out.push_back(std::move(form));
  return out;
}

}  // namespace core
