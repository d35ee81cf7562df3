// `kelvanta-suara impor` as a process on sets the tests make: the full
// catalogue in each naming layout as a folder, a zip and a tar.gz; what is
// skipped, refused and checked; hostile archives; a stop, a full disk and a
// source cut short, each followed by a run that finishes the job.
#include <glib.h>
#include <glib/gstdio.h>
#include <gtest/gtest.h>
#include <pty.h>
#include <sched.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "core/scripture/catalogue.h"
#include "sets.h"

namespace {

using sets::Entry;
using sets::Format;
using sets::Layout;

const std::string kCommand = KELVANTA_SUARA;

bool Contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

// Names in suara/ that the tool must never leave behind.
std::vector<std::string> Temporaries(const std::string& suara) {
  std::vector<std::string> found;
  for (const std::string& name : sets::List(suara)) {
    if (name.rfind(".kelvanta-suara-", 0) == 0) found.push_back(name);
  }
  return found;
}

// Every recitation in suara/ holds the bytes its verse was given; returns
// how many there are.
int CheckImported(const std::string& suara) {
  int count = 0;
  for (int s = 1; s <= core::kSurahCount; ++s) {
    for (int v = 1; v <= core::VerseCount(s); ++v) {
      const std::string path = suara + "/" + std::to_string(s) + "," + std::to_string(v) + ".mp3";
      if (!g_file_test(path.c_str(), G_FILE_TEST_EXISTS)) continue;
      ++count;
      EXPECT_EQ(sets::ReadFile(path), sets::Content(s, v)) << path;
    }
  }
  return count;
}

std::string SourceOf(const sets::TempDir& dir, const std::vector<Entry>& entries, Format format,
                     bool folder) {
  if (folder) {
    sets::WriteFolder(dir / "set", entries);
    return dir / "set";
  }
  const std::string path = dir / (format == Format::kZip   ? "set.zip"
                                  : format == Format::kTar ? "set.tar"
                                                           : "set.tar.gz");
  sets::WriteArchive(path, format, entries);
  return path;
}

class ImportTest : public testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(g_mkdir(work().c_str(), 0755), 0); }
  std::string work() const { return dir_ / "work"; }
  std::string suara() const { return dir_ / "work/suara"; }
  sets::Run Import(const std::string& source, std::vector<std::string> options = {},
                   const std::vector<std::string>& environment = {}) {
    std::vector<std::string> argv = {kCommand, "impor", source, "--folder", work()};
    argv.insert(argv.end(), options.begin(), options.end());
    return sets::RunProgram(dir_.path(), argv, environment);
  }
  // An import of `source` on a terminal (a pty) as its standard output, and
  // its standard error too when `errors_too`; what the terminal received.
  // `status` gets its wait status, or -1 when it could not be started or
  // waited for.
  std::string ImportOnTerminal(const std::string& source, bool errors_too, int* status) {
    int terminal = -1;
    const pid_t pid = forkpty(&terminal, nullptr, nullptr, nullptr);
    *status = -1;
    if (pid < 0) return {};
    if (pid == 0) {
      if (errors_too) dup2(STDOUT_FILENO, STDERR_FILENO);
      execl(kCommand.c_str(), kCommand.c_str(), "impor", source.c_str(), "--folder", work().c_str(),
            static_cast<char*>(nullptr));
      _exit(127);
    }
    std::string out;
    char buffer[4096];
    for (ssize_t n; (n = read(terminal, buffer, sizeof buffer)) > 0;) out.append(buffer, n);
    close(terminal);
    if (waitpid(pid, status, 0) != pid) *status = -1;
    return out;
  }
  sets::TempDir dir_;
};

struct LayoutCase {
  const char* name;
  Layout layout;
  bool folder;
  Format format;
  const char* top;
  const char* shown;  // the layout as the tool names it
};
void PrintTo(const LayoutCase& c, std::ostream* out) { *out << c.name; }

class LayoutTest : public ImportTest, public testing::WithParamInterface<LayoutCase> {};

TEST_P(LayoutTest, ImportsTheWholeCatalogueThenFindsItAllThere) {
  const LayoutCase& c = GetParam();
  std::vector<Entry> entries = sets::FullSet(c.layout, c.top);
  Entry cover;
  cover.path = std::string(c.top) + (*c.top ? "/" : "") + "cover.jpg";
  cover.content = "JFIF";
  entries.push_back(cover);
  const std::string source = SourceOf(dir_, entries, c.format, c.folder);

  const sets::Run first = Import(source);
  EXPECT_EQ(first.status, 0) << first.err;
  EXPECT_EQ(first.err, "");
  EXPECT_TRUE(Contains(first.out, std::string("Susunan nama: ") + c.shown + "\n")) << first.out;
  EXPECT_TRUE(Contains(first.out,
                       "Diimpor: 6236\nSudah ada: 0\nDilewati: 1 (bukan rekaman: 1)\n"
                       "Gagal: 0\nAyat yang punya rekaman: 6236 dari 6236\n"))
      << first.out;
  EXPECT_EQ(first.out.find('\r'), std::string::npos) << "progress drawn off a terminal";
  EXPECT_EQ(CheckImported(suara()), core::kTotalVerses);
  EXPECT_EQ(sets::List(suara()).size(), static_cast<std::size_t>(core::kTotalVerses));
  if (c.folder) {
    // Same file system: hard links, not copies.
    GStatBuf from, to;
    ASSERT_EQ(g_stat(entries[261].path.insert(0, source + "/").c_str(), &from), 0);
    ASSERT_EQ(g_stat((suara() + "/2,255.mp3").c_str(), &to), 0);
    EXPECT_EQ(from.st_ino, to.st_ino);
  }

  const sets::Run again = Import(source);
  EXPECT_EQ(again.status, 0) << again.err;
  EXPECT_TRUE(Contains(again.out, "Diimpor: 0\nSudah ada: 6236\n")) << again.out;
}

const LayoutCase kLayoutCases[] = {
    {"SurahVerseFolder", Layout::kSurahVerse, true, Format::kZip, "Qari_64kbps", "SSSVVV"},
    {"SurahVerseZip", Layout::kSurahVerse, false, Format::kZip, "Qari_64kbps", "SSSVVV"},
    {"SurahVerseTarGz", Layout::kSurahVerse, false, Format::kTarGz, "", "SSSVVV"},
    {"SurahFolderFolder", Layout::kSurahFolder, true, Format::kZip, "", "SSS/VVV"},
    {"SurahFolderZip", Layout::kSurahFolder, false, Format::kZip, "", "SSS/VVV"},
    {"SurahFolderTarGz", Layout::kSurahFolder, false, Format::kTarGz, "qari", "SSS/VVV"},
    {"PlainFolderFolder", Layout::kPlainFolder, true, Format::kZip, "qari", "SSS/VVV"},
    {"PlainFolderZip", Layout::kPlainFolder, false, Format::kZip, "", "SSS/VVV"},
    {"PlainFolderTarGz", Layout::kPlainFolder, false, Format::kTarGz, "", "SSS/VVV"},
    {"GlobalNumberFolder", Layout::kGlobalNumber, true, Format::kZip, "", "N (nomor ayat 1-6236)"},
    {"GlobalNumberZip", Layout::kGlobalNumber, false, Format::kZip, "q", "N (nomor ayat 1-6236)"},
    {"GlobalNumberTarGz", Layout::kGlobalNumber, false, Format::kTarGz, "",
     "N (nomor ayat 1-6236)"},
};
INSTANTIATE_TEST_SUITE_P(, LayoutTest, testing::ValuesIn(kLayoutCases),
                         [](const auto& info) { return std::string(info.param.name); });

