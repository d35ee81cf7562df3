// Full-text search over the verse store, in the translation (Latin) or the
// Arabic table, ordered (kPhrase: the query as one piece) or unordered
// (kAnyOrder: every space-separated word somewhere in the entry). A linear
// scan of all 6,350 entries (each surah's slot 0 and its verses),
// byte-wise, no index.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/scripture/catalogue.h"
#include "core/scripture/verse_store.h"
#include "core/search/verse_match.h"

namespace core {

enum class SearchScript { kLatin, kArabic };

struct SearchOptions {
  std::string typed_query;  // the query field's text, as typed
  WordOrder order = WordOrder::kPhrase;
  SearchScript script = SearchScript::kLatin;
};

// Splits text at every occurrence of the delimiter, keeping empty pieces:
// "a  b" gives a, "", b; " a" gives "", a; an empty text gives no piece.
void SplitWords(char delimiter, std::string_view text, std::vector<std::string>& list);

// The query a search compares: lower-cased (Latin) or as typed (Arabic).
std::string EffectiveQuery(const SearchOptions& options);

// Runs the search and gives back the entries it finds in reading order
// (verse 0: a surah's entry 0), without ranges: where the query stands in
// an entry is marking's to say (marking.h), for the one row a user chooses
// or, in the query runner, for each. `on_guard` is called when a verse
// count would take the scan past index 300: the rest of that surah is
// skipped.
std::vector<FoundVerse> RunSearch(const VerseStore& store, const SearchOptions& options,
                                  const VerseCounts& counts = CatalogueVerseCounts(),
                                  const std::function<void()>& on_guard = {});

// What a screen reader is told once a search has listed its rows:
// "2 ayat ditemukan", or "Tidak ada ayat yang ditemukan" for none.
std::string FoundRowsAnnouncement(std::size_t rows);

}  // namespace core
