#include "core/search/exact_search.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "core/base/text.h"
#include "core/data/data_folder.h"
#include "core/scripture/citation.h"

namespace core {
namespace {

// A few surahs, short enough to see every hit by eye. Surahs 4..114 keep an
// empty name entry and no verses.
VerseCounts FixtureCounts() {
  VerseCounts counts{};
  counts[1] = 3;
  counts[2] = 5;
  counts[3] = 1;
  return counts;
}
constexpr int kFixtureEntries = kSurahCount + 3 + 5 + 1;

VerseStore FixtureStore() {
  VerseStore store;
  VerseTable& t = store.translation;
  t.Set(1, 0, "Al Faatihah");
  t.Set(1, 1, "Segala puji bagi Allah, Tuhan semesta alam.");
  t.Set(1, 2, "Alam semesta dan orang kafir");
  t.Set(1, 3, "Keimanan orang-orang yang beriman");
  t.Set(2, 0, "Al Baqarah");
  t.Set(2, 1, "Alif laam miim.");
  t.Set(2, 2, "Orang Shabiin, orang kafir dan orang Nasrani");
  t.Set(2, 3, "kafir");
  t.Set(2, 4, "Kafir itu tidak ada di alam ");
  t.Set(2, 5, "Kata Émile ada SHABIIN");
  t.Set(3, 0, "Ali Imran");
  t.Set(3, 1, "keluarga Imran dan kata émile");

  VerseTable& a = store.arabic;
  a.Set(1, 0, "سورة الفاتحة");
  a.Set(1, 1, "بِسْمِ اللَّهِ الرَّحْمَٰنِ الرَّحِيمِ");
  a.Set(1, 2, "الْحَمْدُ لِلَّهِ رَبِّ الْعَالَمِينَ");
  a.Set(1, 3, "بسم الله الرحمن الرحيم");
  a.Set(2, 0, "سورة البقرة");
  a.Set(2, 1, "الم");
  a.Set(2, 2, "ذَٰلِكَ الْكِتَابُ ABC");
  a.Set(2, 3, "abc");
  a.Set(3, 0, "سورة آل عمران");
  a.Set(3, 1, "الم");
  return store;
}

// A row as the search window labels it: by the name the table searched
// gives its surah.
std::string Label(const VerseStore& store, SearchScript script, const FoundVerse& hit) {
  const VerseTable& table = script == SearchScript::kLatin ? store.translation : store.arabic;
  return SearchRowLabel(table.At(hit.verse.surah, 0), hit.verse);
}

std::vector<std::string> Labels(const VerseStore& store, SearchScript script,
                                const std::vector<FoundVerse>& hits) {
  std::vector<std::string> labels;
  for (const FoundVerse& hit : hits) labels.push_back(Label(store, script, hit));
  return labels;
}

struct SearchCase {
  const char* what;
  SearchScript script;
  WordOrder mode;
  std::string query;
  std::vector<std::string> labels;
};

constexpr SearchScript kLatin = SearchScript::kLatin;
constexpr SearchScript kArabic = SearchScript::kArabic;
constexpr WordOrder kOrdered = WordOrder::kPhrase;
constexpr WordOrder kUnordered = WordOrder::kAnyOrder;

TEST(SearchTest, FindsTheExpectedRowsInScanOrder) {
  const std::vector<SearchCase> cases = {
      {"mixed case in the entries",
       kLatin,
       kOrdered,
       "shabiin",
       {"Al Baqarah (2)/2", "Al Baqarah (2)/5"}},
      {"capitals in a Latin query", kLatin, kOrdered, "BAQARAH", {"Al Baqarah (2)/0"}},
      {"lower-case Latin query", kLatin, kOrdered, "baqarah", {"Al Baqarah (2)/0"}},
      {"name entry before the verses",
       kLatin,
       kOrdered,
       "imran",
       {"Ali Imran (3)/0", "Ali Imran (3)/1"}},
      {"end, middle, one-word verse, start; surahs ascending",
       kLatin,
       kOrdered,
       "kafir",
       {"Al Faatihah (1)/2", "Al Baqarah (2)/2", "Al Baqarah (2)/3", "Al Baqarah (2)/4"}},
      {"inside longer words only", kLatin, kOrdered, "iman", {"Al Faatihah (1)/3"}},
      {"without trailing space",
       kLatin,
       kOrdered,
       "alam",
       {"Al Faatihah (1)/1", "Al Faatihah (1)/2", "Al Baqarah (2)/4"}},
      {"trailing space must be followed",
       kLatin,
       kOrdered,
       "alam ",
       {"Al Faatihah (1)/2", "Al Baqarah (2)/4"}},
      {"leading space must be preceded",
       kLatin,
       kOrdered,
       " kafir",
       {"Al Faatihah (1)/2", "Al Baqarah (2)/2"}},
      {"ordered: exact sequence only",
       kLatin,
       kOrdered,
       "orang kafir",
       {"Al Faatihah (1)/2", "Al Baqarah (2)/2"}},
      {"ordered: words swapped", kLatin, kOrdered, "kafir orang", {}},
      {"ordered: empty query", kLatin, kOrdered, "", {}},
      {"accented capital kept, ASCII folded", kLatin, kOrdered, "ÉMILE", {"Al Baqarah (2)/5"}},
      {"accented small letter kept", kLatin, kOrdered, "émile", {"Ali Imran (3)/1"}},
      {"unordered: both words anywhere",
       kLatin,
       kUnordered,
       "orang kafir",
       {"Al Faatihah (1)/2", "Al Baqarah (2)/2"}},
      {"unordered: any order",
       kLatin,
       kUnordered,
       "kafir orang",
       {"Al Faatihah (1)/2", "Al Baqarah (2)/2"}},
      {"unordered: words in reverse order in the entry",
       kLatin,
       kUnordered,
       "itu kafir",
       {"Al Baqarah (2)/4"}},
      {"unordered: overlapping words",
       kLatin,
       kUnordered,
       "ora rang",
       {"Al Faatihah (1)/2", "Al Faatihah (1)/3", "Al Baqarah (2)/2"}},
      {"unordered: one word",
       kLatin,
       kUnordered,
       "KAFIR",
       {"Al Faatihah (1)/2", "Al Baqarah (2)/2", "Al Baqarah (2)/3", "Al Baqarah (2)/4"}},
      {"unordered: two spaces", kLatin, kUnordered, "orang  kafir", {}},
      {"unordered: leading space", kLatin, kUnordered, " kafir", {}},
      {"unordered: trailing space", kLatin, kUnordered, "kafir ", {}},
      {"unordered: a lone space", kLatin, kUnordered, " ", {}},
      {"Arabic: marks must be typed as stored", kArabic, kOrdered, "بِسْمِ", {"سورة الفاتحة (1)/1"}},
      {"Arabic: bare letters find bare text only",
       kArabic,
       kOrdered,
       "بسم",
       {"سورة الفاتحة (1)/3"}},
      {"Arabic: headings are entries",
       kArabic,
       kOrdered,
       "سورة",
       {"سورة الفاتحة (1)/0", "سورة البقرة (2)/0", "سورة آل عمران (3)/0"}},
      {"Arabic: capitals in the query never match", kArabic, kOrdered, "ABC", {}},
      {"Arabic: entries are still lower-cased",
       kArabic,
       kOrdered,
       "abc",
       {"سورة البقرة (2)/2", "سورة البقرة (2)/3"}},
      {"Arabic: Latin names are not searched", kArabic, kOrdered, "baqarah", {}},
      {"Arabic: empty ordered query", kArabic, kOrdered, "", {}},
      {"Arabic unordered: any order", kArabic, kUnordered, "الله بسم", {"سورة الفاتحة (1)/3"}},
      {"Arabic unordered: two spaces", kArabic, kUnordered, "بسم  الله", {}},
      {"Arabic unordered: a capital word", kArabic, kUnordered, "الم ABC", {}},
  };
  const VerseStore store = FixtureStore();
  for (const SearchCase& c : cases) {
    const SearchOptions options{c.query, c.mode, c.script};
    EXPECT_EQ(Labels(store, c.script, RunSearch(store, options, FixtureCounts())), c.labels)
        << c.what << ", query \"" << c.query << "\"";
  }
}

TEST(SearchTest, HitsAreEntriesWithoutRanges) {
  const VerseStore store = FixtureStore();
  const auto hits = RunSearch(store, {"imran", kOrdered, kLatin}, FixtureCounts());
  EXPECT_EQ(hits, (std::vector<FoundVerse>{{{3, 0}, {}, {}}, {{3, 1}, {}, {}}}));
}

TEST(SearchTest, EmptyUnorderedQueryListsEveryEntry) {
  const VerseStore store = FixtureStore();
  for (SearchScript script : {kLatin, kArabic}) {
    const auto hits = RunSearch(store, {"", kUnordered, script}, FixtureCounts());
    ASSERT_EQ(hits.size(), static_cast<std::size_t>(kFixtureEntries));
    EXPECT_EQ(Label(store, script, hits[0]),
              script == kLatin ? "Al Faatihah (1)/0" : "سورة الفاتحة (1)/0");
    EXPECT_EQ(Label(store, script, hits[1]),
              script == kLatin ? "Al Faatihah (1)/1" : "سورة الفاتحة (1)/1");
    // Surahs without a name in the fixture still get their own row.
    EXPECT_EQ(Label(store, script, hits.back()), " (114)/0");
  }
}

TEST(SearchTest, UnorderedSearchLooksForEachWordOfTheLoweredQuery) {
  const VerseStore store = FixtureStore();
  const SearchOptions options{"Orang  KAFIR ", kUnordered, kLatin};
  std::vector<std::string> words = {"stale"};
  SplitWords(' ', EffectiveQuery(options), words);
  EXPECT_EQ(words, (std::vector<std::string>{"orang", "", "kafir", ""}));
  // An empty word occurs nowhere, so the doubled and trailing spaces leave
  // nothing to find, where the two words alone are found.
  EXPECT_TRUE(RunSearch(store, options, FixtureCounts()).empty());
  EXPECT_EQ(
      Labels(store, kLatin, RunSearch(store, {"orang kafir", kUnordered, kLatin}, FixtureCounts())),
      (std::vector<std::string>{"Al Faatihah (1)/2", "Al Baqarah (2)/2"}));
}

TEST(SearchTest, EffectiveQueryLowerCasesLatinOnly) {
  EXPECT_EQ(EffectiveQuery({" ShaBIIN ÉA", kOrdered, kLatin}), " shabiin Éa");
  EXPECT_EQ(EffectiveQuery({" ShaBIIN ÉA", kOrdered, kArabic}), " ShaBIIN ÉA");
}

TEST(SearchTest, GuardSkipsTheRestOfAnOverlongSurahOnce) {
  VerseStore store;
  store.translation.Set(1, 0, "Satu");
  store.translation.Set(2, 0, "Dua");
  store.translation.Set(3, 0, "Tiga");
  VerseCounts counts{};
  counts[1] = 305;
  counts[2] = 2;
  counts[3] = 400;

  int guards = 0;
  const auto hits = RunSearch(store, {"", kUnordered, kLatin}, counts, [&] { ++guards; });
  EXPECT_EQ(guards, 2);
  // Indexes 0..300 of surahs 1 and 3 (read as empty past the table), all of
  // surah 2, and every other surah's name entry.
  ASSERT_EQ(hits.size(), 301u + 3u + 301u + (kSurahCount - 3));
  EXPECT_EQ(hits[300].verse, (Verse{1, 300}));
  EXPECT_EQ(hits[301].verse, (Verse{2, 0}));
  EXPECT_EQ(hits[304 + 300].verse, (Verse{3, 300}));
  EXPECT_EQ(hits[304 + 301].verse, (Verse{4, 0}));
}

TEST(SearchTest, GuardFiresEvenWhenNothingCanMatch) {
  VerseStore store;
  VerseCounts counts{};
  counts[7] = 301;
  for (WordOrder mode : {kOrdered, kUnordered}) {
    int guards = 0;
    RunSearch(store, {"", mode, kLatin}, counts, [&] { ++guards; });
    RunSearch(store, {"a  b", mode, kArabic}, counts, [&] { ++guards; });
    EXPECT_EQ(guards, 2);
  }
}

TEST(SearchTest, CatalogueCountsNeverReachTheGuard) {
  VerseStore store;
  int guards = 0;
  const auto hits =
      RunSearch(store, {"", kUnordered, kLatin}, CatalogueVerseCounts(), [&] { ++guards; });
  EXPECT_EQ(guards, 0);
  EXPECT_EQ(hits.size(), 6350u);
}

// A long entry followed by a short one: the short one must not be compared
// together with what the long one left behind in any working buffer.
TEST(SearchTest, ShortEntryAfterLongOneIsJudgedOnItsOwn) {
  VerseStore store;
  VerseCounts counts{};
  counts[1] = 2;
  store.translation.Set(1, 1, "abc SHABIIN xyz");
  store.translation.Set(1, 2, "abc");
  EXPECT_EQ(Labels(store, kLatin, RunSearch(store, {"shabiin", kOrdered, kLatin}, counts)),
            std::vector<std::string>{" (1)/1"});
  EXPECT_EQ(Labels(store, kLatin, RunSearch(store, {"abc shab", kUnordered, kLatin}, counts)),
            std::vector<std::string>{" (1)/1"});
}

// Every hit and only hits: small alphabets make near misses, repeats and
// overlaps common, which is where a skipping scan goes wrong.
TEST(SearchTest, AgreesWithAPlainScanOnRandomText) {
  const std::string text_bytes = "aAbB \xc3\xa9z";
  const std::string query_bytes = "ab \xc3\xa9";
  std::mt19937 random(20240611);
  auto pick = [&](const std::string& from, std::size_t length) {
    std::string s;
    for (std::size_t i = 0; i < length; ++i) s += from[random() % from.size()];
    return s;
  };

  VerseStore store;
  VerseCounts counts{};
  for (int s = 1; s <= 3; ++s) {
    counts[s] = 250;
    for (int v = 0; v <= counts[s]; ++v)
      store.translation.Set(s, v, pick(text_bytes, random() % 24));
  }

  for (int round = 0; round < 300; ++round) {
    std::string query = pick(query_bytes, 1 + random() % 7);
    for (WordOrder mode : {kOrdered, kUnordered}) {
      std::vector<std::string> pieces;
      if (mode == kOrdered) {
        pieces = {query};
      } else {
        SplitWords(' ', query, pieces);
      }
      std::vector<std::pair<int, int>> expected;
      for (int s = 1; s <= kSurahCount; ++s) {
        for (int v = 0; v <= counts[s]; ++v) {
          const std::string entry = LowerAscii(store.translation.At(s, v));
          bool all = true;
          for (const std::string& piece : pieces) {
            if (piece.empty() || entry.find(piece) == std::string::npos) all = false;
          }
          if (all) expected.emplace_back(s, v);
        }
      }
      std::vector<std::pair<int, int>> found;
      for (const FoundVerse& hit : RunSearch(store, {query, mode, kLatin}, counts)) {
        found.emplace_back(hit.verse.surah, hit.verse.verse);
      }
      ASSERT_EQ(found, expected) << "query \"" << query << "\", "
                                 << (mode == kOrdered ? "ordered" : "unordered");
    }
  }
}

// The name of God as the data store it (shadda before fatha), in canonical
// order (fatha before shadda), and its parts.
#define ALIF_WASLA "\u0671"
#define LAM "\u0644"
#define HA "\u0647"
#define FATHA "\u064e"
#define KASRA "\u0650"
#define SHADDA "\u0651"
const std::string kAllahStored = ALIF_WASLA LAM LAM SHADDA FATHA HA KASRA;
const std::string kAllahCanonical = ALIF_WASLA LAM LAM FATHA SHADDA HA KASRA;
const std::string kBismi = "\u0628\u0650\u0633\u0652\u0645\u0650";

TEST(SearchTest, ArabicMatchesMarksInEitherOrderAndNothingElse) {
  VerseStore store;
  VerseCounts counts{};
  counts[1] = 4;
  store.arabic.Set(1, 1, kAllahStored);
  store.arabic.Set(1, 2, kBismi + " " + kAllahCanonical);
  store.arabic.Set(1, 3, ALIF_WASLA LAM LAM HA);
  store.arabic.Set(1, 4, "\u0627" LAM LAM SHADDA FATHA HA KASRA);
  store.translation.Set(1, 1, "cafe\u0301\u0323");  // acute, then dot below: not canonical

  struct Case {
    const char* what;
    std::string query;
    WordOrder mode;
    std::vector<std::pair<int, int>> places;
  };
  const std::vector<Case> cases = {
      {"canonical query", kAllahCanonical, kOrdered, {{1, 1}, {1, 2}}},
      {"query in the data's order", kAllahStored, kOrdered, {{1, 1}, {1, 2}}},
      {"cut after the shadda: as typed only", ALIF_WASLA LAM LAM SHADDA, kOrdered, {{1, 1}}},
      {"cut after the fatha: ordered or typed",
       ALIF_WASLA LAM LAM FATHA,
       kOrdered,
       {{1, 1}, {1, 2}}},
      {"starting with marks", FATHA SHADDA HA, kOrdered, {{1, 1}, {1, 2}, {1, 4}}},
      {"starting with marks, data order", SHADDA FATHA HA, kOrdered, {{1, 1}, {1, 2}, {1, 4}}},
      {"marks only", FATHA SHADDA, kOrdered, {{1, 1}, {1, 2}, {1, 4}}},
      {"bare letters find bare text only", ALIF_WASLA LAM LAM HA, kOrdered, {{1, 3}}},
      {"plain alef is not alef wasla", "\u0627" LAM LAM FATHA SHADDA HA, kOrdered, {{1, 4}}},
      {"tatweel is not dropped", ALIF_WASLA LAM LAM "\u0640" FATHA SHADDA HA, kOrdered, {}},
      {"unordered, canonical words", kAllahCanonical + " " + kBismi, kUnordered, {{1, 2}}},
      {"unordered, each word either way",
       kAllahStored + " " + kAllahCanonical,
       kUnordered,
       {{1, 1}, {1, 2}}},
  };
  for (const Case& c : cases) {
    std::vector<std::pair<int, int>> places;
    for (const FoundVerse& hit : RunSearch(store, {c.query, c.mode, kArabic}, counts)) {
      places.emplace_back(hit.verse.surah, hit.verse.verse);
    }
    EXPECT_EQ(places, c.places) << c.what;
  }

  // The Latin search compares bytes only.
  EXPECT_TRUE(RunSearch(store, {"cafe\u0323\u0301", kOrdered, kLatin}, counts).empty());
  EXPECT_EQ(RunSearch(store, {"cafe\u0301\u0323", kOrdered, kLatin}, counts).size(), 1u);

  // A changed entry is searched as it now is.
  store.arabic.Set(1, 3, kAllahStored);
  EXPECT_EQ(RunSearch(store, {kAllahCanonical, kOrdered, kArabic}, counts).size(), 3u);
}

// The Arabic search against its definition, on random runs of letters and
// marks of several classes, some bytes that start no character, and
// capitals: a hit holds each piece as typed or, both ordered, ordered.
TEST(SearchTest, ArabicAgreesWithItsDefinitionOnRandomText) {
  const std::vector<std::string> units = {LAM,      HA,  FATHA, KASRA, SHADDA, "\u0670", "\u0653",
                                          "\u06ed", "A", "a",   " ",   "\xd9", "\x80"};
  std::mt19937 random(7);
  auto pick = [&](std::size_t length) {
    std::string s;
    for (std::size_t i = 0; i < length; ++i) s += units[random() % units.size()];
    return s;
  };
  VerseStore store;
  VerseCounts counts{};
  counts[1] = 200;
  for (int v = 0; v <= counts[1]; ++v) store.arabic.Set(1, v, pick(random() % 16));

  for (int round = 0; round < 400; ++round) {
    const std::string query = pick(1 + random() % 5);
    for (WordOrder mode : {kOrdered, kUnordered}) {
      std::vector<std::string> pieces = {query};
      if (mode == kUnordered) SplitWords(' ', query, pieces);
      std::vector<int> expected;
      for (int v = 0; v <= counts[1]; ++v) {
        const std::string entry = LowerAscii(store.arabic.At(1, v));
        const std::string ordered = CanonicalMarkOrder(entry);
        bool all = true;
        for (const std::string& piece : pieces) {
          if (piece.empty() || (entry.find(piece) == std::string::npos &&
                                ordered.find(CanonicalMarkOrder(piece)) == std::string::npos)) {
            all = false;
          }
        }
        if (all) expected.push_back(v);
      }
      std::vector<int> found;
      for (const FoundVerse& hit : RunSearch(store, {query, mode, kArabic}, counts)) {
        if (hit.verse.surah == 1) found.push_back(hit.verse.verse);
      }
      ASSERT_EQ(found, expected) << "query \"" << query << "\"";
    }
  }
}

TEST(SearchTest, FoundRowsAnnouncementCountsTheRows) {
  const std::pair<std::size_t, const char*> cases[] = {
      {0, "Tidak ada ayat yang ditemukan"},
      {1, "1 ayat ditemukan"},
      {2, "2 ayat ditemukan"},
      {6236, "6236 ayat ditemukan"},
  };
  for (const auto& [rows, text] : cases) EXPECT_EQ(FoundRowsAnnouncement(rows), text) << rows;
}

struct SplitCase {
  std::string text;
  std::vector<std::string> pieces;
};

TEST(SplitWordsTest, KeepsEmptyPieces) {
  const std::vector<SplitCase> cases = {
      {"", {}},
      {"a", {"a"}},
      {"orang kafir", {"orang", "kafir"}},
      {"a  b", {"a", "", "b"}},
      {" a", {"", "a"}},
      {"a ", {"a", ""}},
      {" ", {"", ""}},
      {"  ", {"", "", ""}},
      {"a,b c", {"a,b", "c"}},
  };
  for (const SplitCase& c : cases) {
    std::vector<std::string> list = {"left", "over"};
    SplitWords(' ', c.text, list);
    EXPECT_EQ(list, c.pieces) << "text \"" << c.text << "\"";
  }
}

TEST(SplitWordsTest, SplitsAtTheGivenDelimiterOnly) {
  std::vector<std::string> list;
  SplitWords(',', "a b,,c", list);
  EXPECT_EQ(list, (std::vector<std::string>{"a b", "", "c"}));
}

// The shipped data files, if they are in place.
class SearchRealDataTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::filesystem::path dir = KELVANTA_DATA_DIR;
    for (const DataFile& file : kDataFiles) {
      if (!std::filesystem::exists(dir / file.name)) GTEST_SKIP() << file.name << " not in " << dir;
    }
    LoadVerseStore(dir, store_);
  }