Entry File(const std::string& path, const std::string& content) {
  Entry entry;
  entry.path = path;
  entry.content = content;
  return entry;
}

TEST_F(ImportTest, RefusesAMixOfLayoutsNamingOneFileOfEach) {
  const std::string source =
      SourceOf(dir_, {File("002255.mp3", "a"), File("262.mp3", "b"), File("263.mp3", "c")},
               Format::kZip, false);
  const sets::Run run = Import(source);
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.err, "kelvanta-suara: " + source +
                         ": susunan nama bercampur: 002255.mp3 (SSSVVV) dan 262.mp3 (N (nomor ayat "
                         "1-6236)); tidak ada yang diimpor\n");
  EXPECT_TRUE(sets::List(suara()).empty());
}

TEST_F(ImportTest, SkipsOpeningsAndOtherFilesCountsOtherFormatsAndRefusesVersesBeyondTheCatalogue) {
  const std::string source =
      SourceOf(dir_,
               {File("q/000000.mp3", "opening"), File("q/001000.mp3", "opening"),
                File("q/001001.mp3", sets::Content(1, 1)), File("q/001008.mp3", "beyond"),
                File("q/cover.jpg", "JFIF"), File("q/notes.txt", "hi"),
                File("q/114006.WAV", sets::ShortWav()), File("q/002001.ogg", "OggS"),
                File("q/002002.ogg", "OggS")},
               Format::kZip, true);
  // 001008 is no verse of the catalogue: it is named, and the set is read
  // as the six digits of the others say, whether or not that is forced.
  for (const std::vector<std::string>& options :
       {std::vector<std::string>{}, std::vector<std::string>{"--susunan", "SSSVVV"}}) {
    sets::RemoveTree(suara());
    const sets::Run run = Import(source, options);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "kelvanta-suara: q/001008.mp3: di luar katalog\n");
    EXPECT_TRUE(Contains(run.out, "Susunan nama: SSSVVV\nTujuan: "));
    EXPECT_TRUE(Contains(run.out,
                         "Diimpor: 2\nSudah ada: 0\n"
                         "Dilewati: 4 (ayat 0 (pembuka): 2, bukan rekaman: 2)\n"
                         "Gagal: 1 (di luar katalog: 1)\n"
                         "Format yang tidak diputar pembaca: 2 (.ogg: 2); ubah dulu ke .mp3 "
                         "(lihat man kelvanta-suara)\n"
                         "Ayat yang punya rekaman: 2 dari 6236\n"
                         "Belum ada:\n  1:2-114:5\n"))
        << run.out;
    EXPECT_EQ(sets::List(suara()), (std::vector<std::string>{"1,1.mp3", "114,6.wav"}));
  }
}

// Only real recordings count: what a failed download or a cut copy leaves
// is refused by what it is and never put in place, from an archive and
// from a folder alike; one in place is no "Sudah ada" and is replaced.
TEST_F(ImportTest, OnlyRealRecordingsArePutInPlace) {
  const std::vector<Entry> entries = {
      File("001001.mp3", sets::Content(1, 1)),
      File("001002.mp3", "<!DOCTYPE html>\n<html><body>404 Not Found</body></html>\n"),
      File("001003.mp3", "ID3\x03"),
      File("001004.wav", "RIFF\x10\x00\x00\x00WAVEjunkjunk"),
      File("001005.mp3", "Not Found\n"),
      File("001006.mp3", sets::Content(1, 6))};
  for (const bool folder : {false, true}) {
    SCOPED_TRACE(folder ? "folder" : "zip");
    sets::RemoveTree(dir_ / "set");
    sets::RemoveTree(suara());
    ASSERT_EQ(g_mkdir(suara().c_str(), 0755), 0);
    sets::WriteFile(suara() + "/1,6.mp3", "<html>saved over</html>");
    const sets::Run run = Import(SourceOf(dir_, entries, Format::kZip, folder));
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err,
              "kelvanta-suara: 001002.mp3: bukan rekaman: HTML\n"
              "kelvanta-suara: 001003.mp3: bukan rekaman: terpotong\n"
              "kelvanta-suara: 001004.wav: bukan rekaman: terpotong\n"
              "kelvanta-suara: 001005.mp3: bukan rekaman: teks\n");
    EXPECT_TRUE(Contains(run.out,
                         "Diimpor: 2\nSudah ada: 0\nDilewati: 0\n"
                         "Gagal: 4 (bukan rekaman: HTML: 1, bukan rekaman: teks: 1, bukan "
                         "rekaman: terpotong: 2)\n"))
        << run.out;
    EXPECT_EQ(sets::List(suara()), (std::vector<std::string>{"1,1.mp3", "1,6.mp3"}));
    EXPECT_EQ(sets::ReadFile(suara() + "/1,6.mp3"), sets::Content(1, 6));
    EXPECT_TRUE(Temporaries(suara()).empty());
  }
}

// A tar updated with `tar -u` holds a newer copy of a file after the
// first: the last copy is the one imported, as tar extracts it.
TEST_F(ImportTest, TheLastCopyOfAPathInAnArchiveWins) {
  for (const Format format : {Format::kTar, Format::kTarGz, Format::kZip}) {
    sets::RemoveTree(suara());
    const std::string source =
        SourceOf(dir_,
                 {File("001001.mp3", "stale copy"), File("001002.mp3", sets::Content(1, 2)),
                  File("./001001.mp3", sets::Content(1, 1))},
                 format, false);
    const sets::Run run = Import(source);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "");
    EXPECT_TRUE(Contains(run.out, "Diimpor: 2\nSudah ada: 0\nDilewati: 0\nGagal: 0\n")) << run.out;
    EXPECT_EQ(sets::ReadFile(suara() + "/1,1.mp3"), sets::Content(1, 1));
    EXPECT_EQ(sets::ReadFile(suara() + "/1,2.mp3"), sets::Content(1, 2));
  }
}

TEST_F(ImportTest, Md5ListChecksEveryListedFile) {
  for (const bool folder : {true, false}) {
    SCOPED_TRACE(folder ? "folder" : "zip");
    sets::RemoveTree(dir_ / "set");
    sets::RemoveTree(suara());
    const std::string list = sets::Md5Line(sets::Content(1, 1), "001001.mp3") +
                             sets::Md5Line("other bytes", "001002.mp3") +
                             sets::Md5Line(sets::Content(1, 4), "001004.mp3");
    const std::string source = SourceOf(
        dir_,
        {File("R/000_checksum.md5", list), File("R/001001.mp3", sets::Content(1, 1)),
         File("R/001002.mp3", sets::Content(1, 2)), File("R/001003.mp3", sets::Content(1, 3))},
        Format::kZip, folder);
    const sets::Run run = Import(source);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err,
              "kelvanta-suara: R/001004.mp3: tercantum di daftar md5 tetapi tidak ada\n"
              "kelvanta-suara: R/001002.mp3: md5 tidak cocok\n");
    EXPECT_EQ(sets::List(suara()), (std::vector<std::string>{"1,1.mp3", "1,3.mp3"}));
    EXPECT_EQ(CheckImported(suara()), 2);
  }
}

