// The query runner that kelvanta-cari and the desktop search share: which
// way it reads the words (a reference, an Arabic search, a search of the
// translation, the search window's exact search, an error) and what it
// answers, on a few verses whose every match can be seen by eye.
#include "core/search/verse_query.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/scripture/citation.h"

namespace core {
namespace {

const VerseStore& FixtureStore() {
  static const VerseStore* store = [] {
    auto* s = new VerseStore;
    SetLatinNames(*s);
    s->arabic.Set(1, 0, "سورة الفاتحة");
    s->arabic.Set(1, 1, "بِسْمِ ٱللَّهِ ٱلرَّحْمَٰنِ ٱلرَّحِيمِ");
    s->arabic.Set(1, 3, "ٱلرَّحْمَٰنِ ٱلرَّحِيمِ");
    s->translation.Set(1, 1, "Dengan nama Allah Yang Maha Pemurah lagi Maha Penyayang.");
    s->translation.Set(1, 3, "Maha Pemurah lagi Maha Penyayang,");
    s->translation.Set(2, 255, "Allah, tidak ada Tuhan melainkan Dia Yang Hidup kekal");
    return s;
  }();
  return *store;
}

// A found verse as "2:255", then what is marked in each text, the marked
// stretches between brackets: "1:1 T[Maha Penyayang]".
std::string Described(const FoundVerse& found) {
  std::string out = VerseLabel(found.verse);
  auto add = [&](const char* field, std::string_view text, const std::vector<ByteRange>& ranges) {
    if (ranges.empty()) return;
    out += std::string(" ") + field;
    for (const ByteRange& range : ranges) {
      out += "[" + std::string(text.substr(range.begin, range.end - range.begin)) + "]";
    }
  };
  const VerseStore& store = FixtureStore();
  add("A", store.arabic.At(found.verse.surah, found.verse.verse), found.arabic);
  add("T", store.translation.At(found.verse.surah, found.verse.verse), found.translation);
  return out;
}

TEST(VerseQueryTest, ReadsTheWordsAndAnswersThem) {
  constexpr WordOrder kAnyOrder = WordOrder::kAnyOrder;
  constexpr WordOrder kPhrase = WordOrder::kPhrase;
  struct Case {
    const char* what;
    VerseQuery query;
    QueryAnswer::Kind kind;
    std::vector<std::string> verses;
    std::vector<StoredForm> stored_forms = {};
    std::string error = {};
  };
  const Case cases[] = {
      {"a reference names verses, marking nothing",
       {.words = "al-fatihah 2-3"},
       QueryAnswer::kReference,
       {"1:2", "1:3"}},
      {"a range across surahs", {.words = "1:7-2:1"}, QueryAnswer::kReference, {"1:7", "2:1"}},
      {"an Arabic word typed without its marks, with the stored words it matched",
       {.words = "الرحمن"},
       QueryAnswer::kArabicSearch,
       {"1:1 A[ٱلرَّحْمَٰنِ]", "1:3 A[ٱلرَّحْمَٰنِ]"},
       {{"ٱلرَّحْمَٰنِ", 2}}},
      {"a Latin word, found after a prefix of the translation",
       {.words = "sayang"},
       QueryAnswer::kLatinSearch,
       {"1:1 T[Penyayang]", "1:3 T[Penyayang]"}},
      {"words in any order, each marked where it stands",
       {.words = "penyayang allah"},
       QueryAnswer::kLatinSearch,
       {"1:1 T[Allah][Penyayang]"}},
      {"a phrase, marked as one stretch",
       {.words = "maha penyayang", .order = kPhrase},
       QueryAnswer::kLatinSearch,
       {"1:1 T[Maha Penyayang]", "1:3 T[Maha Penyayang]"}},
      {"a phrase out of order finds nothing",
       {.words = "penyayang maha", .order = kPhrase},
       QueryAnswer::kLatinSearch,
       {}},
      {"an Arabic phrase",
       {.words = "الرحمن الرحيم", .order = kPhrase},
       QueryAnswer::kArabicSearch,
       {"1:1 A[ٱلرَّحْمَٰنِ ٱلرَّحِيمِ]", "1:3 A[ٱلرَّحْمَٰنِ ٱلرَّحِيمِ]"},
       {{"ٱلرَّحْمَٰنِ ٱلرَّحِيمِ", 2}}},
      {"searching only, a reference's words are words",
       {.words = "2:255", .search_only = true},
       QueryAnswer::kLatinSearch,
       {}},
      {"exact: the window's search, no prefixes; entry 0 (the surah's name) is searched too",
       {.words = "faatihah", .exact = true},
       QueryAnswer::kLatinSearch,
       {"1:0 T[Faatihah]"}},
      {"exact in any order: the marks of every word, in order of the text",
       {.words = "maha allah", .order = kAnyOrder, .exact = true},
       QueryAnswer::kLatinSearch,
       {"1:1 T[Allah][Maha][Maha]"}},
      {"exact in any order: marks that overlap or touch are one",
       {.words = "pemu rah maha aha", .order = kAnyOrder, .exact = true},
       QueryAnswer::kLatinSearch,
       {"1:1 T[Maha][Pemurah][Maha]", "1:3 T[Maha][Pemurah][Maha]"}},
      {"exact Arabic: the marks as typed, the whole letters marked",
       {.words = "ٱلرَّحِيمِ", .order = kPhrase, .exact = true},
       QueryAnswer::kArabicSearch,
       {"1:1 A[ٱلرَّحِيمِ]", "1:3 A[ٱلرَّحِيمِ]"}},
      {"exact Arabic without the marks finds nothing",
       {.words = "الرحيم", .order = kPhrase, .exact = true},
       QueryAnswer::kArabicSearch,
       {}},
      {"a reference to a verse the surah does not have",
       {.words = "2:300"},
       QueryAnswer::kError,
       {},
       {},
       "rentang \"2:300\" tidak berlaku: surat 2 hanya punya ayat 1 sampai 286"},
  };
  const VerseQueryRunner runner(FixtureStore());
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.what) + ": " + c.query.words);
    const QueryAnswer answer = runner.Run(c.query);
    EXPECT_EQ(answer.kind, c.kind);
    std::vector<std::string> verses;
    for (const FoundVerse& found : answer.verses) verses.push_back(Described(found));
    EXPECT_EQ(verses, c.verses);
    EXPECT_EQ(answer.stored_forms, c.stored_forms);
    EXPECT_EQ(answer.error, c.error);
  }
}

