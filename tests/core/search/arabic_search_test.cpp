// The forgiving Arabic search on the shipped text: common words typed the
// everyday way against an independent plain-spelling edition, each rule of
// the folding on a verse that shows it, ranges on whole characters, and the
// stored forms a caller lists.
#include "core/search/arabic_search.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "core/base/text.h"
#include "core/data/data_folder.h"
#include "core/scripture/catalogue.h"
#include "core/scripture/verse_store.h"
#include "core/search/exact_search.h"

namespace core {
namespace {

using VerseId = std::pair<int, int>;

// The shipped text, loaded and folded once for the whole suite.
const VerseStore& Store() {
  static const VerseStore* store = [] {
    auto* s = new VerseStore;
    LoadVerseStore(KELVANTA_DATA_DIR, *s);
    return s;
  }();
  return *store;
}

const ForgivingArabicSearch& Search() {
  static const ForgivingArabicSearch* search = new ForgivingArabicSearch(Store());
  return *search;
}

// The plain-spelling edition with what our text does not hold taken out:
// the opening formula in front of verse 1 (not of surah 1, where it is the
// verse, nor of surah 9, which has none) and the pause marks between words.
const std::map<VerseId, std::string>& PlainEdition() {
  static const std::map<VerseId, std::string>* plain = [] {
    auto* out = new std::map<VerseId, std::string>;
    std::ifstream in(std::filesystem::path(KELVANTA_TEST_DATA_DIR) / "quran-simple-clean.txt");
    const std::string formula = "بسم الله الرحمن الرحيم ";
    std::string line;
    while (std::getline(in, line)) {
      if (line.empty() || line[0] == '#') continue;
      const std::size_t bar1 = line.find('|');
      const std::size_t bar2 = line.find('|', bar1 + 1);
      const int surah = std::stoi(line.substr(0, bar1));
      const int verse = std::stoi(line.substr(bar1 + 1, bar2 - bar1 - 1));
      std::string text = line.substr(bar2 + 1);
      if (verse == 1 && surah != 1 && surah != 9 && text.starts_with(formula)) {
        text.erase(0, formula.size());
      }
      // U+06D6..U+06DC are the bytes DB 96..DB 9C.
      std::string kept;
      for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\xDB' && i + 1 < text.size() && text[i + 1] >= '\x96' &&
            text[i + 1] <= '\x9C') {
          ++i;
          continue;
        }
        if (text[i] == ' ' && (kept.empty() || kept.back() == ' ')) continue;
        kept.push_back(text[i]);
      }
      while (!kept.empty() && kept.back() == ' ') kept.pop_back();
      (*out)[{surah, verse}] = kept;
    }
    return out;
  }();
  return *plain;
}

std::set<VerseId> Verses(const std::vector<FoundVerse>& matches) {
  std::set<VerseId> out;
  for (const FoundVerse& m : matches) out.insert({m.verse.surah, m.verse.verse});
  return out;
}

std::string RangeText(const FoundVerse& match, const ByteRange& range) {
  return std::string(Store()
                         .arabic.At(match.verse.surah, match.verse.verse)
                         .substr(range.begin, range.end - range.begin));
}

std::string Name(VerseId id) { return std::to_string(id.first) + ":" + std::to_string(id.second); }

TEST(ArabicSearchDataTest, BothEditionsHoldEveryVerse) {
  EXPECT_EQ(PlainEdition().size(), static_cast<std::size_t>(kTotalVerses));
  EXPECT_EQ(PlainEdition().at({2, 1}), "الم");
  EXPECT_EQ(PlainEdition().at({1, 1}), "بسم الله الرحمن الرحيم");
  EXPECT_EQ(PlainEdition().at({2, 2}), "ذلك الكتاب لا ريب فيه هدى للمتقين");
}