TEST_F(ImportTest, RecitationsInPlaceStayUnlessReplacedAndSameBytesCountAsThere) {
  const std::string source =
      SourceOf(dir_,
               {File("001001.mp3", sets::Content(1, 1)), File("001002.mp3", sets::Content(1, 2)),
                File("001003.mp3", sets::Content(1, 3))},
               Format::kTarGz, false);
  ASSERT_EQ(g_mkdir(suara().c_str(), 0755), 0);
  sets::WriteFile(suara() + "/1,1.mp3", sets::Recording("the user's own"));
  sets::WriteFile(suara() + "/1,2.mp3", sets::Content(1, 2));

  sets::Run run = Import(source);
  EXPECT_EQ(run.status, 1) << run.err;
  EXPECT_TRUE(Contains(run.out, "Diimpor: 1\nSudah ada: 2\n")) << run.out;
  EXPECT_EQ(sets::ReadFile(suara() + "/1,1.mp3"), sets::Recording("the user's own"));

  run = Import(source, {"--ganti"});
  EXPECT_TRUE(Contains(run.out, "Diimpor: 1\nSudah ada: 2\n")) << run.out;
  EXPECT_EQ(CheckImported(suara()), 3);

  // From a folder, --salin copies where a link would do.
  sets::WriteFolder(dir_ / "set", {File("001/001.mp3", sets::Content(1, 1))});
  run = Import(dir_ / "set", {"--salin", "--ganti"});
  EXPECT_TRUE(Contains(run.out, "Diimpor: 0\nSudah ada: 1\n")) << run.out;
  sets::WriteFile(dir_ / "set/001/001.mp3", sets::Recording("new bytes"));
  run = Import(dir_ / "set", {"--salin", "--ganti"});
  EXPECT_TRUE(Contains(run.out, "Diimpor: 1\nSudah ada: 0\n")) << run.out;
  GStatBuf from, to;
  ASSERT_EQ(g_stat((dir_ / "set/001/001.mp3").c_str(), &from), 0);
  ASSERT_EQ(g_stat((suara() + "/1,1.mp3").c_str(), &to), 0);
  EXPECT_NE(from.st_ino, to.st_ino);
  EXPECT_EQ(sets::ReadFile(suara() + "/1,1.mp3"), sets::Recording("new bytes"));
  EXPECT_TRUE(Temporaries(suara()).empty());
}

struct HostileCase {
  const char* name;
  Format format;
  Entry entry;
  const char* reported;  // the line on standard error
};
void PrintTo(const HostileCase& c, std::ostream* out) { *out << c.name; }

Entry Typed(Entry::Type type, const std::string& path, const std::string& target = "") {
  Entry entry;
  entry.type = type;
  entry.path = path;
  entry.target = target;
  return entry;
}
Entry Zeros(const std::string& path, std::int64_t size) {
  Entry entry;
  entry.path = path;
  entry.zeros = size;
  return entry;
}

class HostileTest : public ImportTest, public testing::WithParamInterface<HostileCase> {};

// Each archive holds one good recitation, then the hostile entry: the good
// one is imported, the other named, and nothing is written anywhere else.
TEST_P(HostileTest, NamesTheEntryAndImportsTheRest) {
  const HostileCase& c = GetParam();
  const std::string source =
      SourceOf(dir_, {File("001001.mp3", sets::Content(1, 1)), c.entry}, c.format, false);
  const sets::Run run = Import(source);
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, std::string("kelvanta-suara: ") + c.reported + "\n");
  EXPECT_EQ(sets::List(suara()), std::vector<std::string>{"1,1.mp3"});
  EXPECT_EQ(sets::ReadFile(suara() + "/1,1.mp3"), sets::Content(1, 1));
  EXPECT_EQ(sets::List(work()), std::vector<std::string>{"suara"});
  EXPECT_EQ(sets::List(dir_.path()).size(), 2u);  // the archive and work/
  EXPECT_FALSE(g_file_test("/tmp/001002.mp3", G_FILE_TEST_EXISTS));
}

