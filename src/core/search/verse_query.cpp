#include "core/search/verse_query.h"

#include <algorithm>

#include "core/base/text.h"
#include "core/scripture/verse_reference.h"
#include "core/search/exact_search.h"
#include "core/search/marking.h"

namespace core {
namespace {

// Character ranges of a text as bytes of it.
std::vector<ByteRange> BytesOf(std::string_view text, std::vector<MarkRange> marks) {
  std::sort(marks.begin(), marks.end(),
            [](const MarkRange& a, const MarkRange& b) { return a.start < b.start; });
  std::vector<ByteRange> ranges;
  std::size_t byte = 0;
  long character = 0;
  auto advance_to = [&](long target) {
    while (character < target && byte < text.size()) {
      byte += DisplayCharLength(text, byte);
      ++character;
    }
    return byte;
  };
  for (const MarkRange& mark : marks) {
    // The words of an unordered query may overlap; such marks are joined.
    if (mark.start < character) {
      byte = 0;
      character = 0;
    }
    const std::size_t begin = advance_to(mark.start);
    const std::size_t end = advance_to(mark.start + mark.length);
    if (!ranges.empty() && begin <= ranges.back().end) {
      ranges.back().end = std::max(ranges.back().end, end);
    } else {
      ranges.push_back({begin, end});
    }
  }
  return ranges;
}

}  // namespace

VerseQueryRunner::VerseQueryRunner(const VerseStore& store, SearchUse use)
    : store_(store), use_(use) {}
VerseQueryRunner::~VerseQueryRunner() = default;

QueryAnswer VerseQueryRunner::Run(const VerseQuery& query) const {
  if (query.exact) return RunExact(query);
  QueryAnswer answer;
  if (!query.search_only) {
    const ReferenceReading reading = ReadReference(query.words);
    if (reading.kind == ReferenceReading::kError) {
      answer.error = reading.error;
      return answer;
    }
    if (reading.kind == ReferenceReading::kReference) {
      answer.kind = QueryAnswer::kReference;
      for (const Verse& verse : VersesOf(reading.range)) {
        answer.verses.push_back({verse.surah, verse.verse, {}, {}, {}, MatchKind::kReference, 0});
      }
      return answer;
    }
  }
  if (HasArabicLetter(query.words)) {
    if (!arabic_) {
      arabic_ = std::make_unique<ForgivingArabicSearch>(store_, CatalogueVerseCounts(), use_);
    }
    answer.kind = QueryAnswer::kArabicSearch;
    const std::vector<VerseMatch> matches = arabic_->Find(query.words, query.order);
    for (const VerseMatch& match : matches) {
      answer.verses.push_back(
          {match.surah, match.verse, {}, match.ranges, {}, MatchKind::kArabic, 0});
    }
    answer.stored_forms = arabic_->StoredForms(matches);
    return answer;
  }
  return RunLatin(query);
}

QueryAnswer VerseQueryRunner::RunLatin(const VerseQuery& query) const {
  QueryAnswer answer;
  answer.kind = QueryAnswer::kLatinSearch;
  if (!indonesian_ && query.translation_search) {
    indonesian_ = std::make_unique<IndonesianSearch>(store_);
  }
  std::vector<VerseMatch> found;
  if (query.translation_search) found = indonesian_->Find(query.words, query.order);
  // The hits that hold the words as one phrase rank above the others (a
  // single word is always one).
  const bool one_word = FoldedQueryWords(query.words).size() <= 1;
  std::vector<VerseMatch> phrase;
  if (query.order == WordOrder::kAnyOrder && !found.empty() && !one_word) {
    phrase = indonesian_->Find(query.words, WordOrder::kPhrase);
  }
  std::size_t next_phrase = 0;
  for (VerseMatch& match : found) {
    bool whole = query.order == WordOrder::kPhrase || one_word;
    while (next_phrase < phrase.size() &&
           (phrase[next_phrase].surah < match.surah || (phrase[next_phrase].surah == match.surah &&
                                                        phrase[next_phrase].verse < match.verse))) {
      ++next_phrase;
    }
    if (next_phrase < phrase.size() && phrase[next_phrase].surah == match.surah &&
        phrase[next_phrase].verse == match.verse) {
      whole = true;
    }
    answer.verses.push_back({match.surah,
                             match.verse,
                             {},
                             {},
                             std::move(match.ranges),
                             MatchKind::kTranslation,
                             whole ? 3 : 1});
  }
  if (query.latin_reading &&
      LatinArabicSearch::KeyLength(query.words) >= query.latin_budget.shortest) {
    if (!latin_arabic_) latin_arabic_ = std::make_unique<LatinArabicSearch>(store_);
    for (LatinArabicHit& hit : latin_arabic_->Find(query.words, query.latin_budget)) {
      const auto known = std::find_if(
          answer.verses.begin(), answer.verses.end(),
          [&](const FoundVerse& v) { return v.surah == hit.surah && v.verse == hit.verse; });
      const int score = hit.edits == 0 ? 2 : 1 - hit.edits;
      if (known != answer.verses.end()) {
        // Found both ways: it ranks as the closer of the two, marked in both.
        known->arabic = std::move(hit.arabic);
        if (score > known->score) {
          known->score = score;
          known->match = MatchKind::kLatin;
        }
        continue;
      }
      answer.verses.push_back(
          {hit.surah, hit.verse, {}, std::move(hit.arabic), {}, MatchKind::kLatin, score});
    }
  }
  if (!query.reading_order) {
    // Best first, ties in reading order.
    std::stable_sort(answer.verses.begin(), answer.verses.end(),
                     [](const FoundVerse& a, const FoundVerse& b) { return a.score > b.score; });
  } else {
    std::stable_sort(answer.verses.begin(), answer.verses.end(),
                     [](const FoundVerse& a, const FoundVerse& b) {
                       return a.surah != b.surah ? a.surah < b.surah : a.verse < b.verse;
                     });
  }
  return answer;
}

QueryAnswer VerseQueryRunner::RunExact(const VerseQuery& query) const {
  SearchOptions options;
  options.typed_query = query.words;
  options.mode = query.order == WordOrder::kPhrase ? SearchMode::kOrdered : SearchMode::kUnordered;
  options.script = HasArabicLetter(query.words) ? SearchScript::kArabic : SearchScript::kLatin;
  const bool arabic = options.script == SearchScript::kArabic;
  const std::string compared = EffectiveQuery(options);

  QueryAnswer answer;
  answer.kind = arabic ? QueryAnswer::kArabicSearch : QueryAnswer::kLatinSearch;
  for (SearchHit& hit : RunSearch(store_, options)) {
    FoundVerse found{hit.surah, hit.index, std::move(hit.label),
                     {},        {},        arabic ? MatchKind::kArabic : MatchKind::kTranslation,
                     0};
    const std::string_view text =
        (arabic ? store_.arabic : store_.translation).At(hit.surah, hit.index);
    const std::vector<MarkRange> marks = options.mode == SearchMode::kOrdered
                                             ? OrderedMarks(text, compared)
                                             : UnorderedMarks(text, compared);
    (arabic ? found.arabic : found.translation) = BytesOf(text, marks);
    answer.verses.push_back(std::move(found));
  }
  return answer;
}

}  // namespace core
