// Line reading, the verse walk, the catalogue, the assembled texts, file
// digests and the two check passes.
#include "core/data/data_check.h"

#include <glib.h>
#include <glib/gstdio.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <fstream>
#include <memory>
#include <numeric>
#include <string>
#include <vector>

#include "core/base/io_error.h"
#include "core/base/line_reader.h"
#include "core/data/data_folder.h"
#include "core/product/char_table.h"
#include "core/scripture/catalogue.h"
#include "core/scripture/verse_store.h"

namespace {

class TempFolder {
 public:
  TempFolder() {
    gchar* made = g_dir_make_tmp("kelvanta-core-XXXXXX", nullptr);
    path_ = made;
    g_free(made);
  }
  ~TempFolder() {
    for (const std::string& file : files_) g_remove(file.c_str());
    for (const std::string& dir : dirs_) g_rmdir(dir.c_str());
    g_rmdir(path_.c_str());
  }
  std::string Write(const std::string& name, const std::string& content) {
    const std::string file = path_ + "/" + name;
    std::ofstream(file, std::ios::binary) << content;
    files_.push_back(file);
    return file;
  }
  std::string Path(const std::string& name) const { return path_ + "/" + name; }
  // A FIFO, a link to /dev/zero or a directory under that name.
  std::string MakeFifo(const std::string& name) {
    return Made(name, mkfifo(Path(name).c_str(), 0600));
  }
  std::string LinkToZero(const std::string& name) {
    return Made(name, symlink("/dev/zero", Path(name).c_str()));
  }
  std::string MakeDir(const std::string& name) {
    const std::string dir = Path(name);
    dirs_.push_back(dir);
    EXPECT_EQ(g_mkdir(dir.c_str(), 0700), 0);
    return dir;
  }

 private:
  std::string Made(const std::string& name, int result) {
    EXPECT_EQ(result, 0) << name;
    files_.push_back(Path(name));
    return Path(name);
  }

  std::string path_;
  std::vector<std::string> files_;
  std::vector<std::string> dirs_;
};

// Ends the test program if a test blocks for longer than it may: a FIFO
// opened the blocking way waits for ever, /dev/zero never ends.
class Watchdog {
 public:
  Watchdog() { alarm(20); }
  ~Watchdog() { alarm(0); }
};

std::vector<std::string> ReadAll(const std::string& path, int lines) {
  core::LineReader reader(path);
  std::vector<std::string> out;
  std::string line;
  for (int i = 0; i < lines; ++i) {
    reader.ReadLine(line);
    out.push_back(line);
  }
  reader.Close();
  return out;
}

}  // namespace

TEST(LineReader, SplitsAtEveryKindOfLineEndAndKeepsTheRest) {
  struct Case {
    const char* what;
    std::string content;
    std::vector<std::string> lines;  // the first four lines read
  };
  const std::vector<Case> cases = {
      {"LF", "a\nb\nc\n", {"a", "b", "c", ""}},
      {"CR LF", "a\r\nb\r\nc", {"a", "b", "c", ""}},
      {"lone CR", "a\rb\r\rc", {"a", "b", "", "c"}},
      {"mixed, last line without end", "a\r\n\nb\rlast", {"a", "", "b", "last"}},
      {"spaces and byte-order mark stay",
       "\xEF\xBB\xBF  x \n\t y\t\n",
       {"\xEF\xBB\xBF  x ", "\t y\t", "", ""}},
      {"empty file reads empty lines", "", {"", "", "", ""}},
  };
  TempFolder folder;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(ReadAll(folder.Write("f.txt", c.content), 4), c.lines);
  }
}

TEST(LineReader, LongLinesCrossTheBufferWhole) {
  TempFolder folder;
  const std::string long_line(200000, 'x');
  const auto lines = ReadAll(folder.Write("long.txt", long_line + "\r\n" + long_line), 2);
  EXPECT_EQ(lines, (std::vector<std::string>{long_line, long_line}));
}

TEST(LineReader, MissingFileRaisesAnErrorNamingIt) {
  try {
    core::LineReader reader("/nonexistent/quran-text.txt");
    FAIL() << "no error raised";
  } catch (const core::IoError& e) {
    EXPECT_STREQ(e.what(), "/nonexistent/quran-text.txt: No such file or directory");
  }
}

