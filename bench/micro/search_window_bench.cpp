// The search window's handlers on the real windows and the shipped data,
// each timed up to the end of the redraw and set beside a floor measured in
// the same run (the "ratio" counter is measured / floor):
//  - "Cari Latin" with the empty query in the unordered mode, which lists
//    every one of the 6,350 entries, beside a bare GtkTreeView of four text
//    columns in fixed-height mode filled with the same rows; the handler
//    alone (up to the redraw, "handler_ms") is also set beside the bare
//    list's clear and fill ("handler_ratio");
//  - the ordered "Cari Latin" for "shabiin" right after that list, the
//    handler alone beside the same bare clear and fill;
//  - choosing a result row of the ordered search for "shabiin", which shows
//    the verse with the query marked, beside showing the same verse
//    unmarked (ShowSearchVerse).
// They need a display; run the binary under Xvfb (without a window manager,
// so every window keeps its 640 x 480 design size):
//   xvfb-run -a -s "-screen 0 1366x768x24" build/bench/kelvanta_bench
// Build with -DKELVANTA_BENCH=ON, in Release for meaningful figures.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "core/base/text.h"
#include "core/data/data_folder.h"
#include "core/scripture/catalogue.h"
#include "core/scripture/citation.h"
#include "core/scripture/verse_store.h"
#include "core/search/exact_search.h"
#include "gui_bench.h"
#include "toolkit/application.h"
#include "windows/program.h"
#include "windows/reader_window.h"
#include "windows/search_window.h"

namespace {

constexpr int kEveryEntry = 6350;  // 114 name entries and 6,236 verses

void ReportRatio(benchmark::State& state, const char* baseline, double total_seconds) {
  const double floor = bench::Baseline(baseline);
  if (floor > 0 && state.iterations() > 0) {
    state.counters["ratio"] = total_seconds / static_cast<double>(state.iterations()) / floor;
  }
}

// The program on the shipped data with the search window open on screen, as
// after a click on "Pencarian".
class SearchWindowSession {
 public:
  SearchWindowSession() {
    if (!dir_.ok()) return;
    toolkit::Application::Instance().Reset();
    program_ = std::make_unique<Program>();
    {
      bench::ExposeWatch watch(program_->reader_window().window());
      program_->reader_window().Show();
      if (!watch.Wait()) return;
    }
    bench::ExposeWatch watch(program_->search_window().window());
    program_->reader_window().search_button.Click();
    ready_ = watch.Wait() && dialogs_.quiet();
  }
  ~SearchWindowSession() {
    program_.reset();
    bench::DrainEvents();
    toolkit::Application::Instance().Reset();
  }
  bool ready() const { return ready_; }
  bool quiet() const { return dialogs_.quiet(); }
  SearchWindow& form() { return program_->search_window(); }
  Program& program() { return *program_; }

  // Runs a Latin search and lets the window redraw.
  void Search(const std::string& query, bool ordered) {
    form().query.SetText(query);
    (ordered ? form().ordered_option : form().unordered_option).SetChecked(true);
    form().latin_search_button.Click();
    bench::DrainEvents();
  }

