// The full-text search over the shipped scripture, set beside its floor: a
// bare memmem pass over the same entries lower-cased beforehand, which is
// what the scan would cost if lower-casing and the hit list were free.
#include <benchmark/benchmark.h>
#include <string.h>  // memmem

#include <string>
#include <vector>

#include "core/base/text.h"
#include "core/scripture/catalogue.h"
#include "core/scripture/verse_store.h"
#include "core/search/exact_search.h"
#include "loaded_data.h"

namespace {

struct Scripture {
  core::VerseStore store;
  // Every translation and every Arabic entry in scan order, already
  // lower-cased.
  std::vector<std::string> lowered;
  std::vector<std::string> arabic_lowered;
};

const Scripture& LoadedScripture() {
  static const Scripture* scripture = [] {
    auto* s = new Scripture;
    bench::LoadShippedDataOrExit(s->store);
    for (int surah = 1; surah <= core::kSurahCount; ++surah) {
      for (int index = 0; index <= core::VerseCount(surah); ++index) {
        s->lowered.push_back(core::LowerAscii(s->store.translation.At(surah, index)));
        s->arabic_lowered.push_back(core::LowerAscii(s->store.arabic.At(surah, index)));
      }
    }
    return s;
  }();
  return *scripture;
}

bool Has(const std::string& entry, const char* word) {
  return memmem(entry.data(), entry.size(), word, strlen(word)) != nullptr;
}

void RunSearchBench(benchmark::State& state, const char* query, core::WordOrder mode,
                    core::SearchScript script = core::SearchScript::kLatin) {
  const Scripture& scripture = LoadedScripture();
  const core::SearchOptions options{query, mode, script};
  std::size_t hits = 0;
  for (auto _ : state) {
    hits = core::RunSearch(scripture.store, options).size();
    benchmark::DoNotOptimize(hits);
  }
  state.counters["hits"] = static_cast<double>(hits);
}

void MemmemFloorBench(benchmark::State& state, std::vector<const char*> words,
                      bool arabic = false) {
  const Scripture& scripture = LoadedScripture();
  const std::vector<std::string>& entries = arabic ? scripture.arabic_lowered : scripture.lowered;
  std::size_t hits = 0;
  for (auto _ : state) {
    hits = 0;
    for (const std::string& entry : entries) {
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
  RunSearchBench(state, "shabiin", core::WordOrder::kPhrase);
}
void Shabiin_MemmemFloor(benchmark::State& state) { MemmemFloorBench(state, {"shabiin"}); }
void OrangKafir_RunSearch(benchmark::State& state) {
  RunSearchBench(state, "orang kafir", core::WordOrder::kAnyOrder);
}
void OrangKafir_MemmemFloor(benchmark::State& state) {
  MemmemFloorBench(state, {"orang", "kafir"});
}

// The name of God with its marks as the data stores them (shadda before
// the fatha) and in canonical order (fatha before shadda): both find the
// same 825 verses. The floor is a memmem pass for the stored form.
constexpr const char* kAllahStored = "\u0671\u0644\u0644\u0651\u064e\u0647\u0650";
constexpr const char* kAllahCanonical = "\u0671\u0644\u0644\u064e\u0651\u0647\u0650";
void AllahStored_RunSearch(benchmark::State& state) {
  RunSearchBench(state, kAllahStored, core::WordOrder::kPhrase, core::SearchScript::kArabic);
}
void AllahCanonical_RunSearch(benchmark::State& state) {
  RunSearchBench(state, kAllahCanonical, core::WordOrder::kPhrase, core::SearchScript::kArabic);
}
void Allah_MemmemFloor(benchmark::State& state) {
  MemmemFloorBench(state, {kAllahStored}, /*arabic=*/true);
}
// Two words in the unordered mode, the second typed in canonical order.
constexpr const char* kRabbAllah =
    "\u0631\u064e\u0628\u0651\u0650 \u0671\u0644\u0644\u064e\u0651\u0647\u0650";
void RabbAllah_RunSearch(benchmark::State& state) {
  RunSearchBench(state, kRabbAllah, core::WordOrder::kAnyOrder, core::SearchScript::kArabic);
}
void RabbAllah_MemmemFloor(benchmark::State& state) {
  MemmemFloorBench(state, {"\u0631\u064e\u0628\u0651\u0650", kAllahStored}, /*arabic=*/true);
}

BENCHMARK(Shabiin_RunSearch)->Unit(benchmark::kMicrosecond);
BENCHMARK(Shabiin_MemmemFloor)->Unit(benchmark::kMicrosecond);
BENCHMARK(OrangKafir_RunSearch)->Unit(benchmark::kMicrosecond);
BENCHMARK(OrangKafir_MemmemFloor)->Unit(benchmark::kMicrosecond);
BENCHMARK(AllahStored_RunSearch)->Unit(benchmark::kMicrosecond);
BENCHMARK(AllahCanonical_RunSearch)->Unit(benchmark::kMicrosecond);
BENCHMARK(Allah_MemmemFloor)->Unit(benchmark::kMicrosecond);
BENCHMARK(RabbAllah_RunSearch)->Unit(benchmark::kMicrosecond);
BENCHMARK(RabbAllah_MemmemFloor)->Unit(benchmark::kMicrosecond);

}  // namespace
