// The full-text search over the shipped scripture, set beside its floor: a
// bare memmem pass over the same entries lower-cased beforehand, which is
// what the scan would cost if lower-casing and the hit list were free.
#include <benchmark/benchmark.h>
#include <string.h>  // memmem

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/catalogue.h"
#include "core/search.h"
#include "core/text.h"
#include "core/verse_store.h"

namespace {

struct Scripture {
  core::VerseStore store;
  // Every translation entry in scan order, already lower-cased.
  std::vector<std::string> lowered;
};

const Scripture& LoadedScripture() {
  static const Scripture* scripture = [] {
    auto* s = new Scripture;
    const std::string dir = KELVANTA_DATA_DIR;
    try {
      core::LoadSurahHeadings(dir + "/quran-surah.txt", s->store);
      core::LoadVerses(dir + "/indonesian.txt", s->store.translation);
      core::LoadVerses(dir + "/quran-text.txt", s->store.arabic);
    } catch (const std::exception& e) {
      std::fprintf(stderr, "cannot load the data files: %s\n", e.what());
      std::exit(1);
    }
    core::SetLatinNames(s->store);
    for (int surah = 1; surah <= core::kSurahCount; ++surah) {
      for (int index = 0; index <= core::VerseCount(surah); ++index) {
        s->lowered.push_back(core::LowerAscii(s->store.translation.At(surah, index)));
      }
    }
    return s;
  }();
  return *scripture;
}

bool Has(const std::string& entry, const char* word) {
  return memmem(entry.data(), entry.size(), word, strlen(word)) != nullptr;
}

void RunSearchBench(benchmark::State& state, const char* query, core::SearchMode mode) {
  const Scripture& scripture = LoadedScripture();
  const core::SearchOptions options{query, mode, core::SearchScript::kLatin};
  std::vector<std::string> words;
  std::size_t hits = 0;
  for (auto _ : state) {
    hits = core::RunSearch(scripture.store, options, words).size();
    benchmark::DoNotOptimize(hits);
  }
  state.counters["hits"] = static_cast<double>(hits);
}

void MemmemFloorBench(benchmark::State& state, std::vector<const char*> words) {
  const Scripture& scripture = LoadedScripture();
  std::size_t hits = 0;
  for (auto _ : state) {
    hits = 0;
    for (const std::string& entry : scripture.lowered) {
      bool all = true;
      for (const char* word : words) {
        if (!Has(entry, word)) {
          all = false;
          break;
        }
      }
      hits += all;
    }
    benchmark::DoNotOptimize(hits);
  }
  state.counters["hits"] = static_cast<double>(hits);
}

void Shabiin_RunSearch(benchmark::State& state) {
  RunSearchBench(state, "shabiin", core::SearchMode::kOrdered);
}
void Shabiin_MemmemFloor(benchmark::State& state) { MemmemFloorBench(state, {"shabiin"}); }
void OrangKafir_RunSearch(benchmark::State& state) {
  RunSearchBench(state, "orang kafir", core::SearchMode::kUnordered);
}
void OrangKafir_MemmemFloor(benchmark::State& state) {
  MemmemFloorBench(state, {"orang", "kafir"});
}

BENCHMARK(Shabiin_RunSearch)->Unit(benchmark::kMicrosecond);
BENCHMARK(Shabiin_MemmemFloor)->Unit(benchmark::kMicrosecond);
BENCHMARK(OrangKafir_RunSearch)->Unit(benchmark::kMicrosecond);
BENCHMARK(OrangKafir_MemmemFloor)->Unit(benchmark::kMicrosecond);

}  // namespace