// Common words and phrases as people type them, no marks, ordinary
// spelling. Every verse whose plain spelling holds the query must be found;
// what is found beyond them, over the whole table, stays under 5%.
TEST(ArabicSearchDataTest, CommonWordsFindEveryVerseThePlainEditionHolds) {
  const char* const kCommon[] = {
      "الله",     "الرحمن",  "الرحيم",   "الصلاة",   "الزكاة",      "الكتاب",      "السماوات",
      "الأرض",    "القيامة", "العالمين", "يا أيها",  "الذين آمنوا", "إبراهيم",     "موسى",
      "عيسى",     "محمد",    "رسول",     "النار",    "الجنة",       "هذا",         "هذه",
      "ذلك",      "أولئك",   "لكن",      "إله",      "علم",         "قال",         "يوم",
      "رب",       "القرآن",  "الحياة",   "التوراة",  "إسرائيل",     "سليمان",      "داوود",
      "شيء",      "نور",     "الناس",    "المؤمنين", "صبر",         "كفروا",       "آمنوا",
      "الدنيا",   "الآخرة",  "السماء",   "الحق",     "الصالحات",    "الحمد",       "هؤلاء",
      "الإنسان",  "الربا",   "مائة",     "أنا",      "إسحاق",       "إسماعيل",     "الصراط",
      "مالك",     "يعلمون",  "اللهم",    "الملائكة", "جاء",         "سبحان",       "الشيطان",
      "السلام",   "ربنا",    "عذاب",     "جهنم",     "مريم",        "فرعون",       "قوم",
      "الظالمين", "رحمة",    "لقمان",    "ثلاث",     "يا بني",      "يا قوم",      "ها أنتم",
      "الغداة",   "مشكاة",   "النبيين",  "إن الله",  "بسم الله",    "الحي القيوم",
  };
  std::size_t expected_total = 0;
  std::size_t extra_total = 0;
  for (const char* query : kCommon) {
    std::set<VerseId> expected;
    for (const auto& [id, text] : PlainEdition()) {
      if (text.find(query) != std::string::npos) expected.insert(id);
    }
    const std::set<VerseId> found = Verses(Search().Find(query, WordOrder::kPhrase));
    std::vector<VerseId> missed;
    std::set_difference(expected.begin(), expected.end(), found.begin(), found.end(),
                        std::back_inserter(missed));
    for (const VerseId& id : missed) ADD_FAILURE() << query << " misses " << Name(id);
    const std::size_t extra = found.size() - (expected.size() - missed.size());
    std::printf("%-12s  plain %4zu  found %4zu  extra %3zu (%.1f%%)\n", query, expected.size(),
                found.size(), extra, expected.empty() ? 0.0 : 100.0 * extra / expected.size());
    EXPECT_FALSE(expected.empty()) << query << " is in no verse of the plain edition";
    expected_total += expected.size();
    extra_total += extra;
  }
  std::printf("all %zu queries: plain %zu, extra %zu (%.2f%%)\n", std::size(kCommon),
              expected_total, extra_total, 100.0 * extra_total / expected_total);
  EXPECT_LT(extra_total * 100, expected_total * 5);
}

