#include "core/scripture/surah_names.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "core/scripture/catalogue.h"
#include "core/scripture/facts/surah_arabic_names.h"
#include "core/scripture/facts/surah_name_variants.h"

namespace core {
namespace {

TEST(SurahNames, EveryKnownNameLeadsToItsOwnSurah) {
  std::set<std::string> completion_names;
  for (int s = 1; s <= kSurahCount; ++s) {
    std::vector<std::string> names = {std::string(LatinName(s)),
                                      std::string(facts::kSurahNameVariants[s - 1].package_name),
                                      CompletionName(s)};
    std::string_view common = facts::kSurahNameVariants[s - 1].common_names;
    while (!common.empty()) {
      const std::size_t comma = common.find(',');
      names.emplace_back(common.substr(0, comma));
      common = comma == std::string_view::npos ? std::string_view() : common.substr(comma + 1);
    }
    for (const std::string& name : names) {
      EXPECT_EQ(SurahByName(name), s) << name;
    }
    EXPECT_TRUE(completion_names.insert(CompletionName(s)).second) << CompletionName(s);
  }
  EXPECT_EQ(CompletionName(3), "ali-imran");
  EXPECT_EQ(CompletionName(36), "yasin");
  EXPECT_EQ(CompletionName(70), "al-maarij");
}

TEST(SurahNames, KeysIgnoreWhatIndonesiansWriteDifferently) {
  EXPECT_EQ(SurahNameKey("Yaasiin"), "yasin");
  EXPECT_EQ(SurahNameKey("Al-Kahfi"), "alkahfi");
  EXPECT_EQ(SurahNameKey("Ali 'Imran"), SurahNameKey("aliimran"));
  EXPECT_EQ(SurahByName("AL KAHFI"), 18);
  EXPECT_EQ(SurahByName("imran"), 3);               // "al imran" with its article left out
  EXPECT_EQ(SurahByName("nasyrah"), std::nullopt);  // "Alam" is no article
  EXPECT_EQ(ClosestSurahs("al-bakarah", 1), std::vector<int>{2});
  EXPECT_EQ(ClosestSurahs("maryan", 3).front(), 19);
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
