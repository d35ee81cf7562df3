#include "core/scripture/verse_reference.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/scripture/catalogue.h"

namespace core {
namespace {

using Kind = ReferenceReading::Kind;

struct ReferenceCase {
  const char* words;
  Kind kind;
  Verse first, last;  // kReference
  const char* error;  // kError: a piece of the sentence
};

// The words as the command joins them, what they read as.
const ReferenceCase kReferences[] = {
    // Numbers.
    {"2:255", Kind::kReference, {2, 255}, {2, 255}, ""},
    {"2:255-257", Kind::kReference, {2, 255}, {2, 257}, ""},
    {"2:286-3:5", Kind::kReference, {2, 286}, {3, 5}, ""},
    {"36", Kind::kReference, {36, 1}, {36, 83}, ""},
    {"qs 2:255", Kind::kReference, {2, 255}, {2, 255}, ""},
    {"QS 112", Kind::kReference, {112, 1}, {112, 4}, ""},
    {"surah 2 ayat 255", Kind::kReference, {2, 255}, {2, 255}, ""},
    {"surat 18 1-10", Kind::kReference, {18, 1}, {18, 10}, ""},
    // Juz, the first, a middle one with its boundary inside a surah, the last.
    {"juz 1", Kind::kReference, {1, 1}, {2, 141}, ""},
    {"juz 3", Kind::kReference, {2, 253}, {3, 92}, ""},
    {"Juz 30", Kind::kReference, {78, 1}, {114, 6}, ""},
    // Names, the way Indonesians write them.
    {"yasin", Kind::kReference, {36, 1}, {36, 83}, ""},
    {"Yaasiin 1-12", Kind::kReference, {36, 1}, {36, 12}, ""},
    {"yasin 1-12", Kind::kReference, {36, 1}, {36, 12}, ""},
    {"al-kahfi 10", Kind::kReference, {18, 10}, {18, 10}, ""},
    {"Al Kahf 10", Kind::kReference, {18, 10}, {18, 10}, ""},
    {"kahfi 10", Kind::kReference, {18, 10}, {18, 10}, ""},
    {"alkahfi 10", Kind::kReference, {18, 10}, {18, 10}, ""},
    {"surat yusuf ayat 54", Kind::kReference, {12, 54}, {12, 54}, ""},
    {"surah Ali 'Imran ayat 190-191", Kind::kReference, {3, 190}, {3, 191}, ""},
    {"ali-imran 7", Kind::kReference, {3, 7}, {3, 7}, ""},
    {"al imran 7", Kind::kReference, {3, 7}, {3, 7}, ""},
    {"ali imron 7", Kind::kReference, {3, 7}, {3, 7}, ""},
    {"Al-Fatiha", Kind::kReference, {1, 1}, {1, 7}, ""},
    {"ghafir 1", Kind::kReference, {40, 1}, {40, 1}, ""},
    {"ad-dahr 1", Kind::kReference, {76, 1}, {76, 1}, ""},
    {"al-muthaffifin 1", Kind::kReference, {83, 1}, {83, 1}, ""},
    {"al-insyirah", Kind::kReference, {94, 1}, {94, 8}, ""},
    {"alam nasyrah 1", Kind::kReference, {94, 1}, {94, 1}, ""},
    {"al-masad", Kind::kReference, {111, 1}, {111, 5}, ""},
    {"ikhlas", Kind::kReference, {112, 1}, {112, 4}, ""},
    {"an-nas", Kind::kReference, {114, 1}, {114, 6}, ""},
    {"an nashr", Kind::kReference, {110, 1}, {110, 3}, ""},
    {"Asy-Syu\xE2\x80\x99"
     "araa 1",
     Kind::kReference,
     {26, 1},
     {26, 1},
     ""},
    // As books and pages print them.
    {"2: 255", Kind::kReference, {2, 255}, {2, 255}, ""},
    {"18 : 10", Kind::kReference, {18, 10}, {18, 10}, ""},
    {"2 :255-257", Kind::kReference, {2, 255}, {2, 257}, ""},
    {"2:255 - 257", Kind::kReference, {2, 255}, {2, 257}, ""},
    {"2:286 - 3:5", Kind::kReference, {2, 286}, {3, 5}, ""},
    {"Al-Baqarah: 255", Kind::kReference, {2, 255}, {2, 255}, ""},
    {"al-baqarah:255", Kind::kReference, {2, 255}, {2, 255}, ""},
    {"QS. Al-Baqarah [2]: 255", Kind::kReference, {2, 255}, {2, 255}, ""},
    {"QS. Al Baqarah [2]: 255", Kind::kReference, {2, 255}, {2, 255}, ""},
    {"(QS. Al Baqarah [2]: 255)", Kind::kReference, {2, 255}, {2, 255}, ""},
    {"QS Al-Baqarah: 255", Kind::kReference, {2, 255}, {2, 255}, ""},
    {"Q.S. Al-Baqarah: 255-257", Kind::kReference, {2, 255}, {2, 257}, ""},
    {"QS. Al-Baqarah/2: 255", Kind::kReference, {2, 255}, {2, 255}, ""},
    {"QS 2:255", Kind::kReference, {2, 255}, {2, 255}, ""},
    {"al-baqarah 255 sampai 257", Kind::kReference, {2, 255}, {2, 257}, ""},
    {"al-baqarah ayat 255 s.d. 257", Kind::kReference, {2, 255}, {2, 257}, ""},
    {"al-baqarah 255 s/d 257", Kind::kReference, {2, 255}, {2, 257}, ""},
    {"yasin 1 hingga 12", Kind::kReference, {36, 1}, {36, 12}, ""},
    {"yasin 1 - 12", Kind::kReference, {36, 1}, {36, 12}, ""},
    {"yasin 1\xE2\x80\x93"
     "12",
     Kind::kReference,
     {36, 1},
     {36, 12},
     ""},  // an en dash
    {"2:255 sampai 3:5", Kind::kReference, {2, 255}, {3, 5}, ""},
    {"juz30", Kind::kReference, {78, 1}, {114, 6}, ""},
    {"Juz 29-30", Kind::kReference, {67, 1}, {114, 6}, ""},
    // Pesantren spellings and accents.
    {"ar-rohman 13", Kind::kReference, {55, 13}, {55, 13}, ""},
    {"thoha 14", Kind::kReference, {20, 14}, {20, 14}, ""},
    {"qof", Kind::kReference, {50, 1}, {50, 45}, ""},
    {"ibrohim", Kind::kReference, {14, 1}, {14, 52}, ""},
    {"surat gafir 3", Kind::kReference, {40, 3}, {40, 3}, ""},
    {"al-gasyiyah", Kind::kReference, {88, 1}, {88, 26}, ""},
    {"kalam 1", Kind::kReference, {68, 1}, {68, 1}, ""},
    {"al-bakarah 255", Kind::kReference, {2, 255}, {2, 255}, ""},
    {"\xC4\x80li \xCA\xBFImr\xC4\x81n 18", Kind::kReference, {3, 18}, {3, 18}, ""},  // Āli ʿImrān
    {"gafir", Kind::kReference, {40, 1}, {40, 85}, ""},  // g for gh, alone too
    // An apostrophe for 'ain, after the article's hyphen or opening a word.
    {"QS. Al-'Alaq: 1", Kind::kReference, {96, 1}, {96, 1}, ""},
    {"surat al-'alaq", Kind::kReference, {96, 1}, {96, 19}, ""},
    {"al-'alaq 1-5", Kind::kReference, {96, 1}, {96, 5}, ""},
    {"al-`alaq", Kind::kReference, {96, 1}, {96, 19}, ""},
    {"Al-'Asr", Kind::kReference, {103, 1}, {103, 3}, ""},
    {"al-'ashr", Kind::kReference, {103, 1}, {103, 3}, ""},
    {"al-'adiyat", Kind::kReference, {100, 1}, {100, 11}, ""},
    {"al-'ankabut", Kind::kReference, {29, 1}, {29, 69}, ""},
    {"'abasa 1", Kind::kReference, {80, 1}, {80, 1}, ""},
    // Kemenag's spellings: another reading of the name, a vowel put into
    // the closing consonants.
    {"Al-Mujadalah", Kind::kReference, {58, 1}, {58, 22}, ""},
    {"as-sajadah", Kind::kReference, {32, 1}, {32, 30}, ""},
    {"al-qadar", Kind::kReference, {97, 1}, {97, 5}, ""},
    {"al-fajar 1", Kind::kReference, {89, 1}, {89, 1}, ""},
    // The number before the name, or again after it.
    {"QS. [2] Al-Baqarah: 111", Kind::kReference, {2, 111}, {2, 111}, ""},
    {"Al-Baqarah 2:255", Kind::kReference, {2, 255}, {2, 255}, ""},
    // Other names and opening words.
    {"ummul kitab", Kind::kReference, {1, 1}, {1, 7}, ""},
    {"at-tauhid", Kind::kReference, {112, 1}, {112, 4}, ""},
    {"bani israil 23", Kind::kReference, {17, 23}, {17, 23}, ""},
    {"tabbat", Kind::kReference, {111, 1}, {111, 5}, ""},
    {"qul ya ayyuhal kafirun", Kind::kReference, {109, 1}, {109, 6}, ""},
    // Passage names.
    {"ayat kursi", Kind::kReference, {2, 255}, {2, 255}, ""},
    {"juz amma", Kind::kReference, {78, 1}, {114, 6}, ""},
    // Not references: searches.
    {"sayang", Kind::kSearch, {}, {}, ""},
    {"hari kiamat", Kind::kSearch, {}, {}, ""},
    {"2 255", Kind::kSearch, {}, {}, ""},
    {"yusuf ayat", Kind::kSearch, {}, {}, ""},
    {"\xD8\xA7\xD9\x84\xD9\x84\xD9\x87 1", Kind::kSearch, {}, {}, ""},  // Arabic, then a number
    {"", Kind::kSearch, {}, {}, ""},
    {"al", Kind::kSearch, {}, {}, ""},
    {"40 malam", Kind::kSearch, {}, {}, ""},
    // Translation words that the looser spelling rules would take for names.
    {"allah", Kind::kSearch, {}, {}, ""},
    {"suara", Kind::kSearch, {}, {}, ""},
    {"kalam", Kind::kSearch, {}, {}, ""},
    {"atur", Kind::kSearch, {}, {}, ""},
    {"qadar", Kind::kSearch, {}, {}, ""},
    {"sabar", Kind::kSearch, {}, {}, ""},
    {"fajar", Kind::kSearch, {}, {}, ""},
    {"nuh ibrahim", Kind::kSearch, {}, {}, ""},
    {"36 37 ayat", Kind::kSearch, {}, {}, ""},
    {"nuh dan ibrahim", Kind::kSearch, {}, {}, ""},
    {"yasn", Kind::kSearch, {}, {}, ""},
    // Committed, and wrong.
    {"yusup 3", Kind::kError, {}, {}, "\"yusup\" tidak dikenal; yang paling mirip: Yusuf (12)"},
    {"surat yusup", Kind::kError, {}, {}, "Yusuf (12)"},
    {"langit 7", Kind::kError, {}, {}, "\"langit\" tidak dikenal"},
    {"yusuf 112", Kind::kError, {}, {}, "Yusuf (12) tidak punya ayat 112: ayatnya 1 sampai 111"},
    {"yusuf 0", Kind::kError, {}, {}, "tidak punya ayat 0"},
    {"yasin 12-1", Kind::kError, {}, {}, "terbalik"},
    {"yasin 1-", Kind::kError, {}, {}, "tidak dapat dibaca"},
    {"yasin 1 2", Kind::kError, {}, {}, "tidak dapat dibaca"},
    {"surat yusuf ayat", Kind::kError, {}, {}, "tidak dapat dibaca"},
    {"surat", Kind::kError, {}, {}, "tidak menyebut surat"},
    {"qs hari+kiamat", Kind::kError, {}, {}, "tidak dapat dibaca"},
    {"surat 115", Kind::kError, {}, {}, "surat 115 tidak ada"},
    {"surah 0 ayat 1", Kind::kError, {}, {}, "surat 0 tidak ada"},
    {"juz 31", Kind::kError, {}, {}, "juz 31 tidak ada"},
    {"juz 0", Kind::kError, {}, {}, "juz 0 tidak ada"},
    {"juz", Kind::kError, {}, {}, "juz N"},
    {"2:300", Kind::kError, {}, {}, "hanya punya ayat 1 sampai 286"},
    {"115", Kind::kError, {}, {}, "surat 115 tidak ada"},
    {"3:5-2:286", Kind::kError, {}, {}, "sebelum awalnya"},
    {"2:", Kind::kError, {}, {}, "tidak dapat dibaca"},
    {"2:255 hari", Kind::kError, {}, {}, "tidak dapat dibaca"},
    {"2:255 3", Kind::kError, {}, {}, "tidak dapat dibaca"},
    {"juz 1 2", Kind::kError, {}, {}, "tidak dapat dibaca"},
    {"ayat kursi 3", Kind::kError, {}, {}, "tidak dapat dibaca"},
    {"QS. Al-Baqarah [3]: 255", Kind::kError, {}, {}, "Al Baqarah (2) bukan surat 3"},
    {"Al-Baqarah/3: 255", Kind::kError, {}, {}, "bukan surat 3"},
    {"QS. [3] Al-Baqarah: 111", Kind::kError, {}, {}, "Al Baqarah (2) bukan surat 3"},
    {"Al-Baqarah 3:5", Kind::kError, {}, {}, "Al Baqarah (2) bukan surat 3"},
    {"QS. [115] yasin 1", Kind::kError, {}, {}, "surat 115 tidak ada"},
    {"2:255 sampai", Kind::kError, {}, {}, "rentang \"2:255 sampai\" tidak dapat dibaca"},
    {"2 : 255 -", Kind::kError, {}, {}, "rentang \"2 : 255 -\" tidak dapat dibaca"},
    {"al-baqarah 255 sampai", Kind::kError, {}, {}, "tidak dapat dibaca"},
    {"Al-Baqarah: ", Kind::kError, {}, {}, "tidak dapat dibaca"},
    {"2:255, 300", Kind::kError, {}, {}, "tidak punya ayat 300"},
    {"juz 30-29", Kind::kError, {}, {}, "terbalik"},
    {"juz 29-31", Kind::kError, {}, {}, "juz 31 tidak ada"},
    {"yasin 1-5, surat 115", Kind::kError, {}, {}, "surat 115 tidak ada"},
    {"2:255; yusup 3", Kind::kError, {}, {}, "Yusuf (12)"},
};

TEST(VerseReference, ReadsEachFormAndSaysWhatIsWrong) {
  for (const ReferenceCase& c : kReferences) {
    SCOPED_TRACE(c.words);
    const ReferenceReading reading = ReadReference(c.words);
    ASSERT_EQ(reading.kind, c.kind) << reading.error;
    if (c.kind == Kind::kReference) {
      ASSERT_EQ(reading.ranges.size(), 1u);
      EXPECT_EQ(reading.ranges[0].first, c.first);
      EXPECT_EQ(reading.ranges[0].last, c.last);
    }
    if (c.kind == Kind::kError) {
      EXPECT_NE(reading.error.find(c.error), std::string::npos) << reading.error;
    }
  }
}

// The 30 juz follow one another without a gap and cover every verse.
TEST(VerseReference, JuzCoverTheWholeTextInOrder) {
  int next = 1;
  for (int juz = 1; juz <= 30; ++juz) {
    const auto range = JuzRange(juz);
    ASSERT_TRUE(range) << juz;
    EXPECT_EQ(GlobalNumber(range->first), next) << juz;
    EXPECT_GE(GlobalNumber(range->last), GlobalNumber(range->first)) << juz;
    next = GlobalNumber(range->last) + 1;
  }
  EXPECT_EQ(next, kTotalVerses + 1);
  EXPECT_FALSE(JuzRange(0));
  EXPECT_FALSE(JuzRange(31));
}

// Several references in one query, in the order typed; "bare" only for a
// surah named by its name or number alone.
TEST(VerseReference, ReadsSeveralReferencesAndTellsBareOnes) {
  struct Case {
    const char* words;
    std::vector<VerseRange> ranges;
    bool bare;
  };
  const Case cases[] = {
      {"2:255 2:256", {{{2, 255}, {2, 255}}, {{2, 256}, {2, 256}}}, false},
      {"2:256, 2:255", {{{2, 256}, {2, 256}}, {{2, 255}, {2, 255}}}, false},
      {"2:255; 3:18", {{{2, 255}, {2, 255}}, {{3, 18}, {3, 18}}}, false},
      {"2:255, 257", {{{2, 255}, {2, 255}}, {{2, 257}, {2, 257}}}, false},
      {"QS. Al-Baqarah [2]: 255, 257-258", {{{2, 255}, {2, 255}}, {{2, 257}, {2, 258}}}, false},
      {"yasin 1-5; al-mulk 1", {{{36, 1}, {36, 5}}, {{67, 1}, {67, 1}}}, false},
      {"yasin, al-mulk", {{{36, 1}, {36, 83}}, {{67, 1}, {67, 30}}}, false},
      {"36, 37", {{{36, 1}, {36, 83}}, {{37, 1}, {37, 182}}}, false},
      {"yasin 1-12 al-mulk", {{{36, 1}, {36, 12}}, {{67, 1}, {67, 30}}}, false},
      {"ayat kursi tiga qul", {{{2, 255}, {2, 255}}, {{112, 1}, {114, 6}}}, false},
      {"juz 1, juz30", {{{1, 1}, {2, 141}}, {{78, 1}, {114, 6}}}, false},
      {"yasin", {{{36, 1}, {36, 83}}}, true},
      {"36", {{{36, 1}, {36, 83}}}, true},
      {"surat yasin", {{{36, 1}, {36, 83}}}, false},
      {"yasin 1", {{{36, 1}, {36, 1}}}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.words);
    const ReferenceReading reading = ReadReference(c.words);
    ASSERT_EQ(reading.kind, ReferenceReading::kReference) << reading.error;
    ASSERT_EQ(reading.ranges.size(), c.ranges.size());
    for (std::size_t i = 0; i < c.ranges.size(); ++i) {
      EXPECT_EQ(reading.ranges[i].first, c.ranges[i].first) << i;
      EXPECT_EQ(reading.ranges[i].last, c.ranges[i].last) << i;
    }
    EXPECT_EQ(reading.bare, c.bare);
  }
}

TEST(VerseReference, VersesComeInReadingOrderOnce) {
  const std::vector<Verse> verses =
      VersesInReadingOrder({{{2, 256}, {2, 257}}, {{2, 255}, {2, 256}}, {{1, 7}, {1, 7}}});
  EXPECT_EQ(verses, (std::vector<Verse>{{1, 7}, {2, 255}, {2, 256}, {2, 257}}));
}

}  // namespace
}  // namespace core
