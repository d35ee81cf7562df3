// A search that costs the desktop search provider about the most it takes
// on, for the test and the benchmark that set quick questions beside it:
// pieces of the longest verse (2:282), each a stretch of its text and so
// each finding it, within the bounds of a query (600 words, 4,000
// characters). No verse is left out early, so every piece is looked for
// through the whole text.
#pragma once

#include <glib.h>

#include <set>
#include <string>
#include <vector>

#include "core/search/query_bounds.h"

namespace long_search {

// The distinct pieces of `verse`'s words: each word whole, then its
// beginnings and endings cut before a letter (never inside a letter's
// marks), as many as the bounds allow. A beginning ending in ىٰ is left
// out: the search reads ىٰ inside a word as an alef, not at its end.
inline std::vector<std::string> Pieces(const std::string& verse) {
  std::vector<std::string> pieces;
  std::set<std::string> seen;
  std::size_t characters = 0;
  auto add = [&](const std::string& piece) {
    const std::size_t length = g_utf8_strlen(piece.c_str(), -1);
    if (piece.empty() || pieces.size() >= core::kMostQueryWords ||
        characters + length + 1 > core::kMostQueryCharacters ||
        g_str_has_suffix(piece.c_str(), "\xd9\x89\xd9\xb0") || !seen.insert(piece).second) {
      return;
    }
    pieces.push_back(piece);
    characters += length + 1;
  };
  gchar** words = g_strsplit(verse.c_str(), " ", -1);
  for (gchar** word = words; *word != nullptr; ++word) {
    const std::string whole = *word;
    std::vector<std::size_t> cuts;
    for (const gchar* at = g_utf8_next_char(*word); *at != '\0'; at = g_utf8_next_char(at)) {
      if (!g_unichar_ismark(g_utf8_get_char(at))) cuts.push_back(at - *word);
    }
    add(whole);
    for (const std::size_t cut : cuts) add(whole.substr(0, cut));
    for (const std::size_t cut : cuts) add(whole.substr(cut));
  }
  g_strfreev(words);
  return pieces;
}

}  // namespace long_search
