// The translation's words prepared at build time: the list holds exactly
// the words the Indonesian search folds at run time, and what it says a
// query cannot find, the search does not find; a list not whole says
// nothing.
#include <gtest/gtest.h>

#include <cstring>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "core/base/prepared_table.h"
#include "core/data/data_check.h"
#include "core/data/data_folder.h"
#include "core/product/data_files.h"
#include "core/scripture/verse_store.h"
#include "core/search/indonesian_search.h"
#include "core/search/verse_query.h"

namespace core {
namespace {

const VerseStore& Store() {
  static const VerseStore* store = [] {
    auto* s = new VerseStore;
    LoadVerseStore(KELVANTA_DATA_DIR, *s);
    return s;
  }();
  return *store;
}

const IndonesianSearch& Search() {
  static const IndonesianSearch* search = new IndonesianSearch(Store());
  return *search;
}

std::string BuiltPayload() {
  const std::string path = std::string(KELVANTA_BUILT_DATA_DIR) + "/indonesian.words";
  const FileBytes file = MapRegularFile(path);
  EXPECT_NE(file.owner, nullptr) << "the build makes the table";
  const std::string digest =
      FileDigest(std::string(KELVANTA_DATA_DIR) + "/" + DataFileName(DataFileRole::kTranslation));
  const auto payload = PreparedTablePayload(file.bytes, kTranslationWordsTable, digest);
  EXPECT_TRUE(payload.has_value());
  return payload ? std::string(*payload) : std::string();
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
    std::string changed = payload;
    std::memcpy(changed.data() + at, &value, sizeof value);
    return changed;
  };
  std::uint32_t count = 0;
  std::memcpy(&count, payload.data(), sizeof count);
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
  VerseStore store;
  LoadVerseStore(KELVANTA_DATA_DIR, store);
  const auto owned = std::make_shared<const std::string>(BuiltPayload());
  store.prepared.KeepPayload(kTranslationWordsTable, *owned, owned);
  const VerseQueryRunner with_list(store), without(Store());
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
