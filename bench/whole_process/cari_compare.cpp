// kelvanta-cari as a whole process beside the work it must do, `md5sum` of
// the three data files followed by `grep -c -F` of one stored form over the
// Arabic one (the digest check and one pass), each figure printed beside
// that baseline from the same run, as wall time and as CPU time (user and
// system, what the processes themselves cost; on a busy machine the wall
// time also holds the waits for a core):
//  - one Arabic word typed the everyday way (الرحمن) and five words of
//    Arabic typed in Latin letters, digest checks and all, output to
//    /dev/null, beside md5sum and `grep -c -F` of one stored form
//    (ٱلرَّحْمَٰنِ) (target: within 1.5 times);
//  - the command's peak resident memory, VmHWM (target: under 30 MB, for
//    every query measured);
//  - for reference, a word typed without its hamza (القران), a phrase, a
//    Latin word, الله typed 600 times (the most words a query may hold), a
//    reference and --version alone (the cost of starting), each beside the
//    same baseline.
// The command reads the build's data folder, the data files with the tables
// prepared from them, as installed. The command and the baseline run by
// turns; each figure is the median of --runs N runs (default 20), a ratio
// the median of the paired ratios; --cari PATH measures another build of
// the command instead, --beside PATH another build as well, by turns with
// the first and the baseline (its rows are not judged). The targets are
// judged on CPU time.
#include <glib.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/product/data_files.h"
#include "timed_run.h"

namespace {

const char* const kArabicName = core::DataFileName(core::DataFileRole::kArabic);

struct Measure {
  double seconds = -1;  // -1: failed
  double cpu_seconds = 0;
  long peak_kib = 0;
};

// Runs programs one after the other, each to its end with its output on
// /dev/null: their wall and CPU time summed and the highest peak resident
// memory; a failed run has seconds -1. Ending with 1 is no failure: both
// the command and grep say so when they find nothing.
Measure Run(const std::vector<std::vector<std::string>>& programs) {
  Measure measure{0, 0, 0};
  for (const std::vector<std::string>& arguments : programs) {
    const test_files::TimedRun run = test_files::RunTimed(arguments);
    if (run.status != 0 && run.status != 1) {
      std::fprintf(stderr, "%s ended with status %d\n", arguments[0].c_str(), run.status);
      return {};
    }
    measure.seconds += run.seconds;
    measure.cpu_seconds += run.cpu_seconds;
    measure.peak_kib = std::max(measure.peak_kib, run.peak_kib);
  }
  return measure;
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values.empty() ? -1 : values[values.size() / 2];
}

struct Pair {
  double command = -1, base = -1, ratio = -1;
  double command_cpu = -1, base_cpu = -1, cpu_ratio = -1;
  long peak_kib = 0;
};

using Programs = std::vector<std::vector<std::string>>;

// Each command and the baseline by turns, `runs` times each: a round runs
// every command, then the baseline, and each command's ratios are to that
// round's baseline. A failed command gives a Pair of -1.
std::vector<Pair> Compare(const std::vector<Programs>& commands, const Programs& base, int runs) {
  struct Series {
    std::vector<double> times, ratios, cpu, cpu_ratios;
    long peak = 0;
    bool failed = false;
  };
  std::vector<Series> series(commands.size());
  std::vector<double> base_times, base_cpu;
  for (const Programs& command : commands) Run(command);  // warm the page cache for all
  Run(base);
  for (int i = 0; i < runs; ++i) {
    std::vector<Measure> measures;
    for (const Programs& command : commands) measures.push_back(Run(command));
    const Measure b = Run(base);
    if (b.seconds <= 0) return std::vector<Pair>(commands.size());
    base_times.push_back(b.seconds);
    base_cpu.push_back(b.cpu_seconds);
    for (std::size_t c = 0; c < commands.size(); ++c) {
      const Measure& a = measures[c];
      Series& s = series[c];
      if (a.seconds < 0) s.failed = true;
      if (s.failed) continue;
      s.times.push_back(a.seconds);
      s.ratios.push_back(a.seconds / b.seconds);
      s.cpu.push_back(a.cpu_seconds);
      // CPU time is counted in ticks of the scheduler; a run too short to
      // be charged one counts as one microsecond.
      s.cpu_ratios.push_back(a.cpu_seconds / std::max(b.cpu_seconds, 1e-6));
      s.peak = std::max(s.peak, a.peak_kib);
    }
  }
  std::vector<Pair> pairs;
  for (const Series& s : series) {
    if (s.failed) {
      pairs.push_back({});
      continue;
    }
    pairs.push_back({Median(s.times), Median(base_times), Median(s.ratios), Median(s.cpu),
                     Median(base_cpu), Median(s.cpu_ratios), s.peak});
  }
  return pairs;
}

}  // namespace

