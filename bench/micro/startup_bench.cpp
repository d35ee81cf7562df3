// Start-up of the program, each figure beside a floor measured in the same
// run (the "ratio" counter is measured / floor):
//  - the whole start-up until the reader window is on screen with the surah
//    list filled, beside a bare GTK window of the same size shown and drawn;
//  - the data-file checks plus loading alone, beside a plain read of the
//    three files' bytes.
// The window benchmarks need a display; run the binary under Xvfb (without
// a window manager, so every window keeps its 640 x 480 design size):
//   xvfb-run -a -s "-screen 0 1366x768x24" build/bench/kelvanta_bench
// Build with -DKELVANTA_BENCH=ON, in Release for meaningful figures.
#include <benchmark/benchmark.h>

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
#include "toolkit/application.h"
#include "toolkit/string_grid.h"
#include "windows/program.h"
#include "windows/reader_window.h"

namespace {

constexpr int kDesignWidth = 640;
constexpr int kDesignHeight = 480;

void ReportRatio(benchmark::State& state, const char* baseline, double total_seconds) {
  const double floor = bench::Baseline(baseline);
  if (floor > 0 && state.iterations() > 0) {
    state.counters["ratio"] = total_seconds / static_cast<double>(state.iterations()) / floor;
  }
}

// The floor of start-up: a plain top-level window of the reader window's
// size, shown and drawn the same way, with nothing in it.
void BM_StartupFloor_BareWindow(benchmark::State& state) {
  if (!bench::GtkReady()) {
    state.SkipWithError("no X display; run under xvfb-run");
    return;
  }
  double total = 0;
  for (auto _ : state) {
    const auto start = bench::Clock::now();
    GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    gtk_window_set_default_size(GTK_WINDOW(window), kDesignWidth, kDesignHeight);
    bench::ExposeWatch watch(window);
    gtk_widget_show(window);
    const bool drawn = watch.Wait();
    const double seconds = bench::Seconds(start, bench::Clock::now());
    state.SetIterationTime(seconds);
    total += seconds;
    gtk_widget_destroy(window);
    bench::DrainEvents();
    if (!drawn) {
      state.SkipWithError("the bare window was never drawn");
      return;
    }
  }
  bench::RememberBaseline("bare window", total, state.iterations());
}
BENCHMARK(BM_StartupFloor_BareWindow)->UseManualTime()->Unit(benchmark::kMillisecond);

// From building the program to the reader window drawn with its surah list
// filled: window creation, the two check passes, loading and the fill.
void BM_Startup_ReaderWindowShown(benchmark::State& state) {
  if (!bench::GtkReady()) {
    state.SkipWithError("no X display; run under xvfb-run");
    return;
  }
  bench::DataWorkDir dir;
  if (!dir.ok()) {
    state.SkipWithError("cannot copy the data files");
    return;
  }
  bench::DialogCatcher dialogs;
  double total = 0;
  for (auto _ : state) {
    toolkit::Application::Instance().Reset();
    const auto start = bench::Clock::now();
    auto program = std::make_unique<Program>();
    bench::ExposeWatch watch(program->reader_window().window());
    program->reader_window().Show();
    const bool drawn = watch.Wait();
    const double seconds = bench::Seconds(start, bench::Clock::now());
    state.SetIterationTime(seconds);
    total += seconds;
    const bool filled = program->reader_window().surah_list.Cell(2, 114).size() > 0;
    program.reset();
    bench::DrainEvents();
    toolkit::Application::Instance().Reset();
    if (!drawn || !filled || !dialogs.quiet()) {
      state.SkipWithError(!dialogs.quiet() ? dialogs.texts().front().c_str()
                                           : "the reader window was not drawn and filled");
      return;
    }
  }
  ReportRatio(state, "bare window", total);
}
BENCHMARK(BM_Startup_ReaderWindowShown)->UseManualTime()->Unit(benchmark::kMillisecond);

// The floor of loading: the three files' bytes read once into a buffer.
void BM_LoadFloor_ReadBytes(benchmark::State& state) {
  const std::string dir = KELVANTA_DATA_DIR;
  std::vector<char> buffer(1 << 20);
  double total = 0;
  for (auto _ : state) {
    const auto start = bench::Clock::now();
    std::size_t bytes = 0;
    for (const core::DataFile& data_file : core::kDataFiles) {
      std::FILE* file = std::fopen((dir + "/" + data_file.name).c_str(), "rb");
      if (file == nullptr) {
        state.SkipWithError("cannot open a data file");
        return;
      }
      std::size_t got = 0;
      while ((got = std::fread(buffer.data(), 1, buffer.size(), file)) > 0) bytes += got;
      std::fclose(file);
    }
    benchmark::DoNotOptimize(bytes);
    const double seconds = bench::Seconds(start, bench::Clock::now());
    state.SetIterationTime(seconds);
    total += seconds;
  }
  bench::RememberBaseline("read bytes", total, state.iterations());
}
BENCHMARK(BM_LoadFloor_ReadBytes)->UseManualTime()->Unit(benchmark::kMillisecond);

// What the reader's show handler does before filling the list: both check
// passes over the delivered files, then loading into a fresh verse store.
void BM_Load_ChecksAndVerseStore(benchmark::State& state) {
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
    auto store = std::make_unique<core::VerseStore>();
    core::LoadVerseStoreByName(*store);
    benchmark::DoNotOptimize(store->arabic.At(114, 6).size());
    const double seconds = bench::Seconds(start, bench::Clock::now());
    state.SetIterationTime(seconds);
    total += seconds;
  }
  if (failures > 0) {
    state.SkipWithError("the delivered data files fail their own checks");
    return;
  }
  ReportRatio(state, "read bytes", total);
}
BENCHMARK(BM_Load_ChecksAndVerseStore)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
