// One query as a user types it, answered the same way wherever it comes
// from (the search command, a desktop search provider): a reference when
// the words read as one, else a search, in Arabic when they hold an Arabic
// letter, else in the Indonesian translation.
#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "core/scripture/verse_store.h"
#include "core/search/arabic_search.h"
#include "core/search/indonesian_search.h"
#include "core/search/verse_match.h"

namespace core {

struct VerseQuery {
  std::string words;         // the query, words joined by single spaces
  bool search_only = false;  // never read the words as a reference
  WordOrder order = WordOrder::kAnyOrder;
  bool exact = false;  // exactly the search window's search (a search only)
};

struct FoundVerse {
  int surah = 0;
  int verse = 0;                       // 0: a surah's heading entry (exact searches only)
  std::string label;                   // the search window's row label (exact searches only)
  std::vector<ByteRange> arabic;       // what matched, in the stored Arabic text
  std::vector<ByteRange> translation;  // and in the stored translation
};

struct QueryAnswer {
  enum Kind { kReference, kArabicSearch, kLatinSearch, kError };
  Kind kind = kError;
  std::string error;  // kError: why, in Indonesian
  std::vector<FoundVerse> verses;
  // Forgiving Arabic searches: the stored words that matched, with the
  // number of verses each is found in.
  std::vector<StoredForm> stored_forms;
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

  const VerseStore& store_;
  SearchUse use_;
  mutable std::once_flag arabic_made_;
  mutable std::unique_ptr<ForgivingArabicSearch> arabic_;
  mutable std::once_flag indonesian_made_;
  mutable std::unique_ptr<IndonesianSearch> indonesian_;
};

}  // namespace core
