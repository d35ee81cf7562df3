// kelvanta-suara impor beside the tools people would otherwise use, on sets
// written here, each figure printed beside its baseline from the same run:
//  - a folder of 6,236 files imported by hard links, beside `cp -al` of it
//    (the import must stay under 1 s);
//  - a zip of 6,236 files of 64 KB (about 400 MB) with an md5 list: imported
//    without the list (--tanpa-md5) beside `bsdtar -xf` followed by `sync`,
//    and with it beside `bsdtar -xf`, `md5sum -c` and `sync` (at or below);
//  - a second import of the zip when all is in place, beside the first
//    (under 0.2 of it);
//  - the import's peak resident memory (VmHWM) for a smaller set as zip,
//    tar, tar.gz, tar.bz2, tar.xz and 7z, and for a zip of 200,000 entries
//    that is refused (under 20 MB; xz and 7z: the decoder's dictionary
//    plus under 20 MB), beside bsdtar's on the same archive.
// Each timing of the large zip is the median of three runs, the imports and
// their baselines run by turns, which goes first changing each round. The sets live in
// a temporary folder under $TMPDIR (or /tmp) and are removed at the end.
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

#include "core/scripture/catalogue.h"
#include "file_tree.h"

namespace {

using test_files::RemoveTree;

struct Measure {
  double seconds = -1;  // -1: did not run or failed
  long peak_kib = 0;
};

// Where the measuring helper writes the peak memory of what it ran.
std::string g_peak_file;

// Runs a program to its end; its time and its peak resident memory.
// `accepted` is the exit status that counts as success. The program is
// started by a fresh copy of this one (--measure): a child's peak counts the
// memory its parent had when it forked, and this process holds the sets it
// wrote, while the fresh copy holds next to nothing.
Measure Run(std::vector<std::string> arguments, const char* directory = nullptr, int accepted = 0) {
  arguments.insert(arguments.begin(), {"/proc/self/exe", "--measure", g_peak_file});
  std::vector<gchar*> argv;
  for (std::string& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);
  GPid pid = 0;
  const gint64 start = g_get_monotonic_time();
  if (!g_spawn_async(
          directory, argv.data(), nullptr,
          static_cast<GSpawnFlags>(G_SPAWN_DO_NOT_REAP_CHILD | G_SPAWN_STDOUT_TO_DEV_NULL), nullptr,
          nullptr, &pid, nullptr)) {
    return {};
  }
  int status = 0;
  waitpid(pid, &status, 0);
  Measure measure;
  measure.seconds = static_cast<double>(g_get_monotonic_time() - start) / G_USEC_PER_SEC;
  gchar* peak = nullptr;
  if (g_file_get_contents(g_peak_file.c_str(), &peak, nullptr, nullptr)) {
    measure.peak_kib = std::atol(peak);
  }
  g_free(peak);
  // The import exits 1 on the complete sets only if something went wrong.
  if (!WIFEXITED(status) || WEXITSTATUS(status) != accepted) {
    std::fprintf(stderr, "%s ended with status %d\n", arguments[3].c_str(), status);
    measure.seconds = -1;
  }
  return measure;
}

// The helper: runs argv[3..] and writes its peak resident memory (KiB) to
// argv[2]; exits as it did.
int Measured(char** argv) {
  const pid_t pid = fork();
  if (pid == 0) {
    execv(argv[3], argv + 3);
    _exit(127);
  }
  int status = 0;
  rusage usage{};
  if (pid < 0 || wait4(pid, &status, 0, &usage) != pid) return 126;
  const std::string peak = std::to_string(usage.ru_maxrss) + "\n";
  g_file_set_contents(argv[2], peak.c_str(), -1, nullptr);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 125;
}

std::string Name(int s, int v) {
  char name[32];
  std::snprintf(name, sizeof name, "%03d%03d.mp3", s, v);
  return name;
}

// The median of runs (a failed run fails it), with the highest peak.
Measure MedianOf(std::vector<Measure> runs) {
  std::sort(runs.begin(), runs.end(),
            [](const Measure& a, const Measure& b) { return a.seconds < b.seconds; });
  Measure median = runs[runs.size() / 2];
  for (const Measure& m : runs) median.peak_kib = std::max(median.peak_kib, m.peak_kib);
  if (std::any_of(runs.begin(), runs.end(), [](const Measure& m) { return m.seconds < 0; })) {
    median.seconds = -1;
  }
  return median;
}

// Median of three runs of `make_run(i)`, cleaning with `clean(i)` after each.
template <typename F, typename C>
Measure Median(F make_run, C clean) {
  std::vector<Measure> runs;
  for (int i = 0; i < 3; ++i) {
    runs.push_back(make_run(i));
    clean(i);
  }
  return MedianOf(std::move(runs));
}

// Runs the programs one after the other as one step: their times add up.
Measure Sequence(std::vector<std::pair<std::vector<std::string>, std::string>> steps) {
  Measure total;
  total.seconds = 0;
  for (auto& [arguments, directory] : steps) {
    const Measure step = Run(arguments, directory.empty() ? nullptr : directory.c_str());
    if (step.seconds < 0) return {};
    total.seconds += step.seconds;
    total.peak_kib = std::max(total.peak_kib, step.peak_kib);
  }
  return total;
}

const char* Verdict(bool ok) { return ok ? "ok" : "MISSED"; }

// `bytes` made an MP3 as recitations are: frames of MPEG 1 layer III at
// 128 kbit/s, 44.1 kHz (417 bytes each) with random bytes inside, so that
// they neither compress nor fail the import's check that a file is a
// recording.
void FillWithFrames(std::vector<char>& bytes, std::mt19937& random) {
  for (char& b : bytes) b = static_cast<char>(random());
  for (std::size_t at = 0; at + 4 <= bytes.size(); at += 417) {
    bytes[at] = static_cast<char>(0xff);
    bytes[at + 1] = static_cast<char>(0xfb);
    bytes[at + 2] = static_cast<char>(0x90);
    bytes[at + 3] = 0;
  }
}

// Writes `count` files of `size` bytes of MP3 frames named by `name` into an
// archive of `format` ("zip", "tar", "7z") through `filter` ("", "gzip",
// "bzip2", "xz"); with an md5sum list of them first when `list` is set.
void WriteSet(const std::string& path, const char* format, const char* filter, int count,
              std::size_t size, bool list, std::mt19937& random) {
  archive* a = archive_write_new();
  archive_write_set_format_by_name(a, format);
  if (*filter != '\0') archive_write_add_filter_by_name(a, filter);
  archive_write_open_filename(a, path.c_str());
  auto add = [&](const std::string& name, const char* data, std::size_t length) {
    archive_entry* entry = archive_entry_new();
    archive_entry_copy_pathname(entry, name.c_str());
    archive_entry_set_filetype(entry, AE_IFREG);
    archive_entry_set_perm(entry, 0644);
    archive_entry_set_size(entry, static_cast<la_int64_t>(length));
    archive_write_header(a, entry);
    if (length > 0) archive_write_data(a, data, length);
    archive_entry_free(entry);
  };
  std::vector<char> bytes(size);
  std::string sums;
  int written = 0;
  for (int s = 1; s <= core::kSurahCount && written < count; ++s) {
    for (int v = 1; v <= core::VerseCount(s) && written < count; ++v, ++written) {
      FillWithFrames(bytes, random);
      if (list) {
        gchar* md5 = g_compute_checksum_for_data(
            G_CHECKSUM_MD5, reinterpret_cast<const guchar*>(bytes.data()), bytes.size());
        sums += std::string(md5) + "  " + Name(s, v) + "\n";
        g_free(md5);
      }
    }
  }
  // Same bytes again, in the same order, now into the archive.
  if (list) add("Qari/Qari.md5", sums.data(), sums.size());
  random.seed(6236);
  written = 0;
  for (int s = 1; s <= core::kSurahCount && written < count; ++s) {
    for (int v = 1; v <= core::VerseCount(s) && written < count; ++v, ++written) {
      FillWithFrames(bytes, random);
      add("Qari/" + Name(s, v), bytes.data(), bytes.size());
    }
  }
  archive_write_close(a);
  archive_write_free(a);
}

// A zip of `count` empty entries: no set, refused from its end record.
void WriteManyEntries(const std::string& path, int count) {
  archive* a = archive_write_new();
  archive_write_set_format_zip(a);
  archive_write_open_filename(a, path.c_str());
  for (int i = 0; i < count; ++i) {
    archive_entry* entry = archive_entry_new();
    archive_entry_copy_pathname(entry, ("f/" + std::to_string(i)).c_str());
    archive_entry_set_filetype(entry, AE_IFREG);
    archive_entry_set_perm(entry, 0644);
    archive_entry_set_size(entry, 0);
    archive_write_header(a, entry);
    archive_entry_free(entry);
  }
  archive_write_close(a);
  archive_write_free(a);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 3 && std::string(argv[1]) == "--measure") return Measured(argv);
  const std::string command = KELVANTA_SUARA;
  gchar* made = g_dir_make_tmp("kelvanta-import-bench-XXXXXX", nullptr);
  if (made == nullptr) return 2;
  const std::string root = made;
  g_free(made);
  g_peak_file = root + "/peak";