  // The entries a search must find, worked out the plain way.
  std::vector<std::pair<int, int>> Expected(const VerseTable& table,
                                            const std::vector<std::string>& pieces) const {
    std::vector<std::pair<int, int>> found;
    for (int s = 1; s <= kSurahCount; ++s) {
      for (int v = 0; v <= VerseCount(s); ++v) {
        const std::string entry = LowerAscii(table.At(s, v));
        bool all = true;
        for (const std::string& piece : pieces) {
          if (piece.empty() || entry.find(piece) == std::string::npos) all = false;
        }
        if (all) found.emplace_back(s, v);
      }
    }
    return found;
  }

  static std::vector<std::pair<int, int>> Places(const std::vector<FoundVerse>& hits) {
    std::vector<std::pair<int, int>> places;
    for (const FoundVerse& hit : hits) places.emplace_back(hit.verse.surah, hit.verse.verse);
    return places;
  }

  VerseStore store_;
};

TEST_F(SearchRealDataTest, EmptyUnorderedQueryListsAll6350Entries) {
  const auto hits = RunSearch(store_, {"", kUnordered, kLatin});
  ASSERT_EQ(hits.size(), 6350u);
  EXPECT_EQ(Label(store_, kLatin, hits[0]), "Al Faatihah (1)/0");
  EXPECT_EQ(Label(store_, kLatin, hits[1]), "Al Faatihah (1)/1");
  EXPECT_EQ(Label(store_, kLatin, hits.back()), "An Naas (114)/6");
}

