#include "core/search/verse_query.h"

#include <algorithm>

#include "core/base/text.h"
#include "core/scripture/surah_names.h"
#include "core/scripture/verse_reference.h"
#include "core/search/exact_search.h"
#include "core/search/marking.h"

namespace core {
namespace {

// Marks in order, those that overlap or touch joined into one, as a
// FoundVerse holds them: the words of an unordered query may overlap, and
// two occurrences may follow each other without a gap.
void JoinMarks(std::vector<ByteRange>& marks) {
  std::sort(marks.begin(), marks.end(),
            [](const ByteRange& a, const ByteRange& b) { return a.begin < b.begin; });
  std::size_t kept = 0;
  for (const ByteRange& mark : marks) {
    if (kept > 0 && mark.begin <= marks[kept - 1].end) {
      marks[kept - 1].end = std::max(marks[kept - 1].end, mark.end);
    } else {
      marks[kept++] = mark;
    }
  }
  marks.resize(kept);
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
      for (const Verse& verse : VersesInReadingOrder(reading.ranges)) {
        answer.verses.push_back({verse, {}, {}});
      }
      return answer;
    }
  }
  if (HasArabicLetter(query.words)) {
    if (!arabic_) {
      arabic_ = std::make_unique<ForgivingArabicSearch>(store_, CatalogueVerseCounts(), use_);
    }
    answer.kind = QueryAnswer::kArabicSearch;
    answer.verses = arabic_->Find(query.words, query.order);
    answer.stored_forms = arabic_->StoredForms(answer.verses);
    return answer;
  }
  if (!indonesian_) indonesian_ = std::make_unique<IndonesianSearch>(store_);
  answer.kind = QueryAnswer::kLatinSearch;
  answer.verses = indonesian_->Find(query.words, query.order);
  if (answer.verses.empty() && !query.search_only && query.words.find(' ') == std::string::npos) {
    answer.near_surahs = NearSurahs(query.words, 3);
  }
  return answer;
}

QueryAnswer VerseQueryRunner::RunExact(const VerseQuery& query) const {
  SearchOptions options;
  options.typed_query = query.words;
  options.order = query.order;
  options.script = HasArabicLetter(query.words) ? SearchScript::kArabic : SearchScript::kLatin;
  const bool arabic = options.script == SearchScript::kArabic;
  const std::string compared = EffectiveQuery(options);

  QueryAnswer answer;
  answer.kind = arabic ? QueryAnswer::kArabicSearch : QueryAnswer::kLatinSearch;
  answer.verses = RunSearch(store_, options);
  const VerseTable& table = arabic ? store_.arabic : store_.translation;
  for (FoundVerse& found : answer.verses) {
    const std::string_view text = table.At(found.verse.surah, found.verse.verse);
    std::vector<ByteRange> marks = options.order == WordOrder::kPhrase
                                       ? OrderedMarks(text, compared)
                                       : UnorderedMarks(text, compared);
    JoinMarks(marks);
    (arabic ? found.arabic : found.translation) = std::move(marks);
  }
  return answer;
}

}  // namespace core