// Words typed without their hamza (the seat letter alone, or nothing for
// a hamza on no letter) and words typed as the text's own skeleton, its
// marks left out, each beside the plain edition's spelling of the same
// word. The verses the plain edition holds under either spelling are the
// ones to find: at least 98% of them for each query, and the verses found
// beyond them, over the whole table, under 5%.
TEST(ArabicSearchDataTest, WordsWithoutHamzaAndInTheSkeletonFindThePlainEditionsVerses) {
  struct Row {
    const char* typed;
    const char* plain;  // the plain edition's spelling
  } const kRows[] = {
      // The hamza typed as its seat letter, or left out where it stands on
      // no letter.
      {"القران", "القرآن"},
      {"قران", "قرآن"},
      {"الاخرة", "الآخرة"},
      {"المومنين", "المؤمنين"},
      {"يومنون", "يؤمنون"},
      {"يسالون", "يسألون"},
      {"امنوا", "آمنوا"},
      {"الملايكة", "الملائكة"},
      {"شيا", "شيئا"},
      {"الافيدة", "الأفئدة"},
      {"مسولا", "مسئولا"},
      {"السما", "السماء"},
      // أ typed for the text's hamza then alef (ءا, آ in ordinary spelling).
      {"القرأن", "القرآن"},
      {"قرأن", "قرآن"},
      {"الأخرة", "الآخرة"},
      {"أمنوا", "آمنوا"},
      {"الذين أمنوا", "الذين آمنوا"},
      {"بأيات", "بآيات"},
      {"الأيات", "الآيات"},
      {"أدم", "آدم"},
      {"مأب", "مآب"},
      {"أتينا", "آتينا"},
      // The skeleton: no superscript alef, the waw or yeh that carries one
      // typed as itself.
      {"السموات", "السماوات"},
      {"السموت", "السماوات"},
      {"العلمين", "العالمين"},
      {"الكتب", "الكتاب"},
      {"ملك", "مالك"},
      {"يايها", "يا أيها"},
      {"ملك يوم الدين", "مالك يوم الدين"},
      {"الصلوة", "الصلاة"},
      {"الزكوة", "الزكاة"},
      {"الحيوة", "الحياة"},
      {"التورية", "التوراة"},
      {"الصبرين", "الصابرين"},
      {"الظلمين", "الظالمين"},
      {"القيمة", "القيامة"},
  };
  std::size_t expected_total = 0;
  std::size_t extra_total = 0;
  for (const Row& row : kRows) {
    std::set<VerseId> expected;
    for (const auto& [id, text] : PlainEdition()) {
      if (text.find(row.typed) != std::string::npos || text.find(row.plain) != std::string::npos)
        expected.insert(id);
    }
    const std::set<VerseId> found = Verses(Search().Find(row.typed, WordOrder::kPhrase));
    std::vector<VerseId> missed;
    std::set_difference(expected.begin(), expected.end(), found.begin(), found.end(),
                        std::back_inserter(missed));
    const std::size_t extra = found.size() - (expected.size() - missed.size());
    std::printf("%-14s  plain %4zu  found %4zu  missed %3zu  extra %3zu (%.1f%%)\n", row.typed,
                expected.size(), found.size(), missed.size(), extra,
                expected.empty() ? 0.0 : 100.0 * extra / expected.size());
    for (const VerseId& id : missed) std::printf("   misses %s\n", Name(id).c_str());
    EXPECT_FALSE(expected.empty()) << row.plain << " is in no verse of the plain edition";
    EXPECT_LE(missed.size() * 100, expected.size() * 2) << row.typed;
    expected_total += expected.size();
    extra_total += extra;
  }
  std::printf("all %zu queries: plain %zu, extra %zu (%.2f%%)\n", std::size(kRows), expected_total,
              extra_total, 100.0 * extra_total / expected_total);
  EXPECT_LT(extra_total * 100, expected_total * 5);
}

// The verses a query finds as ordinary spelling writes the word come
// first, in reading order; those found only through the skeleton or a
// hamza left out come after them, in reading order too. The plain edition
// tells the two apart: it holds the typed word in the first kind only.
TEST(ArabicSearchDataTest, CloseFormsComeBeforeTheSkeletonAndTheHamzaLeftOut) {
  for (const char* query : {"علم", "ملك", "يوم", "صبر", "الكتب", "امنوا"}) {
    const std::vector<FoundVerse> found = Search().Find(query, WordOrder::kPhrase);
    std::size_t first_far = found.size();
    for (std::size_t i = 0; i < found.size(); ++i) {
      const bool plain_holds =
          PlainEdition().at({found[i].verse.surah, found[i].verse.verse}).find(query) !=
          std::string::npos;
      if (!plain_holds && first_far == found.size()) first_far = i;
      EXPECT_TRUE(!plain_holds || first_far == found.size())
          << query << ": " << Name({found[i].verse.surah, found[i].verse.verse})
          << " after a far hit";
      if (i > 0 && i != first_far) {
        EXPECT_LT(VerseId(found[i - 1].verse.surah, found[i - 1].verse.verse),
                  VerseId(found[i].verse.surah, found[i].verse.verse))
            << query;
      }
    }
    EXPECT_LT(first_far, found.size()) << query << " finds nothing beyond the plain spelling";
  }
}