 private:
  bench::DataWorkDir dir_;
  bench::DialogCatcher dialogs_;
  std::unique_ptr<Program> program_;
  bool ready_ = false;
};

// The rows "Cari Latin" lists for the empty unordered query, found by the
// search itself and labelled as the window labels them, so the floor shows
// exactly the same texts.
struct Rows {
  std::vector<std::string> labels, surahs, verses;
};

Rows EveryEntryRows() {
  core::VerseStore store;
  core::LoadVerseStore(KELVANTA_DATA_DIR, store);
  Rows rows;
  for (const core::FoundVerse& hit :
       core::RunSearch(store, {"", core::WordOrder::kAnyOrder, core::SearchScript::kLatin})) {
    rows.labels.push_back(
        core::SearchRowLabel(store.translation.At(hit.verse.surah, 0), hit.verse));
    rows.surahs.push_back(core::Decimal(hit.verse.surah));
    rows.verses.push_back(core::Decimal(hit.verse.verse));
  }
  return rows;
}

// The floor of the search: what GTK itself needs to replace 6,350 rows of a
// fixed-height list and draw it, in a window and list of the search
// window's design sizes, the hidden columns hidden as in the result grid.
void BM_SearchFloor_BareTreeViewFill(benchmark::State& state) {
  if (!bench::GtkReady()) {
    state.SkipWithError("no X display; run under xvfb-run");
    return;
  }
  const Rows rows = EveryEntryRows();
  if (rows.labels.size() != kEveryEntry) {
    state.SkipWithError("the empty query did not list every entry");
    return;
  }

  GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_default_size(GTK_WINDOW(window), 640, 480);
  GtkWidget* fixed = gtk_fixed_new();
  gtk_container_add(GTK_CONTAINER(window), fixed);
  GtkWidget* scrolled = gtk_scrolled_window_new(nullptr, nullptr);
  gtk_scrolled_window_set_policy(GTK_SCROLLED_WINDOW(scrolled), GTK_POLICY_AUTOMATIC,
                                 GTK_POLICY_AUTOMATIC);
  gtk_widget_set_size_request(scrolled, 224, 436);
  gtk_fixed_put(GTK_FIXED(fixed), scrolled, 0, 40);
  GtkListStore* store =
      gtk_list_store_new(4, G_TYPE_STRING, G_TYPE_STRING, G_TYPE_STRING, G_TYPE_STRING);
  GtkWidget* view = gtk_tree_view_new_with_model(GTK_TREE_MODEL(store));
  g_object_unref(store);
  const int widths[] = {0, 200, 0, 64};
  for (int c = 0; c < 4; ++c) {
    GtkTreeViewColumn* column = gtk_tree_view_column_new_with_attributes(
        "Surat", gtk_cell_renderer_text_new(), "text", c, nullptr);
    gtk_tree_view_column_set_sizing(column, GTK_TREE_VIEW_COLUMN_FIXED);
    if (widths[c] > 0) {
      gtk_tree_view_column_set_fixed_width(column, widths[c]);
    } else {
      gtk_tree_view_column_set_visible(column, FALSE);
    }
    gtk_tree_view_append_column(GTK_TREE_VIEW(view), column);
  }
  gtk_tree_view_set_fixed_height_mode(GTK_TREE_VIEW(view), TRUE);
  gtk_container_add(GTK_CONTAINER(scrolled), view);
  {
    bench::ExposeWatch watch(window);
    gtk_widget_show_all(window);
    if (!watch.Wait()) {
      gtk_widget_destroy(window);
      state.SkipWithError("the bare window was never drawn");
      return;
    }
  }

  double total = 0;
  double filling = 0;
  for (auto _ : state) {
    const auto start = bench::Clock::now();
    gtk_list_store_clear(store);
    for (std::size_t i = 0; i < rows.labels.size(); ++i) {
      gtk_list_store_insert_with_values(store, nullptr, -1, 0, "", 1, rows.labels[i].c_str(), 2,
                                        rows.surahs[i].c_str(), 3, rows.verses[i].c_str(), -1);
    }
    const auto filled = bench::Clock::now();
    bench::DrainEvents();
    const double seconds = bench::Seconds(start, bench::Clock::now());
    state.SetIterationTime(seconds);
    total += seconds;
    filling += bench::Seconds(start, filled);
  }
  state.counters["rows"] = gtk_tree_model_iter_n_children(GTK_TREE_MODEL(store), nullptr);
  if (state.iterations() > 0) {
    state.counters["handler_ms"] = filling * 1000 / static_cast<double>(state.iterations());
  }
  gtk_widget_destroy(window);
  bench::DrainEvents();
  bench::RememberBaseline("bare tree view fill", total, state.iterations());
  bench::RememberBaseline("bare tree view fill alone", filling, state.iterations());
}
BENCHMARK(BM_SearchFloor_BareTreeViewFill)->UseManualTime()->Unit(benchmark::kMillisecond);

// The whole "Cari Latin" handler listing every entry into the result grid
// (which already holds the same rows from the previous click), and the
// redraw.
void BM_Search_CariLatinEveryEntry(benchmark::State& state) {
  if (!bench::GtkReady()) {
    state.SkipWithError("no X display; run under xvfb-run");
    return;
  }
  SearchWindowSession session;
  if (!session.ready()) {
    state.SkipWithError("the search window did not open on the shipped data");
    return;
  }
  SearchWindow& form = session.form();
  session.Search("", /*ordered=*/false);
  double total = 0;
  double handling = 0;
  for (auto _ : state) {
    const auto start = bench::Clock::now();
    form.latin_search_button.Click();
    const auto handled = bench::Clock::now();
    bench::DrainEvents();
    const double seconds = bench::Seconds(start, bench::Clock::now());
    state.SetIterationTime(seconds);
    total += seconds;
    handling += bench::Seconds(start, handled);
  }
  if (form.results.RowCount() != kEveryEntry + 1 || !session.quiet()) {
    state.SkipWithError("the empty query did not list every entry");
    return;
  }
  state.counters["rows"] = form.results.RowCount() - 1;
  ReportRatio(state, "bare tree view fill", total);
  // The handler of a search right after another, beside the bare fill.
  state.counters["handler_ms"] = handling * 1000 / static_cast<double>(state.iterations());
  const double fill_floor = bench::Baseline("bare tree view fill alone");
  if (fill_floor > 0) {
    state.counters["handler_ratio"] =
        handling / static_cast<double>(state.iterations()) / fill_floor;
  }
}
BENCHMARK(BM_Search_CariLatinEveryEntry)->UseManualTime()->Unit(benchmark::kMillisecond);

// The ordered "Cari Latin" for "shabiin" right after the every-entry list:
// the handler (up to the redraw) takes the 6,350 rows away and lists the
// few hits; "handler_ms" beside the bare list's clear and fill.
void BM_Search_NarrowAfterEveryEntry(benchmark::State& state) {
  if (!bench::GtkReady()) {
    state.SkipWithError("no X display; run under xvfb-run");
    return;
  }
  SearchWindowSession session;
  if (!session.ready()) {
    state.SkipWithError("the search window did not open on the shipped data");
    return;
  }
  SearchWindow& form = session.form();
  double handling = 0;
  for (auto _ : state) {
    session.Search("", /*ordered=*/false);
    form.query.SetText("shabiin");
    form.ordered_option.SetChecked(true);
    bench::DrainEvents();
    const auto start = bench::Clock::now();
    form.latin_search_button.Click();
    const auto handled = bench::Clock::now();
    bench::DrainEvents();
    const double seconds = bench::Seconds(start, handled);
    state.SetIterationTime(seconds);
    handling += seconds;
  }
  if (form.results.RowCount() < 2 || form.results.RowCount() > 100 || !session.quiet()) {
    state.SkipWithError("the search for shabiin did not list its few hits");
    return;
  }
  state.counters["rows"] = form.results.RowCount() - 1;
  state.counters["handler_ms"] = handling * 1000 / static_cast<double>(state.iterations());
  const double fill_floor = bench::Baseline("bare tree view fill alone");
  if (fill_floor > 0) {
    state.counters["handler_ratio"] =
        handling / static_cast<double>(state.iterations()) / fill_floor;
  }
}
BENCHMARK(BM_Search_NarrowAfterEveryEntry)->UseManualTime()->Unit(benchmark::kMillisecond);

// Choosing result rows of the ordered search for "shabiin" one after
// another, round-robin; `marked` chooses with the grid's click handler
// (the query marked in the translation), otherwise the same verse is only
// shown, which is the floor.
void ChooseSearchRows(benchmark::State& state, bool marked) {
  if (!bench::GtkReady()) {
    state.SkipWithError("no X display; run under xvfb-run");
    return;
  }
  SearchWindowSession session;
  if (!session.ready()) {
    state.SkipWithError("the search window did not open on the shipped data");
    return;
  }
  SearchWindow& form = session.form();
  session.Search("shabiin", /*ordered=*/true);
  const int rows = form.results.RowCount() - 1;
  if (rows < 1) {
    state.SkipWithError("the search for shabiin found nothing");
    return;
  }
  core::Session& shared = session.program().session();
  int row = 0;
  double total = 0;
  for (auto _ : state) {
    row = row % rows + 1;
    form.results.SetRow(row);
    if (!marked) {
      shared.current_surah = core::ParseWholeNumber(form.results.Cell(2, row)).value_or(0);
      shared.current_verse = core::ParseWholeNumber(form.results.Cell(3, row)).value_or(0);
    }
    bench::DrainEvents();
    const auto start = bench::Clock::now();
    if (marked) {
      form.OnResultChosen();
    } else {
      form.ShowCurrentVerse();
    }
    bench::DrainEvents();
    const double seconds = bench::Seconds(start, bench::Clock::now());
    state.SetIterationTime(seconds);
    total += seconds;
  }
  if (!session.quiet() || form.translation_pane.Line(0).empty()) {
    state.SkipWithError("choosing a row did not show its verse");
    return;
  }
  state.counters["rows"] = rows;
  if (marked) {
    ReportRatio(state, "show search verse", total);
  } else {
    bench::RememberBaseline("show search verse", total, state.iterations());
  }
}

void BM_ChooseFloor_ShowSearchVerse(benchmark::State& state) { ChooseSearchRows(state, false); }
BENCHMARK(BM_ChooseFloor_ShowSearchVerse)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_Choose_RowWithMarking(benchmark::State& state) { ChooseSearchRows(state, true); }
BENCHMARK(BM_Choose_RowWithMarking)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
