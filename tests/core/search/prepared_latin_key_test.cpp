// The verses' Latin keys prepared at build time: the table holds exactly
// what the search reads at run time, the search takes it when it fits the
// verses, and with it or without it every answer is the same.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/base/prepared_table.h"
#include "core/prepared_tables_fixture.h"
#include "core/scripture/verse_store.h"
#include "core/search/latin_arabic_search.h"
#include "core/search/phonetic_key.h"
#include "core/search/verse_query.h"

namespace core {
namespace {

using test_support::ShippedStore;
using test_support::StoreWithPayload;
using test_support::U32At;
using test_support::WithU32At;

const LatinArabicSearch& Reading() {
  static const LatinArabicSearch* search = new LatinArabicSearch(ShippedStore());
  return *search;
}

// The payload of the table the build made, checked against the data file.
std::string BuiltPayload() {
  return test_support::BuiltPayload(kLatinKeyTable, "quran-text.latinkey", DataFileRole::kArabic);
}

// A store holding the shipped text and the payload given as its prepared
// keys.
std::unique_ptr<VerseStore> WithPayload(const std::string& payload) {
  return StoreWithPayload(kLatinKeyTable, payload);
}

// Short and long, with edits and without, opening letters, a prayer that
// runs over verses, and one that finds nothing.
const char* const kQueries[] = {
    "la taqnatu mir rahmatillah inna",
    "LAA TAQNATHUU MIR ROHMATILLAAH",
    "qul a'udzu birabbin nas",
    "bismillahir rahmanir rahim",
    "alhamdu lillahi rabbil 'alamin",
    "alif lam mim dzalikal kitabu la raiba fih",
    "kaf ha ya 'ain shad",
    "rabbana atina fid dunya hasanah wa fil akhirati hasanah wa qina 'adzaban nar",
    "ya ayyuhal ladzina amanu",
    "zzzzzzzz qqqqqqq",
};

// The same hits as the search that reads the keys at run time.
void ExpectSameHits(const LatinArabicSearch& search) {
  for (const char* query : kQueries) {
    for (const LatinEditBudget& budget : {CommandLatinBudget(), DesktopLatinBudget()}) {
      const std::vector<LatinArabicHit> expected = Reading().Find(query, budget);
      const std::vector<LatinArabicHit> hits = search.Find(query, budget);
      ASSERT_EQ(hits.size(), expected.size()) << query;
      for (std::size_t i = 0; i < hits.size(); ++i) {
        EXPECT_EQ(hits[i].verse, expected[i].verse) << query;
        EXPECT_EQ(hits[i].edits, expected[i].edits) << query;
        EXPECT_EQ(hits[i].arabic, expected[i].arabic) << query;
      }
    }
  }
}

// The table the build ships is byte for byte what the search reads at run
// time from the shipped text, and the search reads it so with no table.
TEST(PreparedLatinKeyTest, TheBuiltTableHoldsWhatTheSearchReads) {
  EXPECT_FALSE(Reading().UsesPreparedTable());
  ASSERT_FALSE(Reading().Find(kQueries[0], CommandLatinBudget()).empty());
  const std::string payload = BuiltPayload();
  ASSERT_FALSE(payload.empty());
  EXPECT_EQ(payload, Reading().PreparedPayload());
}

// Given the table, the search reads nothing and answers as the reading
// search does, alone and under the query runner.
TEST(PreparedLatinKeyTest, TheTableIsTakenAndAnswersAsTheReadingDoes) {
  const auto store = WithPayload(BuiltPayload());
  const LatinArabicSearch search(*store);
  EXPECT_TRUE(search.UsesPreparedTable());
  ExpectSameHits(search);

  const VerseQueryRunner with_table(*store), without(ShippedStore());
  for (const char* query : kQueries) {
    VerseQuery asked;
    asked.words = query;
    EXPECT_EQ(with_table.Run(asked).verses, without.Run(asked).verses) << query;
  }
}

// A payload that does not fit the verses it is to serve (its header whole,
// as a table made by a faulty tool would be) is left alone: the search
// reads the keys, with the same answers.
TEST(PreparedLatinKeyTest, APayloadThatDoesNotFitIsLeftAlone) {
  const std::string payload = BuiltPayload();
  ASSERT_GT(payload.size(), 100u);
  const auto set_u32 = [&](std::size_t at, std::uint32_t value) {
    return WithU32At(payload, at, value);
  };
  const std::uint32_t sound_count = U32At(payload, 4);
  const std::size_t firsts_at = 8;
  const std::size_t codes_at = firsts_at + 4 * static_cast<std::size_t>(kTotalVerses) +
                               4 * static_cast<std::size_t>(sound_count);
  struct Case {
    const char* what;
    std::function<std::string()> payload;
  };
  const Case cases[] = {
      {"empty", [] { return std::string(); }},
      {"counts alone", [&] { return payload.substr(0, 8); }},
      {"a verse fewer", [&] { return set_u32(0, kTotalVerses - 1); }},
      {"a verse more", [&] { return set_u32(0, kTotalVerses + 1); }},
      {"a sound more", [&] { return set_u32(4, sound_count + 1); }},
      {"more sounds than there are", [&] { return set_u32(4, 0xFFFFFFF0u); }},
      {"the first verse not at the first sound", [&] { return set_u32(firsts_at, 1); }},
      {"a verse out of order", [&] { return set_u32(firsts_at + 4 * 10, 3); }},
      {"a verse past the key", [&] { return set_u32(firsts_at + 4 * 10, sound_count + 5); }},
      {"a code past the codes",
       [&] {
         std::string changed = payload;
         changed[codes_at + 100] = static_cast<char>(kPhoneticCodes);
         return changed;
       }},
      {"cut short", [&] { return payload.substr(0, payload.size() - 2); }},
      {"a byte more", [&] { return payload + '\0'; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto store = WithPayload(c.payload());
    const LatinArabicSearch search(*store);
    EXPECT_FALSE(search.UsesPreparedTable());
    ExpectSameHits(search);
  }

  // Places beyond their verse, in a table that fits otherwise, still mark
  // inside the verse.
  std::string wild = payload;
  for (std::size_t at = firsts_at + 4 * static_cast<std::size_t>(kTotalVerses); at < codes_at;
       at += 2) {
    wild[at] = '\xFF';
    wild[at + 1] = '\x7F';
  }
  const auto store = WithPayload(wild);
  const LatinArabicSearch search(*store);
  ASSERT_TRUE(search.UsesPreparedTable());
  for (const char* query : kQueries) {
    for (const LatinArabicHit& hit : search.Find(query, CommandLatinBudget())) {
      for (const ByteRange& range : hit.arabic) {
        EXPECT_LE(range.begin, range.end) << query;
        EXPECT_LE(range.end, store->arabic.At(hit.verse.surah, hit.verse.verse).size()) << query;
      }
    }
  }
}

}  // namespace
}  // namespace core