TEST(Catalogue, CountsAndNames) {
  const core::VerseCounts& counts = core::CatalogueVerseCounts();
  EXPECT_EQ(std::accumulate(counts.begin() + 1, counts.end(), 0), 6236);
  EXPECT_EQ(*std::max_element(counts.begin() + 1, counts.end()), 286);
  for (int s = 1; s <= 114; ++s) EXPECT_GT(counts[s], 0) << s;
  EXPECT_EQ((std::vector<int>{core::VerseCount(1), core::VerseCount(2), core::VerseCount(113),
                              core::VerseCount(114), core::VerseCount(103)}),
            (std::vector<int>{7, 286, 5, 6, 3}));
  EXPECT_EQ(core::LatinName(1), "Al Faatihah");
  EXPECT_EQ(core::LatinName(40), "Al Mu'min");
  EXPECT_EQ(core::LatinName(114), "An Naas");
  EXPECT_EQ(core::VerseCount(0), 0);
  EXPECT_EQ(core::LatinName(115), "");
}

TEST(VerseStore, WalkPlacesEachLineAtItsSurahAndVerse) {
  TempFolder folder;
  std::string content;
  for (int n = 1; n <= 6240; ++n) content += "line " + std::to_string(n) + "\n";
  core::VerseTable table;
  core::LoadVerses(folder.Write("verses.txt", content), table);
  EXPECT_EQ(table.At(1, 7), "line 7");
  EXPECT_EQ(table.At(2, 1), "line 8");
  EXPECT_EQ(table.At(2, 286), "line 293");
  EXPECT_EQ(table.At(114, 6), "line 6236");
  EXPECT_EQ(table.At(1, 8), "");  // past surah 1's verses
  EXPECT_EQ(table.At(1, 0), "");  // slot 0 is not a verse
  EXPECT_EQ(table.At(0, 1), "");  // outside the table reads empty
  EXPECT_EQ(table.At(2, 287), "");

  // A short file leaves the rest empty; the walk still ends normally.
  core::VerseTable short_table;
  core::LoadVerses(folder.Write("short.txt", "a\r\nb\r\nc"), short_table);
  EXPECT_EQ(short_table.At(1, 3), "c");
  EXPECT_EQ(short_table.At(1, 4), "");
  EXPECT_EQ(short_table.At(114, 6), "");
}

TEST(VerseStore, HeadingsAndNamesGoToSlotZero) {
  TempFolder folder;
  std::string headings;
  for (int s = 1; s <= 114; ++s) headings += (s == 3 ? "" : "H" + std::to_string(s)) + "\n";
  core::VerseStore store;
  core::SetLatinNames(store);
  core::LoadSurahHeadings(folder.Write("quran-surah.txt", headings), store);
  EXPECT_EQ(store.arabic.At(1, 0), "H1");
  EXPECT_EQ(store.arabic.At(3, 0), "");
  EXPECT_EQ(store.arabic.At(114, 0), "H114");
  EXPECT_EQ(store.translation.At(2, 0), "Al Baqarah");
  EXPECT_THROW(core::LoadSurahHeadings(folder.Path("missing.txt"), store), core::IoError);
}

TEST(VerseStore, EverySlotReadsWhatWasLoadedAlsoAfterTheTableMoves) {
  // Lines of every shape the files may hold: line ends of each kind, spaces
  // at both ends, a broken UTF-8 sequence, a NUL byte, empty lines.
  const std::vector<std::string> shapes = {
      "plain", "  spaced  ", "caf\xe9 \xc0\xaf", std::string("nul\0byte", 8), "", "\xEF\xBB\xBF"};
  const char* ends[] = {"\n", "\r\n", "\r"};
  std::string content;
  std::vector<std::string> lines;
  for (int n = 0; n < 6236; ++n) {
    // Every empty line follows an LF: after a lone CR it would make a CR LF.
    lines.push_back(shapes[n % 6] + (n % 6 == 4 ? "" : std::to_string(n)));
    content += lines.back() + ends[n % 3];
  }
  TempFolder folder;
  core::VerseTable loaded;
  core::LoadVerses(folder.Write("verses.txt", content), loaded);
  core::VerseTable moved(std::move(loaded));
  // What is left behind reads empty and takes texts again.
  EXPECT_EQ(loaded.At(1, 1), "");
  loaded.Set(1, 1, "again");
  EXPECT_EQ(loaded.At(1, 1), "again");
  core::VerseTable assigned;
  assigned = std::move(moved);

  const core::VerseCounts& counts = core::CatalogueVerseCounts();
  std::size_t n = 0;
  for (int s = 1; s <= 114; ++s) {
    for (int v = 0; v <= 286; ++v) {
      const std::string expected = v >= 1 && v <= counts[s] ? lines[n++] : "";
      ASSERT_EQ(assigned.At(s, v), expected) << s << "/" << v;
    }
  }

  // Texts short enough to live inside a string object itself.
  core::VerseTable small;
  core::LoadVerses(folder.Write("small.txt", "a\nb"), small);
  small.Set(3, 0, "c");
  const core::VerseTable small_moved(std::move(small));
  EXPECT_EQ((std::vector<std::string_view>{small_moved.At(1, 1), small_moved.At(1, 2),
                                           small_moved.At(3, 0)}),
            (std::vector<std::string_view>{"a", "b", "c"}));
}

