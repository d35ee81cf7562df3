#include "core/search/indonesian_search.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "core/base/text.h"
#include "core/data/data_folder.h"

namespace core {
namespace {

const VerseStore& DeliveredStore() {
  static const VerseStore* store = [] {
    auto* loaded = new VerseStore;
    LoadVerseStore(KELVANTA_DATA_DIR, *loaded);
    return loaded;
  }();
  return *store;
}

// The words of the translation each search marked, lower-cased, with the
// number of verses found.
struct Found {
  std::set<std::string> words;
  std::size_t verses = 0;
};
Found Search(const IndonesianSearch& search, const char* query, WordOrder order) {
  Found found;
  const std::vector<FoundVerse> matches = search.Find(query, order);
  found.verses = matches.size();
  for (const FoundVerse& match : matches) {
    const std::string_view text =
        DeliveredStore().translation.At(match.verse.surah, match.verse.verse);
    EXPECT_FALSE(match.translation.empty()) << match.verse.surah << ":" << match.verse.verse;
    for (const ByteRange& range : match.translation) {
      found.words.insert(LowerAscii(text.substr(range.begin, range.end - range.begin)));
    }
  }
  return found;
}

struct QueryCase {
  const char* query;
  std::set<std::string> must_find;      // words of the text it must mark
  std::set<std::string> must_not_find;  // words it must leave alone
  std::size_t at_least;                 // verses
};

// On the delivered translation: the forms each query must and must not
// reach, and how many verses at least (a plain substring search gives the
// counts in the comments).
const QueryCase kQueries[] = {
    // grep "sayang": 17 verses; Penyayang after peN- with s dropped.
    {"sayang", {"penyayang", "sayang", "kesayangan"}, {}, 130},
    // tolong: after meN-, peN-, per-, di-; suffixes come along.
    {"tolong", {"menolong", "penolong", "pertolongan", "ditolong", "tolonglah"}, {}, 150},
    {"kasih", {"pengasih", "mengasihi", "kasihan", "kekasih"}, {}, 30},
    {"pukul", {"memukul", "terpukul", "pukulan"}, {}, 10},
    // Never inside a word: grep "iman" also finds bagaimana, "api" tetapi.
    {"iman", {"beriman", "keimanan", "imannya"}, {"bagaimana", "bagaimanakah"}, 500},
    {"api", {"api", "apinya"}, {"tetapi", "menyapih", "sapi"}, 60},
    // Apostrophes, hyphens and case do not count.
    {"firaun", {"fir'aun"}, {}, 70},
    {"FIR-AUN", {"fir'aun"}, {}, 70},
    {"orang-orang", {"orang-orang"}, {}, 1000},
    // Everyday spellings.
    {"salat", {"shalat", "sholat", "shalatnya"}, {}, 50},
    {"setan", {"syaitan", "syaitan-syaitan"}, {}, 100},
    {"alquran", {"al", "quran", "al-quran"}, {}, 250},
    // Not a word of another root that holds the query's letters.
    {"riba", {"riba"}, {"beribadah", "beribadat", "peribadatan"}, 7},
    {"musa", {"musa"}, {"musafir"}, 150},
    {"isa", {"isa"}, {"perisai", "pengisaran"}, 20},
    {"puasa", {"puasa"}, {"kepuasan"}, 10},
    {"tua", {"tua"}, {"tuan", "tuanmu", "tuai", "dituai"}, 15},
    {"ikan", {"ikan"}, {"berikanlah"}, 5},
    {"raja", {"raja"}, {"merajam", "merajalela"}, 30},
    {"sabar", {"sabar", "kesabaran", "bersabarlah"}, {}, 90},
    {"ibadah", {"ibadah", "beribadah"}, {"riba"}, 5},
    // Pieces between hyphens, and a word joined to the name of God.
    {"sayang", {"berkasih-sayang"}, {}, 130},
    {"rasul", {"rasul-rasul", "rasulullah"}, {}, 330},
};

TEST(IndonesianSearch, QueriesReachTheFormsIndonesiansMean) {
  const IndonesianSearch search(DeliveredStore());
  for (const QueryCase& c : kQueries) {
    SCOPED_TRACE(c.query);
    const Found found = Search(search, c.query, WordOrder::kAnyOrder);
    for (const std::string& word : c.must_find) EXPECT_TRUE(found.words.count(word)) << word;
    for (const std::string& word : c.must_not_find) EXPECT_FALSE(found.words.count(word)) << word;
    EXPECT_GE(found.verses, c.at_least);
  }
}

// The riba verses are found, every one of them, and nothing else.
TEST(IndonesianSearch, RibaFindsTheRibaVersesOnly) {
  const IndonesianSearch search(DeliveredStore());
  std::vector<std::string> verses;
  for (const FoundVerse& match : search.Find("riba", WordOrder::kAnyOrder)) {
    verses.push_back(std::to_string(match.verse.surah) + ":" + std::to_string(match.verse.verse));
  }
  EXPECT_EQ(verses, (std::vector<std::string>{"2:275", "2:276", "2:278", "2:279", "3:130", "4:161",
                                              "30:39"}));
}

// Two words of the text written together read as those two, one after the
// other; a word of the text is never split.
TEST(IndonesianSearch, TwoWordsWrittenTogether) {
  const IndonesianSearch search(DeliveredStore());
  const Found together = Search(search, "orangtua", WordOrder::kAnyOrder);
  const Found apart = Search(search, "orang tua", WordOrder::kPhrase);
  EXPECT_GE(together.verses, 7u);
  EXPECT_EQ(together.verses, apart.verses);
  EXPECT_TRUE(together.words.count("orang") && together.words.count("tua"));
  EXPECT_FALSE(Search(search, "orang tua", WordOrder::kAnyOrder).words.count("tuan"));
  // "dia" is a word of the text: not read as "di" "a".
  EXPECT_FALSE(Search(search, "dia", WordOrder::kAnyOrder).words.count("di"));
  EXPECT_EQ(Search(search, "orangtuaxyz", WordOrder::kAnyOrder).verses, 0u);
}

TEST(IndonesianSearch, PhraseWantsTheWordsOneAfterAnother) {
  const IndonesianSearch search(DeliveredStore());
  const Found phrase = Search(search, "hari kiamat", WordOrder::kPhrase);
  const Found any = Search(search, "hari kiamat", WordOrder::kAnyOrder);
  EXPECT_GT(phrase.verses, 100u);
  EXPECT_GT(any.verses, phrase.verses);
  EXPECT_TRUE(phrase.words.count("hari kiamat"));  // one stretch
  EXPECT_EQ(Search(search, "kiamat hari", WordOrder::kPhrase).verses, 0u);
  EXPECT_EQ(Search(search, "", WordOrder::kAnyOrder).verses, 0u);
  EXPECT_EQ(Search(search, " - ' ", WordOrder::kPhrase).verses, 0u);
}

// The stretches marked are whole words of the stored text, in order.
TEST(IndonesianSearch, MarksWholeWordsInOrder) {
  VerseStore store;
  store.translation.Set(1, 1, "Maha Pengasih lagi Maha Penyayang; (kasih-Nya) tetapi");
  const IndonesianSearch search(store);
  const std::vector<FoundVerse> found = search.Find("sayang kasih", WordOrder::kAnyOrder);
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0].verse, (Verse{1, 1}));
  EXPECT_EQ(
      found[0].translation,
      (std::vector<ByteRange>{{5, 13}, {24, 33}, {36, 45}}));  // Pengasih, Penyayang, kasih-Nya
  const std::vector<FoundVerse> phrase = search.Find("maha penyayang", WordOrder::kPhrase);
  ASSERT_EQ(phrase.size(), 1u);
  EXPECT_EQ(phrase[0].translation, (std::vector<ByteRange>{{19, 33}}));
  EXPECT_TRUE(search.Find("api", WordOrder::kAnyOrder).empty());
}

