#include "core/search/verse_query.h"

#include <algorithm>

#include "core/base/text.h"
#include "core/scripture/verse_reference.h"
#include "core/search/exact_search.h"
#include "core/search/marking.h"
#include "core/search/query_bounds.h"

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
  QueryAnswer answer;
  if (QueryTooLong(query.words)) {
    answer.error = kQueryTooLongMessage;
    return answer;
  }
  if (query.exact) return RunExact(query);
  if (!query.search_only) {
    const ReferenceReading reading = ReadReference(query.words);
    if (reading.kind == ReferenceReading::kError) {
      answer.error = reading.error;
      return answer;
    }
    if (reading.kind == ReferenceReading::kReference) {
      answer.kind = QueryAnswer::kReference;
      for (const Verse& verse : VersesOf(reading.range)) {
        answer.verses.push_back({verse.surah, verse.verse, {}, {}, {}});
      }
      return answer;
    }
  }
  // In any order, a word typed again adds nothing but work.
  const std::string words =
      query.order == WordOrder::kAnyOrder ? DistinctWords(query.words) : query.words;
  if (HasArabicLetter(words)) {
    std::call_once(arabic_made_, [&] {
      arabic_ = std::make_unique<ForgivingArabicSearch>(store_, CatalogueVerseCounts(), use_);
    });
    answer.kind = QueryAnswer::kArabicSearch;
    const std::vector<VerseMatch> matches = arabic_->Find(words, query.order);
    for (const VerseMatch& match : matches) {
      answer.verses.push_back({match.surah, match.verse, {}, match.ranges, {}});
    }
    answer.stored_forms = arabic_->StoredForms(matches);
    return answer;
  }
  std::call_once(indonesian_made_,
                 [&] { indonesian_ = std::make_unique<IndonesianSearch>(store_); });
  answer.kind = QueryAnswer::kLatinSearch;
  for (VerseMatch& match : indonesian_->Find(words, query.order)) {
    answer.verses.push_back({match.surah, match.verse, {}, {}, std::move(match.ranges)});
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
    FoundVerse found{hit.surah, hit.index, std::move(hit.label), {}, {}};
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