  // The sets: 6,236 files of 64 KB of incompressible bytes, as MP3s are,
  // as a folder and as a zip with an md5 list.
  std::mt19937 random(6236);
  std::vector<char> bytes(64 * 1024);
  const std::string folder = root + "/Qari";
  g_mkdir(folder.c_str(), 0755);
  for (int s = 1; s <= core::kSurahCount; ++s) {
    for (int v = 1; v <= core::VerseCount(s); ++v) {
      FillWithFrames(bytes, random);
      if (std::FILE* file = std::fopen((folder + "/" + Name(s, v)).c_str(), "wb")) {
        std::fwrite(bytes.data(), 1, bytes.size(), file);
        std::fclose(file);
      }
    }
  }
  const std::string zip = root + "/Qari.zip";
  random.seed(6236);
  WriteSet(zip, "zip", "", core::kTotalVerses, bytes.size(), true, random);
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
  const std::string bsdtar = "/usr/bin/bsdtar";
  const bool have_bsdtar = g_file_test(bsdtar.c_str(), G_FILE_TEST_IS_EXECUTABLE);

  const Measure links = Median(
      [&](int i) {
        return Run({command, "impor", folder, "--folder", prepared("links", i)});
      },
      clean("links"));
  const Measure cp = Median(
      [&](int i) {
        return Run({"/bin/cp", "-al", folder, out("cp", i)});
      },
      clean("cp"));
  // The imports of the zip and their baselines by turns, so that a machine
  // that grows slower or faster during the run weighs on both alike.
  std::vector<Measure> bare_runs, checked_runs, extract_runs, extract_checked_runs;
  std::vector<double> seconds_again;
  for (int i = 0; i < 3; ++i) {
    const auto import_bare = [&] {
      bare_runs.push_back(
          Run({command, "impor", zip, "--tanpa-md5", "--folder", prepared("bare", i)}));
      clean("bare")(i);
    };
    const auto extract_bare = [&] {
      if (!have_bsdtar) return;
      extract_runs.push_back(
          Sequence({{{bsdtar, "-xf", zip, "-C", prepared("tar", i)}, ""}, {{"/bin/sync"}, ""}}));
      clean("tar")(i);
    };
    const auto import_checked = [&] {
      checked_runs.push_back(Run({command, "impor", zip, "--folder", prepared("checked", i)}));
      seconds_again.push_back(Run({command, "impor", zip, "--folder", out("checked", i)}).seconds);
      clean("checked")(i);
    };
    const auto extract_checked = [&] {
      if (!have_bsdtar) return;
      extract_checked_runs.push_back(
          Sequence({{{bsdtar, "-xf", zip, "-C", prepared("tarsum", i)}, ""},
                    {{"/usr/bin/md5sum", "--quiet", "-c", "Qari.md5"}, out("tarsum", i) + "/Qari"},
                    {{"/bin/sync"}, ""}}));
      clean("tarsum")(i);
    };
    // Whichever runs second finds the archive freshly read by the first:
    // the order changes from one round to the next.
    if (i % 2 == 0) {
      import_bare();
      extract_bare();
      import_checked();
      extract_checked();
    } else {
      extract_bare();
      import_bare();
      extract_checked();
      import_checked();
    }
  }
  const Measure bare = MedianOf(bare_runs);
  const Measure checked = MedianOf(checked_runs);
  std::sort(seconds_again.begin(), seconds_again.end());
  const double again = seconds_again[1];
  Measure extract, extract_checked_set;
  if (have_bsdtar) {
    extract = MedianOf(extract_runs);
    extract_checked_set = MedianOf(extract_checked_runs);
  }
  RemoveTree(folder);
  RemoveTree(zip);

