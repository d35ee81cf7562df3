// Where an exact search's query stands in a line: the places of the query
// (ordered) or of each of its words (unordered), as byte ranges of the
// line. A text pane counts in characters; the window turns the ranges into
// its offsets where it marks them (CharacterOffset in core/base/text.h).
#pragma once

#include <string_view>
#include <vector>

#include "core/search/verse_match.h"

namespace core {

// Occurrences of `query` in the ASCII-lower-cased line, found left to right
// without overlapping each other; `query` is compared as given (the caller
// lower-cases a Latin query). As in the Arabic search, an occurrence is the
// query byte for byte or, with the combining marks of both put in canonical
// order, the ordered query in the ordered line. Each mark covers whole
// characters with the combining marks that follow them, on the line's own
// characters, so for any bytes a mark is never empty, never starts or ends
// inside a character and never reaches past the line. Empty query: nothing.
std::vector<ByteRange> OrderedMarks(std::string_view line, std::string_view query);

// Each space-separated word of `query` looked for on its own over the whole
// line, word after word (so the marks of two words may overlap and need
// not be in order); empty words mark nothing.
std::vector<ByteRange> UnorderedMarks(std::string_view line, std::string_view query);

}  // namespace core
