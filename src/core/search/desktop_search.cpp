#include "core/search/desktop_search.h"

#include <glib.h>

#include <algorithm>
#include <map>

#include "core/base/text.h"
#include "core/scripture/catalogue.h"
#include "core/scripture/verse_reference.h"
#include "core/search/arabic_search.h"
#include "core/search/indonesian_search.h"
#include "core/search/query_bounds.h"

namespace core {

namespace {

constexpr const char* kTriggerWords[] = {"ayat", "quran", "alquran", "qs"};
constexpr const char* kReferenceKeywords[] = {"surat", "surah", "qs", "juz"};
// Bytes of context either side of the matched stretch of a description,
// and the length of a description without one.
constexpr std::size_t kContext = 40;
constexpr std::size_t kPlainDescription = 160;
constexpr const char* kEllipsis = "\xE2\x80\xA6";

std::vector<std::string> Words(std::string_view typed) {
  std::vector<std::string> words;
  std::string word;
  for (char c : typed) {
    if (g_ascii_isspace(c)) {
      if (!word.empty()) words.push_back(std::move(word));
      word.clear();
    } else {
      word += c;
    }
  }
  if (!word.empty()) words.push_back(std::move(word));
  return words;
}

std::string Joined(const std::vector<std::string>& words, std::size_t from) {
  std::string joined;
  for (std::size_t i = from; i < words.size(); ++i) {
    joined += (joined.empty() ? "" : " ") + words[i];
  }
  return joined;
}

bool OneOf(const std::string& word, const auto& list) {
  const std::string lowered = LowerAscii(word);
  return std::any_of(std::begin(list), std::end(list),
                     [&](const char* item) { return lowered == item; });
}

int ArabicLetters(std::string_view text) {
  int letters = 0;
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t length = DisplayCharLength(text, i);
    if (HasArabicLetter(text.substr(i, length))) ++letters;
    i += length;
  }
  return letters;
}

bool HasDigit(std::string_view text) {
  return std::any_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

bool HasAsciiLetter(std::string_view text) {
  return std::any_of(text.begin(), text.end(), [](char c) { return g_ascii_isalpha(c); });
}

// A reference clearly meant as one: a colon, a leading keyword, or a name
// with a number.
bool NamesVerses(const std::vector<std::string>& words, const std::string& joined) {
  if (joined.find(':') != std::string::npos) return true;
  if (OneOf(words[0], kReferenceKeywords)) return true;
  return HasDigit(joined) && HasAsciiLetter(joined);
}

void Add(std::vector<DesktopResult>* results, const QueryAnswer& answer, bool reference,
         const std::string& searched) {
  for (const FoundVerse& found : answer.verses) {
    const Verse verse{found.surah, found.verse};
    const bool known = std::any_of(results->begin(), results->end(),
                                   [&](const DesktopResult& r) { return r.verse == verse; });
    if (known) continue;
    results->push_back({verse, reference, reference ? std::vector<ByteRange>{} : found.translation,
                        reference ? std::string() : searched});
  }
}

// Cuts `text` back to a whole character at or before `at`.
std::size_t CharStart(std::string_view text, std::size_t at) {
  while (at > 0 && at < text.size() && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80) --at;
  return at;
}

}  // namespace

DesktopSearch::DesktopSearch(const VerseStore& store) : store_(store), runner_(store) {}

std::vector<DesktopResult> DesktopSearch::WholeAnswer(std::string_view typed) const {
  std::vector<DesktopResult> results;
  if (QueryTooLong(typed)) return results;
  const std::vector<std::string> words = Words(typed);
  if (words.empty()) return results;
  const std::string joined = Joined(words, 0);

  const ReferenceReading reading = ReadReference(joined);
  if (reading.kind == ReferenceReading::kReference && NamesVerses(words, joined)) {
    Add(&results, runner_.Run({.words = joined}), true, "");
    return results;
  }
  if (OneOf(words[0], kTriggerWords) && words.size() > 1) {
    const std::string rest = Joined(words, 1);
    const int arabic = ArabicLetters(rest);
    if (arabic == 1) return results;
    const QueryAnswer answer = runner_.Run({.words = rest});
    if (answer.kind == QueryAnswer::kError) return results;
    // The words the descriptions show, each once, as the search reads them.
    const std::string searched = DistinctWords(rest);
    Add(&results, answer, answer.kind == QueryAnswer::kReference, searched);
    // A surah's name is also a word of the translation.
    if (answer.kind == QueryAnswer::kReference && !HasDigit(rest)) {
      Add(&results, runner_.Run({.words = rest, .search_only = true}), false, searched);
    }
    return results;
  }
  if (ArabicLetters(joined) >= 2) {
    Add(&results, runner_.Run({.words = joined, .search_only = true}), false, "");
  }
  return results;
}

std::vector<DesktopResult> DesktopSearch::Answer(std::string_view typed) const {
  std::vector<DesktopResult> results = WholeAnswer(typed);
  if (results.size() > kMostResults) results.resize(kMostResults);
  return results;
}

std::vector<DesktopResult> DesktopSearch::Narrow(const std::vector<Verse>& previous,
                                                 std::string_view typed) const {
  std::vector<DesktopResult> results = WholeAnswer(typed);
  const bool named = std::any_of(results.begin(), results.end(),
                                 [](const DesktopResult& r) { return r.reference; });
  if (!previous.empty() && previous.size() < kMostResults && !named) {
    std::erase_if(results, [&](const DesktopResult& r) {
      return std::find(previous.begin(), previous.end(), r.verse) == previous.end();
    });
  }
  if (results.size() > kMostResults) results.resize(kMostResults);
  return results;
}

std::string DesktopSearch::ResultName(Verse verse) {
  return "QS. " + std::string(LatinName(verse.surah)) + " [" + Decimal(verse.surah) +
         "]: " + Decimal(verse.verse);
}

std::string DesktopSearch::Description(const DesktopResult& result) const {
  const std::string_view text = store_.translation.At(result.verse.surah, result.verse.verse);
  std::vector<ByteRange> ranges = result.translation;
  std::erase_if(ranges,
                [&](const ByteRange& r) { return r.begin >= r.end || r.end > text.size(); });
  if (ranges.empty()) {
    if (text.size() <= kPlainDescription) return std::string(text);
    std::size_t end = text.rfind(' ', kPlainDescription);
    if (end == std::string_view::npos || end == 0) end = CharStart(text, kPlainDescription);
    return std::string(text.substr(0, end)) + kEllipsis;
  }
  std::sort(ranges.begin(), ranges.end(),
            [](const ByteRange& a, const ByteRange& b) { return a.begin < b.begin; });

  // Each match stands for the first query word it matches (or for itself,
  // when the search found it through another spelling).
  const std::vector<std::string> query = FoldedQueryWords(result.searched);
  std::vector<std::string> keys;
  for (const ByteRange& range : ranges) {
    const std::vector<std::string> found =
        FoldedQueryWords(text.substr(range.begin, range.end - range.begin));
    const std::string word = found.empty() ? std::string() : found[0];
    std::string key = "=" + word;
    for (std::size_t q = 0; q < query.size(); ++q) {
      if (IndonesianWordMatches(word, query[q])) {
        key = Decimal(static_cast<long>(q));
        break;
      }
    }
    keys.push_back(std::move(key));
  }
  std::vector<std::string> distinct = keys;
  std::sort(distinct.begin(), distinct.end());
  const auto wanted =
      static_cast<std::size_t>(std::unique(distinct.begin(), distinct.end()) - distinct.begin());
  // The shortest stretch of matches holding every key.
  std::size_t best_first = 0, best_last = ranges.size() - 1;
  std::map<std::string, int> held;
  for (std::size_t first = 0, last = 0; last < ranges.size(); ++last) {
    ++held[keys[last]];
    while (held.size() == wanted) {
      if (ranges[last].end - ranges[first].begin <
          ranges[best_last].end - ranges[best_first].begin) {
        best_first = first;
        best_last = last;
      }
      if (--held[keys[first]] == 0) held.erase(keys[first]);
      ++first;
    }
  }

  std::size_t begin = ranges[best_first].begin;
  std::size_t end = ranges[best_last].end;
  if (begin > kContext) {
    const std::size_t space = text.find(' ', begin - kContext);
    begin = space != std::string_view::npos && space < begin ? space + 1
                                                             : CharStart(text, begin - kContext);
  } else {
    begin = 0;
  }
  if (end + kContext < text.size()) {
    const std::size_t space = text.rfind(' ', end + kContext);
    end = space != std::string_view::npos && space >= end ? space : CharStart(text, end + kContext);
  } else {
    end = text.size();
  }
  return std::string(begin > 0 ? kEllipsis : "") + std::string(text.substr(begin, end - begin)) +
         (end < text.size() ? kEllipsis : "");
}

std::string DesktopSearch::ClipboardText(Verse verse) const {
  return std::string(store_.arabic.At(verse.surah, verse.verse)) + "\n" +
         std::string(store_.translation.At(verse.surah, verse.verse)) + "\n(" + ResultName(verse) +
         ")";
}

std::string ResultId(Verse verse) { return VerseLabel(verse); }

std::optional<Verse> VerseOfResultId(std::string_view id) {
  const std::size_t colon = id.find(':');
  if (colon == std::string_view::npos) return std::nullopt;
  const auto surah = DigitsValue(id.substr(0, colon));
  const auto verse = DigitsValue(id.substr(colon + 1));
  if (!surah || !verse || GlobalNumber({*surah, *verse}) == 0) return std::nullopt;
  // Only as ResultId writes it: "02:255" or "2:+255" is no id of ours.
  if (ResultId({*surah, *verse}) != id) return std::nullopt;
  return Verse{*surah, *verse};
}

}  // namespace core
