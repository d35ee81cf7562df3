#include "core/marking.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace core {
namespace {

struct MarkCase {
  const char* what;
  std::string line;
  std::string query;
  std::vector<MarkRange> marks;
};

std::string Describe(const std::vector<MarkRange>& marks) {
  std::string out;
  for (const MarkRange& m : marks) {
    out += "[" + std::to_string(m.start) + "," + std::to_string(m.length) + ")";
  }
  return out;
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
    EXPECT_EQ(Describe(OrderedMarks(c.line, c.query)), Describe(c.marks))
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
    EXPECT_EQ(Describe(UnorderedMarks(c.line, c.query)), Describe(c.marks))
        << c.what << ": \"" << c.query << "\" in \"" << c.line << "\"";
  }
}

}  // namespace
}  // namespace core