TEST(VerseStore, SetReachesEverySlotOfTheTableAndNothingOutside) {
  struct Case {
    int surah;
    int slot;
    bool kept;
  };
  const std::vector<Case> cases = {
      {1, 0, true},    {1, 7, true},     {1, 8, true},  // above surah 1's 7 verses
      {2, 286, true},  {114, 286, true}, {0, 1, false},
      {115, 0, false}, {1, 287, false},  {1, -1, false},
  };
  core::VerseTable table;
  for (const Case& c : cases) {
    table.Set(c.surah, c.slot, "first");
    table.Set(c.surah, c.slot, "text " + std::to_string(c.surah) + "/" + std::to_string(c.slot));
  }
  for (const Case& c : cases) {
    const std::string expected =
        c.kept ? "text " + std::to_string(c.surah) + "/" + std::to_string(c.slot) : "";
    EXPECT_EQ(table.At(c.surah, c.slot), expected) << c.surah << "/" << c.slot;
  }
  EXPECT_EQ(table.At(1, 9), "");
}

TEST(VerseStore, WalkFollowsTheCountsItIsGiven) {
  // Counts larger than the catalogue's put lines above its verse counts.
  core::VerseCounts counts;
  counts.fill(100);
  std::string content;
  for (int n = 1; n <= 6236; ++n) content += "v" + std::to_string(n) + "\n";
  TempFolder folder;
  core::VerseTable table;
  core::LoadVerses(folder.Write("verses.txt", content), table, counts);
  EXPECT_EQ((std::vector<std::string_view>{table.At(1, 100), table.At(2, 1), table.At(63, 36),
                                           table.At(63, 37), table.At(114, 1)}),
            (std::vector<std::string_view>{"v100", "v101", "v6236", "", ""}));
}

TEST(VerseStore, FilesThatCannotBeReadRaiseErrors) {
  TempFolder folder;
  core::VerseTable table;
  try {
    core::LoadVerses(folder.Path("indonesian.txt"), table);
    FAIL() << "no error raised";
  } catch (const core::IoError& e) {
    EXPECT_EQ(std::string(e.what()), folder.Path("indonesian.txt") + ": No such file or directory");
  }
  // A folder opens but gives no bytes.
  EXPECT_THROW(core::LoadVerses(folder.Path(""), table), core::IoError);
  EXPECT_EQ(table.At(1, 1), "");
}

TEST(AssembledTexts, HaveTheirContentsAndLengths) {
  core::CharTable table;
  table.Fill();
  EXPECT_EQ(table.Cell(1), 'A');
  EXPECT_EQ(table.Cell(52), 'z');
  EXPECT_EQ(table.Cell(53), ' ');
  EXPECT_EQ(table.Cell(77), '0');
  EXPECT_EQ(table.Cell(86), '9');

  EXPECT_EQ(core::AssembleTitleText(table), "Al Quran Kelvanta v1.02");
  EXPECT_EQ(core::AssembleLinkAddress(table), "www.dadovuv.co.id");
  EXPECT_EQ(core::AssembleLinkCaption(table), "www.dadovuv.co.id");
  EXPECT_EQ(core::AssembleHelpLinkAddress(table), "www.dadovuv.co.id");
  const auto names = core::AssembleCheckFileNames(table);
  EXPECT_EQ(names,
            (std::array<std::string, 3>{"indonesian.txt", "quran-text.txt", "quran-surah.txt"}));
  const core::HelpClosingTexts help = core::AssembleHelpClosingTexts(table);
  EXPECT_EQ((std::vector<std::size_t>{help.author_heading.size(), help.maker.size(),
                                      help.advice.size(), help.copyright.size(),
                                      help.free_notice.size(), help.web_address.size()}),
            (std::vector<std::size_t>{7, 14, 83, 49, 47, 17}));
  const core::ReferenceDigests digests = core::AssembleReferenceDigests(table);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(digests.first_pass[i], "d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_EQ(digests.second_pass[i].size(), 32u);
  }
}

