#include "core/search/query_bounds.h"

#include <glib.h>

#include <unordered_set>

#include "core/base/text.h"

namespace core {

bool QueryTooLong(std::string_view typed) {
  std::size_t characters = 0;
  std::size_t words = 0;
  bool in_word = false;
  for (std::size_t at = 0; at < typed.size(); at += DisplayCharLength(typed, at)) {
    if (++characters > kMostQueryCharacters) return true;
    const bool space = g_ascii_isspace(typed[at]);
    if (!space && !in_word && ++words > kMostQueryWords) return true;
    in_word = !space;
  }
  return false;
}

std::string DistinctWords(std::string_view typed) {
  std::string joined;
  std::unordered_set<std::string> seen;
  std::size_t at = 0;
  while (at < typed.size()) {
    while (at < typed.size() && g_ascii_isspace(typed[at])) ++at;
    std::size_t end = at;
    while (end < typed.size() && !g_ascii_isspace(typed[end])) ++end;
    if (end == at) break;
    const std::string_view word = typed.substr(at, end - at);
    if (seen.insert(LowerAscii(word)).second) {
      if (!joined.empty()) joined += ' ';
      joined.append(word);
    }
    at = end;
  }
  return joined;
}

}  // namespace core
