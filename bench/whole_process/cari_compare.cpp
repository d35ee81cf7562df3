// kelvanta-cari as a whole process beside `grep -c -F`, each figure printed
// beside its baseline from the same run, as wall time and as CPU time (user
// and system, what the process itself cost; on a busy machine the wall time
// also holds the waits for a core):
//  - one Arabic word typed the everyday way (الرحمن), digest checks and all,
//    output to /dev/null, beside `grep -c -F` of one stored form of it
//    (ٱلرَّحْمَٰنِ) over the Arabic data file (target: within 3 times);
//  - the command's peak resident memory, VmHWM (target: under 30 MB, for
//    every query measured);
//  - for reference, a phrase, a Latin word, الله typed 600 times (the most
//    words a query may hold), a reference and --version alone (the cost
//    of starting), each beside the same grep.
// The two programs run by turns; each figure is the median of --runs N
// runs (default 20), a ratio the median of the paired ratios; --cari PATH
// measures another build of the command. The targets are judged on CPU
// time.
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

// Runs a program to its end with its output on /dev/null: its wall and CPU
// time and its peak resident memory; a failed run has seconds -1.
Measure Run(const std::vector<std::string>& arguments) {
  const test_files::TimedRun run = test_files::RunTimed(arguments);
  if (run.status != 0) {
    std::fprintf(stderr, "%s ended with status %d\n", arguments[0].c_str(), run.status);
    return {};
  }
  return {run.seconds, run.cpu_seconds, run.peak_kib};
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values.empty() ? -1 : values[values.size() / 2];
}

struct Pair {
  double command = -1, grep = -1, ratio = -1;
  double command_cpu = -1, grep_cpu = -1, cpu_ratio = -1;
  long peak_kib = 0;
};

// The command and grep by turns, `runs` times each.
Pair Compare(const std::vector<std::string>& command, const std::vector<std::string>& grep,
             int runs) {
  std::vector<double> command_times, grep_times, ratios;
  std::vector<double> command_cpu, grep_cpu, cpu_ratios;
  long peak = 0;
  Run(command);  // warm the page cache for both
  Run(grep);
  for (int i = 0; i < runs; ++i) {
    const Measure a = Run(command);
    const Measure b = Run(grep);
    if (a.seconds < 0 || b.seconds <= 0) return {};
    command_times.push_back(a.seconds);
    grep_times.push_back(b.seconds);
    ratios.push_back(a.seconds / b.seconds);
    command_cpu.push_back(a.cpu_seconds);
    grep_cpu.push_back(b.cpu_seconds);
    // CPU time is counted in ticks of the scheduler; a run too short to be
    // charged one counts as one microsecond.
    cpu_ratios.push_back(a.cpu_seconds / std::max(b.cpu_seconds, 1e-6));
    peak = std::max(peak, a.peak_kib);
  }
  return {Median(command_times),
          Median(grep_times),
          Median(ratios),
          Median(command_cpu),
          Median(grep_cpu),
          Median(cpu_ratios),
          peak};
}

}  // namespace

int main(int argc, char** argv) {
  int runs = 20;
  std::string cari = KELVANTA_CARI;  // --cari PATH: another build, to compare
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--runs") == 0 && i + 1 < argc) runs = std::atoi(argv[++i]);
    if (std::strcmp(argv[i], "--cari") == 0 && i + 1 < argc) cari = argv[++i];
  }
  if (runs < 1) runs = 1;
  const std::string data = KELVANTA_DATA_DIR;
  const std::vector<std::string> grep = {"/usr/bin/grep", "-c", "-F",
                                         "\xD9\xB1\xD9\x84\xD8\xB1\xD9\x91\xD9\x8E\xD8\xAD\xD9\x92"
                                         "\xD9\x85\xD9\x8E\xD9\xB0\xD9\x86\xD9\x90",  // ٱلرَّحْمَٰنِ
                                         data + "/" + kArabicName};
  struct Query {
    const char* what;
    std::vector<std::string> arguments;
    bool target;
  } queries[] = {
      {"Arabic word \xD8\xA7\xD9\x84\xD8\xB1\xD8\xAD\xD9\x85\xD9\x86",
       {"\xD8\xA7\xD9\x84\xD8\xB1\xD8\xAD\xD9\x85\xD9\x86"},
       true},
      {"Arabic phrase \xD9\x8A\xD8\xA7 \xD8\xA3\xD9\x8A\xD9\x87\xD8\xA7",
       {"--berurutan", "\xD9\x8A\xD8\xA7", "\xD8\xA3\xD9\x8A\xD9\x87\xD8\xA7"},
       false},
      {"Latin word sayang", {"sayang"}, false},
      {"Arabic in Latin, 5 words", {"la", "taqnatu", "mir", "rahmatillah", "inna"}, false},
      // The most words a query may hold, all one word: it costs what the
      // word costs once.
      {"\xD8\xA7\xD9\x84\xD9\x84\xD9\x87 typed 600 times",
       std::vector<std::string>(600, "\xD8\xA7\xD9\x84\xD9\x84\xD9\x87"), false},
      {"reference yasin 1-12", {"yasin", "1-12"}, false},
      {"--version", {"--version"}, false},
  };
  std::printf(
      "kelvanta-cari as a whole process (digest checks included), output on /dev/null,\n"
      "beside grep -c -F of one stored form over %s; medians of %d runs\n\n",
      kArabicName, runs);
  std::printf("%-26s %-33s %-33s %10s\n", "", "wall time", "CPU time (user + system)", "");
  std::printf("%-26s %10s %10s %8s   %10s %10s %8s   %10s\n", "query", "cari", "grep", "ratio",
              "cari", "grep", "ratio", "VmHWM");
  bool within = true;
  for (const Query& query : queries) {
    std::vector<std::string> command = {cari, "--folder", data};
    command.insert(command.end(), query.arguments.begin(), query.arguments.end());
    const Pair pair = Compare(command, grep, runs);
    if (pair.ratio < 0) {
      std::printf("%-26s failed\n", query.what);
      within = false;
      continue;
    }
    std::printf("%-26s %7.1f ms %7.1f ms %7.2fx   %7.1f ms %7.1f ms %7.2fx   %7.1f MB%s\n",
                query.what, pair.command * 1e3, pair.grep * 1e3, pair.ratio, pair.command_cpu * 1e3,
                pair.grep_cpu * 1e3, pair.cpu_ratio, static_cast<double>(pair.peak_kib) / 1024,
                query.target ? "  (targets: 3x CPU, 30 MB)" : "");
    // Every query the command accepts stays under 30 MB.
    if ((query.target && pair.cpu_ratio > 3) || pair.peak_kib > 30 * 1024) within = false;
  }
  std::printf("\n%s\n", within ? "within the targets" : "OUTSIDE the targets");
  return within ? 0 : 1;
}