TEST(DataCheck, DigestOfFilesAndOfWhatCannotBeOpened) {
  TempFolder folder;
  EXPECT_EQ(core::FileDigest(folder.Write("abc", "abc")), "900150983cd24fb0d6963f7d28e17f72");
  // Longer than one read block, so blocks are chained right.
  EXPECT_EQ(core::FileDigest(folder.Write("big", std::string(5000, 'a'))),
            "7aaa7dec709fa4fa82f3746abfd80bdb");
  EXPECT_EQ(core::FileDigest(folder.Path("missing")), "d41d8cd98f00b204e9800998ecf8427e");
}

TEST(DataCheck, DigestsChainReadBlocksOfEverySize) {
  TempFolder folder;
  for (const std::size_t size :
       {std::size_t{0}, std::size_t{1}, std::size_t{65535}, std::size_t{65536}, std::size_t{65537},
        std::size_t{3 * 65536 + 7}}) {
    std::string content(size, '\0');
    for (std::size_t i = 0; i < size; ++i) content[i] = static_cast<char>(i * 7 + i / 251);
    gchar* expected = g_compute_checksum_for_data(
        G_CHECKSUM_MD5, reinterpret_cast<const guchar*>(content.data()), content.size());
    EXPECT_EQ(core::FileDigest(folder.Write("f" + std::to_string(size), content)), expected)
        << size;
    g_free(expected);
  }
}

TEST(DataCheck, DeliveredFilesMatchTheProductDigests) {
  core::CharTable table;
  table.Fill();
  const core::DataFileChecks checks = core::ProductDataFileChecks(table);
  for (int i = 0; i < 3; ++i) {
    const std::string file = std::string(KELVANTA_DATA_DIR) + "/" + checks.open_names[i];
    EXPECT_EQ(core::FileDigest(file), checks.digests.second_pass[i]) << file;
  }
}

TEST(DataCheck, PassesReportInOrderAndGoOnAfterAFailure) {
  TempFolder folder;
  core::DataFileChecks checks;
  const char* names[] = {"indonesian.txt", "quran-text.txt", "quran-surah.txt"};
  for (int i = 0; i < 3; ++i) {
    checks.shown_names[i] = names[i];
    checks.open_names[i] = folder.Write(names[i], std::string("content ") + names[i]);
    checks.digests.first_pass[i] = "d41d8cd98f00b204e9800998ecf8427e";
    checks.digests.second_pass[i] = core::FileDigest(checks.open_names[i]);
  }
  std::vector<std::string> messages;
  const auto record = [&](const std::string& m) { messages.push_back(m); };

  EXPECT_EQ(core::RunDataFileChecks(checks, record), 0);
  EXPECT_TRUE(messages.empty());

  // An upper-case reference never matches; a missing file fails both passes.
  core::DataFileChecks changed = checks;
  for (char& c : changed.digests.second_pass[2]) c = static_cast<char>(g_ascii_toupper(c));
  changed.open_names[0] = folder.Path("gone.txt");
  EXPECT_EQ(core::RunDataFileChecks(changed, record), 3);
  const std::string in_use =
      " sedang digunakan oleh aplikasi lainnya, silahkan tutup aplikasi tersebut, jika masih "
      "belum bisa matikan komputer anda kemudian hidupkan lagi.";
  const std::string modified =
      " sudah dimodifikasi silahkan unduh kembali Aplikasi ini di www.dadovuv.co.id";
  EXPECT_EQ(messages, (std::vector<std::string>{"File \"indonesian.txt\"" + in_use,
                                                "File \"indonesian.txt\"" + modified,
                                                "File \"quran-surah.txt\"" + modified}));
}

