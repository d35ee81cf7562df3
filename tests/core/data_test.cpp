// Line reading, the verse walk, the catalogue, the assembled texts, file
// digests and the two check passes.
#include <glib.h>
#include <glib/gstdio.h>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <fstream>
#include <numeric>
#include <string>
#include <vector>

#include "core/catalogue.h"
#include "core/char_table.h"
#include "core/data_check.h"
#include "core/io_error.h"
#include "core/line_reader.h"
#include "core/verse_store.h"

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
  std::string MakeFifo(const std::string& name) { return Made(name, mkfifo(Path(name).c_str(), 0600)); }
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
      {"spaces and byte-order mark stay", "\xEF\xBB\xBF  x \n\t y\t\n", {"\xEF\xBB\xBF  x ", "\t y\t", "", ""}},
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
  EXPECT_EQ(table.At(1, 8), "");    // past surah 1's verses
  EXPECT_EQ(table.At(1, 0), "");    // slot 0 is not a verse
  EXPECT_EQ(table.At(0, 1), "");    // outside the table reads empty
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
  EXPECT_EQ(names, (std::array<std::string, 3>{"indonesian.txt", "quran-text.txt",
                                                "quran-surah.txt"}));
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
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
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
    EXPECT_EQ(core::RunDataFileChecks(checks, [&](const std::string& m) { messages.push_back(m); }),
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
