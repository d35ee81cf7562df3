// How a desktop search result reads: its name, and the stretch of the
// translation its description shows.
#include "core/search/desktop_search.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "core/data/data_folder.h"
#include "core/scripture/catalogue.h"
#include "core/scripture/verse_store.h"

namespace {

// The byte ranges of `words` as they stand in `text`, each at its first
// place from `from` on.
std::vector<core::ByteRange> RangesOf(const std::string& text, std::vector<std::string> words,
                                      std::size_t from = 0) {
  std::vector<core::ByteRange> ranges;
  for (const std::string& word : words) {
    const std::size_t at = text.find(word, from);
    ranges.push_back({at, at + word.size()});
    from = at + word.size();
  }
  return ranges;
}

TEST(DesktopSearch, DescriptionShowsTheShortestStretchHoldingEveryWord) {
  core::VerseStore store;
  const std::string filler = "lalu mereka berjalan jauh sekali ke negeri yang lain dan kembali";
  const std::string text = "Sabar itu baik. " + filler + " " + filler +
                           " maka jadikanlah sabar dan shalat penolongmu; " + filler +
                           " shalat itu berat.";
  store.translation.Set(2, 45, text);
  const core::DesktopSearch search(store);
  const std::string ellipsis = "\xE2\x80\xA6";

  struct Case {
    const char* what;
    std::vector<core::ByteRange> ranges;
    std::string searched;
    std::string expected;
  };
  const std::size_t near = text.find("jadikanlah");
  const Case cases[] = {
      {"every match of two words: the pair that stands together",
       {RangesOf(text, {"Sabar"})[0], RangesOf(text, {"sabar", "shalat"}, near)[0],
        RangesOf(text, {"sabar", "shalat"}, near)[1], RangesOf(text, {"shalat"}, near + 40)[0]},
       "sabar shalat",
       ellipsis + "yang lain dan kembali maka jadikanlah sabar dan shalat penolongmu; " +
           "lalu mereka berjalan jauh" + ellipsis},
      {"a word at the start: no ellipsis before it", RangesOf(text, {"Sabar"}), "sabar",
       "Sabar itu baik. lalu mereka berjalan jauh" + ellipsis},
      {"a word found through another spelling still counts",
       {RangesOf(text, {"sabar", "shalat"}, near)[1]},
       "salat",
       ellipsis + "dan kembali maka jadikanlah sabar dan shalat penolongmu; lalu mereka " +
           "berjalan jauh" + ellipsis},
      {"no match: the translation from its start",
       {},
       "",
       "Sabar itu baik. " + filler + " " + filler + " maka" + ellipsis},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const core::DesktopAnswer answer{{{{2, 45}, {}, c.ranges}}, 0, c.searched};
    EXPECT_EQ(search.Description(answer, {2, 45}), c.expected);
  }
  EXPECT_EQ(core::VerseOfResultId("2:45"), (core::Verse{2, 45}));
  for (const char* id : {"2:287", "115:1", "2", "2:4x", "", "02:45", "2:045", "2:+45", " 2:45",
                         "../../etc/passwd"}) {
    EXPECT_EQ(core::VerseOfResultId(id), std::nullopt) << id;
  }
}

// Arabic typed in Latin letters, three words or more, is answered without
// a trigger word; the translation's own phrases and plain words are not.
TEST(DesktopSearch, AnswersArabicTypedInLatinLettersWithoutATriggerWord) {
  static core::VerseStore store;
  core::LoadVerseStore(KELVANTA_DATA_DIR, store);
  const core::DesktopSearch search(store);
  const core::DesktopAnswer latin = search.Answer("la taqnatu min rahmatillah");
  ASSERT_FALSE(latin.verses.empty());
  EXPECT_EQ(latin.verses[0].verse, (core::Verse{39, 53}));
  for (const char* plain : {"dan", "file", "rahmatillah", "min rahmatillah"}) {
    EXPECT_TRUE(search.Answer(plain).verses.empty()) << plain;
  }

  // Three-word stretches of the translation rarely set it off.
  std::mt19937 random(11);
  int asked = 0, answered = 0;
  while (asked < 300) {
    const int surah = 1 + static_cast<int>(random() % core::kSurahCount);
    const int verse = 1 + static_cast<int>(random() % core::VerseCount(surah));
    std::vector<std::string> words;
    std::istringstream split{std::string(store.translation.At(surah, verse))};
    for (std::string word; split >> word;) words.push_back(word);
    if (words.size() < 3) continue;
    const std::size_t from = random() % (words.size() - 2);
    ++asked;
    if (!search.Answer(words[from] + " " + words[from + 1] + " " + words[from + 2])
             .verses.empty()) {
      ++answered;
    }
  }
  std::printf("translation stretches with a desktop answer: %d of %d\n", answered, asked);
  EXPECT_LE(answered * 100, asked * 3);
}

}  // namespace
