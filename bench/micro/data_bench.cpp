// The data files before the first window: the digest checks beside one MD5
// of each file's bytes read whole, and the verse store's loading with the
// heap it keeps (the "heap_MB" counter, from the allocator's own figures).
//   build-bench/bench/kelvanta_bench --benchmark_filter='Digest|VerseStore'
#include <benchmark/benchmark.h>
#include <glib.h>
#include <malloc.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "core/data/data_check.h"
#include "core/data/data_folder.h"
#include "core/product/char_table.h"
#include "core/product/data_files.h"
#include "core/scripture/verse_store.h"
#include "gui_bench.h"

namespace {

std::size_t HeapInUse() {
  const struct mallinfo2 info = mallinfo2();
  return info.uordblks + info.hblkhd;  // small blocks and mapped ones
}

// The floor of the checks: each file read whole in one go and digested once.
void BM_DigestFloor_WholeFileMd5(benchmark::State& state) {
  const std::string dir = KELVANTA_DATA_DIR;
  double total = 0;
  for (auto _ : state) {
    const auto start = bench::Clock::now();
    for (const core::DataFile& file : core::kDataFiles) {
      gchar* bytes = nullptr;
      gsize length = 0;
      if (!g_file_get_contents((dir + "/" + file.name).c_str(), &bytes, &length, nullptr)) {
        state.SkipWithError("cannot read a data file");
        return;
      }
      gchar* digest = g_compute_checksum_for_data(G_CHECKSUM_MD5,
                                                  reinterpret_cast<const guchar*>(bytes), length);
      benchmark::DoNotOptimize(digest[0]);
      g_free(digest);
      g_free(bytes);
    }
    const double seconds = bench::Seconds(start, bench::Clock::now());
    state.SetIterationTime(seconds);
    total += seconds;
  }
  bench::RememberBaseline("md5 once", total, state.iterations());
}
BENCHMARK(BM_DigestFloor_WholeFileMd5)->UseManualTime()->Unit(benchmark::kMillisecond);

// Both passes of the product's checks over the delivered files.
void BM_Digest_DataFileChecks(benchmark::State& state) {
  bench::DataWorkDir dir;  // the checks open the files by bare name
  if (!dir.ok()) {
    state.SkipWithError("cannot copy the data files");
    return;
  }
  core::CharTable chars;
  chars.Fill();
  const core::DataFileChecks checks = core::ProductDataFileChecks(chars);
  int failures = 0;
  double total = 0;
  for (auto _ : state) {
    const auto start = bench::Clock::now();
    failures += core::RunDataFileChecks(checks, [](const std::string&) {});
    const double seconds = bench::Seconds(start, bench::Clock::now());
    state.SetIterationTime(seconds);
    total += seconds;
  }
  if (failures > 0) {
    state.SkipWithError("the delivered data files fail their own checks");
    return;
  }
  const double floor = bench::Baseline("md5 once");
  if (floor > 0 && state.iterations() > 0) {
    state.counters["ratio"] = total / static_cast<double>(state.iterations()) / floor;
  }
}
BENCHMARK(BM_Digest_DataFileChecks)->UseManualTime()->Unit(benchmark::kMillisecond);

// Loading the three files into a fresh store, as the show handler does, and
// the heap the filled store holds (taken once, outside the timing: asking
// the allocator walks its free lists).
std::unique_ptr<core::VerseStore> LoadStore(const std::string& dir) {
  auto store = std::make_unique<core::VerseStore>();
  core::LoadVerseStore(dir, *store);
  return store;
}

void BM_VerseStore_LoadAndHeap(benchmark::State& state) {
  const std::string dir = KELVANTA_DATA_DIR;
  const std::size_t before = HeapInUse();
  auto kept = LoadStore(dir);
  const double heap = static_cast<double>(HeapInUse() - before) / (1024.0 * 1024.0);
  kept.reset();
  for (auto _ : state) {
    auto store = LoadStore(dir);
    benchmark::DoNotOptimize(store->arabic.At(114, 6).size());
  }
  state.counters["heap_MB"] = heap;
}
BENCHMARK(BM_VerseStore_LoadAndHeap)->Unit(benchmark::kMillisecond);

}  // namespace
