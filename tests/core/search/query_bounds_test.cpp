// The bounds on a query as typed, and the query runner keeping them: too
// much typed is refused before any search, and in any order a word typed
// again counts once, while a phrase keeps every word.
#include "core/search/query_bounds.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/data/data_folder.h"
#include "core/scripture/citation.h"
#include "core/scripture/verse_store.h"
#include "core/search/verse_query.h"

namespace {

std::string Repeated(const std::string& word, int times) {
  std::string text;
  for (int i = 0; i < times; ++i) text += (i > 0 ? " " : "") + word;
  return text;
}

std::string Joined(const std::string& word, int times) {
  std::string text;
  for (int i = 0; i < times; ++i) text += word;
  return text;
}

TEST(QueryBounds, RefusesMoreThan4000CharactersOr600Words) {
  const std::string allah = "\xd8\xa7\xd9\x84\xd9\x84\xd9\x87";  // four characters, eight bytes
  struct Case {
    const char* what;
    std::string typed;
    bool too_long;
  };
  const Case cases[] = {
      {"4000 Latin characters", std::string(4000, 'a'), false},
      {"4001 Latin characters", std::string(4001, 'a'), true},
      {"4000 Arabic characters, 8000 bytes", Joined(allah, 1000), false},
      {"4001 Arabic characters", Joined(allah, 1000) + "\xd9\x87", true},
      {"white space counts as typed", std::string(4001, ' '), true},
      {"bytes of no character count one each", std::string(4001, '\xff'), true},
      {"600 words", Repeated("kursi", 600), false},
      {"601 words", Repeated("kursi", 601), true},
      {"601 words apart by tabs and new lines", Repeated("a\t\n", 601), true},
      {"600 words among many spaces", Repeated("a  ", 600), false},
      {"nothing", "", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(core::QueryTooLong(c.typed), c.too_long) << c.what;
  }
}

TEST(QueryBounds, DistinctWordsKeepsEachWordOnceInTheOrderTyped) {
  struct Case {
    const char* typed;
    const char* distinct;
  };
  const Case cases[] = {
      {"sabar shalat sabar", "sabar shalat"},
      {"Sabar  SABAR\tsabar", "Sabar"},
      {" rahmat\n", "rahmat"},
      {"\xd8\xa7\xd9\x84\xd9\x84\xd9\x87 \xd8\xa7\xd9\x84\xd9\x84\xd9\x87",
       "\xd8\xa7\xd9\x84\xd9\x84\xd9\x87"},
      {"", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(core::DistinctWords(c.typed), c.distinct) << c.typed;
  }
}

TEST(QueryBounds, TheRunnerRefusesTooMuchAndCountsRepeatsOnce) {
  core::VerseStore store;
  core::LoadVerseStore(KELVANTA_DATA_DIR, store);
  const core::VerseQueryRunner runner(store);
  auto verses = [](const core::QueryAnswer& answer) {
    std::vector<std::string> found;
    for (const core::FoundVerse& verse : answer.verses) {
      found.push_back(core::VerseLabel(verse.verse));
    }
    return found;
  };

  for (const bool exact : {false, true}) {
    const core::QueryAnswer refused = runner.Run({.words = Repeated("kursi", 601), .exact = exact});
    EXPECT_EQ(refused.kind, core::QueryAnswer::kError);
    EXPECT_EQ(refused.error, core::kQueryTooLongMessage);
  }
  EXPECT_EQ(runner.Run({.words = std::string(4001, 'a')}).error, core::kQueryTooLongMessage);

  const std::string allah = "\xd8\xa7\xd9\x84\xd9\x84\xd9\x87";
  struct Case {
    std::string repeated;
    std::string once;
  };
  const Case cases[] = {
      {Repeated(allah, 600), allah},
      {Repeated("sabar Shalat", 300), "sabar shalat"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.once);
    const core::QueryAnswer repeated = runner.Run({.words = c.repeated, .search_only = true});
    const core::QueryAnswer once = runner.Run({.words = c.once, .search_only = true});
    EXPECT_FALSE(once.verses.empty());
    EXPECT_EQ(verses(repeated), verses(once));
    ASSERT_EQ(repeated.verses.size(), once.verses.size());
    for (std::size_t i = 0; i < once.verses.size(); ++i) {
      EXPECT_EQ(repeated.verses[i].arabic, once.verses[i].arabic);
      EXPECT_EQ(repeated.verses[i].translation, once.verses[i].translation);
    }
  }
  // A phrase is the words in order, repeats and all.
  auto phrase = [&](const char* words) {
    return runner.Run({.words = words, .search_only = true, .order = core::WordOrder::kPhrase})
        .verses.size();
  };
  EXPECT_GT(phrase("dan bumi dan"), 0u);
  EXPECT_LT(phrase("dan bumi dan"), phrase("dan bumi"));
}

}  // namespace