TEST(IndonesianSearch, PrefixRules) {
  struct Case {
    const char* word;
    const char* query;
    bool matches;
  } cases[] = {
      {"penyayang", "sayang", true},
      {"menolong", "tolong", true},
      {"mengasihi", "kasih", true},
      {"memukul", "pukul", true},
      {"mengambil", "ambil", true},
      {"membaca", "baca", true},
      {"memperhatikan", "hati", true},
      {"memperhatikan", "perhati", true},
      {"diperlihatkan", "lihat", true},
      {"berfirman", "firman", true},
      {"keimanan", "iman", true},
      {"bagaimana", "iman", false},
      {"tetapi", "api", false},
      {"menyapih", "api", false},
      {"penyapih", "sapih", true},
      {"menanti", "nanti", true},
      {"menanti", "anti", false},
      {"", "a", false},
      {"kasih", "", false},
      // Forms the dictionary builds from the query's root.
      {"kesabaran", "sabar", true},
      {"bersabarlah", "sabar", true},
      {"pertolongan", "tolong", true},
      {"penolongnya", "penolong", true},
      {"menolongnya", "menolong", true},
      {"tulisannya", "tulisan", true},
      // Words of other roots that hold the query's letters.
      {"beribadah", "riba", false},
      {"musafir", "musa", false},
      {"perisai", "isa", false},
      {"kepuasan", "puasa", false},
      {"tuan", "tua", false},
      {"berikanlah", "ikan", false},
      {"kepada", "pada", false},
      // Words the dictionary does not know: the affix rules alone, with
      // nothing after the query but suffixes.
      {"firaun", "firaun", true},
      {"firaunlah", "firaun", true},
      {"firaunkah", "firaun", true},
      {"firaunx", "firaun", false},
      {"dimusakan", "musa", true},
      {"rasulullah", "rasul", true},
      {"baitullah", "bait", true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IndonesianWordMatches(c.word, c.query), c.matches) << c.word << " / " << c.query;
  }
}

}  // namespace
}  // namespace core