// One case per rule: the query, a verse that shows the rule, and the
// stretch of that verse's stored text the match must cover.
struct RuleCase {
  const char* rule;
  const char* query;
  VerseId verse;
  const char* stretch;
};

TEST(ArabicSearchDataTest, EachRuleFindsTheStoredWord) {
  const RuleCase kCases[] = {
      {"typed marks ignored", "بِسْمِ ٱللَّهِ", {1, 1}, "بِسْمِ ٱللَّهِ"},
      {"alef wasla", "الحمد", {1, 2}, "ٱلْحَمْدُ"},
      {"tatweel, hamza above it", "يسألونك", {2, 189}, "يَسْـَٔلُونَكَ"},
      {"typed hamza on yeh, text on tatweel", "يسئلونك", {2, 189}, "يَسْـَٔلُونَكَ"},
      {"typed hamza on waw", "مسؤولا", {17, 34}, "مَسْـُٔولًا"},
      {"plain alef for hamza on alef", "الارض", {2, 11}, "ٱلْأَرْضِ"},
      {"alef maksura as yeh", "علي هدي", {2, 5}, "عَلَىٰ هُدًى"},
      {"teh marbuta as heh", "الصلاه", {2, 3}, "ٱلصَّلَوٰةَ"},
      {"waw with superscript alef", "الزكاة", {2, 43}, "ٱلزَّكَوٰةَ"},
      {"alef maksura with superscript alef inside a word", "التوراة", {3, 3}, "ٱلتَّوْرَىٰةَ"},
      {"alef maksura with superscript alef at the end", "موسى", {2, 51}, "مُوسَىٰٓ"},
      {"superscript alef typed as alef", "الكتاب", {2, 2}, "ٱلْكِتَٰبُ"},
      {"superscript alef typed as alef", "العالمين", {1, 2}, "ٱلْعَٰلَمِينَ"},
      {"superscript alef typed as alef", "السماوات", {2, 33}, "ٱلسَّمَٰوَٰتِ"},
      {"superscript alef typed as alef", "القيامة", {2, 85}, "ٱلْقِيَٰمَةِ"},
      {"common word without its alef", "الرحمن", {1, 3}, "ٱلرَّحْمَٰنِ"},
      {"common word without its alef", "هذا", {2, 25}, "هَٰذَا"},
      {"common word without its alef", "ذلك", {2, 2}, "ذَٰلِكَ"},
      {"common word without its alef", "أولئك", {2, 5}, "أُو۟لَٰٓئِكَ"},
      {"common word without its alef", "لكن", {2, 12}, "لَٰكِن"},
      {"common word without its alef", "إله", {2, 163}, "إِلَٰهٌ"},
      {"common word without its alef, plain alef", "اله", {2, 163}, "إِلَٰهٌ"},
      {"common word with its alef typed", "الرحمان", {1, 3}, "ٱلرَّحْمَٰنِ"},
      {"small waw left out", "داود", {2, 251}, "دَاوُۥدُ"},
      {"small waw typed", "داوود", {2, 251}, "دَاوُۥدُ"},
      {"small yeh typed", "إبراهيم", {2, 124}, "إِبْرَٰهِۦمَ"},
      {"small high noon typed", "ننجي", {21, 88}, "نُۨجِى"},
      {"letter under the silent sign left out", "لأذبحنه", {27, 21}, "لَأَا۟ذْبَحَنَّهُ"},
      {"letter under the silent sign typed", "كفروا", {2, 6}, "كَفَرُوا۟"},
      {"alef with maddah typed, hamza then alef in the text", "آمنوا", {2, 9}, "ءَامَنُوا۟"},
      {"hamza then alef typed", "ءامنوا", {2, 9}, "ءَامَنُوا۟"},
      {"plain alef, alef with maddah in the text", "الضالين", {1, 7}, "ٱلضَّآلِّينَ"},
      {"alef with maddah typed, the text's maddah is no hamza", "الضآلين", {1, 7}, "ٱلضَّآلِّينَ"},
      {"vocative joined in the text", "يا أيها", {2, 21}, "يَٰٓأَيُّهَا"},
      {"vocative joined in the query too", "ياأيها", {2, 21}, "يَٰٓأَيُّهَا"},
      {"vocative ha", "ها أنتم", {3, 66}, "هَٰٓأَنتُمْ"},
      {"Persian keheh", "الکتاب", {2, 2}, "ٱلْكِتَٰبُ"},
      {"Persian yeh", "موسی", {2, 51}, "مُوسَىٰٓ"},
      {"presentation forms", "ﺍﻟﻜﺘﺎﺏ", {2, 2}, "ٱلْكِتَٰبُ"},
      {"a substring of a word", "علم", {2, 13}, "عْلَمُ"},
      {"hamza on no letter left out", "القران", {2, 185}, "ٱلْقُرْءَانُ"},
      {"hamza on no letter left out, marked from it", "امنوا", {2, 9}, "ءَامَنُوا۟"},
      {"hamza on alef for hamza then alef", "القرأن", {2, 185}, "ٱلْقُرْءَانُ"},
      {"hamza on alef for hamza then alef, marked from it", "أمنوا", {2, 9}, "ءَامَنُوا۟"},
      {"hamza on alef for hamza then alef in a phrase", "الذين أمنوا", {2, 9}, "ٱلَّذِينَ ءَامَنُوا۟"},
      {"hamza on alef for hamza on a tatweel then alef", "بأيتنا", {2, 39}, "بِـَٔايَٰتِنَآ"},
      {"hamza on waw typed as waw", "المومنين", {3, 28}, "ٱلْمُؤْمِنِينَ"},
      {"hamza on yeh typed as yeh", "الملايكة", {2, 31}, "ٱلْمَلَٰٓئِكَةِ"},
      {"hamza on a tatweel typed as alef", "يسالونك", {2, 189}, "يَسْـَٔلُونَكَ"},
      {"hamza on a tatweel left out", "يسلونك", {2, 189}, "يَسْـَٔلُونَكَ"},
      {"superscript alef left out", "العلمين", {1, 2}, "ٱلْعَٰلَمِينَ"},
      {"superscript alef left out", "ملك يوم الدين", {1, 4}, "مَٰلِكِ يَوْمِ ٱلدِّينِ"},
      {"superscript alef left out, vocative joined", "يايها", {2, 21}, "يَٰٓأَيُّهَا"},
      {"waw that carries the alef typed", "الصلوة", {2, 3}, "ٱلصَّلَوٰةَ"},
      {"yeh that carries the alef typed", "التورية", {3, 3}, "ٱلتَّوْرَىٰةَ"},
  };
  for (const RuleCase& c : kCases) {
    SCOPED_TRACE(std::string(c.rule) + ": " + c.query);
    const std::vector<FoundVerse> found = Search().Find(c.query, WordOrder::kPhrase);
    const auto it = std::find_if(found.begin(), found.end(), [&](const FoundVerse& m) {
      return m.verse.surah == c.verse.first && m.verse.verse == c.verse.second;
    });
    ASSERT_NE(it, found.end()) << Name(c.verse) << " not found";
    std::vector<std::string> stretches;
    for (const ByteRange& range : it->arabic) stretches.push_back(RangeText(*it, range));
    EXPECT_NE(std::find(stretches.begin(), stretches.end(), c.stretch), stretches.end())
        << Name(c.verse) << ": " << ::testing::PrintToString(stretches);
  }
}

