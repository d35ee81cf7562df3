// The recitations library's pure parts: naming layouts, ranges, entry checks
// and md5 lists, each as one table of cases.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "core/base/shown_text.h"
#include "core/recitation/recitation_files.h"
#include "core/scripture/catalogue.h"
#include "core/scripture/citation.h"
#include "core/scripture/verses.h"
#include "recitations/entries.h"
#include "recitations/naming.h"

namespace recitations {
namespace {

// `count` files named by `name(i)` for i = 1..count.
std::vector<std::string> Named(int count, const std::function<std::string(int)>& name) {
  std::vector<std::string> paths;
  for (int i = 1; i <= count; ++i) paths.push_back(name(i));
  return paths;
}

std::string Padded(int n, int width) {
  std::string digits = std::to_string(n);
  return std::string(width > static_cast<int>(digits.size()) ? width - digits.size() : 0, '0') +
         digits;
}

// Files 1..count, unpadded, in `folder`.
std::vector<std::string> In(const std::string& folder, int count) {
  return Named(count, [&](int i) { return folder + std::to_string(i) + ".mp3"; });
}

// Each set is decided as a whole: the layout chosen, and the verse one of
// its files lands on; or the refusal, with the words that say why.
TEST(NamingTest, DecidesTheLayoutFromTheWholeSet) {
  using L = Layout;
  struct Case {
    const char* name;
    std::vector<std::string> paths;
    const char* source;
    std::optional<LayoutChoice> layout;
    const char* probe;  // a file of the set...
    core::Verse verse;  // ...and the verse it lands on
    const char* refusal;
  };
  auto surah_verse = [](int i) { return "Q/" + Padded(2, 3) + Padded(i, 3) + ".mp3"; };
  const Case cases[] = {
      {"SixDigitsPartial",
       Named(286, surah_verse),
       "set",
       LayoutChoice{L::kSurahVerse},
       "Q/002255.mp3",
       {2, 255},
       ""},
      {"SixDigitsWithOpening",
       {"001000.mp3", "001001.mp3", "114006.mp3"},
       "set",
       LayoutChoice{L::kSurahVerse},
       "114006.mp3",
       {114, 6},
       ""},
      {"NumberFolder",
       Named(286, [](int i) { return "R/002/" + Padded(i, 3) + ".mp3"; }),
       "set",
       LayoutChoice{L::kSurahFolder},
       "R/002/255.mp3",
       {2, 255},
       ""},
      {"PlainNumberFolderPartial",
       Named(50, [](int i) { return "2/" + std::to_string(i) + ".mp3"; }),
       "set",
       LayoutChoice{L::kSurahFolder},
       "2/50.mp3",
       {2, 50},
       ""},
      {"NamedFolder",
       {"002 Al-Baqarah/255.mp3", "003_Ali-Imran/1.mp3"},
       "set",
       LayoutChoice{L::kSurahFolder},
       "002 Al-Baqarah/255.mp3",
       {2, 255},
       ""},
      {"SourceIsTheSurahFolder",
       Named(286, [](int i) { return Padded(i, 3) + ".mp3"; }),
       "002",
       LayoutChoice{L::kOneSurah, 2},
       "001.mp3",
       {2, 1},
       ""},
      {"WholeQuranInsideNumberFolder",
       Named(6236, [](int i) { return "64/" + std::to_string(i) + ".mp3"; }),
       "set",
       LayoutChoice{L::kGlobalNumber},
       "64/262.mp3",
       {2, 255},
       ""},
      {"WholeQuranInsideBitrateFolder",
       Named(6236, [](int i) { return "128/" + Padded(i, 4) + ".mp3"; }),
       "set",
       LayoutChoice{L::kGlobalNumber},
       "128/0262.mp3",
       {2, 255},
       ""},
      {"WholeQuranInKbpsFolder",
       Named(300, [](int i) { return "64kbps/" + Padded(i, 5) + ".mp3"; }),
       "set",
       LayoutChoice{L::kGlobalNumber},
       "64kbps/00262.mp3",
       {2, 255},
       ""},
      {"FirstVersesReadAlike",
       Named(7, [](int i) { return std::to_string(i) + ".mp3"; }),
       "set",
       LayoutChoice{L::kGlobalNumber},
       "7.mp3",
       {1, 7},
       ""},
      {"WholeSurahFiles",
       Named(114, [](int i) { return Padded(i, 3) + ".mp3"; }),
       "Qari",
       std::nullopt,
       "",
       {},
       "satu surat utuh per berkas"},
      {"SurahFolderUnnamed",
       Named(286, [](int i) { return Padded(i, 3) + ".mp3"; }),
       "Qari",
       std::nullopt,
       "",
       {},
       "286.mp3 dapat dibaca sebagai ayat 2:279 (nomor ayat 1-6236) atau sebagai ayat 286 dari "
       "satu surat"},
      {"MixOfShapes",
       {"002255.mp3", "262.mp3", "263.mp3"},
       "set",
       std::nullopt,
       "",
       {},
       "susunan nama bercampur: 002255.mp3 (SSSVVV) dan 262.mp3 (N (nomor ayat 1-6236))"},
      {"MixOfFolders",
       {"002/1.mp3", "q/262.mp3"},
       "set",
       std::nullopt,
       "",
       {},
       "susunan nama bercampur: 002/1.mp3 (SSS/VVV) dan q/262.mp3"},
      {"WholeSurahFilesUnpadded",
       Named(114, [](int i) { return "Qari/" + std::to_string(i) + ".mp3"; }),
       "set",
       std::nullopt,
       "",
       {},
       "Qari/1.mp3 (1 sampai 114) berisi satu surat utuh per berkas, bukan per ayat; pemutar "
       "ayat tidak dapat memakainya"},
      {"OneSurahFolderThatDoesNotSayWhich",
       Named(50, [](int i) { return "Qari/" + Padded(i, 3) + ".mp3"; }),
       "set",
       std::nullopt,
       "",
       {},
       "Qari/001.mp3 adalah ayat satu surat, tetapi nama folder Qari tidak menyebut suratnya; "
       "pilih suratnya dengan --susunan S --surat S"},
      {"MixNamesTheFileOutOfPlaceLast",
       {"002/1.mp3", "002/2.mp3", "q/262.mp3"},
       "set",
       std::nullopt,
       "",
       {},
       "susunan nama bercampur: 002/1.mp3 (SSS/VVV) dan q/262.mp3"},
      {"MixNamesTheFolderOutOfPlaceLast",
       {"002/1.mp3", "q/262.mp3", "q/263.mp3"},
       "set",
       std::nullopt,
       "",
       {},
       "susunan nama bercampur: q/262.mp3 (N (nomor ayat 1-6236)) dan 002/1.mp3 (SSS/VVV)"},
      {"FitsNone",
       {"1.mp3", "70.mp3", "9999.mp3"},
       "set",
       std::nullopt,
       "",
       {},
       "9999.mp3 tidak sesuai susunan mana pun"},
      // Names as people write them: one number among words, a surah's
      // name alone, a bitrate that is no surah.
      {"SurahWordNumberAndName",
       In("Q/Surat 7 Al-A'raf/", 206),
       "set",
       LayoutChoice{L::kSurahFolder},
       "Q/Surat 7 Al-A'raf/206.mp3",
       {7, 206},
       ""},
      {"NumberInBracketsAndName",
       In("[007] Al A'raf/", 206),
       "set",
       LayoutChoice{L::kSurahFolder},
       "[007] Al A'raf/206.mp3",
       {7, 206},
       ""},
      {"NumberBesideArabicName",
       In("007 \u0627\u0644\u0623\u0639\u0631\u0627\u0641/", 206),
       "set",
       LayoutChoice{L::kSurahFolder},
       "007 \u0627\u0644\u0623\u0639\u0631\u0627\u0641/100.mp3",
       {7, 100},
       ""},
      // A count of verses beside the surah is no second number, nor is
      // any number above 114.
      {"FoldersThatStateTheirVerseCount",
       [] {
         std::vector<std::string> paths;
         for (int i = 1; i <= 286; ++i) {
           paths.push_back("002 - Al-Baqarah - 286 Ayat/" + Padded(i, 3) + ".wav");
         }
         for (int i = 1; i <= 206; ++i) {
           paths.push_back("007 - Al-A'raf - 206 Ayat/" + Padded(i, 3) + ".wav");
         }
         return paths;
       }(),
       "set",
       LayoutChoice{L::kSurahFolder},
       "007 - Al-A'raf - 206 Ayat/206.wav",
       {7, 206},
       ""},
      {"VerseCountFolderBesideBracketedOne",
       [] {
         std::vector<std::string> paths = In("002 - Al-Baqarah - 286 Ayat/", 286);
         for (std::string& path : In("[007] Al A'raf/", 206)) paths.push_back(path);
         return paths;
       }(),
       "set",
       LayoutChoice{L::kSurahFolder},
       "002 - Al-Baqarah - 286 Ayat/255.mp3",
       {2, 255},
       ""},
      {"VerseCountThatIsAlsoASurahNumber",
       In("103 Al-Asr (3 ayat)/", 3),
       "set",
       LayoutChoice{L::kSurahFolder},
       "103 Al-Asr (3 ayat)/3.mp3",
       {103, 3},
       ""},
      {"NameAndNumberAboveTheLastSurah",
       In("Al-Baqarah 286/", 286),
       "set",
       LayoutChoice{L::kSurahFolder},
       "Al-Baqarah 286/286.mp3",
       {2, 286},
       ""},
      {"ArabicNameAlone",
       In("\u0627\u0644\u0623\u0639\u0631\u0627\u0641/", 206),
       "set",
       LayoutChoice{L::kSurahFolder},
       "\u0627\u0644\u0623\u0639\u0631\u0627\u0641/206.mp3",
       {7, 206},
       ""},
      {"LatinNamesAlone",
       [] {
         std::vector<std::string> paths = In("Al-Kahfi/", 110);
         for (std::string& path : In("yasin/", 83)) paths.push_back(path);
         return paths;
       }(),
       "set",
       LayoutChoice{L::kSurahFolder},
       "yasin/83.mp3",
       {36, 83},
       ""},
      {"SourceNamedBySurahName",
       Named(286, [](int i) { return Padded(i, 3) + ".mp3"; }),
       "Al-Baqarah",
       LayoutChoice{L::kOneSurah, 2},
       "255.mp3",
       {2, 255},
       ""},
      {"NearestNameIsNoSurah",
       In("Al Bakaroh x/", 286),
       "Qari",
       std::nullopt,
       "",
       {},
       "dapat dibaca sebagai ayat"},
      {"WholeQuranInBitrateAndFormatFolder",
       Named(6236, [](int i) { return "64kbps mono/" + std::to_string(i) + ".mp3"; }),
       "set",
       LayoutChoice{L::kGlobalNumber},
       "64kbps mono/262.mp3",
       {2, 255},
       ""},
      {"WholeQuranInSpacedBitrateFolder",
       Named(6236, [](int i) { return "MP3 - 112 Kbps VBR/" + Padded(i, 4) + ".mp3"; }),
       "set",
       LayoutChoice{L::kGlobalNumber},
       "MP3 - 112 Kbps VBR/0262.mp3",
       {2, 255},
       ""},
      {"BareNumberThatIsABitrateHoldingOneSurah",
       In("64/", 18),
       "set",
       LayoutChoice{L::kSurahFolder},
       "64/18.mp3",
       {64, 18},
       ""},
      {"JuzFolderIsNoSurah",
       Named(6236, [](int i) { return "Juz 30/" + std::to_string(i) + ".mp3"; }),
       "set",
       LayoutChoice{L::kGlobalNumber},
       "Juz 30/262.mp3",
       {2, 255},
       ""},
      {"SixDigitsWithOneBeyondTheSurah",
       [] {
         std::vector<std::string> paths =
             Named(286, [](int i) { return "002" + Padded(i, 3) + ".mp3"; });
         paths.push_back("002287.mp3");
         return paths;
       }(),
       "set",
       LayoutChoice{L::kSurahVerse},
       "002255.mp3",
       {2, 255},
       ""},
      {"SixDigitsWithSurahZero",
       {"000001.mp3", "001001.mp3", "001002.mp3", "114006.mp3"},
       "set",
       LayoutChoice{L::kSurahVerse},
       "114006.mp3",
       {114, 6},
       ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const LayoutDecision decision = DecideLayout(c.paths, c.source);
    EXPECT_EQ(decision.choice, c.layout) << decision.refusal;
    if (c.layout) {
      const NamedFile named = ReadName(c.probe, *c.layout);
      EXPECT_EQ(named.kind, NamedFile::kRecitation);
      EXPECT_EQ(named.verse, c.verse);
      // The layout chosen is the one its --susunan value forces.
      const auto kind =
          std::find_if(std::begin(kLayouts), std::end(kLayouts),
                       [&](const LayoutKind& k) { return k.layout == c.layout->layout; });
      ASSERT_NE(kind, std::end(kLayouts));
      EXPECT_EQ(ParseLayoutName(kind->option, c.layout->surah), c.layout);
    } else {
      EXPECT_NE(decision.refusal.find(c.refusal), std::string::npos) << decision.refusal;
    }
    // Whole surahs are refused with no option that would read them as
    // verses.
    if (decision.refusal.find("surat utuh") != std::string::npos) {
      EXPECT_EQ(decision.refusal.find("--susunan"), std::string::npos) << decision.refusal;
    }
  }
  // What a name is, whatever the layout.
  const LayoutChoice six{L::kSurahVerse}, global{L::kGlobalNumber}, folders{L::kSurahFolder};
  EXPECT_EQ(ReadName("000000.mp3", six).kind, NamedFile::kOpening);
  EXPECT_EQ(ReadName("0.mp3", global).kind, NamedFile::kOpening);
  EXPECT_EQ(ReadName("9/0.mp3", folders).kind, NamedFile::kOpening);
  EXPECT_EQ(ReadName("001008.mp3", six).kind, NamedFile::kOutOfCatalogue);
  EXPECT_EQ(ReadName("000001.mp3", six).kind, NamedFile::kOutOfCatalogue);
  EXPECT_EQ(ReadName("2/287.mp3", folders).kind, NamedFile::kOutOfCatalogue);
  EXPECT_EQ(ReadName("6237.mp3", global).kind, NamedFile::kOutOfCatalogue);
  EXPECT_EQ(ReadName("a/b/001001.Wav", six).extension, ".wav");
  const NamedFile opus = ReadName("002255.opus", six);
  EXPECT_EQ(opus.kind, NamedFile::kOtherFormat);
  EXPECT_EQ(opus.extension, ".opus");
  for (const char* other : {"cover.jpg", "000_checksum.md5", "bismillah.mp3", "2,255.mp3",
                            "0022551.mp3", "mp3", ".mp3"}) {
    EXPECT_EQ(ReadName(other, global).kind, NamedFile::kNotRecitation) << other;
  }
  EXPECT_EQ(ParseLayoutName("S", 2), (LayoutChoice{L::kOneSurah, 2}));
  EXPECT_EQ(ParseLayoutName("S", 0), std::nullopt);
  EXPECT_EQ(ParseLayoutName("SSS/VVV", 0), LayoutChoice{L::kSurahFolder});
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

TEST(VersesTest, MissingVersesAsRangesAcrossSurahs) {
  core::VerseFlags present = core::NoVerses();
  for (int n = 1; n <= core::kTotalVerses; ++n) present[n] = true;
  EXPECT_TRUE(core::MissingRanges(present).empty());
  for (int v : {1, 2, 3, 7}) present[core::GlobalNumber({1, v})] = false;
  for (int v = 1; v <= 141; ++v) present[core::GlobalNumber({2, v})] = false;
  for (int v = 143; v <= 286; ++v) present[core::GlobalNumber({2, v})] = false;
  present[core::GlobalNumber({114, 6})] = false;
  EXPECT_EQ(core::MissingRanges(present),
            (std::vector<std::string>{"1:1-3", "1:7-2:141", "2:143-286", "114:6"}));
  EXPECT_EQ(core::CountVerses(present), core::kTotalVerses - 4 - 285 - 1);
  EXPECT_EQ(core::CountVerses(present, 2), 1);
  // Surah 1 alone: one range for the rest of the Quran.
  present = core::NoVerses();
  for (int v = 1; v <= 7; ++v) present[v] = true;
  EXPECT_EQ(core::MissingRanges(present), std::vector<std::string>{"2:1-114:6"});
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
      {"\xc7\xe4/002255.mp3", T::kFile, 10, P::kNone},  // a folder in a legacy codepage
      {"\xc7\xe4/.", T::kFolder, 0, P::kNotUtf8},       // that folder named by "."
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

TEST(EntriesTest, ShowsNamesWithControlsEscaped) {
  const std::pair<const char*, const char*> cases[] = {
      {"002255.mp3", "002255.mp3"},
      {"Mishary Al-Afasy/\xd8\xa7\xd9\x84.mp3", "Mishary Al-Afasy/\xd8\xa7\xd9\x84.mp3"},
      {"\x1b]0;title\x07.mp3", "\\x1b]0;title\\x07.mp3"},
      {"a\nb\tc\rd\x7f", "a\\nb\\tc\\rd\\x7f"},
      {"\xc2\x85next", "\\u0085next"},
      {"x\xe2\x80\xaetxt.mp3", "x\\u202etxt.mp3"},
      {"\xe2\x80\x8e\xe2\x81\xa6", "\\u200e\\u2066"},
      {"\xff\xfe/1.mp3", "\\xff\\xfe/1.mp3"},
      {"\xe2\x80", "\\xe2\\x80"},
      {"back\\slash", "back\\\\slash"},
  };
  for (const auto& [raw, shown] : cases) EXPECT_EQ(core::ShownText(raw), shown) << shown;
}

TEST(EntriesTest, ReadsEveryFormOfMd5List) {
  const std::string digest = "0123456789abcdef0123456789abcdef";
  struct Case {
    const char* list_path;
    std::string text;
    std::vector<std::pair<std::string, std::string>> lines;  // name, digest
    std::vector<int> not_understood;
  };
  const Case cases[] = {
      {"R/sums.md5",
       "0123456789ABCDEF0123456789abcdef  002255.mp3\r\n"
       "0123456789abcdef0123456789abcdef *sub/001001.mp3\n"
       "\n# a comment\n"
       "not a digest line\n"
       "0123456789abcdef0123456789abcdeg  bad-hex.mp3\n",
       {{"002255.mp3", digest}, {"sub/001001.mp3", digest}},
       {5, 6}},
      {"R/sums.md5",
       "MD5 (002255.mp3) = 0123456789ABCDEF0123456789abcdef\n",
       {{"002255.mp3", digest}},
       {}},
      {"R/001001.mp3.md5", "0123456789abcdef0123456789abcdef\n", {{"001001.mp3", digest}}, {}},
      {"R/001001.mp3.md5",
       "0123456789abcdef0123456789abcdef  /tmp/x\n",
       {{"001001.mp3", digest}},
       {}},
      {"R/checksum.md5", "0123456789abcdef0123456789abcdef\n", {}, {1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const ParsedDigestList parsed = ParseDigestList(c.text, c.list_path);
    std::vector<std::pair<std::string, std::string>> lines;
    for (const DigestLine& line : parsed.lines) lines.emplace_back(line.name, line.digest);
    EXPECT_EQ(lines, c.lines);
    EXPECT_EQ(parsed.not_understood, c.not_understood);
  }
  const std::tuple<const char*, const char*, std::optional<std::string>> paths[] = {
      {"R", "002255.mp3", "R/002255.mp3"}, {"R/sums", "../002255.mp3", "R/002255.mp3"},
      {"", "./a//b.mp3", "a/b.mp3"},       {"R", "../../x.mp3", std::nullopt},
      {"R", "/etc/passwd", std::nullopt},
  };
  for (const auto& [folder, name, resolved] : paths) {
    EXPECT_EQ(ResolveListedName(folder, name), resolved) << name;
  }
  EXPECT_TRUE(IsDigestListName("x/000_checksum.MD5"));
  EXPECT_FALSE(IsDigestListName("md5"));
}

}  // namespace
}  // namespace recitations