// A runner made for one query answers as one made for many.
TEST(VerseQueryTest, OneQueryRunnerAnswersTheSame) {
  const VerseQueryRunner many(FixtureStore());
  for (const char* words : {"الرحمن", "sayang", "1:1"}) {
    const VerseQueryRunner one(FixtureStore(), SearchUse::kOneQuery);
    const QueryAnswer expected = many.Run({.words = words});
    const QueryAnswer answer = one.Run({.words = words});
    EXPECT_EQ(answer.kind, expected.kind) << words;
    EXPECT_EQ(answer.verses, expected.verses) << words;
    EXPECT_EQ(answer.stored_forms, expected.stored_forms) << words;
  }
}

// A word said twice in the query is still part of the phrase: the verse
// holding the whole phrase comes before the one holding the words apart.
TEST(VerseQueryTest, APhraseWithAWordSaidTwiceStillRanksFirst) {
  VerseStore store;
  SetLatinNames(store);
  store.translation.Set(1, 1, "Maha Bijaksana, lagi Maha Mengetahui.");
  store.translation.Set(1, 2, "Allah Maha Mengetahui lagi Maha Bijaksana.");
  const VerseQueryRunner runner(store);
  const QueryAnswer answer =
      runner.Run({.words = "maha mengetahui lagi maha bijaksana", .search_only = true});
  std::vector<std::string> order;
  for (const FoundVerse& found : answer.verses) order.push_back(VerseLabel(found.verse));
  EXPECT_EQ(order, (std::vector<std::string>{"1:2", "1:1"}));
}

}  // namespace
}  // namespace core