TEST(ArabicSearchDataTest, WhatTheRulesDoNotForgive) {
  struct Case {
    const char* why;
    const char* query;
    VerseId verse;
  } const kCases[] = {
      // يُؤْمِنُونَ: a hamza on a letter may lose the hamza, not the letter.
      {"hamza left out with its seat", "يمنون", {2, 3}},
      // شَىْءٍ: a hamza on the line is written so in ordinary spelling too.
      {"seat letter for a hamza on the line", "شيا", {2, 20}},
      // إِنَّآ أَعْطَيْنَٰكَ: hamza above and below an alef are different.
      {"hamza above for hamza below", "أنا", {108, 1}},
      // ءَامَنُوا۟: the madda is a hamza with a fatha, not a kasra.
      {"hamza below an alef for hamza then alef", "إمنوا", {2, 9}},
      {"words in another order", "الرحيم الرحمن", {1, 3}},
      {"a space inside a word", "الرح من", {1, 3}},
  };
  for (const Case& c : kCases) {
    EXPECT_FALSE(Verses(Search().Find(c.query, WordOrder::kPhrase)).contains(c.verse))
        << c.why << ": " << c.query << " finds " << Name(c.verse);
  }
}

TEST(ArabicSearchDataTest, SpellingsOfOneWordFindTheSameVerses) {
  const std::pair<const char*, const char*> kSame[] = {
      {"الصلاه", "الصلاة"},     {"موسي", "موسى"},      {"الکتاب", "الكتاب"},  {"ءامنوا", "آمنوا"},
      {"بسم الله", "بِسْمِ ٱللَّهِ"}, {"ياأيها", "يا أيها"}, {"الرحمان", "الرحمن"}, {"ﷲ", "الله"},
      {"هٰذا", "هذا"},           {"القرأن", "القرآن"},  {"الأخرة", "الآخرة"},
  };
  for (const auto& [one, other] : kSame) {
    EXPECT_EQ(Verses(Search().Find(one, WordOrder::kPhrase)),
              Verses(Search().Find(other, WordOrder::kPhrase)))
        << one << " / " << other;
  }
}

