// Printing what came from outside safely: a name or an argument may hold
// bytes that would move a terminal's cursor, retitle it or reorder the text
// around it.
#pragma once

#include <string>
#include <string_view>

namespace core {

// A text from outside (a file or entry name, a typed query or argument) as
// it may be printed on a terminal: valid
// UTF-8 stays as it is, except that C0 and C1 control characters, DEL and
// Unicode's bidirectional and format controls (U+200E, U+200F, U+202A to
// U+202E, U+2066 to U+2069) are written as escapes ("\n", "\x1b", "\u202e"),
// each byte that starts no valid character as "\xHH", and a backslash as
// "\\" so that no escape is ambiguous.
std::string ShownText(std::string_view text);

}  // namespace core
