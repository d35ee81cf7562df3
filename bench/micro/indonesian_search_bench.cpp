// The Indonesian-aware translation search after loading, in-process, each
// query set beside its floor: one memmem pass per query word over the
// lower-cased translation, the plain substring search it replaces (and
// which finds "iman" inside "bagaimana"). Reported beside the forgiving
// Arabic search's figures.
#include <benchmark/benchmark.h>
#include <string.h>  // memmem

#include <string>
#include <vector>

#include "core/base/text.h"
#include "core/search/indonesian_search.h"
#include "loaded_data.h"

namespace {

struct Loaded {
  core::VerseStore store;
  const core::IndonesianSearch* search = nullptr;
  std::string lowered;  // every verse of the translation, one a line
};

const Loaded& LoadedSearch() {
  static const Loaded* loaded = [] {
    auto* result = new Loaded;
    bench::LoadShippedDataOrExit(result->store);
    result->search = new core::IndonesianSearch(result->store);
    for (int s = 1; s <= core::kSurahCount; ++s) {
      for (int v = 1; v <= core::VerseCount(s); ++v) {
        result->lowered += core::LowerAscii(result->store.translation.At(s, v));
        result->lowered += '\n';
      }
    }
    return result;
  }();
  return *loaded;
}

void FindBench(benchmark::State& state, const char* query, core::WordOrder order) {
  const Loaded& loaded = LoadedSearch();
  std::size_t verses = 0;
  for (auto _ : state) {
    verses = loaded.search->Find(query, order).size();
    benchmark::DoNotOptimize(verses);
  }
  state.counters["verses"] = static_cast<double>(verses);
}

void MemmemFloorBench(benchmark::State& state, std::vector<const char*> words) {
  const std::string& text = LoadedSearch().lowered;
  std::size_t hits = 0;
  for (auto _ : state) {
    hits = 0;
    for (const char* word : words) {
      const std::size_t length = strlen(word);
      const char* at = text.data();
      const char* end = text.data() + text.size();
      while (const void* found = memmem(at, static_cast<std::size_t>(end - at), word, length)) {
        ++hits;
        at = static_cast<const char*>(found) + 1;
      }
    }
    benchmark::DoNotOptimize(hits);
  }
  state.counters["hits"] = static_cast<double>(hits);
}

void Sayang_Find(benchmark::State& state) {
  FindBench(state, "sayang", core::WordOrder::kAnyOrder);
}
void Sayang_MemmemFloor(benchmark::State& state) { MemmemFloorBench(state, {"sayang"}); }
void Iman_Find(benchmark::State& state) { FindBench(state, "iman", core::WordOrder::kAnyOrder); }
void Iman_MemmemFloor(benchmark::State& state) { MemmemFloorBench(state, {"iman"}); }
void HariKiamat_PhraseFind(benchmark::State& state) {
  FindBench(state, "hari kiamat", core::WordOrder::kPhrase);
}
void HariKiamat_MemmemFloor(benchmark::State& state) { MemmemFloorBench(state, {"hari kiamat"}); }
void AllahRasul_AnyOrderFind(benchmark::State& state) {
  FindBench(state, "allah rasul", core::WordOrder::kAnyOrder);
}
void AllahRasul_MemmemFloor(benchmark::State& state) {
  MemmemFloorBench(state, {"allah", "rasul"});
}
// Folding the translation once, which the first Latin query of a process
// pays.
void Fold_Once(benchmark::State& state) {
  const Loaded& loaded = LoadedSearch();
  for (auto _ : state) {
    const core::IndonesianSearch search(loaded.store);
    benchmark::DoNotOptimize(&search);
  }
}

}  // namespace

BENCHMARK(Sayang_Find)->Unit(benchmark::kMicrosecond);
BENCHMARK(Sayang_MemmemFloor)->Unit(benchmark::kMicrosecond);
BENCHMARK(Iman_Find)->Unit(benchmark::kMicrosecond);
BENCHMARK(Iman_MemmemFloor)->Unit(benchmark::kMicrosecond);
BENCHMARK(HariKiamat_PhraseFind)->Unit(benchmark::kMicrosecond);
BENCHMARK(HariKiamat_MemmemFloor)->Unit(benchmark::kMicrosecond);
BENCHMARK(AllahRasul_AnyOrderFind)->Unit(benchmark::kMicrosecond);
BENCHMARK(AllahRasul_MemmemFloor)->Unit(benchmark::kMicrosecond);
BENCHMARK(Fold_Once)->Unit(benchmark::kMillisecond);