TEST(ArabicSearchDataTest, AnyOrderFindsEachWordSomewhereAndMarksEachStretch) {
  const std::vector<FoundVerse> any = Search().Find("الرحيم  الرحمن", WordOrder::kAnyOrder);
  const auto it = std::find_if(any.begin(), any.end(), [](const FoundVerse& m) {
    return m.verse == Verse{1, 3};
  });
  ASSERT_NE(it, any.end());
  ASSERT_EQ(it->arabic.size(), 2u);
  EXPECT_EQ(RangeText(*it, it->arabic[0]), "ٱلرَّحْمَٰنِ");
  EXPECT_EQ(RangeText(*it, it->arabic[1]), "ٱلرَّحِيمِ");
  // Every verse holding both, and only those.
  const std::set<VerseId> both = Verses(any);
  std::set<VerseId> each;
  const std::set<VerseId> one = Verses(Search().Find("الرحيم", WordOrder::kPhrase));
  const std::set<VerseId> other = Verses(Search().Find("الرحمن", WordOrder::kPhrase));
  std::set_intersection(one.begin(), one.end(), other.begin(), other.end(),
                        std::inserter(each, each.end()));
  EXPECT_EQ(both, each);
}

TEST(ArabicSearchDataTest, NothingToLookForFindsNothing) {
  for (const char* query : {"", "   ", "\xD9\x8E\xD9\x90", "allah", "الله x", "\xFF\xFE"}) {
    EXPECT_TRUE(Search().Find(query, WordOrder::kPhrase).empty()) << query;
    EXPECT_TRUE(Search().Find(query, WordOrder::kAnyOrder).empty()) << query;
  }
}

