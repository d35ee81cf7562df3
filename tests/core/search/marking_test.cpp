#include "core/search/marking.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "core/base/text.h"

namespace core {
namespace {

// Whether byte `at` of a line is where a character starts (or the end).
bool OnCharacterStart(std::string_view line, std::size_t at) {
  std::size_t i = 0;
  while (i < at && i < line.size()) i += DisplayCharLength(line, i);
  return i == at;
}

// A mark as the pane is given it: start and length in characters.
struct CharacterMark {
  long start = 0;
  long length = 0;
};

struct MarkCase {
  const char* what;
  std::string line;
  std::string query;
  std::vector<CharacterMark> marks;
};

std::string Describe(const std::vector<CharacterMark>& marks) {
  std::string out;
  for (const CharacterMark& m : marks) {
    out += "[" + std::to_string(m.start) + "," + std::to_string(m.length) + ")";
  }
  return out;
}

// The byte ranges of a line in the pane's characters, as the window turns
// them; a range that starts or ends inside a character shows as such.
std::string Describe(std::string_view line, const std::vector<ByteRange>& ranges) {
  std::vector<CharacterMark> marks;
  for (const ByteRange& r : ranges) {
    const long start = CharacterOffset(line, r.begin);
    marks.push_back({start, CharacterOffset(line, r.end) - start});
    if (!OnCharacterStart(line, r.begin) || !OnCharacterStart(line, r.end)) {
      return "range [" + std::to_string(r.begin) + "," + std::to_string(r.end) +
             ") cuts a character";
    }
  }
  return Describe(marks);
}

TEST(MarkingTest, OrderedMarksEachOccurrenceOnce) {
  const std::vector<MarkCase> cases = {
      {"one character, any case", "(1/2) Alam a", "a", {{6, 1}, {8, 1}, {11, 1}}},
      {"digit in the number prefix", "(2/62) Dua 2", "2", {{1, 1}, {4, 1}, {11, 1}}},
      {"capitals in the line", "(2/62) Orang-orang Shabiin", "shabiin", {{19, 7}}},
      {"query twice", "(1/1) kafir dan kafir", "kafir", {{6, 5}, {16, 5}}},
      {"whole line", "kafir", "kafir", {{0, 5}}},
      {"runs do not overlap", "aaa", "aa", {{0, 2}}},
      {"a removed occurrence joins no new one", "aabb", "ab", {{1, 2}}},
      {"ditto, nested", "(1/1) aaabbb", "ab", {{8, 2}}},
      {"query with spaces", "orang  kafir orang kafir", "orang kafir", {{13, 11}}},
      {"two-byte letter before the hit", "(2/3) é kafir", "kafir", {{8, 5}}},
      {"Arabic before the hit", "الم kafir", "kafir", {{4, 5}}},
      {"multi-byte query", "Kata émile", "émile", {{5, 5}}},
      {"Arabic query", "(1/1) بسم الله", "الله", {{10, 4}}},
      {"invalid bytes before the hit", "\xff\xfe kafir", "kafir", {{3, 5}}},
      {"cut-off sequence before the hit", "\xe2\x82 kafir", "kafir", {{3, 5}}},
      {"lead byte before ASCII", "\xc3kafir", "kafir", {{1, 5}}},
      {"empty query", "(1/1) kafir", "", {}},
      {"not there", "(1/1) kafir", "orang", {}},
      {"capital query is taken as given", "(1/1) Kafir", "Kafir", {}},
      {"accented capital not folded", "(1/1) Émile", "émile", {}},
  };
  for (const MarkCase& c : cases) {
    EXPECT_EQ(Describe(c.line, OrderedMarks(c.line, c.query)), Describe(c.marks))
        << c.what << ": \"" << c.query << "\" in \"" << c.line << "\"";
  }
}

TEST(MarkingTest, UnorderedMarksEachWordOverTheWholeLine) {
  const std::vector<MarkCase> cases = {
      {"word by word, left to right within a word",
       "orang kafir, Orang",
       "orang kafir",
       {{0, 5}, {13, 5}, {6, 5}}},
      {"words in either order", "orang kafir", "kafir orang", {{6, 5}, {0, 5}}},
      {"overlapping words", "(1/3) orang", "ora rang", {{6, 3}, {7, 4}}},
      {"same word twice marks twice", "(1/1) a", "a a", {{6, 1}, {6, 1}}},
      {"empty words mark nothing", "ab", " a  b ", {{0, 1}, {1, 1}}},
      {"a lone space", "a b", " ", {}},
      {"empty query", "a b", "", {}},
      {"multi-byte text before a word", "(2/3) é kafir é", "é kafir", {{6, 1}, {14, 1}, {8, 5}}},
      {"invalid bytes before a word", "\xff kafir", "kafir", {{2, 5}}},
      {"no overlap within one word", "aabb", "ab b", {{1, 2}, {2, 1}, {3, 1}}},
  };
  for (const MarkCase& c : cases) {
    EXPECT_EQ(Describe(c.line, UnorderedMarks(c.line, c.query)), Describe(c.marks))
        << c.what << ": \"" << c.query << "\" in \"" << c.line << "\"";
  }
}

// The name of God as the data store it (shadda before fatha) and in
// canonical order: 7 characters, the second lam carrying two marks.
const std::string kAllahStored = "\u0671\u0644\u0644\u0651\u064e\u0647\u0650";
const std::string kAllahCanonical = "\u0671\u0644\u0644\u064e\u0651\u0647\u0650";

TEST(MarkingTest, MarksCoverWholeCharactersWithTheirMarks) {
  const std::vector<MarkCase> cases = {
      {"canonical query on stored order", kAllahStored, kAllahCanonical, {{0, 7}}},
      {"stored order on canonical text", "x" + kAllahCanonical, kAllahStored, {{1, 7}}},
      {"both orders in one line",
       kAllahStored + " " + kAllahCanonical,
       kAllahCanonical,
       {{0, 7}, {8, 7}}},
      {"letters take their marks along", kAllahStored, "\u0671\u0644\u0644", {{0, 5}}},
      {"a mark marks its letter", kAllahStored, "\u064e", {{2, 3}}},
      {"marks at the line's start", "\u064e\u0651a", "\u0651", {{0, 2}}},
      {"Latin: marks follow their letter", "cafe\u0301 e", "e", {{3, 2}, {6, 1}}},
      // Queries that cut a character: the mark takes the whole character.
      {"inner bytes of a four-byte character", "\xf0\x9f\x98\x80", "\x98\x80", {{0, 1}}},
      {"one inner byte, then ASCII",
       "\xf0\x9f\x98\x80"
       "a",
       "\x80"
       "a",
       {{0, 2}}},
      {"last byte of a two-byte letter", "\xc3\xa9t\xc3\xa9", "\xa9", {{0, 1}, {2, 1}}},
      {"ending on a lead byte", "a\xc3\xa9", "a\xc3", {{0, 2}}},
      {"inside a cut-off sequence", "\xf0\x9f\x98", "\x9f\x98", {{1, 2}}},
      {"invalid byte alone", "\xff\xfe", "\xfe", {{1, 1}}},
      {"NUL counts as a character", std::string("a\0b", 3), std::string("\0", 1), {{1, 1}}},
  };
  for (const MarkCase& c : cases) {
    EXPECT_EQ(Describe(c.line, OrderedMarks(c.line, c.query)), Describe(c.marks))
        << c.what << ": \"" << c.query << "\" in \"" << c.line << "\"";
  }
  const std::string line = kAllahStored + " x";
  EXPECT_EQ(Describe(line, UnorderedMarks(line, kAllahCanonical + " x")),
            Describe({{0, 7}, {8, 1}}));
}

// For any bytes: no mark is empty, reaches past the line or cuts a
// character, and the marks of one query follow each other without
// overlapping.
TEST(MarkingTest, AnyBytesGiveMarksWithinTheLine) {
  const std::string bytes = std::string("a \x80\x98\x9f\xa9\xc3\xd9\xf0\xff\x8e\x91", 13) + '\0';
  std::mt19937 random(11);
  auto pick = [&](std::size_t length) {
    std::string s;
    for (std::size_t i = 0; i < length; ++i) s += bytes[random() % bytes.size()];
    return s;
  };
  for (int round = 0; round < 3000; ++round) {
    const std::string line = pick(random() % 12);
    const std::string query = pick(1 + random() % 3);
    std::size_t end = 0;
    for (const ByteRange& m : OrderedMarks(line, query)) {
      ASSERT_GE(m.begin, end) << Describe(line, OrderedMarks(line, query));
      ASSERT_GT(m.end, m.begin);
      ASSERT_LE(m.end, line.size());
      ASSERT_TRUE(OnCharacterStart(line, m.begin) && OnCharacterStart(line, m.end));
      end = m.end;
    }
    for (const ByteRange& m : UnorderedMarks(line, query)) {
      ASSERT_GT(m.end, m.begin);
      ASSERT_LE(m.end, line.size());
      ASSERT_TRUE(OnCharacterStart(line, m.begin) && OnCharacterStart(line, m.end));
    }
  }
}

}  // namespace
}  // namespace core
