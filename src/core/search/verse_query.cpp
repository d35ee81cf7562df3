#include "core/search/verse_query.h"

#include <algorithm>
#include <map>

#include "core/base/text.h"
#include "core/scripture/surah_names.h"
#include "core/scripture/verse_reference.h"
#include "core/search/exact_search.h"
#include "core/search/marking.h"
#include "core/search/query_bounds.h"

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
      for (const Verse& verse : VersesInReadingOrder(reading.ranges)) {
        answer.verses.push_back({verse, {}, {}, MatchKind::kReference, 0});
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
    answer.verses = arabic_->Find(words, query.order);
    answer.stored_forms = arabic_->StoredForms(answer.verses);
    for (FoundVerse& found : answer.verses) found.match = MatchKind::kArabic;
    return answer;
  }
  return RunLatin(query, words);
}

QueryAnswer VerseQueryRunner::RunLatin(const VerseQuery& query, const std::string& words) const {
  QueryAnswer answer;
  answer.kind = QueryAnswer::kLatinSearch;
  std::vector<FoundVerse> found;
  // Where each verse stands among the Latin reading's hits, which order
  // those of one score among themselves.
  std::map<std::pair<int, int>, std::size_t> latin_rank;
  // The translation search is made only when it may find something: the
  // list of the translation's words tells most Arabic typed in Latin
  // letters apart at once.
  if (query.translation_search &&
      TranslationMayFind(store_.prepared.Payload(kTranslationWordsTable), words)) {
    std::call_once(indonesian_made_,
                   [&] { indonesian_ = std::make_unique<IndonesianSearch>(store_); });
    found = indonesian_->Find(words, query.order);
  }
  // The hits that hold the words as one phrase rank above the others (a
  // single word is always one).
  const bool one_word = FoldedQueryWords(words).size() <= 1;
  std::vector<FoundVerse> phrase;
  if (query.order == WordOrder::kAnyOrder && !found.empty() && !one_word) {
    // The phrase as typed: a word said twice in it is part of the phrase.
    phrase = indonesian_->Find(query.words, WordOrder::kPhrase);
  }
  std::size_t next_phrase = 0;
  for (FoundVerse& match : found) {
    bool whole = query.order == WordOrder::kPhrase || one_word;
    while (next_phrase < phrase.size() &&
           GlobalNumber(phrase[next_phrase].verse) < GlobalNumber(match.verse)) {
      ++next_phrase;
    }
    if (next_phrase < phrase.size() && phrase[next_phrase].verse == match.verse) whole = true;
    match.match = MatchKind::kTranslation;
    match.score = whole ? 3 : 1;
    answer.verses.push_back(std::move(match));
  }
  if (query.latin_reading &&
      LatinArabicSearch::KeyLength(query.words) >= query.latin_budget.shortest) {
    // The Latin reading keeps every word as typed: a passage may say a
    // word again ("qul a'udzu birabbin nas, malikin nas, ilahin nas").
    std::call_once(latin_arabic_made_,
                   [&] { latin_arabic_ = std::make_unique<LatinArabicSearch>(store_); });
    std::vector<LatinArabicHit> hits = latin_arabic_->Find(query.words, query.latin_budget);
    for (std::size_t i = 0; i < hits.size(); ++i)
      latin_rank[{hits[i].verse.surah, hits[i].verse.verse}] = i;
    for (LatinArabicHit& hit : hits) {
      const auto known = std::find_if(answer.verses.begin(), answer.verses.end(),
                                      [&](const FoundVerse& v) { return v.verse == hit.verse; });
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
      answer.verses.push_back({hit.verse, std::move(hit.arabic), {}, MatchKind::kLatin, score});
    }
  }
  if (!query.reading_order) {
    // Best first; ties of the Latin reading as close to the letters as
    // typed first, the others in reading order. One score holds hits of
    // one kind only.
    auto rank = [&](const FoundVerse& found) {
      const auto known = latin_rank.find({found.verse.surah, found.verse.verse});
      return found.match == MatchKind::kLatin && known != latin_rank.end() ? known->second : 0;
    };
    std::stable_sort(answer.verses.begin(), answer.verses.end(),
                     [&](const FoundVerse& a, const FoundVerse& b) {
                       if (a.score != b.score) return a.score > b.score;
                       return rank(a) < rank(b);
                     });
  } else {
    std::stable_sort(answer.verses.begin(), answer.verses.end(),
                     [](const FoundVerse& a, const FoundVerse& b) {
                       return GlobalNumber(a.verse) < GlobalNumber(b.verse);
                     });
  }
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
    found.match = arabic ? MatchKind::kArabic : MatchKind::kTranslation;
  }
  return answer;
}

}  // namespace core
