// One query as a user types it, answered the same way wherever it comes
// from (the search command, a desktop search provider): a reference when
// the words read as one, else a search, in Arabic when they hold an Arabic
// letter, else in the Indonesian translation and, read as Arabic typed in
// Latin letters, in the Arabic.
#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "core/scripture/verse_store.h"
#include "core/search/arabic_search.h"
#include "core/search/indonesian_search.h"
#include "core/search/latin_arabic_search.h"
#include "core/search/verse_match.h"

namespace core {

struct VerseQuery {
  std::string words;         // the query, words joined by single spaces
  bool search_only = false;  // never read the words as a reference
  WordOrder order = WordOrder::kAnyOrder;
  bool exact = false;  // exactly the search window's search (a search only)
  // Latin words are also read as Arabic typed in Latin letters, with this
  // budget; never with `exact`.
  bool latin_reading = true;
  LatinEditBudget latin_budget = CommandLatinBudget();
  bool translation_search = true;  // Latin words are looked for in the translation
  bool reading_order = false;      // all hits in reading order, not best first
};

struct QueryAnswer {
  enum Kind { kReference, kArabicSearch, kLatinSearch, kError };
  Kind kind = kError;
  std::string error;  // kError: why, in Indonesian
  // A reference's verses in reading order, with no ranges; a search's best
  // first (or in reading order when asked), an exact search's possibly with
  // a surah's entry 0 (verse 0).
  std::vector<FoundVerse> verses;
  // Forgiving Arabic searches: the stored words that matched, with the
  // number of verses each is found in.
  std::vector<StoredForm> stored_forms;
  // A search for one name-like word that found nothing: the surahs whose
  // names it is close to ("yasn": 36), closest first, at most three.
  std::vector<int> near_surahs;
};

class VerseQueryRunner {
 public:
  // The store must outlive the runner. The searches fold the text they
  // need on their first use and keep it, ready for `use`. Run may be
  // called from several threads at once, except for exact queries.
  explicit VerseQueryRunner(const VerseStore& store, SearchUse use = SearchUse::kManyQueries);
  ~VerseQueryRunner();

  // A query past the bounds of query_bounds.h is an error before anything
  // else is read of it.
  QueryAnswer Run(const VerseQuery& query) const;

 private:
  QueryAnswer RunExact(const VerseQuery& query) const;
  // `words`: the query's words as the translation is searched for them.
  QueryAnswer RunLatin(const VerseQuery& query, const std::string& words) const;

  const VerseStore& store_;
  SearchUse use_;
  mutable std::once_flag arabic_made_;
  mutable std::unique_ptr<ForgivingArabicSearch> arabic_;
  mutable std::once_flag indonesian_made_;
  mutable std::unique_ptr<IndonesianSearch> indonesian_;
  mutable std::once_flag latin_arabic_made_;
  mutable std::unique_ptr<LatinArabicSearch> latin_arabic_;
};

}  // namespace core
