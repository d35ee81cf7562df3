// The forgiving Arabic search after loading, in-process, set beside its
// floor: one memmem pass of the query's folded form over the folded text,
// which is what the search would cost if its letter classes, the optional
// letters and mapping the matches back were free. Each search is followed
// by its floor in the listing.
#include <benchmark/benchmark.h>
#include <string.h>  // memmem

#include <string>
#include <vector>

#include "core/data/data_folder.h"
#include "core/scripture/verse_store.h"
#include "core/search/arabic_search.h"
#include "loaded_data.h"

namespace {

const core::VerseStore& LoadedStore() {
  static const core::VerseStore* store = [] {
    auto* s = new core::VerseStore;
    bench::LoadShippedDataOrExit(*s);
    return s;
  }();
  return *store;
}

const core::ForgivingArabicSearch& LoadedSearch() {
  static const core::ForgivingArabicSearch* search = new core::ForgivingArabicSearch(LoadedStore());
  return *search;
}

// What the search costs once, before its first query: folding every verse.
void ArabicForgiving_FoldAllVerses(benchmark::State& state) {
  const core::VerseStore& store = LoadedStore();
  std::size_t size = 0;
  for (auto _ : state) {
    const core::ForgivingArabicSearch search(store);
    size = search.FoldedText().size();
    benchmark::DoNotOptimize(size);
  }
  state.counters["folded_bytes"] = static_cast<double>(size);
}

// The same with the folded text prepared at build time beside the data
// files: the table mapped, checked and taken where it lies, nothing folded.
void ArabicForgiving_TakePreparedTable(benchmark::State& state) {
  static core::VerseStore* store = bench::NewBuiltDataStore();
  const core::DataDigests digests = bench::BuiltDataDigests();
  bool prepared = false;
  for (auto _ : state) {
    core::FindPreparedTables(KELVANTA_BUILT_DATA_DIR, digests, *store);
    const core::ForgivingArabicSearch search(*store, core::CatalogueVerseCounts(),
                                             core::SearchUse::kOneQuery);
    prepared = search.UsesPreparedTable();
    benchmark::DoNotOptimize(prepared);
  }
  if (!prepared) state.SkipWithError("the prepared table was not taken");
}

void FindBench(benchmark::State& state, const char* query, core::WordOrder order) {
  const core::ForgivingArabicSearch& search = LoadedSearch();
  std::size_t verses = 0;
  for (auto _ : state) {
    verses = search.Find(query, order).size();
    benchmark::DoNotOptimize(verses);
  }
  state.counters["verses"] = static_cast<double>(verses);
}

// Every occurrence of each query's folded form in the folded text, one
// pass for each. The folded form is that of the first stretch the search
// finds, so that it occurs as often as the commonest way the text writes
// the query.
void MemmemFloorBench(benchmark::State& state, std::vector<const char*> queries) {
  const core::ForgivingArabicSearch& search = LoadedSearch();
  const std::string_view text = search.FoldedText();
  std::vector<std::string> needles;
  for (const char* query : queries) {
    const core::FoundVerse first = search.Find(query, core::WordOrder::kPhrase).at(0);
    const std::string_view verse = search.StoredText(first.verse);
    const core::ByteRange range = first.arabic.at(0);
    needles.push_back(
        core::ForgivingArabicSearch::Fold(verse.substr(range.begin, range.end - range.begin)));
  }
  std::size_t hits = 0;
  for (auto _ : state) {
    hits = 0;
    for (const std::string& needle : needles) {
      const char* at = text.data();
      const char* const end = text.data() + text.size();
      while (const void* found =
                 memmem(at, static_cast<std::size_t>(end - at), needle.data(), needle.size())) {
        ++hits;
        at = static_cast<const char*>(found) + needle.size();
      }
    }
    benchmark::DoNotOptimize(hits);
  }
  state.counters["hits"] = static_cast<double>(hits);
}

// The commonest word (1,746 verses), a word whose text form has a
// superscript alef (الكتاب), and a short one found inside many words.
void ArabicForgiving_Allah(benchmark::State& state) {
  FindBench(state, "الله", core::WordOrder::kPhrase);
}
void ArabicForgiving_Allah_MemmemFloor(benchmark::State& state) {
  MemmemFloorBench(state, {"الله"});
}
void ArabicForgiving_Kitab(benchmark::State& state) {
  FindBench(state, "الكتاب", core::WordOrder::kPhrase);
}
void ArabicForgiving_Kitab_MemmemFloor(benchmark::State& state) {
  MemmemFloorBench(state, {"الكتاب"});
}
void ArabicForgiving_Alima(benchmark::State& state) {
  FindBench(state, "علم", core::WordOrder::kPhrase);
}
void ArabicForgiving_Alima_MemmemFloor(benchmark::State& state) {
  MemmemFloorBench(state, {"علم"});
}
// A word typed without its hamza (ٱلْقُرْءَانُ), found through the far
// forms only, each verse then read again by the close pattern.
void ArabicForgiving_QuranWithoutHamza(benchmark::State& state) {
  FindBench(state, "القران", core::WordOrder::kPhrase);
}
void ArabicForgiving_QuranWithoutHamza_MemmemFloor(benchmark::State& state) {
  MemmemFloorBench(state, {"القران"});
}
// Several words: a phrase with a joined vocative, and two words in any
// order (its floor: one pass for each word).
void ArabicForgiving_YaAyyuhaPhrase(benchmark::State& state) {
  FindBench(state, "يا أيها الذين آمنوا", core::WordOrder::kPhrase);
}
void ArabicForgiving_YaAyyuhaPhrase_MemmemFloor(benchmark::State& state) {
  MemmemFloorBench(state, {"يا أيها الذين آمنوا"});
}
void ArabicForgiving_RabbAllahAnyOrder(benchmark::State& state) {
  FindBench(state, "رب الله", core::WordOrder::kAnyOrder);
}
void ArabicForgiving_RabbAllahAnyOrder_MemmemFloor(benchmark::State& state) {
  MemmemFloorBench(state, {"رب", "الله"});
}

BENCHMARK(ArabicForgiving_FoldAllVerses)->Unit(benchmark::kMillisecond);
BENCHMARK(ArabicForgiving_TakePreparedTable)->Unit(benchmark::kMillisecond);
BENCHMARK(ArabicForgiving_Allah)->Unit(benchmark::kMicrosecond);
BENCHMARK(ArabicForgiving_Allah_MemmemFloor)->Unit(benchmark::kMicrosecond);
BENCHMARK(ArabicForgiving_Kitab)->Unit(benchmark::kMicrosecond);
BENCHMARK(ArabicForgiving_Kitab_MemmemFloor)->Unit(benchmark::kMicrosecond);
BENCHMARK(ArabicForgiving_Alima)->Unit(benchmark::kMicrosecond);
BENCHMARK(ArabicForgiving_Alima_MemmemFloor)->Unit(benchmark::kMicrosecond);
BENCHMARK(ArabicForgiving_QuranWithoutHamza)->Unit(benchmark::kMicrosecond);
BENCHMARK(ArabicForgiving_QuranWithoutHamza_MemmemFloor)->Unit(benchmark::kMicrosecond);
BENCHMARK(ArabicForgiving_YaAyyuhaPhrase)->Unit(benchmark::kMicrosecond);
BENCHMARK(ArabicForgiving_YaAyyuhaPhrase_MemmemFloor)->Unit(benchmark::kMicrosecond);
BENCHMARK(ArabicForgiving_RabbAllahAnyOrder)->Unit(benchmark::kMicrosecond);
BENCHMARK(ArabicForgiving_RabbAllahAnyOrder_MemmemFloor)->Unit(benchmark::kMicrosecond);

}  // namespace