TEST(DataCheck, FilesAreReadAnewAfterAMessageWasShown) {
  // While a message is up the user may act on it; the tests after it see
  // the files as they are then, also where the digests were taken ahead.
  struct Case {
    const char* what;
    int missing;                        // file that cannot be opened at first, or -1
    std::vector<int> changed;           // files that differ at first
    std::string restore_on;             // the message during which all are put right
    std::vector<std::string> messages;  // "pass:file"
  };
  const std::vector<Case> cases = {
      {"held file let go during its message", 0, {}, "1:0", {"1:0"}},
      {"changed file put right during the first message", 1, {2}, "1:1", {"1:1"}},
      {"put right during a second-pass message", -1, {0, 2}, "2:0", {"2:0"}},
      {"a message that changes nothing", 2, {0}, "none", {"1:2", "2:0", "2:2"}},
  };
  const char* names[] = {"indonesian.txt", "quran-text.txt", "quran-surah.txt"};
  for (const Case& c : cases)
    for (const bool taken_ahead : {false, true}) {
      SCOPED_TRACE(std::string(c.what) + (taken_ahead ? ", digests taken ahead" : ""));
      TempFolder folder;
      core::DataFileChecks checks;
      for (int i = 0; i < 3; ++i) {
        checks.shown_names[i] = names[i];
        checks.open_names[i] = folder.Path(names[i]);
        checks.digests.first_pass[i] = "d41d8cd98f00b204e9800998ecf8427e";
        const std::string right = std::string("content ") + names[i];
        checks.digests.second_pass[i] = core::FileDigest(folder.Write(names[i], right));
        if (std::count(c.changed.begin(), c.changed.end(), i) > 0)
          folder.Write(names[i], right + " changed");
        if (i == c.missing) g_remove(checks.open_names[i].c_str());
      }
      std::vector<std::string> messages;
      const auto record = [&](const std::string& m) {
        const int pass = m.find("sedang digunakan") != std::string::npos ? 1 : 2;
        int file = 0;
        while (m.find(std::string("\"") + names[file] + "\"") == std::string::npos) ++file;
        messages.push_back(std::to_string(pass) + ":" + std::to_string(file));
        if (messages.back() != c.restore_on) return;
        for (int i = 0; i < 3; ++i) folder.Write(names[i], std::string("content ") + names[i]);
      };
      std::unique_ptr<core::DigestsTakenAhead> ahead;
      if (taken_ahead) ahead = std::make_unique<core::DigestsTakenAhead>(checks.open_names);
      EXPECT_EQ(core::RunDataFileChecks(checks, record, ahead.get()),
                static_cast<int>(c.messages.size()));
      EXPECT_EQ(messages, c.messages);
    }
}

// A data file replaced by something that is not a regular file is taken
// as one that cannot be opened: the digest is that of empty input and the
// loading raises the error naming it, at once, without reading it.
TEST(DataCheck, SpecialFilesCountAsFilesThatCannotBeOpened) {
  struct Case {
    const char* what;
    std::string (TempFolder::*make)(const std::string&);
    const char* reason;
  };
  const std::vector<Case> cases = {
      {"FIFO", &TempFolder::MakeFifo, "Invalid argument"},
      {"link to /dev/zero", &TempFolder::LinkToZero, "Invalid argument"},
      {"directory", &TempFolder::MakeDir, "Is a directory"},
  };
  const Watchdog watchdog;
  for (const Case& c : cases)
    for (const bool taken_ahead : {false, true}) {
      SCOPED_TRACE(std::string(c.what) + (taken_ahead ? ", digests taken ahead" : ""));
      TempFolder folder;
      const std::string file = (folder.*c.make)("quran-text.txt");
      EXPECT_EQ(core::FileDigest(file), "d41d8cd98f00b204e9800998ecf8427e");

      core::DataFileChecks checks;
      checks.shown_names = {"indonesian.txt", "quran-text.txt", "quran-surah.txt"};
      for (int i = 0; i < 3; ++i) {
        checks.open_names[i] = i == 1 ? file : folder.Write(checks.shown_names[i], "x");
        checks.digests.first_pass[i] = "d41d8cd98f00b204e9800998ecf8427e";
        checks.digests.second_pass[i] = core::FileDigest(folder.Path(checks.shown_names[0]));
      }
      std::vector<std::string> messages;
      std::unique_ptr<core::DigestsTakenAhead> ahead;
      if (taken_ahead) ahead = std::make_unique<core::DigestsTakenAhead>(checks.open_names);
      EXPECT_EQ(core::RunDataFileChecks(
                    checks, [&](const std::string& m) { messages.push_back(m); }, ahead.get()),
                2);
      ASSERT_EQ(messages.size(), 2u);
      EXPECT_EQ(messages[0].substr(0, 33), "File \"quran-text.txt\" sedang digu");
      EXPECT_EQ(messages[1].substr(0, 35), "File \"quran-text.txt\" sudah dimodif");

      core::VerseTable table;
      try {
        core::LoadVerses(file, table);
        FAIL() << "no error raised";
      } catch (const core::IoError& e) {
        EXPECT_EQ(std::string(e.what()), file + ": " + c.reason);
      }
      EXPECT_THROW(core::LineReader reader(file), core::IoError);
    }
}

