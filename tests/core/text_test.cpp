// Whole-number parsing and the text shown on screen for raw data bytes.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "core/text.h"

TEST(WholeNumber, AcceptsOnlyPlainDecimalIntegers) {
  struct Case {
    std::string text;
    std::optional<int> value;
  };
  const std::vector<Case> cases = {
      {"2", 2},          {" 255 ", 255},        {"+7", 7},          {"-3", -3},
      {"007", 7},        {"2147483647", 2147483647}, {"-2147483648", -2147483647 - 1},
      {"", std::nullopt},           {"   ", std::nullopt},         {"abc", std::nullopt},
      {"2.0", std::nullopt},        {"1e2", std::nullopt},         {"0x2", std::nullopt},
      {"$2", std::nullopt},         {"2 3", std::nullopt},         {"+", std::nullopt},
      {"--2", std::nullopt},        {"2147483648", std::nullopt},  {"99999999999", std::nullopt},
      {"\t2", std::nullopt},        {"\xd9\xa2", std::nullopt},  // Arabic-Indic digit two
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
      {"\xd8", "\xEF\xBF\xBD", 1},                                   // cut-off sequence
      {"\xe2\x82", "\xEF\xBF\xBD\xEF\xBF\xBD", 2},
      {std::string("a\0b", 3), "a\xEF\xBF\xBD" "b", 3},
      {"", "", 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(core::DisplayUtf8(c.raw), c.shown);
    EXPECT_EQ(core::DisplayCharCount(c.raw), c.chars);
    EXPECT_EQ(core::DisplayCharCount(core::DisplayUtf8(c.raw)), c.chars);
  }
  EXPECT_EQ(core::LowerAscii("ABC \xc3\x89z"), "abc \xc3\x89z");  // É is not folded
}
