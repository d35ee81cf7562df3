// kelvanta-suara impor beside the tools people would otherwise use, on sets
// written here, each figure printed beside its baseline from the same run:
//  - a folder of 6,236 files imported by hard links, beside `cp -al` of it
//    (the import must stay under 1 s);
//  - a zip of 6,236 files of 64 KB (about 400 MB), beside `unzip -q` of the
//    same archive into an empty folder (within 1.5 times);
//  - the import's peak resident memory (VmHWM), beside unzip's (under 20 MB).
// Each timing is the median of three runs. The sets live in a temporary
// folder under $TMPDIR (or /tmp) and are removed at the end.
#include <archive.h>
#include <archive_entry.h>
#include <glib.h>
#include <glib/gstdio.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "core/catalogue.h"
#include "file_tree.h"

namespace {

using test_files::RemoveTree;

struct Measure {
  double seconds = -1;  // -1: did not run or failed
  long peak_kib = 0;
};

// Runs a program to its end; its time and its peak resident memory.
Measure Run(std::vector<std::string> arguments) {
  std::vector<gchar*> argv;
  for (std::string& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);
  GPid pid = 0;
  const gint64 start = g_get_monotonic_time();
  if (!g_spawn_async(nullptr, argv.data(), nullptr,
                     static_cast<GSpawnFlags>(G_SPAWN_DO_NOT_REAP_CHILD | G_SPAWN_STDOUT_TO_DEV_NULL),
                     nullptr, nullptr, &pid, nullptr)) {
    return {};
  }
  int status = 0;
  rusage usage{};
  wait4(pid, &status, 0, &usage);
  Measure measure;
  measure.seconds = static_cast<double>(g_get_monotonic_time() - start) / G_USEC_PER_SEC;
  measure.peak_kib = usage.ru_maxrss;
  // The import exits 1 on these sets only if something went wrong: they are
  // complete. unzip exits 0.
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    std::fprintf(stderr, "%s ended with status %d\n", arguments[0].c_str(), status);
    measure.seconds = -1;
  }
  return measure;
}

std::string Name(int s, int v) {
  char name[32];
  std::snprintf(name, sizeof name, "%03d%03d.mp3", s, v);
  return name;
}

// Median of three runs of `make_run(i)`, cleaning with `clean(i)` after each.
template <typename F, typename C>
Measure Median(F make_run, C clean) {
  std::vector<Measure> runs;
  for (int i = 0; i < 3; ++i) {
    runs.push_back(make_run(i));
    clean(i);
  }
  std::sort(runs.begin(), runs.end(), [](const Measure& a, const Measure& b) { return a.seconds < b.seconds; });
  Measure median = runs[1];
  for (const Measure& m : runs) median.peak_kib = std::max(median.peak_kib, m.peak_kib);
  if (std::any_of(runs.begin(), runs.end(), [](const Measure& m) { return m.seconds < 0; })) {
    median.seconds = -1;
  }
  return median;
}

const char* Verdict(bool ok) { return ok ? "ok" : "MISSED"; }

}  // namespace

int main() {
  const std::string command = KELVANTA_SUARA;
  gchar* made = g_dir_make_tmp("kelvanta-import-bench-XXXXXX", nullptr);
  if (made == nullptr) return 2;
  const std::string root = made;
  g_free(made);

  // The sets: 6,236 files of 64 KB of incompressible bytes, as MP3s are.
  std::mt19937 random(6236);
  std::vector<char> bytes(64 * 1024);
  const std::string folder = root + "/Qari";
  g_mkdir(folder.c_str(), 0755);
  archive* zip = archive_write_new();
  archive_write_set_format_zip(zip);
  archive_write_open_filename(zip, (root + "/Qari.zip").c_str());
  for (int s = 1; s <= core::kSurahCount; ++s) {
    for (int v = 1; v <= core::VerseCount(s); ++v) {
      for (char& b : bytes) b = static_cast<char>(random());
      const std::string name = Name(s, v);
      if (std::FILE* file = std::fopen((folder + "/" + name).c_str(), "wb")) {
        std::fwrite(bytes.data(), 1, bytes.size(), file);
        std::fclose(file);
      }
      archive_entry* entry = archive_entry_new();
      archive_entry_copy_pathname(entry, ("Qari/" + name).c_str());
      archive_entry_set_filetype(entry, AE_IFREG);
      archive_entry_set_perm(entry, 0644);
      archive_entry_set_size(entry, static_cast<la_int64_t>(bytes.size()));
      archive_write_header(zip, entry);
      archive_write_data(zip, bytes.data(), bytes.size());
      archive_entry_free(entry);
    }
  }
  archive_write_close(zip);
  archive_write_free(zip);
  sync();

  auto out = [&](const char* kind, int i) { return root + "/" + kind + std::to_string(i); };
  auto clean = [&](const char* kind) {
    return [&, kind](int i) {
      RemoveTree(out(kind, i));
      sync();
    };
  };
  auto prepared = [&](const char* kind, int i) {
    g_mkdir(out(kind, i).c_str(), 0755);
    return out(kind, i);
  };

  const Measure links = Median(
      [&](int i) { return Run({command, "impor", folder, "--folder", prepared("links", i)}); },
      clean("links"));
  const Measure cp = Median([&](int i) { return Run({"/bin/cp", "-al", folder, out("cp", i)}); },
                            clean("cp"));
  const Measure import = Median(
      [&](int i) { return Run({command, "impor", root + "/Qari.zip", "--folder", prepared("zip", i)}); },
      clean("zip"));
  const bool have_unzip = g_file_test("/usr/bin/unzip", G_FILE_TEST_IS_EXECUTABLE);
  const Measure unzip =
      have_unzip ? Median(
                       [&](int i) {
                         return Run({"/usr/bin/unzip", "-q", root + "/Qari.zip", "-d", prepared("unzip", i)});
                       },
                       clean("unzip"))
                 : Measure{};
  RemoveTree(root);

  std::printf("%-58s %10s %10s\n", "", "kelvanta", "baseline");
  std::printf("%-58s %9.3fs %9.3fs  (cp -al; target under 1 s: %s)\n",
              "folder of 6,236 files, hard links", links.seconds, cp.seconds,
              Verdict(links.seconds >= 0 && links.seconds < 1.0));
  bool ok = links.seconds >= 0 && links.seconds < 1.0;
  if (have_unzip) {
    const double ratio = import.seconds / unzip.seconds;
    std::printf("%-58s %9.3fs %9.3fs  (unzip -q; ratio %.2f, target at most 1.5: %s)\n",
                "zip of 6,236 files of 64 KB (400 MB)", import.seconds, unzip.seconds, ratio,
                Verdict(import.seconds >= 0 && ratio <= 1.5));
    std::printf("%-58s %8.1fMB %8.1fMB  (unzip -q; target under 20 MB: %s)\n",
                "peak resident memory (VmHWM) of the zip import", import.peak_kib / 1024.0,
                unzip.peak_kib / 1024.0, Verdict(import.peak_kib < 20 * 1024));
    ok = ok && import.seconds >= 0 && ratio <= 1.5;
  } else {
    std::printf("%-58s %9.3fs %10s  (unzip not installed: no baseline)\n",
                "zip of 6,236 files of 64 KB (400 MB)", import.seconds, "-");
    std::printf("%-58s %8.1fMB\n", "peak resident memory (VmHWM) of the zip import",
                import.peak_kib / 1024.0);
  }
  ok = ok && import.peak_kib < 20 * 1024;
  return ok ? 0 : 1;
}