const HostileCase kHostileCases[] = {
    {"AbsolutePath", Format::kTarGz, File("/tmp/001002.mp3", "x"), "/tmp/001002.mp3: jalur mutlak"},
    {"ParentStep", Format::kTarGz, File("../001002.mp3", "x"), "../001002.mp3: jalur dengan .."},
    {"ParentStepInZip", Format::kZip, File("q/../../001002.mp3", "x"),
     "q/../../001002.mp3: jalur dengan .."},
    {"Symlink", Format::kTarGz, Typed(Entry::kSymlink, "001002.mp3", "/etc/passwd"),
     "001002.mp3: tautan"},
    {"SymlinkInZip", Format::kZip, Typed(Entry::kSymlink, "001002.mp3", "../../x"),
     "001002.mp3: tautan"},
    {"Hardlink", Format::kTar, Typed(Entry::kHardlink, "001002.mp3", "001001.mp3"),
     "001002.mp3: tautan"},
    {"Fifo", Format::kTarGz, Typed(Entry::kFifo, "001002.mp3"), "001002.mp3: bukan berkas biasa"},
    {"Device", Format::kTarGz, Typed(Entry::kDevice, "001002.mp3"),
     "001002.mp3: bukan berkas biasa"},
    {"NotUtf8", Format::kTarGz, File("q/\xff\xfe.mp3", "x"), "q/\\xff\\xfe.mp3: nama bukan UTF-8"},
    {"Duplicate", Format::kTarGz, File("q/001001.mp3", "another copy"), "q/001001.mp3: ganda"},
    // 65 MiB of zeros: a few kilobytes once compressed.
    {"Oversized", Format::kTarGz, Zeros("001002.mp3", 65 << 20), "001002.mp3: lebih dari 64 MiB"},
};
INSTANTIATE_TEST_SUITE_P(, HostileTest, testing::ValuesIn(kHostileCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Recitations 1:1 to 1:7 and 2:1 to 2:n, each of `size` bytes starting with
// its verse's content.
std::vector<Entry> Sized(int verses_of_surah_2, std::size_t size) {
  std::vector<Entry> entries;
  for (int s = 1; s <= 2; ++s) {
    for (int v = 1; v <= (s == 1 ? 7 : verses_of_surah_2); ++v) {
      std::string content = sets::Content(s, v);
      content.resize(size, '.');
      entries.push_back(File(
          "00" + std::to_string(s) + (v < 10 ? "00" : "0") + std::to_string(v) + ".mp3", content));
    }
  }
  return entries;
}

TEST_F(ImportTest, AnArchiveCutShortKeepsWhatCameWholeAndNamesTheRest) {
  std::vector<Entry> entries = Sized(3, 10000);
  // An md5 list first: the entries after the cut are not reported absent.
  std::string list;
  for (const Entry& entry : entries) list += sets::Md5Line(entry.content, entry.path);
  entries.insert(entries.begin(), File("sums.md5", list));
  const std::string source = dir_ / "set.tar";
  sets::WriteArchive(source, Format::kTar, entries);
  // Cut inside the data of the sixth entry (each takes a header block and
  // 10,240 bytes of data, after a pax header block pair).
  GStatBuf status;
  ASSERT_EQ(g_stat(source.c_str(), &status), 0);
  ASSERT_EQ(truncate(source.c_str(), status.st_size * 11 / 20), 0);
  const sets::Run run = Import(source);
  EXPECT_EQ(run.status, 1);
  // The cut first, then at most the one entry it fell in.
  EXPECT_EQ(run.err.rfind(
                "kelvanta-suara: " + source + ": rusak atau tidak terbaca (terpotong setelah ", 0),
            0u)
      << run.err;
  EXPECT_LE(std::count(run.err.begin(), run.err.end(), '\n'), 2) << run.err;
  EXPECT_FALSE(Contains(run.err, "tercantum")) << run.err;
  EXPECT_TRUE(Temporaries(suara()).empty());
  const std::vector<std::string> names = sets::List(suara());
  EXPECT_GE(names.size(), 3u);
  EXPECT_LT(names.size(), entries.size());
  for (const std::string& name : names) {
    const int verse = std::stoi(name.substr(2));
    std::string content = sets::Content(1, verse);
    content.resize(10000, '.');
    EXPECT_EQ(sets::ReadFile(suara() + "/" + name), content) << name;
  }
}

// Runs the import in the background and sends it a stop signal (Ctrl+C,
// a closed terminal, a polite kill) once the first recitations are in place.
TEST_F(ImportTest, StoppedBySignalLeavesNoHalfFileAndTheNextRunFinishes) {
  std::vector<Entry> entries = sets::FullSet(Layout::kSurahVerse);
  for (Entry& entry : entries) entry.content.resize(16384, '.');
  const std::string source = dir_ / "set.tar.gz";
  sets::WriteArchive(source, Format::kTarGz, entries);

  int kept = 0;
  for (const int signal_number : {SIGINT, SIGHUP, SIGTERM}) {
    SCOPED_TRACE(strsignal(signal_number));
    sets::RemoveTree(suara());
    std::vector<std::string> arguments = {kCommand, "impor", source, "--folder", work()};
    std::vector<gchar*> argv;
    for (std::string& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    GPid pid = 0;
    gint err_fd = -1;
    ASSERT_TRUE(g_spawn_async_with_pipes(
        dir_.path().c_str(), argv.data(), nullptr,
        static_cast<GSpawnFlags>(G_SPAWN_DO_NOT_REAP_CHILD | G_SPAWN_STDOUT_TO_DEV_NULL), nullptr,
        nullptr, &pid, nullptr, nullptr, &err_fd, nullptr));
    const gint64 deadline = g_get_monotonic_time() + 20 * G_USEC_PER_SEC;
    while (!g_file_test((suara() + "/1,1.mp3").c_str(), G_FILE_TEST_EXISTS) &&
           g_get_monotonic_time() < deadline) {
      g_usleep(500);
    }
    ASSERT_EQ(kill(pid, signal_number), 0);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    g_spawn_close_pid(pid);
    std::string err;
    char buffer[4096];
    for (ssize_t n; (n = read(err_fd, buffer, sizeof buffer)) > 0;) err.append(buffer, n);
    close(err_fd);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1);
    EXPECT_EQ(err, "kelvanta-suara: dihentikan\n");
    EXPECT_TRUE(Temporaries(suara()).empty());
    kept = static_cast<int>(sets::List(suara()).size());
    EXPECT_GT(kept, 0);
    EXPECT_LT(kept, core::kTotalVerses);
    for (const std::string& name : sets::List(suara())) {
      GStatBuf file;
      ASSERT_EQ(g_lstat((suara() + "/" + name).c_str(), &file), 0);
      EXPECT_TRUE(S_ISREG(file.st_mode)) << name;
      EXPECT_EQ(file.st_size, 16384) << name;
    }
  }

  const sets::Run again = Import(source);
  EXPECT_EQ(again.status, 0) << again.err;
  EXPECT_TRUE(Contains(again.out, "Diimpor: " + std::to_string(core::kTotalVerses - kept) +
                                      "\nSudah ada: " + std::to_string(kept) + "\n"))
      << again.out;
}

void LimitFileSize(gpointer) {
  const rlimit limit{64 * 1024, 64 * 1024};
  setrlimit(RLIMIT_FSIZE, &limit);
}

TEST_F(ImportTest, AFullDiskStopsWithoutAHalfFileAndTheNextRunFinishes) {
  // Files of 60 KB fit under the limit of 64 KiB; 2:4 of 200 KB does not.
  std::vector<Entry> entries = Sized(6, 60000);
  entries[7 + 3].content.resize(200000, '.');
  const std::string source = dir_ / "set.zip";
  sets::WriteArchive(source, Format::kZip, entries);

  const sets::Run run = test_files::RunToEnd(
      dir_.path(), {kCommand, "impor", source, "--folder", work()}, nullptr, LimitFileSize);
  ASSERT_TRUE(run.started) << run.err;
  EXPECT_EQ(run.status, 1);
  // The system's words for the error follow in brackets.
  const std::string& said = run.err;
  EXPECT_EQ(said.rfind("kelvanta-suara: 002004.mp3: disk penuh (", 0), 0u) << said;
  EXPECT_TRUE(g_str_has_suffix(said.c_str(), ")\nkelvanta-suara: disk penuh; impor berhenti\n"))
      << said;
  EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 2);
  EXPECT_TRUE(Contains(run.out, "Diimpor: 10\n")) << run.out;
  EXPECT_TRUE(Temporaries(suara()).empty());
  EXPECT_FALSE(g_file_test((suara() + "/2,4.mp3").c_str(), G_FILE_TEST_EXISTS));
  EXPECT_EQ(sets::List(suara()).size(), 10u);

  const sets::Run again = Import(source);
  EXPECT_EQ(again.status, 1);  // the rest of the catalogue is still missing
  EXPECT_EQ(again.err, "");
  EXPECT_TRUE(Contains(again.out, "Diimpor: 3\nSudah ada: 10\n")) << again.out;
  EXPECT_EQ(sets::ReadFile(suara() + "/2,4.mp3"), entries[10].content);
}

// On a terminal a progress line is drawn in place, then the report follows
// on lines of its own.
TEST_F(ImportTest, DrawsProgressOnlyOnATerminal) {
  const std::string source =
      SourceOf(dir_, sets::FullSet(Layout::kSurahVerse), Format::kZip, false);
  int status = -1;
  const std::string out = ImportOnTerminal(source, /*errors_too=*/false, &status);
  ASSERT_NE(status, -1);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << out;
  const std::size_t last = out.rfind("\r6236/6236 berkas, ");
  ASSERT_NE(last, std::string::npos) << out;
  EXPECT_NE(out.find("\x1b[K", last), std::string::npos) << out;
  EXPECT_NE(out.find(" dari ", last), std::string::npos) << out;
  EXPECT_NE(out.find("Diimpor: 6236", last), std::string::npos) << out;
}

TEST_F(ImportTest, UsageAndUnreadableSourcesDoNothing) {
  sets::WriteFile(dir_ / "notes.txt", "not an archive\n");
  struct Case {
    std::vector<std::string> arguments;
    const char* message;
  };
  const Case cases[] = {
      {{}, "perintah tidak diberikan"},
      {{"pasang"}, "perintah tidak dikenal: pasang"},
      {{"impor"}, "impor memerlukan tepat satu SUMBER"},
      {{"impor", "a", "b"}, "impor memerlukan tepat satu SUMBER"},
      {{"impor", "x", "--kilat"}, "pilihan tidak dikenal: --kilat"},
      {{"impor", "tidak-ada.zip", "--folder", "work"}, "tidak-ada.zip: tidak ada"},
      {{"impor", "notes.txt", "--folder", "work"}, "notes.txt: bukan arsip ("},
      {{"impor", "x", "--susunan", "SV"}, "--susunan memerlukan SSSVVV, SSS/VVV, N atau S"},
      {{"impor", "x", "--susunan", "S"}, "--susunan S memerlukan --surat S"},
      {{"impor", "x", "--surat", "2"}, "--surat hanya berlaku dengan --susunan S"},
      {{"impor", "notes.txt", "--folder", "nowhere"}, "nowhere: folder tidak ada"},
      {{"putar", "--ulang", "0", "1"}, "--ulang memerlukan bilangan"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> argv = {kCommand};
    argv.insert(argv.end(), c.arguments.begin(), c.arguments.end());
    const sets::Run run = sets::RunProgram(dir_.path(), argv);
    EXPECT_EQ(run.status, 2) << c.message;
    EXPECT_TRUE(Contains(run.err, c.message)) << run.err;
    EXPECT_EQ(run.out, "");
  }
  EXPECT_TRUE(sets::List(suara()).empty());
  const sets::Run help = sets::RunProgram(dir_.path(), {kCommand, "--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_EQ(help.out.rfind("Pemakaian:\n  kelvanta-suara impor SUMBER", 0), 0u) << help.out;
  EXPECT_TRUE(Contains(help.out, "--susunan")) << help.out;
  const sets::Run version = sets::RunProgram(dir_.path(), {kCommand, "--version"});
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out, "kelvanta-suara 1.02\n");
}

// Sets named in ways a single name cannot tell apart: each is read from the
// whole set (or refused), landing every file on its own verse.
TEST_F(ImportTest, SetsAreReadAsAWholeOrRefused) {
  struct Case {
    const char* name;
    std::vector<Entry> entries;
    const char* source;  // inside the folder the entries are laid out in
    std::vector<std::string> options;
    std::vector<std::string> environment;
    Format format;
    bool folder;
    int status;
    const char* said;  // on standard output when imported, else on standard error
    std::vector<std::string> landed;
  };
  auto numbered = [](const std::string& folder, int count, int width) {
    std::vector<Entry> entries;
    for (int i = 1; i <= count; ++i) {
      std::string digits = std::to_string(i);
      digits.insert(0, width - std::min<int>(width, static_cast<int>(digits.size())), '0');
      entries.push_back(File(folder + digits + ".mp3", sets::Recording(std::to_string(i))));
    }
    return entries;
  };
  const Case cases[] = {
      {"SurahFolderGivenItself",
       numbered("Reciter/002/", 3, 3),
       "Reciter/002",
       {},
       {},
       Format::kZip,
       true,
       1,
       "Susunan nama: S (surat 2)\n",
       {"2,1.mp3", "2,2.mp3", "2,3.mp3"}},
      {"SurahFolderUnnamed",
       numbered("Qari/", 120, 3),
       "Qari",
       {},
       {},
       Format::kZip,
       true,
       2,
       "120.mp3 dapat dibaca sebagai ayat 2:113 (nomor ayat 1-6236) atau sebagai ayat 120",
       {}},
      {"SurahFolderForced",
       numbered("Baqarah/", 120, 3),
       "Baqarah",
       {"--susunan", "S", "--surat", "2"},
       {},
       Format::kZip,
       true,
       1,
       "Susunan nama: S (surat 2)\n",
       sets::List("")},
      {"WholeSurahFiles",
       numbered("", 114, 3),
       "set.zip",
       {},
       {},
       Format::kZip,
       false,
       2,
       "berisi satu surat utuh per berkas, bukan per ayat",
       {}},
      {"SurahNamedFolder",
       {File("Qari/002 Al-Baqarah/255.mp3", sets::Recording(""))},
       "set.zip",
       {},
       {},
       Format::kZip,
       false,
       1,
       "Susunan nama: SSS/VVV\n",
       {"2,255.mp3"}},
      {"Utf8NamesUnderCLocale",
       {File("Q\xc4\x81ri/001001.mp3", sets::Recording(""))},
       "set.zip",
       {},
       {"LC_ALL=C"},
       Format::kZip,
       false,
       1,
       "Diimpor: 1\n",
       {"1,1.mp3"}},
      {"Utf8FlaggedZipNamesUnderCLocale",
       {File("\xd8\xa7\xd9\x84\xd9\x81\xd8\xa7\xd8\xaa\xd8\xad\xd8\xa9/001.mp3",
             sets::Recording("1")),
        File("\xd8\xa7\xd9\x84\xd9\x81\xd8\xa7\xd8\xaa\xd8\xad\xd8\xa9/007.mp3",
             sets::Recording("7"))},
       "set.zip",
       {},
       {"LC_ALL=C"},
       Format::kZipUtf8,
       false,
       1,
       "Susunan nama: SSS/VVV\nTujuan: ",
       {"1,1.mp3", "1,7.mp3"}},
      {"LegacyCodepageFolder",
       {File("\xc7\xe4\xd1/001001.mp3", sets::Recording(""))},
       "set.tar",
       {},
       {},
       Format::kTar,
       false,
       1,
       "Diimpor: 1\n",
       {"1,1.mp3"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    sets::RemoveTree(dir_ / "src");
    sets::RemoveTree(suara());
    std::string source;
    if (c.folder) {
      sets::WriteFolder(dir_ / "src", c.entries);
      source = dir_ / ("src/" + std::string(c.source));
    } else {
      ASSERT_EQ(g_mkdir((dir_ / "src").c_str(), 0755), 0);
      source = dir_ / ("src/" + std::string(c.source));
      sets::WriteArchive(source, c.format, c.entries);
    }
    const sets::Run run = Import(source, c.options, c.environment);
    EXPECT_EQ(run.status, c.status) << run.err;
    EXPECT_TRUE(Contains(c.status == 2 ? run.err : run.out, c.said)) << run.out << run.err;
    if (std::string(c.name) == "SurahFolderForced") {
      const std::vector<std::string> landed = sets::List(suara());
      EXPECT_EQ(landed.size(), 120u);
      EXPECT_EQ(sets::ReadFile(suara() + "/2,120.mp3"), sets::Recording("120"));
    } else {
      EXPECT_EQ(sets::List(suara()), c.landed);
    }
  }
}

// Sets of WAV recordings whose lengths follow their verses. In folders
// whose names do not say the surah, the lengths choose the reading (the
// summary says so), every file lands on its own verse, and lengths that
// fit two readings alike refuse the import, showing both. Six-digit names
// decide when their lengths bear them out, and are refused when another
// reading fits far better. The verses' letters come from the working
// folder's data files.
TEST_F(ImportTest, RecordingLengthsCheckTheReadingOfTheNames) {
  for (const char* name : {"quran-surah.txt", "quran-text.txt", "indonesian.txt"}) {
    ASSERT_EQ(symlink((std::string(KELVANTA_DATA_DIR) + "/" + name).c_str(),
                      (work() + "/" + name).c_str()),
              0);
  }
  const core::VerseLetters letters = sets::LettersOf(KELVANTA_DATA_DIR);
  auto whole_quran = [](int first, int count) {
    std::vector<int> verses;
    for (int n = first; n < first + count; ++n) verses.push_back(n);
    return verses;
  };
  // Recordings of `verses` named from `first` on in `folder`, padded to
  // `width`; with `other`, their lengths follow that surah's verses in
  // equal part.
  auto recordings = [&](const std::string& folder, const std::vector<int>& verses, int width,
                        unsigned seed, int other = 0, int first = 1) {
    std::vector<std::int64_t> samples = sets::RecordedSamples(letters, verses, seed);
    if (other != 0) {
      const auto more = sets::RecordedSamples(
          letters, sets::SurahVerses(other, static_cast<int>(verses.size())), seed + 1);
      std::int64_t sum = 0, more_sum = 0;
      for (std::size_t i = 0; i < samples.size(); ++i) sum += samples[i], more_sum += more[i];
      for (std::size_t i = 0; i < samples.size(); ++i) samples[i] += more[i] * sum / more_sum;
    }
    std::vector<Entry> entries;
    for (std::size_t i = 0; i < verses.size(); ++i) {
      entries.push_back(File(folder + sets::Numbered(first + static_cast<int>(i), width) + ".wav",
                             sets::WavOfSamples(samples[i])));
    }
    return entries;
  };
  struct Case {
    const char* name;
    std::vector<Entry> entries;
    bool folder;  // the entries' top folder as the source, else a zip of them
    int status;
    const char* said;  // on standard output when imported, else on standard error
    int surah;         // whose verses land, 1 onwards, one per entry
  } cases[] = {
      {"WholeSurahInAZip", recordings("Qari/", sets::SurahVerses(36, 83), 3, 1), false, 1,
       "Susunan nama: S (surat 36) (menurut panjang rekaman)\n", 36},
      {"PartialSurahAsAFolder", recordings("Qari/", sets::SurahVerses(18, 45), 1, 2), true, 1,
       "Susunan nama: S (surat 18) (menurut panjang rekaman)\n", 18},
      {"TwoSurahsAlike", recordings("Qari/", sets::SurahVerses(2, 40), 3, 3, 3), false, 2,
       "nama berkas tidak menyebut susunannya, dan panjang rekamannya tidak cukup jelas "
       "memilih: "
       "menurut S (surat ",
       0},
      {"SixDigitNamesBorneOut", recordings("", sets::SurahVerses(2, 40), 6, 4, 0, 2001), false, 1,
       "Susunan nama: SSSVVV\n", 2},
      {"SixDigitNamesContradicted", recordings("", whole_quran(2001, 40), 6, 5, 0, 2001), false, 2,
       "nama berkas dibaca sebagai SSSVVV, tetapi panjang rekamannya jauh lebih cocok dengan "
       "susunan lain: menurut SSSVVV, 002040.wav adalah ayat 2:40 (kecocokan ",
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    sets::RemoveTree(dir_ / "src");
    sets::RemoveTree(suara());
    std::string source;
    if (c.folder) {
      sets::WriteFolder(dir_ / "src", c.entries);
      source = dir_ / "src/Qari";
    } else {
      ASSERT_EQ(g_mkdir((dir_ / "src").c_str(), 0755), 0);
      source = dir_ / "src/set.zip";
      sets::WriteArchive(source, Format::kZip, c.entries);
    }
    const sets::Run run = Import(source);
    EXPECT_EQ(run.status, c.status) << run.err;
    EXPECT_TRUE(Contains(c.status == 2 ? run.err : run.out, c.said)) << run.out << run.err;
    if (c.surah == 0) {
      EXPECT_TRUE(sets::List(suara()).empty());
      continue;
    }
    EXPECT_EQ(sets::List(suara()).size(), c.entries.size());
    for (std::size_t i = 0; i < c.entries.size(); ++i) {
      const std::string landed =
          suara() + "/" + std::to_string(c.surah) + "," + std::to_string(i + 1) + ".wav";
      EXPECT_EQ(sets::ReadFile(landed), c.entries[i].content) << landed;
    }
  }
}

// Six-digit names leave one reading; where one surah's files do not fit
// its verses at the set's own pace (another surah's recordings under its
// names), it is imported all the same and named as periksa names it.
TEST_F(ImportTest, ASurahOutOfPaceIsImportedAndNamed) {
  for (const char* name : {"quran-surah.txt", "quran-text.txt", "indonesian.txt"}) {
    ASSERT_EQ(symlink((std::string(KELVANTA_DATA_DIR) + "/" + name).c_str(),
                      (work() + "/" + name).c_str()),
              0);
  }
  const core::VerseLetters letters = sets::LettersOf(KELVANTA_DATA_DIR);
  // Surahs 2 to 9 and 20, each file named for its verse; with `misplaced`,
  // surah 20's files hold surah 2's first verses.
  auto set_of = [&](bool misplaced) {
    std::vector<Entry> entries;
    for (const int surah : {2, 3, 4, 5, 6, 7, 8, 9, 20}) {
      const int recorded = misplaced && surah == 20 ? 2 : surah;
      const std::vector<std::int64_t> samples = sets::RecordedSamples(
          letters, sets::SurahVerses(recorded, core::VerseCount(surah)), surah);
      for (int v = 1; v <= core::VerseCount(surah); ++v) {
        entries.push_back(File(sets::Numbered(surah, 3) + sets::Numbered(v, 3) + ".wav",
                               sets::WavOfSamples(samples[static_cast<std::size_t>(v - 1)])));
      }
    }
    return entries;
  };
  const std::string note = "surat 20 (" + std::string(core::LatinName(20)) +
                           "): rekamannya tidak sesuai panjang ayatnya; tetap diimpor\n";
  const struct {
    const char* name;
    bool misplaced;
    bool named;
  } cases[] = {{"EverySurahFits", false, false}, {"AnotherSurahsRecordings", true, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    sets::RemoveTree(dir_ / "src");
    sets::RemoveTree(suara());
    ASSERT_EQ(g_mkdir((dir_ / "src").c_str(), 0755), 0);
    const std::vector<Entry> entries = set_of(c.misplaced);
    sets::WriteArchive(dir_ / "src/set.zip", Format::kZip, entries);
    const sets::Run run = Import(dir_ / "src/set.zip");
    EXPECT_EQ(run.status, 1) << run.err;  // verses are missing either way
    EXPECT_TRUE(Contains(run.out, "Susunan nama: SSSVVV\n")) << run.out;
    EXPECT_TRUE(Contains(run.out, "Diimpor: " + std::to_string(entries.size()) + "\n")) << run.out;
    EXPECT_EQ(Contains(run.err, note), c.named) << run.err;
    EXPECT_EQ(sets::ReadFile(suara() + "/20,1.wav"), entries[entries.size() - 135].content);
  }
}

// What is already under a recitation's name in suara/, and what an import
// of 001001.mp3 (or .wav) makes of it: done only when the reader will play it.
TEST_F(ImportTest, WhatIsInTheWayIsReplacedRemovedOrNamed) {
  auto write = [](const std::string& path, const std::string& content) {
    sets::WriteFile(path, content);
  };
  struct Case {
    const char* name;
    std::function<void(const std::string& suara)> before;
    const char* imported;  // the source's one file
    std::string content;
    std::vector<std::string> options;
    const char* out;
    const char* err;
    std::vector<std::string> after;
  };
  const std::string good = sets::Content(1, 1);
  const Case cases[] = {
      {"EmptyFileReplaced",
       [&](const std::string& d) { write(d + "/1,1.mp3", ""); },
       "001001.mp3",
       good,
       {},
       "Diimpor: 1\nSudah ada: 0\nDilewati",
       "",
       {"1,1.mp3"}},
      {"EmptyWavRemoved",
       [&](const std::string& d) { write(d + "/1,1.wav", ""); },
       "001001.mp3",
       good,
       {},
       "Diimpor: 1\nSudah ada: 0\nBerkas kosong dihapus: 1\n",
       "",
       {"1,1.mp3"}},
      {"EmptyWavHidingAGoodMp3",
       [&](const std::string& d) {
         write(d + "/1,1.wav", "");
         write(d + "/1,1.mp3", good);
       },
       "001001.mp3",
       good,
       {},
       "Diimpor: 0\nSudah ada: 1\nBerkas kosong dihapus: 1\n",
       "",
       {"1,1.mp3"}},
      {"FolderInTheWay",
       [](const std::string& d) { g_mkdir((d + "/1,1.mp3").c_str(), 0755); },
       "001001.mp3",
       good,
       {},
       "Gagal: 1 (terhalang: 1)",
       "kelvanta-suara: 001001.mp3: terhalang (1,1.mp3 adalah folder)\n",
       {"1,1.mp3"}},
      {"FifoInTheWayOfTheMp3",
       [](const std::string& d) { mkfifo((d + "/1,1.wav").c_str(), 0644); },
       "001001.mp3",
       good,
       {"--ganti"},
       "Diimpor: 0\n",
       "kelvanta-suara: 001001.mp3: terhalang (1,1.wav adalah FIFO)\n",
       {"1,1.wav"}},
      {"CoveredByAWav",
       [&](const std::string& d) { write(d + "/1,1.wav", sets::ShortWav()); },
       "001001.mp3",
       good,
       {},
       "Diimpor: 0\nSudah ada: 0\nTertutup .wav: 1 (",
       "",
       {"1,1.wav"}},
      {"ReplacedOverAWav",
       [&](const std::string& d) { write(d + "/1,1.wav", sets::ShortWav()); },
       "001001.mp3",
       good,
       {"--ganti"},
       "Diimpor: 1\nSudah ada: 0\nBerkas ekstensi lain dihapus: 1\n",
       "",
       {"1,1.mp3"}},
      {"WavOverAGoodMp3",
       [&](const std::string& d) { write(d + "/1,1.mp3", good); },
       "001001.wav",
       sets::ShortWav(),
       {},
       "Diimpor: 0\nSudah ada: 1\n",
       "",
       {"1,1.mp3"}},
      {"WavOverANonRecordingWavBesideAGoodMp3",
       [&](const std::string& d) {
         write(d + "/1,1.wav", "<html>404</html>");  // played before the .mp3
         write(d + "/1,1.mp3", good);
       },
       "001001.wav",
       sets::ShortWav(),
       {},
       "Diimpor: 1\nSudah ada: 0\n",
       "",
       {"1,1.mp3", "1,1.wav"}},
      {"EmptyRecordingRefused",
       [](const std::string&) {},
       "001001.mp3",
       "",
       {},
       "Diimpor: 0\n",
       "kelvanta-suara: 001001.mp3: bukan rekaman: kosong\n",
       {}},
      // A verse whose file is no recording has none, as periksa counts.
      {"NoRecordingElsewhereIsNotCounted",
       [&](const std::string& d) { write(d + "/1,2.mp3", "<html>404</html>"); },
       "001001.mp3",
       good,
       {},
       "Ayat yang punya rekaman: 1 dari 6236\nBelum ada:\n  1:2-114:6\n",
       "",
       {"1,1.mp3", "1,2.mp3"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    sets::RemoveTree(suara());
    ASSERT_EQ(g_mkdir(suara().c_str(), 0755), 0);
    c.before(suara());
    sets::RemoveTree(dir_ / "set.tar");
    sets::WriteArchive(dir_ / "set.tar", Format::kTar, {File(c.imported, c.content)});
    const sets::Run run = Import(dir_ / "set.tar", c.options);
    EXPECT_EQ(run.status, 1);  // one verse of 6236 at most
    EXPECT_TRUE(Contains(run.out, c.out)) << run.out;
    EXPECT_EQ(run.err, c.err);
    EXPECT_EQ(sets::List(suara()), c.after);
    if (c.after == std::vector<std::string>{"1,1.mp3"} && std::string(c.name) != "FolderInTheWay") {
      EXPECT_EQ(sets::ReadFile(suara() + "/1,1.mp3"), good);
    }
  }
}

// Every form of md5 list is applied, wherever it sits and however it names
// the files; a list that cannot be applied stops the import before anything
// is written.
TEST_F(ImportTest, Md5ListsInEveryFormAreAppliedOrStopTheImport) {
  auto digest = [](const std::string& content) { return sets::Md5Line(content, "").substr(0, 32); };
  const std::string one = digest(sets::Content(1, 1)), wrong = digest("other bytes");
  struct Case {
    const char* name;
    const char* list;
    std::string text;
    std::vector<std::string> options;
    int status;
    const char* err;
  };
  const char* kMismatch = "kelvanta-suara: R/001002.mp3: md5 tidak cocok\n";
  const Case cases[] = {
      {"BsdTags",
       "R/sums.md5",
       "MD5 (001001.mp3) = " + one + "\nMD5 (001002.mp3) = " + wrong + "\n",
       {},
       1,
       kMismatch},
      {"ListInASubfolder",
       "R/sums/list.md5",
       one + "  ../001001.mp3\n" + wrong + "  ../001002.mp3\n",
       {},
       1,
       kMismatch},
      {"ListRepeatingItsFolder",
       "R/list.md5",
       one + "  R/001001.mp3\n" + wrong + "  R/001002.mp3\n",
       {},
       1,
       kMismatch},
      {"UpperCaseNames",
       "R/list.md5",
       one + "  001001.MP3\n" + wrong + " *001002.MP3\n",
       {},
       1,
       kMismatch},
      {"Sidecar", "R/001002.mp3.md5", wrong + "\n", {}, 1, kMismatch},
      {"LineNotUnderstood",
       "R/list.md5",
       one + "  001001.mp3\nsee the web site\n" + wrong + "  001002.mp3\n",
       {},
       1,
       "kelvanta-suara: R/list.md5: baris 2 tidak dipahami, dilewati\nkelvanta-suara: "
       "R/001002.mp3: md5 tidak cocok\n"},
      {"Ignored", "R/list.md5", wrong + "  001002.mp3\n", {"--tanpa-md5"}, 1, ""},
      {"NoLineUnderstood",
       "R/list.md5",
       "see the web site\n",
       {},
       2,
       "kelvanta-suara: R/list.md5: tidak ada baris daftar md5 yang dipahami (baris 1); impor "
       "dengan "
       "--tanpa-md5 bila memang dikehendaki; tidak ada yang diimpor\n"},
      {"OverItsCap",
       "R/list.md5",
       std::string(1024 * 1024 + 1, '#'),
       {},
       2,
       "kelvanta-suara: R/list.md5: daftar md5 lebih dari 1 MiB, tidak dibaca; impor dengan "
       "--tanpa-md5 bila memang dikehendaki; tidak ada yang diimpor\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    sets::RemoveTree(suara());
    sets::RemoveTree(dir_ / "set.zip");
    sets::WriteArchive(dir_ / "set.zip", Format::kZip,
                       {File(c.list, c.text), File("R/001001.mp3", sets::Content(1, 1)),
                        File("R/001002.mp3", sets::Content(1, 2))});
    const sets::Run run = Import(dir_ / "set.zip", c.options);
    EXPECT_EQ(run.status, c.status);
    EXPECT_EQ(run.err, c.err);
    const std::vector<std::string> imported = c.status == 2 ? std::vector<std::string>{}
                                              : std::string(c.err).empty()
                                                  ? std::vector<std::string>{"1,1.mp3", "1,2.mp3"}
                                                  : std::vector<std::string>{"1,1.mp3"};
    EXPECT_EQ(sets::List(suara()), imported);
  }
}

// A zip's end record claiming `entries` (ZIP64), and nothing else.
std::string ZipEndRecords(std::uint64_t entries) {
  std::string bytes;
  auto le = [&](std::uint64_t value, int size) {
    for (int i = 0; i < size; ++i) bytes += static_cast<char>((value >> (8 * i)) & 0xff);
  };
  le(0x06064b50, 4), le(44, 8), le(45, 2), le(45, 2), le(0, 4), le(0, 4);
  le(entries, 8), le(entries, 8), le(0, 8), le(0, 8);
  le(0x07064b50, 4), le(0, 4), le(0, 8), le(1, 4);
  le(0x06054b50, 4), le(0, 4), le(0xffff, 2), le(0xffff, 2), le(0xffffffff, 4), le(0xffffffff, 4);
  le(0, 2);
  return bytes;
}

// Sources that are no set are refused at once, naming why; so is a second
// import into the same suara/.
TEST_F(ImportTest, SourcesThatAreNoSetAreRefusedAtOnce) {
  ASSERT_EQ(mkfifo((dir_ / "pipe").c_str(), 0644), 0);
  sets::WriteFile(dir_ / "empty.zip", "");
  // A text naming a recitation, as an mtree listing would.
  sets::WriteFile(dir_ / "notes.zip",
                  "#mtree\n001001.mp3 type=file size=4 contents=/etc/hostname\n");
  sets::WriteFile(dir_ / "huge.zip", ZipEndRecords(200000));
  const std::pair<std::string, const char*> cases[] = {
      {dir_ / "pipe", "pipe: bukan folder atau berkas biasa (FIFO atau pipa)"},
      {"/dev/zero", "/dev/zero: bukan folder atau berkas biasa (perangkat)"},
      {dir_ / "empty.zip", "empty.zip: bukan arsip (berkas kosong)"},
      {dir_ / "notes.zip", "notes.zip: bukan arsip ("},
      {dir_ / "huge.zip", "huge.zip: 200000 entri, lebih dari 100000; bukan satu set rekaman"},
  };
  for (const auto& [source, said] : cases) {
    const sets::Run run = Import(source);
    EXPECT_EQ(run.status, 2) << source;
    EXPECT_TRUE(Contains(run.err, said)) << run.err;
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
  }

  sets::WriteArchive(dir_ / "set.zip", Format::kZip, {File("001001.mp3", sets::Content(1, 1))});
  ASSERT_EQ(g_mkdir(suara().c_str(), 0755), 0);
  const int held = open(suara().c_str(), O_RDONLY | O_DIRECTORY);
  ASSERT_GE(held, 0);
  ASSERT_EQ(flock(held, LOCK_EX), 0);
  const sets::Run second = Import(dir_ / "set.zip");
  close(held);
  EXPECT_EQ(second.status, 2);
  EXPECT_TRUE(Contains(second.err, "suara: impor lain sedang berjalan ke folder ini"))
      << second.err;
  EXPECT_TRUE(sets::List(suara()).empty());
}

// Names that would drive a terminal are printed escaped where a terminal
// reads them.
TEST_F(ImportTest, NamesReachATerminalEscaped) {
  sets::WriteArchive(
      dir_ / "set.tar", Format::kTar,
      {File("\x1b]0;owned\x07/001001.mp3", "x"), File("\xe2\x80\xaeq/../001002.mp3", "x")});
  int status = -1;
  const std::string out = ImportOnTerminal(dir_ / "set.tar", /*errors_too=*/true, &status);
  ASSERT_NE(status, -1);
  EXPECT_TRUE(Contains(out, "\\x1b]0;owned\\x07/001001.mp3: nama tidak layak")) << out;
  EXPECT_TRUE(Contains(out, "\\u202eq/../001002.mp3: jalur dengan ..")) << out;
  EXPECT_FALSE(Contains(out, "\x1b]0;")) << out;
  EXPECT_FALSE(Contains(out, "\xe2\x80\xae")) << out;
}

// A suara/ that cannot be written stops the import at the first file, with
// the system's reason, once. The folder is made read-only by a mount in a
// namespace of the import's own (permissions would not stop a root user).
TEST_F(ImportTest, AFolderThatCannotBeWrittenStopsAtTheFirstFile) {
  sets::WriteFolder(dir_ / "set",
                    {File("001001.mp3", "a"), File("001002.mp3", "b"), File("001003.mp3", "c")});
  ASSERT_EQ(g_mkdir(suara().c_str(), 0755), 0);
  const std::string out = dir_ / "out.txt", err = dir_ / "err.txt";
  const pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    if (unshare(CLONE_NEWNS) != 0 ||
        mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        mount(work().c_str(), work().c_str(), nullptr, MS_BIND, nullptr) != 0 ||
        mount(nullptr, work().c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) != 0) {
      _exit(77);
    }
    if (freopen(out.c_str(), "w", stdout) == nullptr ||
        freopen(err.c_str(), "w", stderr) == nullptr) {
      _exit(126);
    }
    execl(kCommand.c_str(), kCommand.c_str(), "impor", (dir_ / "set").c_str(), "--salin",
          "--folder", work().c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFEXITED(status));
  if (WEXITSTATUS(status) == 77) GTEST_SKIP() << "no mount namespace of our own here";
  EXPECT_EQ(WEXITSTATUS(status), 2);
  EXPECT_EQ(sets::ReadFile(err),
            "kelvanta-suara: " + suara() +
                ": tidak dapat ditulis (Read-only file system); impor berhenti\n");
  EXPECT_TRUE(Contains(sets::ReadFile(out), "Diimpor: 0\n")) << sets::ReadFile(out);
  EXPECT_TRUE(sets::List(suara()).empty());
}

}  // namespace