  // Peak memory: a smaller set in every format read, and a zip of far too
  // many entries.
  struct Format {
    const char* name;
    const char* format;
    const char* filter;
    const char* file;
    double dictionary_mb;  // what the decoder must hold besides
  };
  const Format formats[] = {
      {"zip", "zip", "", "m.zip", 0},
      {"tar", "ustar", "", "m.tar", 0},
      {"tar.gz", "ustar", "gzip", "m.tar.gz", 0},
      {"tar.bz2", "ustar", "bzip2", "m.tar.bz2", 0},
      {"tar.xz", "ustar", "xz", "m.tar.xz", 8},
      {"7z", "7zip", "", "m.7z", 8},
  };
  struct Peak {
    std::string what;
    Measure import, baseline;
    double dictionary_mb;
  };
  std::vector<Peak> peaks;
  for (const Format& f : formats) {
    const std::string path = root + "/" + f.file;
    random.seed(6236);
    WriteSet(path, f.format, f.filter, core::kTotalVerses, 4096, false, random);
    Peak peak{std::string(f.name) + ", 6,236 files of 4 KB", {}, {}, f.dictionary_mb};
    peak.import = Run({command, "impor", path, "--folder", prepared("mem", 0)});
    RemoveTree(out("mem", 0));
    if (have_bsdtar) peak.baseline = Run({bsdtar, "-xf", path, "-C", prepared("mem", 0)});
    RemoveTree(out("mem", 0));
    RemoveTree(path);
    peaks.push_back(peak);
  }
  {
    const std::string path = root + "/many.zip";
    WriteManyEntries(path, 200000);
    Peak peak{"zip of 200,000 entries (refused)", {}, {}, 0};
    peak.import = Run({command, "impor", path, "--folder", prepared("mem", 0)}, nullptr, 2);
    RemoveTree(out("mem", 0));
    if (have_bsdtar) peak.baseline = Run({bsdtar, "-tf", path}, nullptr, 0);
    RemoveTree(path);
    peaks.push_back(peak);
  }
  RemoveTree(root);

