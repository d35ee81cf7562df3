// The forgiving Arabic search after loading, in-process, set beside its
// floor: one memmem pass of the query's folded form over the folded text,
// which is what the search would cost if its letter classes, the optional
// letters and mapping the matches back were free. Each search is followed
// by its floor in the listing.
#include <benchmark/benchmark.h>
#include <string.h>  // memmem

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/arabic_search.h"
#include "core/verse_store.h"

namespace {

const core::ForgivingArabicSearch& LoadedSearch() {
  static const core::ForgivingArabicSearch* search = [] {
    auto* store = new core::VerseStore;
    try {
      core::LoadVerses(std::string(KELVANTA_DATA_DIR) + "/quran-text.txt", store->arabic);
    } catch (const std::exception& e) {
      std::fprintf(stderr, "cannot load the data files: %s\n", e.what());
      std::exit(1);
    }
    return new core::ForgivingArabicSearch(*store);
  }();
  return *search;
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
  const std::string& text = search.FoldedText();
  std::vector<std::string> needles;
  for (const char* query : queries) {
    const core::VerseMatch first = search.Find(query, core::WordOrder::kPhrase).at(0);
    const std::string_view verse = search.StoredText(first.surah, first.verse);
    const core::ByteRange range = first.ranges.at(0);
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
void Allah_Find(benchmark::State& state) { FindBench(state, "الله", core::WordOrder::kPhrase); }
void Allah_MemmemFloor(benchmark::State& state) { MemmemFloorBench(state, {"الله"}); }
void Kitab_Find(benchmark::State& state) { FindBench(state, "الكتاب", core::WordOrder::kPhrase); }
void Kitab_MemmemFloor(benchmark::State& state) { MemmemFloorBench(state, {"الكتاب"}); }
void Alima_Find(benchmark::State& state) { FindBench(state, "علم", core::WordOrder::kPhrase); }
void Alima_MemmemFloor(benchmark::State& state) { MemmemFloorBench(state, {"علم"}); }
// Several words: a phrase with a joined vocative, and two words in any
// order (its floor: one pass for each word).
void YaAyyuhaAlladhina_Find(benchmark::State& state) {
  FindBench(state, "يا أيها الذين آمنوا", core::WordOrder::kPhrase);
}
void YaAyyuhaAlladhina_MemmemFloor(benchmark::State& state) {
  MemmemFloorBench(state, {"يا أيها الذين آمنوا"});
}
void RabbAllah_AnyOrderFind(benchmark::State& state) {
  FindBench(state, "رب الله", core::WordOrder::kAnyOrder);
}
void RabbAllah_MemmemFloor(benchmark::State& state) { MemmemFloorBench(state, {"رب", "الله"}); }

BENCHMARK(Allah_Find)->Unit(benchmark::kMicrosecond);
BENCHMARK(Allah_MemmemFloor)->Unit(benchmark::kMicrosecond);
BENCHMARK(Kitab_Find)->Unit(benchmark::kMicrosecond);
BENCHMARK(Kitab_MemmemFloor)->Unit(benchmark::kMicrosecond);
BENCHMARK(Alima_Find)->Unit(benchmark::kMicrosecond);
BENCHMARK(Alima_MemmemFloor)->Unit(benchmark::kMicrosecond);
BENCHMARK(YaAyyuhaAlladhina_Find)->Unit(benchmark::kMicrosecond);
BENCHMARK(YaAyyuhaAlladhina_MemmemFloor)->Unit(benchmark::kMicrosecond);
BENCHMARK(RabbAllah_AnyOrderFind)->Unit(benchmark::kMicrosecond);
BENCHMARK(RabbAllah_MemmemFloor)->Unit(benchmark::kMicrosecond);

}  // namespace