TEST_F(SearchRealDataTest, AgreesWithAPlainScan) {
  const auto shabiin = RunSearch(store_, {"Shabiin", kOrdered, kLatin});
  EXPECT_FALSE(shabiin.empty());
  EXPECT_EQ(Places(shabiin), Expected(store_.translation, {"shabiin"}));

  const auto kafir = RunSearch(store_, {"orang kafir", kUnordered, kLatin});
  EXPECT_FALSE(kafir.empty());
  EXPECT_EQ(Places(kafir), Expected(store_.translation, {"orang", "kafir"}));

  // The name of God typed in canonical order finds the 825 verses that
  // store it with the shadda first.
  const std::string allah_stored = "\u0671\u0644\u0644\u0651\u064e\u0647\u0650";
  const std::string allah_canonical = "\u0671\u0644\u0644\u064e\u0651\u0647\u0650";
  const auto allah = RunSearch(store_, {allah_canonical, kOrdered, kArabic});
  EXPECT_EQ(allah.size(), 825u);
  EXPECT_EQ(Places(allah), Places(RunSearch(store_, {allah_stored, kOrdered, kArabic})));

  // The first word of the first verse, as stored, in the Arabic table.
  const std::string_view opening = store_.arabic.At(1, 1);
  const std::string first_word(opening.substr(0, opening.find(' ')));
  ASSERT_FALSE(first_word.empty());
  const auto arabic = RunSearch(store_, {first_word, kOrdered, kArabic});
  EXPECT_FALSE(arabic.empty());
  EXPECT_EQ(Places(arabic), Expected(store_.arabic, {first_word}));
}

}  // namespace
}  // namespace core
