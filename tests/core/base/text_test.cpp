// Whole-number parsing and the text shown on screen for raw data bytes.
#include "core/base/text.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

TEST(WholeNumber, AcceptsOnlyPlainDecimalIntegers) {
  struct Case {
    std::string text;
    std::optional<int> value;
  };
  const std::vector<Case> cases = {
      {"2", 2},
      {" 255 ", 255},
      {"+7", 7},
      {"-3", -3},
      {"007", 7},
      {"2147483647", 2147483647},
      {"-2147483648", -2147483647 - 1},
      {"", std::nullopt},
      {"   ", std::nullopt},
      {"abc", std::nullopt},
      {"2.0", std::nullopt},
      {"1e2", std::nullopt},
      {"0x2", std::nullopt},
      {"$2", std::nullopt},
      {"2 3", std::nullopt},
      {"+", std::nullopt},
      {"--2", std::nullopt},
      {"2147483648", std::nullopt},
      {"99999999999", std::nullopt},
      {"\t2", std::nullopt},
      {"\xd9\xa2", std::nullopt},  // Arabic-Indic digit two
  };
  for (const Case& c : cases) {
    EXPECT_EQ(core::ParseWholeNumber(c.text), c.value) << '"' << c.text << '"';
  }
}

TEST(DisplayText, InvalidBytesShowAsReplacementAndCountAsOneCharacterEach) {
  struct Case {
    std::string raw;
    std::string shown;
    long chars;
  };
  const std::vector<Case> cases = {
      {"abc", "abc", 3},
      {"\xd8\xa8\xd8\xb3\xd9\x85", "\xd8\xa8\xd8\xb3\xd9\x85", 3},  // Arabic: 3 letters
      {"a\xffz", "a\xEF\xBF\xBDz", 3},
      {"\xd8", "\xEF\xBF\xBD", 1},  // cut-off sequence
      {"\xe2\x82", "\xEF\xBF\xBD\xEF\xBF\xBD", 2},
      {std::string("a\0b", 3),
       "a\xEF\xBF\xBD"
       "b",
       3},
      {"\xc0\x80", "\xEF\xBF\xBD\xEF\xBF\xBD", 2},                  // overlong NUL
      {"\xed\xa0\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD", 3},  // a surrogate
      {"", "", 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(core::DisplayUtf8(c.raw), c.shown);
    EXPECT_EQ(core::DisplayCharCount(c.raw), c.chars);
    EXPECT_EQ(core::DisplayCharCount(core::DisplayUtf8(c.raw)), c.chars);
    EXPECT_EQ(core::IsDisplayUtf8(c.raw), c.raw == c.shown);
  }
  EXPECT_EQ(core::LowerAscii("ABC \xc3\x89z"), "abc \xc3\x89z");  // É is not folded
}

TEST(CanonicalMarkOrder, SortsEachRunOfMarksByClassStably) {
  struct Case {
    const char* what;
    std::string text;
    std::string ordered;
  };
  const std::vector<Case> cases = {
      {"shadda (33) after fatha (30)", "\u0644\u0651\u064e", "\u0644\u064e\u0651"},
      {"already in order", "\u0644\u064e\u0651", "\u0644\u064e\u0651"},
      {"runs end at each letter", "\u0644\u0651\u064e\u0647\u0651\u0650",
       "\u0644\u064e\u0651\u0647\u0650\u0651"},
      {"equal classes keep their order", "a\u0301\u0300\u0323", "a\u0323\u0301\u0300"},
      {"marks at the start", "\u0651\u064e\u0644", "\u064e\u0651\u0644"},
      {"run at the end", "\u0644\u0653\u0651\u064e", "\u0644\u064e\u0651\u0653"},
      {"nothing composed or dropped", "\u0622\u0627\u0653\u0640", "\u0622\u0627\u0653\u0640"},
      {"invalid bytes stay and split runs", "\u0651\xff\u064e\u0651\xd9",
       "\u0651\xff\u064e\u0651\xd9"},
      {"empty", "", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(core::CanonicalMarkOrder(c.text), c.ordered) << c.what;
    std::string out = "kept";
    EXPECT_EQ(core::CanonicalMarkOrder(c.text, out), c.text != c.ordered) << c.what;
  }
}
