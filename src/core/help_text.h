// The lines of the help window's text: a heading, the usage notes (only once
// the user has asked for help) and the closing lines about the maker.
#pragma once

#include <string>
#include <vector>

namespace core {

// The closing lines, assembled from the character table by the caller.
struct HelpClosingTexts {
  std::string author_heading;  // 7 characters
  std::string maker;           // 14
  std::string advice;          // 83
  std::string copyright;       // 49
  std::string free_notice;     // 47
  std::string web_address;     // 17, appended to "Dapatkan software menarik lainnya di "
};

// 34 lines when help was requested, 9 otherwise.
std::vector<std::string> HelpLines(bool help_requested, const HelpClosingTexts& closing);

}  // namespace core
