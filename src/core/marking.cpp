#include "core/marking.h"

#include <string>

#include "core/search.h"
#include "core/text.h"

namespace core {
namespace {

// Appends the places of `query` in `lowered` (the line, lower-cased). Each
// occurrence is looked for after the end of the one before, so no byte of
// the line is marked twice for one query and only real occurrences are
// marked. Offsets are counted the way the pane counts: in displayed
// characters of the original line.
void AppendMarks(std::string_view lowered, std::string_view query, std::vector<MarkRange>& marks) {
  if (query.empty()) return;
  std::size_t from = 0;
  while (true) {
    const std::size_t at = lowered.find(query, from);
    if (at == std::string_view::npos) return;
    const std::size_t end = at + query.size();
    const long start = DisplayCharCount(lowered.substr(0, at));
    const long stop = DisplayCharCount(lowered.substr(0, end));
    marks.push_back({start, stop - start});
    from = end;
  }
}

}  // namespace

std::vector<MarkRange> OrderedMarks(std::string_view line, std::string_view query) {
  std::vector<MarkRange> marks;
  const std::string lowered = LowerAscii(line);
  AppendMarks(lowered, query, marks);
  return marks;
}

std::vector<MarkRange> UnorderedMarks(std::string_view line, std::string_view query) {
  std::vector<MarkRange> marks;
  const std::string lowered = LowerAscii(line);
  std::vector<std::string> words;
  SplitWords(' ', query, words);
  for (const std::string& word : words) AppendMarks(lowered, word, marks);
  return marks;
}

}  // namespace core
