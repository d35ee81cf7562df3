// Arabic typed in Latin letters, in-process after loading: a five-word
// query in two spellings, beside the Indonesian search of the same words
// (which a Latin query also runs when the translation's words leave it
// something to find), and the query runner's whole answer to it
// (translation, then the Latin reading, ranked); a query many verses
// match. Also the key of every verse, built once, which the first Latin
// query of a process paid before the keys were prepared at build time,
// and taking those keys prepared beside the data files (mapped, checked,
// taken), which it pays now.
#include <benchmark/benchmark.h>

#include "core/data/data_folder.h"
#include "core/search/indonesian_search.h"
#include "core/search/latin_arabic_search.h"
#include "core/search/verse_query.h"
#include "loaded_data.h"

namespace {

struct Loaded {
  core::VerseStore store;
  const core::LatinArabicSearch* latin = nullptr;
  const core::IndonesianSearch* indonesian = nullptr;
  const core::VerseQueryRunner* runner = nullptr;
};

const Loaded& LoadedSearches() {
  static const Loaded* loaded = [] {
    auto* result = new Loaded;
    bench::LoadShippedDataOrExit(result->store);
    result->latin = new core::LatinArabicSearch(result->store);
    result->indonesian = new core::IndonesianSearch(result->store);
    result->runner = new core::VerseQueryRunner(result->store);
    result->runner->Run({.words = "warm up the runner's searches"});
    return result;
  }();
  return *loaded;
}

constexpr const char* kPesantren = "allohu laa ilaaha illaa huwal";
constexpr const char* kKemenag = "lā taqnaṭū mir raḥmatillāh, innallāha";
// Matched by nearly ninety verses, each of which the closer reading that
// ranks them is computed for.
constexpr const char* kManyVerses = "yaa ayyuhal ladziina aamanuu";

void LatinFind(benchmark::State& state, const char* query) {
  const Loaded& loaded = LoadedSearches();
  std::size_t verses = 0;
  for (auto _ : state) {
    verses = loaded.latin->Find(query, core::CommandLatinBudget()).size();
    benchmark::DoNotOptimize(verses);
  }
  state.counters["verses"] = static_cast<double>(verses);
}

void IndonesianBaseline(benchmark::State& state, const char* query) {
  const Loaded& loaded = LoadedSearches();
  std::size_t verses = 0;
  for (auto _ : state) {
    verses = loaded.indonesian->Find(query, core::WordOrder::kAnyOrder).size();
    benchmark::DoNotOptimize(verses);
  }
  state.counters["verses"] = static_cast<double>(verses);
}

void RunnerAnswer(benchmark::State& state, const char* query) {
  const Loaded& loaded = LoadedSearches();
  std::size_t verses = 0;
  for (auto _ : state) {
    verses = loaded.runner->Run({.words = query}).verses.size();
    benchmark::DoNotOptimize(verses);
  }
  state.counters["verses"] = static_cast<double>(verses);
}

void FiveWordsPesantren_LatinFind(benchmark::State& state) { LatinFind(state, kPesantren); }
void FiveWordsPesantren_IndonesianBaseline(benchmark::State& state) {
  IndonesianBaseline(state, kPesantren);
}
void FiveWordsPesantren_RunnerAnswer(benchmark::State& state) { RunnerAnswer(state, kPesantren); }
void FiveWordsKemenag_LatinFind(benchmark::State& state) { LatinFind(state, kKemenag); }
void FiveWordsKemenag_IndonesianBaseline(benchmark::State& state) {
  IndonesianBaseline(state, kKemenag);
}
void ManyVerses_LatinFind(benchmark::State& state) { LatinFind(state, kManyVerses); }
void KeyOfEveryVerse_Once(benchmark::State& state) {
  const Loaded& loaded = LoadedSearches();
  for (auto _ : state) {
    const core::LatinArabicSearch search(loaded.store);
    benchmark::DoNotOptimize(&search);
  }
}

void KeyOfEveryVerse_TakePreparedTable(benchmark::State& state) {
  static core::VerseStore* store = bench::NewBuiltDataStore();
  const core::DataDigests digests = bench::BuiltDataDigests();
  bool prepared = false;
  for (auto _ : state) {
    core::FindPreparedTables(KELVANTA_BUILT_DATA_DIR, digests, *store);
    const core::LatinArabicSearch search(*store);
    prepared = search.UsesPreparedTable();
    benchmark::DoNotOptimize(prepared);
  }
  if (!prepared) state.SkipWithError("the prepared table was not taken");
}

}  // namespace

BENCHMARK(FiveWordsPesantren_LatinFind)->Unit(benchmark::kMicrosecond);
BENCHMARK(FiveWordsPesantren_IndonesianBaseline)->Unit(benchmark::kMicrosecond);
BENCHMARK(FiveWordsPesantren_RunnerAnswer)->Unit(benchmark::kMicrosecond);
BENCHMARK(FiveWordsKemenag_LatinFind)->Unit(benchmark::kMicrosecond);
BENCHMARK(FiveWordsKemenag_IndonesianBaseline)->Unit(benchmark::kMicrosecond);
BENCHMARK(ManyVerses_LatinFind)->Unit(benchmark::kMicrosecond);
BENCHMARK(KeyOfEveryVerse_Once)->Unit(benchmark::kMillisecond);
BENCHMARK(KeyOfEveryVerse_TakePreparedTable)->Unit(benchmark::kMillisecond);
