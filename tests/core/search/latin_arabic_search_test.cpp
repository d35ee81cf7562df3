// Arabic typed in Latin letters: spellings copied from public pages (the
// table beside this suite's data, its held-out rows kept aside while the
// folding was tuned), an independent romanisation of the whole text (Tanzil's, as
// Debian's texlive-lang-arabic ships it), the folds one by one, the floor
// below which a query is not read this way, and the marked stretch.
#include "core/search/latin_arabic_search.h"

#include <glib.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "core/data/data_folder.h"
#include "core/scripture/catalogue.h"
#include "core/scripture/verses.h"
#include "core/search/phonetic_key.h"
#include "core/search/verse_query.h"

namespace {

const core::VerseStore& Store() {
  static const core::VerseStore* store = [] {
    auto* loaded = new core::VerseStore;
    core::LoadVerseStore(KELVANTA_DATA_DIR, *loaded);
    return loaded;
  }();
  return *store;
}

const core::LatinArabicSearch& Search() {
  static const core::LatinArabicSearch* search = new core::LatinArabicSearch(Store());
  return *search;
}

// Where the verse stands among the hits, or -1.
int RankOf(const std::vector<core::LatinArabicHit>& hits, core::Verse verse) {
  for (std::size_t i = 0; i < hits.size(); ++i) {
    if (hits[i].verse == verse) return static_cast<int>(i);
  }
  return -1;
}

core::Verse VerseOf(const std::string& label) {
  const std::size_t colon = label.find(':');
  return {std::stoi(label.substr(0, colon)), std::stoi(label.substr(colon + 1))};
}

struct Tally {
  int rows = 0;
  int found = 0;
  int first = 0;
};

TEST(LatinArabicSearch, SpellingsFromPublicPagesFindTheirVerseFirst) {
  std::ifstream table(KELVANTA_TEST_DATA_DIR "/latin_spellings/latin_spellings.tsv");
  ASSERT_TRUE(table.good());
  Tally tune, held;
  std::string line;
  while (std::getline(table, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream fields(line);
    std::string set, label, source, spelling;
    std::getline(fields, set, '\t');
    std::getline(fields, label, '\t');
    std::getline(fields, source, '\t');
    std::getline(fields, spelling);
    const std::vector<core::LatinArabicHit> hits =
        Search().Find(spelling, core::CommandLatinBudget());
    const int rank = RankOf(hits, VerseOf(label));
    Tally& tally = set == "held" ? held : tune;
    ++tally.rows;
    tally.found += rank >= 0 ? 1 : 0;
    tally.first += rank == 0 ? 1 : 0;
    // The rows the folding was tuned on must all come first.
    if (set == "tune") {
      EXPECT_EQ(rank, 0) << label << " (" << source << "): " << spelling;
    }
    if (set == "held" && rank != 0) {
      std::printf("held out, %s: %s (%s) at %d of %zu\n", label.c_str(), spelling.c_str(),
                  source.c_str(), rank, hits.size());
    }
  }
  std::printf("tuning rows: %d of %d found, %d first; held out: %d of %d found, %d first\n",
              tune.found, tune.rows, tune.first, held.found, held.rows, held.first);
  EXPECT_GE(tune.rows + held.rows, 60);
  EXPECT_GE(held.found * 100, held.rows * 97);
  EXPECT_GE(held.first * 100, held.rows * 95);
}

// Tanzil's romanisation, without its markup: \q@u{..} and \q@b{..} keep
// their letters, the verse number and the basmalah macro go.
std::vector<std::string> TanzilVerses(const std::string& path) {
  std::vector<std::string> verses;
  std::ifstream file(path);
  const std::string head = "\\qt@newcmd\\qurantrans@lt@";
  std::string line;
  while (std::getline(file, line)) {
    if (line.rfind(head, 0) != 0) continue;
    std::string text = line.substr(line.find('{') + 1);
    text = text.substr(0, text.rfind('}'));
    auto erase = [&](const std::string& from, bool with_argument) {
      for (std::size_t at; (at = text.find(from)) != std::string::npos;) {
        const std::size_t end = with_argument ? text.find('}', at) + 1 : at + from.size();
        text.erase(at, end - at);
      }
    };
    erase("\\qt@no{", true);
    erase("\\basmalahlt", false);
    for (const char* macro : {"\\q@u{", "\\q@b{", "\\q@i{", "{", "}"}) erase(macro, false);
    verses.push_back(text);
  }
  return verses;
}

TEST(LatinArabicSearch, AnIndependentRomanisationFindsItsVerses) {
  const std::string path =
      "/usr/share/texlive/texmf-dist/tex/latex/quran/qurantext-en.transliteration.def";
  if (!g_file_test(path.c_str(), G_FILE_TEST_EXISTS)) {
    GTEST_SKIP() << path << " missing (Debian's texlive-lang-arabic)";
  }
  const std::vector<std::string> verses = TanzilVerses(path);
  ASSERT_EQ(verses.size(), 6236u);
  std::vector<core::Verse> labels;
  for (int surah = 1; surah <= core::kSurahCount; ++surah) {
    for (int verse = 1; verse <= core::VerseCount(surah); ++verse) labels.push_back({surah, verse});
  }
  std::mt19937 random(20270103);
  int tried = 0, found = 0, first = 0;
  for (int length : {4, 5}) {
    for (int n = 0; n < 300;) {
      const std::size_t index = random() % verses.size();
      std::vector<std::string> words;
      std::istringstream split(verses[index]);
      for (std::string word; split >> word;) words.push_back(word);
      if (words.size() < static_cast<std::size_t>(length)) continue;
      const std::size_t from = random() % (words.size() - length + 1);
      std::string stretch;
      for (std::size_t i = from; i < from + length; ++i)
        stretch += (i > from ? " " : "") + words[i];
      const int rank = RankOf(Search().Find(stretch, core::CommandLatinBudget()), labels[index]);
      ++n;
      ++tried;
      found += rank >= 0 ? 1 : 0;
      first += rank == 0 ? 1 : 0;
      if (rank < 0) std::printf("Tanzil stretch not found: %s\n", stretch.c_str());
    }
  }
  std::printf("Tanzil stretches: %d of %d found, %d first\n", found, tried, first);
  EXPECT_GE(found * 100, tried * 99);
}

// Each fold: spellings that must read alike.
TEST(LatinPhoneticPattern, SpellingsOfOneSoundReadAlike) {
  const struct {
    const char* fold;
    std::vector<const char*> spellings;
  } cases[] = {
      {"long vowels, capitals, accents",
       {"rahmatillah", "rahmatillaah", "RAHMATILLAH", "raḥmatillāh", "rahmatillâh"}},
      {"shadda", {"rabbil", "rabil"}},
      {"sun letters", {"ar-rahmani", "arrahmani", "alrrahmani", "al rahmani"}},
      {"nun sakinah, tanwin", {"min rahmati", "mir rahmati"}},
      {"nun before b", {"min ba'di", "mim ba'di"}},
      {"tanwin before w", {"sinatun wala", "sinatuw wala"}},
      {"'ain and hamza", {"na'budu", "nabudu", "naAAbudu", "na`budu", "na‘budu"}},
      {"words run together or split", {"lailahailla", "la ilaha illa", "laa ilaaha illaa"}},
      {"bracketed alternative", {"ahad (ahadun)", "ahad"}},
      {"diphthongs", {"yawmi", "yaumi"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fold);
    const std::vector<std::uint32_t> first = core::LatinPhoneticPattern(c.spellings[0]);
    ASSERT_FALSE(first.empty());
    for (const char* spelling : c.spellings) {
      EXPECT_EQ(core::LatinPhoneticPattern(spelling), first) << spelling;
    }
  }
  // Letters of another script make a query no Latin one.
  EXPECT_TRUE(core::LatinPhoneticPattern("rahmat \xD8\xB1\xD8\xAD").empty());
}

TEST(LatinArabicSearch, LetterGroupsAndOpeningLettersMeetTheStoredText) {
  const struct {
    const char* query;
    core::Verse verse;
  } cases[] = {
      {"alif lam mim", {2, 1}},
      {"yasin wal quranil hakim", {36, 1}},  // runs on into the next verse
      {"thoha ma anzalna", {20, 1}},
      {"kaf ha ya 'ain shad", {19, 1}},
      {"dzalikal kitabu la raiba fih", {2, 2}},                // dz
      {"zalikal kitabu la raiba fih", {2, 2}},                 // z
      {"thalika alkitabu la rayba feehi", {2, 2}},             // th, ee
      {"ghairil maghdhubi 'alaihim wa ladh dhollin", {1, 7}},  // gh, dh, o after l
      {"iyyaka na'budu wa iyyaka nasta'in", {1, 5}},
      // The whole of 3:2, and the start of 2:255: the verse typed whole
      // comes first.
      {"alloohu laa ilaaha illaa huwal hayyul qoyyuum", {3, 2}},
      {"alloohu laa ilaaha illaa huwal hayyul qoyyuum, laa ta'khudzuhuu", {2, 255}},
      // Matched as closely in the key by many verses: the vowel typed
      // ('ala, not ila) and the verse typed whole put it first.
      {"'alā ṣirāṭim mustaqīm", {36, 4}},
      {"ala sirothim mustaqim", {36, 4}},
      {"minal jinnati wan-nās", {114, 6}},
  };
  const core::VerseQueryRunner runner(Store());
  for (const auto& c : cases) {
    const std::vector<core::LatinArabicHit> hits =
        Search().Find(c.query, core::CommandLatinBudget());
    EXPECT_EQ(RankOf(hits, c.verse), 0) << c.query;
    // The command's answer, translation hits and all, puts it first too.
    const core::QueryAnswer answer = runner.Run({.words = c.query});
    ASSERT_FALSE(answer.verses.empty()) << c.query;
    EXPECT_EQ(answer.verses[0].verse, c.verse) << c.query;
  }
}

TEST(LatinArabicSearch, ShortWordsAreNotReadAsArabic) {
  for (const char* query : {"isa", "api", "dan", "sabar", "musa", "zzqqj", "sayang"}) {
    EXPECT_TRUE(Search().Find(query, core::CommandLatinBudget()).empty()) << query;
  }
}

TEST(LatinArabicSearch, MarksTheWholeWordsOfTheMatchInItsFirstVerse) {
  const std::vector<core::LatinArabicHit> hits =
      Search().Find("la taqnatu min rahmatillah", core::CommandLatinBudget());
  ASSERT_FALSE(hits.empty());
  EXPECT_EQ(hits[0].verse, (core::Verse{39, 53}));
  EXPECT_EQ(hits[0].edits, 0);
  const std::string_view text = Store().arabic.At(39, 53);
  ASSERT_EQ(hits[0].arabic.size(), 1u);
  const core::ByteRange range = hits[0].arabic[0];
  EXPECT_EQ(text.substr(range.begin, range.end - range.begin),
            "\xD9\x84\xD9\x8E\xD8\xA7 \xD8\xAA\xD9\x8E\xD9\x82\xD9\x92\xD9\x86\xD9\x8E\xD8\xB7"
            "\xD9\x8F\xD9\x88\xD8\xA7\xDB\x9F \xD9\x85\xD9\x90\xD9\x86 \xD8\xB1\xD9\x91\xD9\x8E"
            "\xD8\xAD\xD9\x92\xD9\x85\xD9\x8E\xD8\xA9\xD9\x90 \xD9\xB1\xD9\x84\xD9\x84\xD9\x91"
            "\xD9\x8E\xD9\x87\xD9\x90");

  // A passage of six verses counts for the first; its mark stays there.
  const std::vector<core::LatinArabicHit> passage =
      Search().Find("qul a'udzu birabbin nas malikin nas ilahin nas min syarril waswasil khannas",
                    core::CommandLatinBudget());
  ASSERT_FALSE(passage.empty());
  EXPECT_EQ(passage[0].verse, (core::Verse{114, 1}));
  EXPECT_EQ(passage[0].arabic[0].begin, 0u);
  EXPECT_EQ(passage[0].arabic[0].end, Store().arabic.At(114, 1).size());
}

// The query runner: the kind of each hit, best first, or reading order.
TEST(LatinArabicSearch, TheQueryRunnerRanksLatinHitsAmongTheTranslations) {
  const core::VerseQueryRunner runner(Store());
  const core::QueryAnswer latin = runner.Run({.words = "la taqnatu min rahmatillah"});
  ASSERT_FALSE(latin.verses.empty());
  EXPECT_EQ(latin.verses[0].verse.surah, 39);
  EXPECT_EQ(latin.verses[0].match, core::MatchKind::kLatin);
  EXPECT_EQ(latin.verses[0].score, 2);

  // A translation phrase first; the Latin reading is never tried with
  // --persis.
  const core::QueryAnswer phrase = runner.Run({.words = "hari kiamat"});
  ASSERT_FALSE(phrase.verses.empty());
  EXPECT_EQ(phrase.verses[0].match, core::MatchKind::kTranslation);
  EXPECT_EQ(phrase.verses[0].score, 3);
  for (std::size_t i = 1; i < phrase.verses.size(); ++i) {
    EXPECT_GE(phrase.verses[i - 1].score, phrase.verses[i].score);
  }
  const core::QueryAnswer exact =
      runner.Run({.words = "la taqnatu min rahmatillah", .exact = true});
  EXPECT_TRUE(exact.verses.empty());

  core::VerseQuery in_order{.words = "hari kiamat"};
  in_order.reading_order = true;
  const core::QueryAnswer ordered = runner.Run(in_order);
  ASSERT_EQ(ordered.verses.size(), phrase.verses.size());
  for (std::size_t i = 1; i < ordered.verses.size(); ++i) {
    EXPECT_LT(core::GlobalNumber(ordered.verses[i - 1].verse),
              core::GlobalNumber(ordered.verses[i].verse));
  }
}

// The order of the kinds: the translation holding the phrase, the Latin
// reading without an edit, the translation holding the words apart; ties
// in reading order.
TEST(LatinArabicSearch, RanksPhraseThenLatinWithoutAnEditThenWordsApart) {
  core::VerseStore store;
  store.translation.Set(1, 1, "rahmat yang datang dari allah");  // apart
  store.translation.Set(1, 2, "inilah rahmat allah");            // the phrase
  store.translation.Set(1, 4, "dengan rahmat allah");            // the phrase
  // The Latin reading of 1:3: rahmatallah.
  store.arabic.Set(1, 3,
                   "\xD8\xB1\xD9\x8E\xD8\xAD\xD9\x92\xD9\x85\xD9\x8E\xD8\xA9\xD9\x8E "
                   "\xD9\xB1\xD9\x84\xD9\x84\xD9\x91\xD9\x8E\xD9\x87\xD9\x90");
  const core::VerseQueryRunner runner(store);
  const core::QueryAnswer answer = runner.Run({.words = "rahmat allah", .search_only = true});
  std::vector<std::string> order;
  for (const core::FoundVerse& found : answer.verses) {
    order.push_back(std::to_string(found.verse.verse) +
                    (found.match == core::MatchKind::kLatin ? "L" : "T"));
  }
  EXPECT_EQ(order, (std::vector<std::string>{"2T", "4T", "3L", "1T"}));
}

// Random three-word stretches of the translation, asked as they are: the
// translation answers them first, not the Latin reading.
TEST(LatinArabicSearch, TranslationPhrasesStayAnsweredByTheTranslation) {
  const core::VerseQueryRunner runner(Store());
  std::mt19937 random(3);
  int asked = 0, first = 0;
  while (asked < 60) {
    const int surah = 1 + static_cast<int>(random() % core::kSurahCount);
    const int verse = 1 + static_cast<int>(random() % core::VerseCount(surah));
    std::vector<std::string> words;
    std::istringstream split{std::string(Store().translation.At(surah, verse))};
    for (std::string word; split >> word;) words.push_back(word);
    if (words.size() < 3) continue;
    const std::size_t from = random() % (words.size() - 2);
    const std::string stretch = words[from] + " " + words[from + 1] + " " + words[from + 2];
    const core::QueryAnswer answer = runner.Run({.words = stretch, .search_only = true});
    ++asked;
    if (!answer.verses.empty() && answer.verses[0].match == core::MatchKind::kTranslation) ++first;
  }
  std::printf("translation stretches answered first by the translation: %d of %d\n", first, asked);
  EXPECT_GE(first * 100, asked * 97);
}

}  // namespace
