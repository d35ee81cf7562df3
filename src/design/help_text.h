// The lines of the help window's text: a heading, the usage notes (only once
// the user has asked for help) and the closing lines about the maker.
#pragma once

#include <string>
#include <vector>

#include "core/product/char_table.h"

namespace core {

// 34 lines when help was requested, 9 otherwise.
std::vector<std::string> HelpLines(bool help_requested, const HelpClosingTexts& closing);

}  // namespace core
