// Marking on any bytes: every mark is a non-empty range of whole
// characters within the line; one query's marks follow each other without
// overlapping; and each ordered mark covers a place where the query (or,
// marks ordered, its canonical order) occurs.
#include <string>
#include <vector>

#include "core/base/text.h"
#include "core/search/marking.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::Input input(data, size);
  const std::string query = input.Piece();
  const std::string line = input.Rest();
  const std::vector<fuzz::Char> chars = fuzz::Chars(line);
  const long count = static_cast<long>(chars.size());
  fuzz::Check(core::DisplayCharCount(line) == count, "characters counted as the screen does");

  long end = 0;
  const std::string lowered = fuzz::Lower(line);
  const std::string ordered_query = fuzz::CanonicalOrder(query);
  for (const core::MarkRange& m : core::OrderedMarks(line, query)) {
    fuzz::Check(m.length > 0, "no empty or negative mark");
    fuzz::Check(m.start >= end, "ordered marks follow each other");
    fuzz::Check(m.start + m.length <= count, "no mark past the line");
    end = m.start + m.length;
    // The marked characters, as bytes, hold the query one way or the other.
    const std::size_t from = chars[static_cast<std::size_t>(m.start)].at;
    const fuzz::Char& last = chars[static_cast<std::size_t>(end - 1)];
    const std::string marked = lowered.substr(from, last.at + last.length - from);
    fuzz::Check(marked.find(query) != std::string::npos ||
                    fuzz::CanonicalOrder(marked).find(ordered_query) != std::string::npos,
                "a mark covers an occurrence");
  }
  if (query.empty()) {
    fuzz::Check(
        core::OrderedMarks(line, query).empty() && core::UnorderedMarks(line, query).empty(),
        "an empty query marks nothing");
  }
  for (const core::MarkRange& m : core::UnorderedMarks(line, query)) {
    fuzz::Check(m.length > 0 && m.start >= 0 && m.start + m.length <= count,
                "unordered marks within the line");
  }
  return 0;
}
