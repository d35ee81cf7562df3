// The folded Arabic text prepared at build time: it holds exactly what the
// search folds at run time, the search takes it when it fits the verses,
// and with it or without it every answer is the same.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "core/base/prepared_table.h"
#include "core/prepared_tables_fixture.h"
#include "core/scripture/verse_store.h"
#include "core/search/arabic_search.h"

namespace core {
namespace {

using test_support::ShippedStore;
using test_support::StoreWithPayload;
using test_support::U32At;
using test_support::WithU32At;

// The payload of the table the build made, checked against the data file.
std::string BuiltPayload() {
  return test_support::BuiltPayload(kFoldedArabicTable, "quran-text.folded", DataFileRole::kArabic);
}

// A store holding the shipped text and the payload given as its prepared
// folded text.
std::unique_ptr<VerseStore> WithPayload(const std::string& payload) {
  return StoreWithPayload(kFoldedArabicTable, payload);
}

const char* const kQueries[] = {"الله",    "الرحمن",        "القران", "يا أيها الذين آمنوا",
                                "السموات", "يسالون",        "ن",      "رب الله",
                                "الصلوة",  "ملك يوم الدين", "قران",   "إبراهيم"};

// The same answers and stored forms as the search that folds at run time.
void ExpectSameAnswers(const ForgivingArabicSearch& search,
                       const std::vector<const char*>& queries = {std::begin(kQueries),
                                                                  std::end(kQueries)}) {
  static const ForgivingArabicSearch folding(ShippedStore());
  for (const char* query : queries) {
    for (const WordOrder order : {WordOrder::kPhrase, WordOrder::kAnyOrder}) {
      const std::vector<FoundVerse> found = search.Find(query, order);
      ASSERT_EQ(found, folding.Find(query, order)) << query;
      EXPECT_EQ(search.StoredForms(found), folding.StoredForms(found)) << query;
    }
  }
}

// The table the build ships is byte for byte what the search folds at run
// time from the shipped text.
TEST(PreparedFoldTest, TheBuiltTableHoldsWhatTheSearchFolds) {
  const ForgivingArabicSearch folding(ShippedStore());
  EXPECT_FALSE(folding.UsesPreparedTable());
  const std::string payload = BuiltPayload();
  ASSERT_FALSE(payload.empty());
  EXPECT_EQ(payload, folding.PreparedPayload());
}

// Given the table, the search folds nothing, for one query or for many, and
// answers as the folding search does.
TEST(PreparedFoldTest, TheTableIsTakenAndAnswersAsTheFoldDoes) {
  const auto store = WithPayload(BuiltPayload());
  for (const SearchUse use : {SearchUse::kOneQuery, SearchUse::kManyQueries}) {
    const ForgivingArabicSearch search(*store, CatalogueVerseCounts(), use);
    EXPECT_TRUE(search.UsesPreparedTable());
    EXPECT_EQ(search.FoldedText().data(), store->prepared.Payload(kFoldedArabicTable).data() + 8 +
                                              4 * kTotalVerses);  // not copied
    ExpectSameAnswers(search);
  }
}

// A payload that does not fit the verses it is to serve (its header whole,
// as a table made by a faulty tool would be) is left alone: the search
// folds, with the same answers.
TEST(PreparedFoldTest, APayloadThatDoesNotFitIsLeftAlone) {
  const std::string payload = BuiltPayload();
  ASSERT_GT(payload.size(), 100u);
  const auto set_u32 = [&](std::size_t at, std::uint32_t value) {
    return WithU32At(payload, at, value);
  };
  const std::uint32_t code_count = U32At(payload, 4);
  const std::size_t codes_at = 8 + 4 * static_cast<std::size_t>(kTotalVerses);
  struct Case {
    const char* what;
    std::function<std::string()> payload;
  };
  const Case cases[] = {
      {"empty", [] { return std::string(); }},
      {"counts alone", [&] { return payload.substr(0, 8); }},
      {"a verse fewer", [&] { return set_u32(0, kTotalVerses - 1); }},
      {"a verse more", [&] { return set_u32(0, kTotalVerses + 1); }},
      {"a code more", [&] { return set_u32(4, code_count + 1); }},
      {"more codes than there are", [&] { return set_u32(4, 0xFFFFFFF0u); }},
      {"a verse out of order", [&] { return set_u32(8 + 4 * 10, 3); }},
      {"a verse past the text", [&] { return set_u32(8 + 4 * 10, code_count + 5); }},
      {"a verse not after a separator",
       [&] { return set_u32(8 + 4 * 10, U32At(payload, 8 + 4 * 10) + 1); }},
      {"no separator first",
       [&] {
         std::string changed = payload;
         changed[codes_at] = 'x';
         return changed;
       }},
      {"cut short", [&] { return payload.substr(0, payload.size() - 2); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto store = WithPayload(c.payload());
    const ForgivingArabicSearch search(*store, CatalogueVerseCounts(), SearchUse::kOneQuery);
    EXPECT_FALSE(search.UsesPreparedTable());
    ExpectSameAnswers(search, {"القران", "يا أيها"});
  }

  // Places beyond their verse, in a table that fits otherwise, still mark
  // inside the verse.
  std::string wild = payload;
  const std::size_t starts_at = codes_at + code_count + (codes_at + code_count) % 2;
  for (std::size_t at = starts_at; at + 1 < wild.size(); at += 2) {
    wild[at] = '\xFF';
    wild[at + 1] = '\x7F';
  }
  const auto store = WithPayload(wild);
  const ForgivingArabicSearch search(*store);
  ASSERT_TRUE(search.UsesPreparedTable());
  for (const FoundVerse& found : search.Find("الله", WordOrder::kPhrase)) {
    for (const ByteRange& range : found.arabic) {
      EXPECT_LE(range.end, search.StoredText(found.verse).size());
    }
  }
}

}  // namespace
}  // namespace core
