// Marking on any bytes: every mark is a non-empty byte range of whole
// characters within the line, which the pane's character offsets find
// again; one query's marks follow each other without overlapping; and each
// ordered mark covers a place where the query (or, marks ordered, its
// canonical order) occurs.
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
  fuzz::Check(core::DisplayCharCount(line) == static_cast<long>(chars.size()),
              "characters counted as the screen does");

  // For each byte where a character starts (and the line's end), the
  // number of characters before it; -1 inside a character.
  std::vector<long> index(line.size() + 1, -1);
  for (std::size_t k = 0; k < chars.size(); ++k) index[chars[k].at] = static_cast<long>(k);
  index[line.size()] = static_cast<long>(chars.size());
  auto whole = [&](const core::ByteRange& m) {
    return m.begin < m.end && m.end <= line.size() && index[m.begin] >= 0 && index[m.end] >= 0;
  };

  std::size_t end = 0;
  const std::string lowered = fuzz::Lower(line);
  const std::string ordered_query = fuzz::CanonicalOrder(query);
  for (const core::ByteRange& m : core::OrderedMarks(line, query)) {
    fuzz::Check(whole(m), "a mark is whole characters within the line");
    fuzz::Check(m.begin >= end, "ordered marks follow each other");
    fuzz::Check(core::CharacterOffset(line, m.begin) == index[m.begin] &&
                    core::CharacterOffset(line, m.end) == index[m.end],
                "a mark's characters counted as the pane counts them");
    end = m.end;
    // The marked bytes hold the query one way or the other.
    const std::string marked = lowered.substr(m.begin, m.end - m.begin);
    fuzz::Check(marked.find(query) != std::string::npos ||
                    fuzz::CanonicalOrder(marked).find(ordered_query) != std::string::npos,
                "a mark covers an occurrence");
  }
  if (query.empty()) {
    fuzz::Check(
        core::OrderedMarks(line, query).empty() && core::UnorderedMarks(line, query).empty(),
        "an empty query marks nothing");
  }
  for (const core::ByteRange& m : core::UnorderedMarks(line, query)) {
    fuzz::Check(whole(m), "unordered marks are whole characters within the line");
  }
  return 0;
}
