#include "core/search/desktop_search.h"

#include <glib.h>

#include <algorithm>
#include <map>

#include "core/base/text.h"
#include "core/scripture/catalogue.h"
#include "core/scripture/citation.h"
#include "core/scripture/verse_reference.h"
#include "core/search/arabic_search.h"
#include "core/search/indonesian_search.h"
#include "core/search/query_bounds.h"

namespace core {

namespace {

constexpr const char* kTriggerWords[] = {"ayat", "quran", "alquran", "qs"};
// Latin words without a trigger word are read as Arabic typed in Latin
// letters from this many on.
constexpr std::size_t kLeastLatinReadingWords = 3;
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

// Adds the verses the answer does not hold yet; those named by reference
// (which come first) count as named.
void Add(DesktopAnswer* answer, std::vector<FoundVerse> verses, bool named) {
  for (FoundVerse& found : verses) {
    const bool known =
        std::any_of(answer->verses.begin(), answer->verses.end(),
                    [&](const FoundVerse& held) { return held.verse == found.verse; });
    if (known) continue;
    answer->verses.push_back(std::move(found));
    if (named) ++answer->named;
  }
}

void CutToMostResults(DesktopAnswer* answer) {
  if (answer->verses.size() > DesktopSearch::kMostResults) {
    answer->verses.resize(DesktopSearch::kMostResults);
  }
  answer->named = std::min(answer->named, answer->verses.size());
}

// Cuts `text` back to a whole character at or before `at`.
std::size_t CharStart(std::string_view text, std::size_t at) {
  while (at > 0 && at < text.size() && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80) --at;
  return at;
}

}  // namespace

DesktopSearch::DesktopSearch(const VerseStore& store) : store_(store), runner_(store) {}

DesktopAnswer DesktopSearch::WholeAnswer(std::string_view typed) const {
  DesktopAnswer results;
  if (QueryTooLong(typed)) return results;
  const std::vector<std::string> words = Words(typed);
  if (words.empty()) return results;
  const std::string joined = Joined(words, 0);

  const ReferenceReading reading = ReadReference(joined);
  // A surah's name or number alone is too common a word to answer.
  if (reading.kind == ReferenceReading::kReference && !reading.bare) {
    Add(&results, runner_.Run({.words = joined}).verses, true);
    return results;
  }
  if (OneOf(words[0], kTriggerWords) && words.size() > 1) {
    const std::string rest = Joined(words, 1);
    const int arabic = ArabicLetters(rest);
    if (arabic == 1) return results;
    QueryAnswer answer = runner_.Run({.words = rest, .latin_budget = DesktopLatinBudget()});
    if (answer.kind == QueryAnswer::kError) return results;
    const bool named = answer.kind == QueryAnswer::kReference;
    Add(&results, std::move(answer.verses), named);
    // The words the descriptions show, each once, as the search reads them.
    results.searched = DistinctWords(rest);
    // A surah's name is also a word of the translation.
    if (named && !HasDigit(rest)) {
      Add(&results,
          runner_.Run({.words = rest, .search_only = true, .latin_budget = DesktopLatinBudget()})
              .verses,
          false);
    }
    return results;
  }
  if (ArabicLetters(joined) >= 2) {
    Add(&results, runner_.Run({.words = joined, .search_only = true}).verses, false);
  } else if (words.size() >= kLeastLatinReadingWords && !HasDigit(joined)) {
    // Arabic typed in Latin letters, read as such alone: the translation's
    // words are not searched without a trigger word.
    Add(&results,
        runner_
            .Run({.words = joined,
                  .search_only = true,
                  .latin_budget = DesktopLatinBudget(),
                  .translation_search = false})
            .verses,
        false);
  }
  return results;
}

DesktopAnswer DesktopSearch::Answer(std::string_view typed) const {
  DesktopAnswer results = WholeAnswer(typed);
  CutToMostResults(&results);
  return results;
}

DesktopAnswer DesktopSearch::Narrow(const std::vector<Verse>& previous,
                                    std::string_view typed) const {
  DesktopAnswer results = WholeAnswer(typed);
  if (!previous.empty() && previous.size() < kMostResults && results.named == 0) {
    std::erase_if(results.verses, [&](const FoundVerse& found) {
      return std::find(previous.begin(), previous.end(), found.verse) == previous.end();
    });
  }
  CutToMostResults(&results);
  return results;
}

std::string DesktopSearch::Description(const DesktopAnswer& answer, Verse verse) const {
  const std::string_view text = store_.translation.At(verse.surah, verse.verse);
  std::vector<ByteRange> ranges;
  for (const FoundVerse& found : answer.verses) {
    if (found.verse == verse) {
      ranges = found.translation;
      break;
    }
  }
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
  const std::vector<std::string> query = FoldedQueryWords(answer.searched);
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
         std::string(store_.translation.At(verse.surah, verse.verse)) + "\n(" + QsCitation(verse) +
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
