#include "core/scripture/passage_names.h"

#include <gtest/gtest.h>

#include "core/scripture/catalogue.h"
#include "core/scripture/facts/passage_names.h"
#include "core/scripture/verse_reference.h"

namespace core {
namespace {

TEST(PassageNames, NamesAndTheirSpellingsLeadToTheirVerses) {
  struct Case {
    const char* typed;
    Verse first, last;
  };
  const Case cases[] = {
      {"ayat kursi", {2, 255}, {2, 255}},
      {"Ayat Kursi", {2, 255}, {2, 255}},
      {"ayatul kursi", {2, 255}, {2, 255}},
      {"ayat al-kursi", {2, 255}, {2, 255}},
      {"AYAT KURSI", {2, 255}, {2, 255}},
      {"ayat seribu dinar", {65, 2}, {65, 3}},
      {"ayat 1000 dinar", {65, 2}, {65, 3}},
      {"amanar rasul", {2, 285}, {2, 286}},
      {"aamanar rasuul", {2, 285}, {2, 286}},
      {"akhir al-baqarah", {2, 285}, {2, 286}},
      {"akhir surat al baqoroh", {2, 285}, {2, 286}},
      {"qulhu", {112, 1}, {112, 4}},
      {"qul hu", {112, 1}, {112, 4}},
      {"tiga qul", {112, 1}, {114, 6}},
      {"3 qul", {112, 1}, {114, 6}},
      {"al-mu'awwidzatain", {113, 1}, {114, 6}},
      {"muawwidzatain", {113, 1}, {114, 6}},
      {"Al-Mu\xE2\x80\x99"
       "awwidzatain",
       {113, 1},
       {114, 6}},
      {"juz amma", {78, 1}, {114, 6}},
      {"juz 'amma", {78, 1}, {114, 6}},
      {"doa nabi yunus", {21, 87}, {21, 87}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    const auto range = PassageByName(c.typed);
    ASSERT_TRUE(range);
    EXPECT_EQ(range->first, c.first);
    EXPECT_EQ(range->last, c.last);
  }
  for (const char* typed : {"ayat", "kursi", "qul", "juz", "doa", "ayat sabar", ""}) {
    EXPECT_FALSE(PassageByName(typed)) << typed;
  }
}

// Each row names verses of the catalogue, first before last, and says
// where the name comes from; juz amma is juz 30.
TEST(PassageNames, EveryRowIsSourcedAndNamesRealVerses) {
  for (const facts::PassageName& passage : facts::kPassageNames) {
    SCOPED_TRACE(passage.names);
    const int first = GlobalNumber({passage.first_surah, passage.first_verse});
    const int last = GlobalNumber({passage.last_surah, passage.last_verse});
    EXPECT_GT(first, 0);
    EXPECT_GE(last, first);
    EXPECT_TRUE(std::string_view(passage.source).starts_with("http"));
  }
  const auto amma = PassageByName("juz amma");
  ASSERT_TRUE(amma);
  EXPECT_EQ(amma->first, JuzRange(30)->first);
  EXPECT_EQ(amma->last, JuzRange(30)->last);
}

}  // namespace
}  // namespace core