  bool ok = true;
  auto line = [&](const char* what, const Measure& mine, const Measure& base, const char* base_name,
                  double target, const char* target_text) {
    const bool met = mine.seconds >= 0 && base.seconds > 0 && mine.seconds <= base.seconds * target;
    ok = ok && met;
    std::printf("%-52s %9.3fs %9.3fs  (%s; ratio %.2f, %s: %s)\n", what, mine.seconds, base.seconds,
                base_name, base.seconds > 0 ? mine.seconds / base.seconds : 0.0, target_text,
                Verdict(met));
  };
  std::printf("%-52s %10s %10s\n", "", "kelvanta", "baseline");
  const bool links_met = links.seconds >= 0 && links.seconds < 1.0;
  ok = ok && links_met;
  std::printf("%-52s %9.3fs %9.3fs  (cp -al; target under 1 s: %s)\n",
              "folder of 6,236 files, hard links", links.seconds, cp.seconds, Verdict(links_met));
  if (have_bsdtar) {
    line("zip of 6,236 x 64 KB, --tanpa-md5", bare, extract, "bsdtar -xf + sync", 1.0,
         "target at most 1");
    line("zip of 6,236 x 64 KB, md5 list checked", checked, extract_checked_set,
         "bsdtar -xf + md5sum -c + sync", 1.0, "target at most 1");
  } else {
    std::printf("bsdtar not installed (libarchive-tools): no baseline for the zip\n");
    ok = false;
  }
  Measure again_measure;
  again_measure.seconds = again;
  line("second import of the zip, all in place", again_measure, checked, "the first import", 0.2,
       "target under 0.2");
  for (const Peak& peak : peaks) {
    const double mb = peak.import.peak_kib / 1024.0;
    const bool met = peak.import.seconds >= 0 && mb < 20 + peak.dictionary_mb;
    ok = ok && met;
    char target[64];
    std::snprintf(target, sizeof target, "target under %.0f MB", 20 + peak.dictionary_mb);
    std::printf("%-52s %8.1fMB %8.1fMB  (bsdtar; %s%s: %s)\n", ("VmHWM, " + peak.what).c_str(), mb,
                peak.baseline.peak_kib / 1024.0, target,
                peak.dictionary_mb > 0 ? ", dictionary included" : "", Verdict(met));
  }
  return ok ? 0 : 1;
}