// Every stretch lies inside its verse on whole characters: it starts at a
// letter (not inside one, not on a mark) and ends after the letter's last
// mark, in order and apart; the verses come in reading order, the close
// hits and then the far ones, each verse once.
TEST(ArabicSearchDataTest, RangesFallOnWholeCharactersOfTheStoredText) {
  auto starts_character = [](std::string_view text, std::size_t at) {
    std::size_t length = 0;
    return at == text.size() || (at < text.size() && CombiningClassAt(text, at, &length) == 0 &&
                                 (static_cast<unsigned char>(text[at]) & 0xC0) != 0x80);
  };
  for (const char* query : {"الله", "الصلاة", "يا أيها", "آمنوا", "داود", "لأذبحنه", "علم",
                            "الرحمن الرحيم", "ننجي", "و", "ا"}) {
    for (const WordOrder order : {WordOrder::kPhrase, WordOrder::kAnyOrder}) {
      const std::vector<FoundVerse> found = Search().Find(query, order);
      ASSERT_FALSE(found.empty()) << query;
      VerseId previous{0, 0};
      int runs = 1;
      std::set<VerseId> seen;
      for (const FoundVerse& m : found) {
        if (VerseId(m.verse.surah, m.verse.verse) < previous) ++runs;
        EXPECT_TRUE(seen.insert({m.verse.surah, m.verse.verse}).second) << query;
        previous = {m.verse.surah, m.verse.verse};
        const std::string_view text = Store().arabic.At(m.verse.surah, m.verse.verse);
        ASSERT_FALSE(m.arabic.empty());
        std::size_t after = 0;
        for (const ByteRange& r : m.arabic) {
          ASSERT_LE(after, r.begin) << query << " " << Name(previous);
          ASSERT_LT(r.begin, r.end);
          ASSERT_LE(r.end, text.size());
          EXPECT_TRUE(starts_character(text, r.begin)) << query << " " << Name(previous);
          EXPECT_TRUE(starts_character(text, r.end)) << query << " " << Name(previous);
          EXPECT_NE(text[r.begin], ' ');
          EXPECT_NE(text[r.end - 1], ' ');
          after = r.end;
        }
      }
      EXPECT_LE(runs, 2) << query;
    }
  }
}

// A search made for one query learns where its letters came from by
// folding the verses it found again; one made for many keeps that for
// every letter. Both must mark the same stretches.
TEST(ArabicSearchDataTest, SearchesForOneQueryAndForManyMarkTheSameStretches) {
  const ForgivingArabicSearch one(Store(), CatalogueVerseCounts(), SearchUse::kOneQuery);
  for (const char* query : {"الله", "يا أيها الذين آمنوا", "إبراهيم", "أولئك", "يسألون", "ن",
                            "رب الله", "الصلاة الزكاة"}) {
    for (const WordOrder order : {WordOrder::kPhrase, WordOrder::kAnyOrder}) {
      EXPECT_EQ(one.Find(query, order), Search().Find(query, order)) << query;
    }
  }
}

// The stored forms are whole words, each counted once per verse that holds
// it, most verses first, and each finds its verses in the exact search.
TEST(ArabicSearchDataTest, StoredFormsAreWholeWordsWithTheirVerseCounts) {
  const std::vector<FoundVerse> found = Search().Find("الصلاة", WordOrder::kPhrase);
  const std::vector<StoredForm> forms = Search().StoredForms(found);
  ASSERT_FALSE(forms.empty());
  EXPECT_EQ(forms.front(), (StoredForm{"ٱلصَّلَوٰةَ", 44}));
  for (std::size_t i = 1; i < forms.size(); ++i) EXPECT_GE(forms[i - 1].verses, forms[i].verses);
  VerseStore exact_store;
  for (const FoundVerse& m : found)
    exact_store.arabic.Set(m.verse.surah, m.verse.verse,
                           std::string(Store().arabic.At(m.verse.surah, m.verse.verse)));
  int total = 0;
  for (const StoredForm& form : forms) {
    int holding = 0;
    for (const FoundVerse& m : found) {
      const std::string text =
          " " + std::string(Store().arabic.At(m.verse.surah, m.verse.verse)) + " ";
      if (text.find(" " + form.word + " ") != std::string::npos) ++holding;
    }
    EXPECT_EQ(form.verses, holding) << form.word;
    total += form.verses;
    const std::vector<FoundVerse> hits =
        RunSearch(Store(), {form.word, WordOrder::kPhrase, SearchScript::kArabic});
    EXPECT_GE(hits.size(), static_cast<std::size_t>(form.verses)) << form.word;
  }
  EXPECT_GE(total, static_cast<int>(found.size()));

  // A phrase's form is the stretch of whole words it spans.
  const std::vector<StoredForm> phrase =
      Search().StoredForms(Search().Find("الرحمن الرحيم", WordOrder::kPhrase));
  ASSERT_FALSE(phrase.empty());
  EXPECT_EQ(phrase.front().word, "ٱلرَّحْمَٰنِ ٱلرَّحِيمِ");
}

