// Where a chosen search hit gets marked: the places of the query (ordered)
// or of each of its words (unordered) in the shown line, as character
// ranges of the displayed text, which is what a text pane counts in.
#pragma once

#include <string_view>
#include <vector>

namespace core {

struct MarkRange {
  long start = 0;   // in characters of the displayed line, from 0
  long length = 0;  // in characters
  bool operator==(const MarkRange&) const = default;
};

// Occurrences of `query` in the ASCII-lower-cased line, found left to right
// without overlapping each other; `query` is compared as given (the caller
// lower-cases a Latin query). As in the Arabic search, an occurrence is the
// query byte for byte or, with the combining marks of both put in canonical
// order, the ordered query in the ordered line. Each mark covers whole
// characters with the combining marks that follow them, on the line's own
// characters, so for any bytes a mark is never empty, never starts or ends
// inside a character and never reaches past the line. Empty query: nothing.
std::vector<MarkRange> OrderedMarks(std::string_view line, std::string_view query);

// Each space-separated word of `query` looked for on its own over the whole
// line (words may overlap each other); empty words mark nothing.
std::vector<MarkRange> UnorderedMarks(std::string_view line, std::string_view query);

}  // namespace core
