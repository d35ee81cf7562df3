// The recitations library's pure parts: naming layouts, ranges, entry checks
// and md5 lists, each as one table of cases.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/audio.h"
#include "core/catalogue.h"
#include "core/verses.h"
#include "recitations/entries.h"
#include "recitations/naming.h"

namespace recitations {
namespace {

TEST(NamingTest, ClassifiesEveryLayoutAndWhatIsNoRecitation) {
  using K = NamedFile::Kind;
  using L = Layout;
  struct Case {
    const char* path;
    K kind;
    L layout;
    core::Verse verse;
    const char* extension;
  };
  const Case cases[] = {
      {"002255.mp3", K::kRecitation, L::kSurahVerse, {2, 255}, ".mp3"},
      {"Reciter_64kbps/114006.MP3", K::kRecitation, L::kSurahVerse, {114, 6}, ".mp3"},
      {"a/b/001001.Wav", K::kRecitation, L::kSurahVerse, {1, 1}, ".wav"},
      {"002/255.mp3", K::kRecitation, L::kSurahFolder, {2, 255}, ".mp3"},
      {"top/2/255.mp3", K::kRecitation, L::kSurahFolder, {2, 255}, ".mp3"},
      {"114/6.mp3", K::kRecitation, L::kSurahFolder, {114, 6}, ".mp3"},
      {"262.mp3", K::kRecitation, L::kGlobalNumber, {2, 255}, ".mp3"},
      {"1.mp3", K::kRecitation, L::kGlobalNumber, {1, 1}, ".mp3"},
      {"6236.mp3", K::kRecitation, L::kGlobalNumber, {114, 6}, ".mp3"},
      {"set/0008.mp3", K::kRecitation, L::kGlobalNumber, {2, 1}, ".mp3"},
      {"001000.mp3", K::kVerseZero, L::kSurahVerse, {1, 0}, ".mp3"},
      {"9/0.mp3", K::kVerseZero, L::kSurahFolder, {9, 0}, ".mp3"},
      {"001008.mp3", K::kOutOfCatalogue, L::kSurahVerse, {1, 8}, ".mp3"},
      {"115001.mp3", K::kOutOfCatalogue, L::kSurahVerse, {115, 1}, ".mp3"},
      {"2/287.mp3", K::kOutOfCatalogue, L::kSurahFolder, {2, 287}, ".mp3"},
      {"6237.mp3", K::kOutOfCatalogue, L::kGlobalNumber, {0, 0}, ".mp3"},
      {"0.mp3", K::kOutOfCatalogue, L::kGlobalNumber, {0, 0}, ".mp3"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    const NamedFile named = ClassifyName(c.path);
    EXPECT_EQ(named.kind, c.kind);
    EXPECT_EQ(named.layout, c.layout);
    if (c.kind != K::kOutOfCatalogue || c.layout != L::kGlobalNumber) {
      EXPECT_EQ(named.verse, c.verse);
    }
    EXPECT_EQ(named.extension, c.extension);
  }
  for (const char* other : {"cover.jpg", "000_checksum.md5", "readme.txt", "bismillah.mp3",
                            "2,255.mp3", "0022551.mp3", "02255.ogg", "mp3", ".mp3", "12345.mp3"}) {
    EXPECT_EQ(ClassifyName(other).kind, K::kNotRecitation) << other;
  }
  EXPECT_EQ(core::RecitationFileName({2, 255}, ".mp3"), "2,255.mp3");
}

TEST(VersesTest, GlobalNumbersFollowTheCatalogue) {
  const std::pair<core::Verse, int> cases[] = {
      {{1, 1}, 1}, {{1, 7}, 7}, {{2, 1}, 8}, {{2, 255}, 262}, {{114, 6}, 6236}};
  for (const auto& [verse, number] : cases) {
    EXPECT_EQ(core::GlobalNumber(verse), number) << core::VerseLabel(verse);
    EXPECT_EQ(core::VerseAt(number), verse) << number;
  }
  EXPECT_EQ(core::GlobalNumber({1, 8}), 0);
  EXPECT_EQ(core::VerseAt(6237), std::nullopt);
}

TEST(VersesTest, MissingVersesAsRangesPerSurah) {
  core::VerseFlags present = core::NoVerses();
  for (int n = 1; n <= core::kTotalVerses; ++n) present[n] = true;
  EXPECT_TRUE(core::MissingRanges(present).empty());
  for (int v : {1, 2, 3, 7}) present[core::GlobalNumber({1, v})] = false;
  for (int v = 1; v <= 141; ++v) present[core::GlobalNumber({2, v})] = false;
  for (int v = 143; v <= 286; ++v) present[core::GlobalNumber({2, v})] = false;
  present[core::GlobalNumber({114, 6})] = false;
  EXPECT_EQ(core::MissingRanges(present),
            (std::vector<std::string>{"1:1-3, 1:7", "2:1-141, 2:143-286", "114:6"}));
  EXPECT_EQ(core::CountVerses(present), core::kTotalVerses - 4 - 285 - 1);
  EXPECT_EQ(core::CountVerses(present, 2), 1);
}

TEST(VersesTest, ParsesRangesAndRefusesBadOnes) {
  struct Case {
    const char* text;
    core::Verse first, last;
  };
  const Case good[] = {
      {"2", {2, 1}, {2, 286}},
      {"2:255", {2, 255}, {2, 255}},
      {"2:255-257", {2, 255}, {2, 257}},
      {"1:6-2:2", {1, 6}, {2, 2}},
      {"114:1-114:6", {114, 1}, {114, 6}},
  };
  for (const Case& c : good) {
    std::string error;
    const auto range = core::ParseVerseRange(c.text, &error);
    ASSERT_TRUE(range) << c.text << ": " << error;
    EXPECT_EQ(range->first, c.first) << c.text;
    EXPECT_EQ(range->last, c.last) << c.text;
  }
  EXPECT_EQ(core::VersesOf(*core::ParseVerseRange("1:6-2:2", nullptr)),
            (std::vector<core::Verse>{{1, 6}, {1, 7}, {2, 1}, {2, 2}}));
  const std::pair<const char*, const char*> bad[] = {
      {"2:300", "surat 2 hanya punya ayat 1 sampai 286"},
      {"115", "surat 115 tidak ada"},
      {"0", "surat 0 tidak ada"},
      {"2:5-2:3", "akhirnya 2:3 sebelum awalnya 2:5"},
      {"2:5-3", "akhirnya 2:3 sebelum awalnya 2:5"},
      {"2:0", "hanya punya ayat 1 sampai 286"},
      {"", "tidak dapat dibaca"},
      {"2:", "tidak dapat dibaca"},
      {"a:1", "tidak dapat dibaca"},
      {"2-3", "tidak dapat dibaca"},
      {"+2:1", "tidak dapat dibaca"},
      {"2:1-", "tidak dapat dibaca"},
  };
  for (const auto& [text, why] : bad) {
    std::string error;
    EXPECT_FALSE(core::ParseVerseRange(text, &error)) << text;
    EXPECT_NE(error.find(why), std::string::npos) << text << ": " << error;
  }
}

TEST(EntriesTest, RefusesWhatMustNotBeWritten) {
  using T = EntryType;
  using P = EntryProblem;
  struct Case {
    const char* path;
    T type;
    std::int64_t size;
    P problem;
  };
  const Case cases[] = {
      {"Reciter/002255.mp3", T::kFile, 10, P::kNone},
      {"./002/255.mp3", T::kFile, -1, P::kNone},
      {"Reciter/", T::kFolder, 0, P::kNone},
      {"/etc/002255.mp3", T::kFile, 10, P::kAbsolutePath},
      {"../002255.mp3", T::kFile, 10, P::kParentStep},
      {"a/../../002255.mp3", T::kFile, 10, P::kParentStep},
      {"a/..", T::kFolder, 0, P::kParentStep},
      {"\xff\xfe.mp3", T::kFile, 10, P::kNotUtf8},
      {"a\nb.mp3", T::kFile, 10, P::kBadName},
      {"a\\..\\b.mp3", T::kFile, 10, P::kBadName},
      {"./", T::kFile, 10, P::kBadName},
      {"002255.mp3", T::kSymlink, 0, P::kLink},
      {"002255.mp3", T::kHardlink, 0, P::kLink},
      {"002255.mp3", T::kDevice, 0, P::kSpecialFile},
      {"002255.mp3", T::kFifo, 0, P::kSpecialFile},
      {"002255.mp3", T::kSocket, 0, P::kSpecialFile},
      {"002255.mp3", T::kFile, kLargestEntry, P::kNone},
      {"002255.mp3", T::kFile, kLargestEntry + 1, P::kTooLarge},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CheckEntry({c.path, c.type, c.size}), c.problem) << c.path;
  }
  EXPECT_EQ(NormalisePath("./Reciter//002/./255.mp3"), "Reciter/002/255.mp3");
}

TEST(EntriesTest, ReadsMd5sumListsRelativeToTheirFolder) {
  DigestList list;
  ReadDigestList(
      "0123456789ABCDEF0123456789abcdef  002255.mp3\r\n"
      "fedcba9876543210fedcba9876543210 *sub/001001.mp3\n"
      "not a digest line\n"
      "0123456789abcdef0123456789abcdeg  bad-hex.mp3\n"
      "0123456789abcdef0123456789abcdef\tone-tab.mp3\n"
      "0123456789abcdef0123456789abcdef  ./with dot.mp3",
      "Reciter", &list);
  EXPECT_EQ(list, (DigestList{{"Reciter/002255.mp3", "0123456789abcdef0123456789abcdef"},
                              {"Reciter/sub/001001.mp3", "fedcba9876543210fedcba9876543210"},
                              {"Reciter/with dot.mp3", "0123456789abcdef0123456789abcdef"}}));
  EXPECT_TRUE(IsDigestListName("x/000_checksum.MD5"));
  EXPECT_FALSE(IsDigestListName("md5"));
}

}  // namespace
}  // namespace recitations