// Loading from bytes already read splits the lines as loading the file does.
TEST(VerseStore, LoadingFromContentsMatchesLoadingTheFile) {
  TempFolder folder;
  std::string long_content;
  for (int n = 1; n <= 6240; ++n)
    long_content += "line " + std::to_string(n) + (n % 3 ? "\n" : "\r\n");
  const std::vector<std::string> contents = {
      "", "a", "a\nb\r\nc\rd", "a\r\r\nb\n\n\nc\r", "\r\n\r\n", "x\0y\nz", long_content};
  for (std::size_t k = 0; k < contents.size(); ++k) {
    const std::string path = folder.Write("f" + std::to_string(k), contents[k]);
    core::VerseStore from_file;
    core::VerseStore from_contents;
    core::LoadVerses(path, from_file.arabic);
    core::LoadVersesFrom(contents[k], nullptr, from_contents.arabic);
    core::LoadSurahHeadings(path, from_file);
    core::LoadSurahHeadingsFrom(contents[k], nullptr, from_contents);
    for (int s = 1; s <= core::kSurahCount; ++s) {
      for (int v = 0; v < core::kSlotsPerSurah; ++v) {
        ASSERT_EQ(from_file.arabic.At(s, v), from_contents.arabic.At(s, v))
            << k << " " << s << ":" << v;
      }
    }
  }
}

TEST(DataCheck, KeptBytesAreTheBytesDigested) {
  TempFolder folder;
  for (const std::size_t size :
       {std::size_t{0}, std::size_t{1}, std::size_t{65536}, std::size_t{3 * 65536 + 7}}) {
    std::string content(size, '\0');
    for (std::size_t i = 0; i < size; ++i) content[i] = static_cast<char>(i * 7 + i / 251);
    const std::string path = folder.Write("f" + std::to_string(size), content);
    core::FileBytes kept;
    EXPECT_EQ(core::FileDigest(path, &kept), core::FileDigest(path)) << size;
    EXPECT_EQ(kept.bytes, content) << size;
    // The bytes outlive the file's name and every other holder.
    ASSERT_EQ(g_unlink(path.c_str()), 0);
    const core::FileBytes copy = kept;
    kept = {};
    EXPECT_EQ(copy.bytes, content) << size;
  }
  core::FileBytes kept;
  EXPECT_EQ(core::FileDigest(folder.Path("missing"), &kept), "d41d8cd98f00b204e9800998ecf8427e");
  EXPECT_EQ(kept.bytes, "");
  EXPECT_EQ(kept.owner, nullptr);
}

// Checking and loading in one read gives what checking, then loading, gives.
TEST(DataCheck, CheckAndLoadAgreesWithCheckThenLoad) {
  core::VerseStore apart;
  ASSERT_TRUE(core::CheckDataFolder(KELVANTA_DATA_DIR).empty());
  core::LoadDataFolder(KELVANTA_DATA_DIR, apart);
  core::VerseStore together;
  ASSERT_TRUE(core::CheckAndLoadDataFolder(KELVANTA_DATA_DIR, together).empty());
  for (int s = 1; s <= core::kSurahCount; ++s) {
    for (int v = 0; v < core::kSlotsPerSurah; ++v) {
      ASSERT_EQ(apart.arabic.At(s, v), together.arabic.At(s, v)) << s << ":" << v;
      ASSERT_EQ(apart.translation.At(s, v), together.translation.At(s, v)) << s << ":" << v;
    }
  }

  // A file changed: the same problems, and nothing loaded.
  TempFolder folder;
  for (const char* name : {"quran-surah.txt", "quran-text.txt", "indonesian.txt"}) {
    gchar* bytes = nullptr;
    gsize length = 0;
    ASSERT_TRUE(g_file_get_contents((std::string(KELVANTA_DATA_DIR) + "/" + name).c_str(), &bytes,
                                    &length, nullptr));
    std::string content(bytes, length);
    g_free(bytes);
    if (std::string(name) == "quran-text.txt") content += "x";
    folder.Write(name, content);
  }
  core::VerseStore untouched;
  const std::vector<std::string> problems =
      core::CheckAndLoadDataFolder(folder.Path(""), untouched);
  EXPECT_EQ(problems, core::CheckDataFolder(folder.Path("")));
  EXPECT_EQ(problems.size(), 1u);
  EXPECT_EQ(untouched.arabic.At(1, 1), "");
  EXPECT_EQ(untouched.translation.At(1, 1), "");
}
