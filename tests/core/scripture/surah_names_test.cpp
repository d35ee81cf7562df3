#include "core/scripture/surah_names.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "core/scripture/catalogue.h"
#include "core/scripture/facts/surah_arabic_names.h"
#include "core/scripture/facts/surah_name_variants.h"
#include "core/scripture/facts/surah_other_names.h"

namespace core {
namespace {

std::vector<std::string> Listed(std::string_view list) {
  std::vector<std::string> names;
  while (!list.empty()) {
    const std::size_t comma = list.find(',');
    names.emplace_back(list.substr(0, comma));
    list = comma == std::string_view::npos ? std::string_view() : list.substr(comma + 1);
  }
  return names;
}

// Every name the tables know leads to its own surah (so no two surahs
// share a key), with or without its article; the completion names differ.
TEST(SurahNames, EveryKnownNameLeadsToItsOwnSurah) {
  std::set<std::string> completion_names;
  for (int s = 1; s <= kSurahCount; ++s) {
    std::vector<std::string> names = Listed(facts::kSurahNameVariants[s - 1].common_names);
    names.emplace_back(LatinName(s));
    names.emplace_back(facts::kSurahNameVariants[s - 1].package_name);
    names.push_back(CompletionName(s));
    for (const facts::SurahOtherName& other : facts::kSurahOtherNames) {
      if (other.surah != s) continue;
      for (const std::string& name : Listed(other.names)) names.push_back(name);
    }
    for (const std::string& name : names) {
      EXPECT_EQ(SurahByName(name), s) << name;
      EXPECT_EQ(SurahByName(WithoutArticle(name)), s) << name;
    }
    EXPECT_TRUE(completion_names.insert(CompletionName(s)).second) << CompletionName(s);
  }
  EXPECT_EQ(CompletionName(3), "ali-imran");
  EXPECT_EQ(CompletionName(36), "yasin");
  EXPECT_EQ(CompletionName(70), "al-maarij");
  for (const facts::SurahOtherName& other : facts::kSurahOtherNames) {
    EXPECT_TRUE(std::string_view(other.source).starts_with("http")) << other.names;
  }
}

// Each surah in the pesantren spelling (o for a after emphatic letters
// and r, sy, dz, ts, gh, q, long vowels written double), as Indonesian
// pesantren books print them, and a few other common spellings.
TEST(SurahNames, ReadsThePesantrenSpellingOfEverySurah) {
  const char* const kPesantren[kSurahCount] = {
      "Al-Faatihah",    "Al-Baqoroh",    "Ali 'Imron",      "An-Nisaa'",      "Al-Maa-idah",
      "Al-An'aam",      "Al-A'roof",     "Al-Anfaal",       "At-Taubah",      "Yuunus",
      "Huud",           "Yuusuf",        "Ar-Ro'du",        "Ibroohiim",      "Al-Hijr",
      "An-Nahl",        "Al-Isroo'",     "Al-Kahfi",        "Maryam",         "Thoohaa",
      "Al-Anbiyaa'",    "Al-Hajj",       "Al-Mu'minuun",    "An-Nuur",        "Al-Furqoon",
      "Asy-Syu'aroo'",  "An-Naml",       "Al-Qoshosh",      "Al-'Ankabuut",   "Ar-Ruum",
      "Luqmaan",        "As-Sajdah",     "Al-Ahzaab",       "Saba'",          "Faathir",
      "Yaasiin",        "Ash-Shooffaat", "Shood",           "Az-Zumar",       "Ghoofir",
      "Fushshilat",     "Asy-Syuuroo",   "Az-Zukhruf",      "Ad-Dukhoon",     "Al-Jaatsiyah",
      "Al-Ahqoof",      "Muhammad",      "Al-Fath",         "Al-Hujuroot",    "Qoof",
      "Adz-Dzaariyaat", "Ath-Thuur",     "An-Najm",         "Al-Qomar",       "Ar-Rohmaan",
      "Al-Waaqi'ah",    "Al-Hadiid",     "Al-Mujaadilah",   "Al-Hasyr",       "Al-Mumtahanah",
      "Ash-Shoff",      "Al-Jumu'ah",    "Al-Munaafiquun",  "At-Taghoobun",   "Ath-Tholaaq",
      "At-Tahriim",     "Al-Mulk",       "Al-Qolam",        "Al-Haaqqoh",     "Al-Ma'aarij",
      "Nuuh",           "Al-Jinn",       "Al-Muzzammil",    "Al-Muddatstsir", "Al-Qiyaamah",
      "Al-Insaan",      "Al-Mursalaat",  "An-Naba'",        "An-Naazi'aat",   "'Abasa",
      "At-Takwiir",     "Al-Infithoor",  "Al-Muthoffifiin", "Al-Insyiqooq",   "Al-Buruuj",
      "Ath-Thooriq",    "Al-A'laa",      "Al-Ghoosyiyah",   "Al-Fajr",        "Al-Balad",
      "Asy-Syams",      "Al-Lail",       "Adh-Dhuhaa",      "Alam Nasyroh",   "At-Tiin",
      "Al-'Alaq",       "Al-Qodr",       "Al-Bayyinah",     "Az-Zalzalah",    "Al-'Aadiyaat",
      "Al-Qoori'ah",    "At-Takaatsur",  "Al-'Ashr",        "Al-Humazah",     "Al-Fiil",
      "Quroisy",        "Al-Maa'uun",    "Al-Kautsar",      "Al-Kaafiruun",   "An-Nashr",
      "Al-Lahab",       "Al-Ikhlaash",   "Al-Falaq",        "An-Naas",
  };
  for (int s = 1; s <= kSurahCount; ++s) {
    EXPECT_EQ(SurahByName(kPesantren[s - 1]), s) << kPesantren[s - 1];
  }
  const std::pair<const char*, int> kOthers[] = {
      {"ar-rohman", 55},
      {"thoha", 20},
      {"qof", 50},
      {"al-furqon", 25},
      {"ibrohim", 14},
      {"al-qoshosh", 28},
      {"ghofir", 40},
      {"gafir", 40},
      {"al-gasyiyah", 88},
      {"al-bakarah", 2},
      {"AL KAHFI", 18},
      {"imran", 3},  // "al imran" with its article left out
      {"al-layl", 92},
      {"at-tawbah", 9},
      {"al-jathiyah", 45},
      {"\xC4\x80li \xCA\xBFImr\xC4\x81n", 3},  // Āli ʿImrān
      {"Al-F\xC4\x81ti\xE1\xB8\xA5"
       "ah",
       1},                                    // Al-Fātiḥah
      {"\xE1\xB9\xAC\xC4\x81h\xC4\x81", 20},  // Ṭāhā
      {"Y\xC4\x81 S\xC4\xABn", 36},           // Yā Sīn
      {"Al-Hujur\xC3\xA2t", 49},              // Al-Hujurât
      {"Al-Mujadalah", 58},
      // A vowel put into the closing consonants, the one before them.
      {"as-sajadah", 32},
      {"al-qadar", 97},
      {"al-fajar", 89},
      {"al-'ashar", 103},
      {"al-qamar", 54},  // a name of its own, not Al-Qadr's
  };
  for (const auto& [name, surah] : kOthers) EXPECT_EQ(SurahByName(name), surah) << name;
  for (const char* word : {"nasyrah", "sabar", "langit", "al", "", "2", "\xD9\x84\xD9\x87"}) {
    EXPECT_EQ(SurahByName(word), std::nullopt) << word;
  }
}

// A lone word is read by the plain spelling only: the pesantren vowels,
// but not the folds that take translation words for names.
TEST(SurahNames, PlainNamesLeaveTranslationWordsAlone) {
  const std::pair<const char*, int> kNames[] = {
      {"thoha", 20},   {"qof", 50},   {"ibrohim", 14},    {"ghofir", 40},
      {"Yaasiin", 36}, {"yasin", 36}, {"Fushshilat", 41}, {"Quroisy", 106},
      {"Luqmaan", 31}, {"kahfi", 18}, {"gafir", 40},
  };
  for (const auto& [name, surah] : kNames) EXPECT_EQ(SurahByPlainName(name), surah) << name;
  for (const char* word : {"allah", "alah", "suara", "syafa'at", "kalam", "kolam", "kamar", "talak",
                           "tarik", "atur", "qadar", "kadar", "sabar", "fajar"}) {
    EXPECT_EQ(SurahByPlainName(word), std::nullopt) << word;
  }
}

TEST(SurahNames, ClosestAndNearNamesForWhatNamesNone) {
  EXPECT_EQ(ClosestSurahs("yusup", 1), std::vector<int>{12});
  EXPECT_EQ(ClosestSurahs("maryan", 3).front(), 19);
  EXPECT_EQ(NearSurahs("yasn", 3), std::vector<int>{36});
  EXPECT_EQ(NearSurahs("maryan", 3), std::vector<int>{19});
  EXPECT_EQ(NearSurahs("al-baqorat", 3), std::vector<int>{2});
  EXPECT_EQ(NearSurahs("qadar", 3).front(), 97);  // a vowel put in: read only beside other words
  EXPECT_EQ(NearSurahs("hud", 3), std::vector<int>{});  // a name: nothing to hint
  for (const char* word : {"langit", "dan", "ab", "kiamat", "12", "\xD9\x84\xD9\x87"}) {
    EXPECT_EQ(NearSurahs(word, 3), std::vector<int>{}) << word;
  }
  EXPECT_LE(NearSurahs("an-nas", 3).size(), 3u);
}

// Every Arabic name, as written and without its article, leads to its own
// surah; the usual other spellings fold to it; other text leads nowhere.
TEST(SurahNames, ArabicNamesAsPeopleWriteThem) {
  for (int s = 1; s <= kSurahCount; ++s) {
    const std::string name(facts::kSurahArabicNames[s - 1]);
    EXPECT_EQ(SurahByArabicName(name), s) << name;
    if (name.rfind("\u0627\u0644", 0) == 0 && name.size() > 6) {
      EXPECT_EQ(SurahByArabicName(name.substr(4)), s) << name;
    }
  }
  const struct {
    const char* typed;
    std::optional<int> surah;
  } cases[] = {
      {"\u0627\u0644\u0623\u0639\u0631\u0627\u0641", 7},                    // الأعراف
      {"\u0627\u0644\u0627\u0639\u0631\u0627\u0641", 7},                    // bare alef
      {"\u0627\u0644\u0623\u064E\u0639\u0652\u0631\u064E\u0627\u0641", 7},  // with marks
      {"\u064A\u0633", 36},                                                 // يس
      {"\u0627\u0644\u0641\u0627\u062A\u062D\u0647", 1},                    // heh for teh marbuta
      {"\u0627\u0644\u0623\u0639\u0631\u0627", std::nullopt},               // a letter short
      {"Al-A'raf", std::nullopt},                                           // Latin: SurahByName
      {"", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(SurahByArabicName(c.typed), c.surah) << c.typed;
}

}  // namespace
}  // namespace core