int main(int argc, char** argv) {
  int runs = 20;
  std::string cari = KELVANTA_CARI;  // --cari PATH: another build, measured instead
  std::string beside;                // --beside PATH: another build, measured as well
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--runs") == 0 && i + 1 < argc) runs = std::atoi(argv[++i]);
    if (std::strcmp(argv[i], "--cari") == 0 && i + 1 < argc) cari = argv[++i];
    if (std::strcmp(argv[i], "--beside") == 0 && i + 1 < argc) beside = argv[++i];
  }
  if (runs < 1) runs = 1;
  const std::string data = KELVANTA_DATA_DIR;
  const std::string built_data = KELVANTA_BUILT_DATA_DIR;
  std::vector<std::string> md5sum = {"/usr/bin/md5sum"};
  for (const core::DataFile& file : core::kDataFiles) md5sum.push_back(data + "/" + file.name);
  const Programs base = {md5sum,
                         {"/usr/bin/grep", "-c", "-F",
                          "\xD9\xB1\xD9\x84\xD8\xB1\xD9\x91\xD9\x8E\xD8\xAD\xD9\x92"
                          "\xD9\x85\xD9\x8E\xD9\xB0\xD9\x86\xD9\x90",  // ٱلرَّحْمَٰنِ
                          data + "/" + kArabicName}};
  struct Query {
    const char* what;
    std::vector<std::string> arguments;
    bool target;
  } queries[] = {
      {"Arabic word \xD8\xA7\xD9\x84\xD8\xB1\xD8\xAD\xD9\x85\xD9\x86",
       {"\xD8\xA7\xD9\x84\xD8\xB1\xD8\xAD\xD9\x85\xD9\x86"},
       true},
      {"Arabic word \xD8\xA7\xD9\x84\xD9\x82\xD8\xB1\xD8\xA7\xD9\x86",
       {"\xD8\xA7\xD9\x84\xD9\x82\xD8\xB1\xD8\xA7\xD9\x86"},  // القران
       false},
      {"Arabic phrase \xD9\x8A\xD8\xA7 \xD8\xA3\xD9\x8A\xD9\x87\xD8\xA7",
       {"--berurutan", "\xD9\x8A\xD8\xA7", "\xD8\xA3\xD9\x8A\xD9\x87\xD8\xA7"},
       false},
      {"Latin word sayang", {"sayang"}, false},
      {"Arabic in Latin, 5 words", {"la", "taqnatu", "mir", "rahmatillah", "inna"}, true},
      // The most words a query may hold, all one word: it costs what the
      // word costs once.
      {"\xD8\xA7\xD9\x84\xD9\x84\xD9\x87 typed 600 times",
       std::vector<std::string>(600, "\xD8\xA7\xD9\x84\xD9\x84\xD9\x87"), false},
      {"reference yasin 1-12", {"yasin", "1-12"}, false},
      {"--version", {"--version"}, false},
  };
  std::printf(
      "kelvanta-cari as a whole process (digest checks included), output on /dev/null,\n"
      "beside md5sum of the three data files and grep -c -F of one stored form over %s\n"
      "(\"base\"); medians of %d runs\n\n",
      kArabicName, runs);
  std::printf("%-26s %-33s %-33s %10s\n", "", "wall time", "CPU time (user + system)", "");
  std::printf("%-26s %10s %10s %8s   %10s %10s %8s   %10s\n", "query", "cari", "base", "ratio",
              "cari", "base", "ratio", "VmHWM");
  if (!beside.empty()) std::printf("each query's second row: %s\n", beside.c_str());
  bool within = true;
  for (const Query& query : queries) {
    std::vector<Programs> commands;
    for (const std::string& program : {cari, beside}) {
      if (program.empty()) continue;
      std::vector<std::string> command = {program, "--folder", built_data};
      command.insert(command.end(), query.arguments.begin(), query.arguments.end());
      commands.push_back({command});
    }
    const std::vector<Pair> pairs = Compare(commands, base, runs);
    for (std::size_t c = 0; c < pairs.size(); ++c) {
      const Pair& pair = pairs[c];
      const bool judged = query.target && c == 0;
      const char* what = c == 0 ? query.what : "  beside";
      if (pair.ratio < 0) {
        std::printf("%-26s failed\n", what);
        if (judged) within = false;
        continue;
      }
      std::printf("%-26s %7.1f ms %7.1f ms %7.2fx   %7.1f ms %7.1f ms %7.2fx   %7.1f MB%s\n", what,
                  pair.command * 1e3, pair.base * 1e3, pair.ratio, pair.command_cpu * 1e3,
                  pair.base_cpu * 1e3, pair.cpu_ratio, static_cast<double>(pair.peak_kib) / 1024,
                  judged ? "  (targets: 1.5x CPU, 30 MB)" : (c == 0 ? "  (target: 30 MB)" : ""));
      if (judged && pair.cpu_ratio > 1.5) within = false;
      // Every query the command accepts stays under 30 MB.
      if (c == 0 && pair.peak_kib > 30 * 1024) within = false;
    }
  }
  std::printf("\n%s\n", within ? "within the targets" : "OUTSIDE the targets");
  return within ? 0 : 1;
}
