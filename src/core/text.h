// Small text helpers shared by the search, the marking and the windows.
// Texts are UTF-8 byte strings; only ASCII A-Z is ever case-folded.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace core {

// Lower-cases the bytes 'A'..'Z' only; every other byte stays.
std::string LowerAscii(std::string_view text);

// A whole number: optional leading and trailing spaces around an optional
// sign and one or more decimal digits, within the range of int. Anything
// else gives no value.
std::optional<int> ParseWholeNumber(std::string_view text);

// Decimal text of n, no leading zeros or grouping.
std::string Decimal(long n);

// The text as it may be handed to the screen: valid UTF-8, every byte that
// does not start a valid sequence shown as U+FFFD.
std::string DisplayUtf8(std::string_view text);

// Number of characters that DisplayUtf8(text) has: a valid sequence counts
// one, each byte of an invalid sequence counts one.
long DisplayCharCount(std::string_view text);

}  // namespace core
