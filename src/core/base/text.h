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

// The text of a string GLib allocated (a gchar*), which is then freed; ""
// for a null pointer.
std::string TakeString(char* text);

// The text as it may be handed to the screen: valid UTF-8, every byte that
// does not start a valid sequence shown as U+FFFD.
std::string DisplayUtf8(std::string_view text);

// Whether DisplayUtf8(text) would give the text unchanged.
bool IsDisplayUtf8(std::string_view text);

// Number of characters that DisplayUtf8(text) has: a valid sequence counts
// one, each byte of an invalid sequence counts one.
long DisplayCharCount(std::string_view text);

// Characters of the text before byte `byte` (at most its size), counted as
// DisplayCharCount counts them. The searches give byte ranges; a text pane
// and a JSON reader count in characters, and this is where one becomes the
// other.
long CharacterOffset(std::string_view text, std::size_t byte);

// Bytes of the character at text[i] (i < size) as DisplayCharCount counts
// it: the length of a valid sequence, or 1 for a byte that starts none.
std::size_t DisplayCharLength(std::string_view text, std::size_t i);

// Whether text[i] starts a valid sequence (NUL excluded) and, if so, the
// canonical combining class of its character; 0 for a byte that starts
// none. A character of class 0 starts a cluster; one of another class is a
// combining mark that belongs to the character before it.
int CombiningClassAt(std::string_view text, std::size_t i, std::size_t* length);

// The text with every run of combining marks (characters of class other
// than 0) stably sorted by combining class, as Unicode's canonical
// ordering does; nothing is composed, decomposed or dropped, and bytes that
// start no valid sequence stay where they are, as characters of class 0.
// Gives false and leaves `out` alone when the text is already in that order.
bool CanonicalMarkOrder(std::string_view text, std::string& out);
std::string CanonicalMarkOrder(std::string_view text);

}  // namespace core
