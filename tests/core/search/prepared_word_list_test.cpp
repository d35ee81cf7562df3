// The translation's words prepared at build time: the list holds exactly
// the words the Indonesian search folds at run time, and what it says a
// query cannot find, the search does not find; a list not whole says
// nothing.
#include <gtest/gtest.h>

#include <cstdint>
#include <iterator>
#include <string>
#include <vector>

#include "core/base/prepared_table.h"
#include "core/prepared_tables_fixture.h"
#include "core/scripture/verse_store.h"
#include "core/search/indonesian_search.h"
#include "core/search/verse_query.h"

namespace core {
namespace {

using test_support::ShippedStore;
using test_support::U32At;
using test_support::WithU32At;

const IndonesianSearch& Search() {
  static const IndonesianSearch* search = new IndonesianSearch(ShippedStore());
  return *search;
}

std::string BuiltPayload() {
  return test_support::BuiltPayload(kTranslationWordsTable, "indonesian.words",
                                    DataFileRole::kTranslation);
}

// Translation words, their affixed and everyday forms, words written
// together, names, Arabic typed in Latin letters, words in no verse.
const char* const kQueries[] = {
    "sayang",
    "maha penyayang",
    "sayang kasih",
    "riba",
    "salat",
    "sholat",
    "alquran",
    "al quran",
    "orangtua",
    "firaun",
    "menolong",
    "tolong",
    "Rasulullah",
    "la taqnatu mir rahmatillah inna",
    "qul a'udzu birabbin nas",
    "bismillahir rahmanir rahim",
    "alhamdulillah",
    "xqzv",
    "sayang xqzv",
    "a",
    "",
};

TEST(PreparedWordListTest, TheBuiltListHoldsTheWordsTheSearchFolds) {
  const std::string payload = BuiltPayload();
  ASSERT_FALSE(payload.empty());
  EXPECT_EQ(payload, Search().PreparedWordList());
}

// Never "nothing" for a query the search answers, and "nothing" for the
// Arabic typed in Latin letters it is there for.
TEST(PreparedWordListTest, WhatTheListRulesOutTheSearchDoesNotFind) {
  const std::string payload = BuiltPayload();
  int ruled_out = 0;
  for (const char* query : kQueries) {
    if (TranslationMayFind(payload, query)) continue;
    ++ruled_out;
    for (const WordOrder order : {WordOrder::kAnyOrder, WordOrder::kPhrase}) {
      EXPECT_TRUE(Search().Find(query, order).empty()) << query;
    }
  }
  EXPECT_GE(ruled_out, 3);
  EXPECT_FALSE(TranslationMayFind(payload, "la taqnatu mir rahmatillah inna"));
  EXPECT_FALSE(TranslationMayFind(payload, "xqzv"));
  EXPECT_TRUE(TranslationMayFind(payload, "orangtua"));  // as two words
  EXPECT_TRUE(TranslationMayFind(payload, "sholat"));    // as the translation spells it
}

// A list not whole (its header whole, as one made by a faulty tool would
// be) rules nothing out.
TEST(PreparedWordListTest, AListNotWholeRulesNothingOut) {
  const std::string payload = BuiltPayload();
  ASSERT_GT(payload.size(), 100u);
  const auto set_u32 = [&](std::size_t at, std::uint32_t value) {
    return WithU32At(payload, at, value);
  };
  const std::uint32_t count = U32At(payload, 0);
  const std::string lists[] = {
      std::string(),          payload.substr(0, 4),  payload.substr(0, payload.size() - 1),
      payload + "x\n",        set_u32(0, count + 1), set_u32(0, 0xFFFFFFF0u),
      set_u32(4 + 4 * 10, 3),  // a word out of place
      set_u32(4 + 4 * 10, 0),
  };
  for (std::size_t i = 0; i < std::size(lists); ++i) {
    EXPECT_TRUE(TranslationMayFind(lists[i], "xqzv")) << i;
    EXPECT_TRUE(TranslationMayFind(lists[i], "la taqnatu mir rahmatillah inna")) << i;
  }
}

// The query runner answers alike with the list and without it.
TEST(PreparedWordListTest, TheRunnerAnswersAlikeWithTheList) {
  const auto store = test_support::StoreWithPayload(kTranslationWordsTable, BuiltPayload());
  const VerseQueryRunner with_list(*store), without(ShippedStore());
  for (const char* query : kQueries) {
    for (const WordOrder order : {WordOrder::kAnyOrder, WordOrder::kPhrase}) {
      VerseQuery asked;
      asked.words = query;
      asked.order = order;
      const QueryAnswer answer = with_list.Run(asked);
      const QueryAnswer expected = without.Run(asked);
      EXPECT_EQ(answer.verses, expected.verses) << query;
      EXPECT_EQ(answer.near_surahs, expected.near_surahs) << query;
      EXPECT_EQ(answer.error, expected.error) << query;
    }
  }
}

}  // namespace
}  // namespace core