TEST(ArabicSearchTest, HasArabicLetterTellsAnArabicQuery) {
  EXPECT_TRUE(HasArabicLetter("الله"));
  EXPECT_TRUE(HasArabicLetter("2:255 الكرسي"));
  EXPECT_TRUE(HasArabicLetter("کتاب"));
  EXPECT_FALSE(HasArabicLetter(""));
  EXPECT_FALSE(HasArabicLetter("yasin 1-12"));
  EXPECT_FALSE(HasArabicLetter("\xD9\x8E"));          // a fatha alone
  EXPECT_FALSE(HasArabicLetter("\xD9\xA1\xD9\xA2"));  // Arabic-Indic digits
  EXPECT_FALSE(HasArabicLetter("\xD8"));              // a lone lead byte
}

// A small store of its own: verse slots only, heading never searched,
// empty verses harmless.
TEST(ArabicSearchTest, SearchesVersesOnlyNotTheHeadings) {
  VerseStore store;
  store.arabic.Set(1, 0, "سُورَةُ ٱلْكِتَٰبِ");
  store.arabic.Set(1, 2, "ذَٰلِكَ ٱلْكِتَٰبُ");
  store.arabic.Set(2, 1, "كِتَٰبٌ");
  const ForgivingArabicSearch search(store);
  const std::vector<FoundVerse> found = search.Find("كتاب", WordOrder::kPhrase);
  ASSERT_EQ(found.size(), 2u);
  EXPECT_EQ(VerseId(found[0].verse.surah, found[0].verse.verse), VerseId(1, 2));
  EXPECT_EQ(
      found[0].arabic,
      (std::vector<ByteRange>{{std::string("ذَٰلِكَ ٱلْ").size(), std::string("ذَٰلِكَ ٱلْكِتَٰبُ").size()}}));
  EXPECT_EQ(VerseId(found[1].verse.surah, found[1].verse.verse), VerseId(2, 1));
  EXPECT_EQ(ForgivingArabicSearch::Fold("ٱلْحَمْدُ"), ForgivingArabicSearch::Fold("الحمد"));
}

// A verse longer than 64 KiB: its ranges still point past the first 64 KiB.
TEST(ArabicSearchTest, RangesReachIntoVersesLongerThan64KiB) {
  VerseStore store;
  std::string prefix;
  while (prefix.size() < 70000) prefix += "قَالَ ";
  store.arabic.Set(1, 1, prefix + "ٱلْكِتَٰبُ");
  store.arabic.Set(1, 2, "كِتَٰبٌ");
  const ForgivingArabicSearch search(store);
  const std::vector<FoundVerse> found = search.Find("كتاب", WordOrder::kPhrase);
  ASSERT_EQ(found.size(), 2u);
  EXPECT_EQ(found[0].arabic,
            (std::vector<ByteRange>{{prefix.size() + std::string("ٱلْ").size(),
                                     prefix.size() + std::string("ٱلْكِتَٰبُ").size()}}));
  EXPECT_EQ(found[1].arabic, (std::vector<ByteRange>{{0, std::string("كِتَٰبٌ").size()}}));
}

}  // namespace
}  // namespace core
