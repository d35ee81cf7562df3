#include "core/scripture/verse_store.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <numeric>
#include <string>
#include <vector>

#include "core/base/io_error.h"
#include "core/data/data_folder.h"
#include "core/scripture/catalogue.h"
#include "core/temp_folder.h"

using test_support::TempFolder;
using test_support::Watchdog;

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
  core::LoadSurahHeadings(folder.Write("headings.txt", headings), store);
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
    core::LoadVerses(folder.Path("verses.txt"), table);
    FAIL() << "no error raised";
  } catch (const core::IoError& e) {
    EXPECT_EQ(std::string(e.what()), folder.Path("verses.txt") + ": No such file or directory");
  }
  // A folder opens but gives no bytes.
  EXPECT_THROW(core::LoadVerses(folder.Path(""), table), core::IoError);
  EXPECT_EQ(table.At(1, 1), "");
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
