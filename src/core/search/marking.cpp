#include "core/search/marking.h"

#include <algorithm>
#include <string>

#include "core/base/text.h"
#include "core/search/exact_search.h"

namespace core {
namespace {

// The line split into clusters: a character of combining class 0 (or a
// byte that starts no valid character) with the combining marks after it;
// marks at the very start form a cluster of their own. Ordering marks
// canonically moves them only within their cluster, so the clusters lie at
// the same bytes in the line and in its ordered form.
class Clusters {
 public:
  explicit Clusters(std::string_view line) : size_(line.size()) {
    for (std::size_t i = 0; i < line.size();) {
      std::size_t length = 0;
      const int cc = CombiningClassAt(line, i, &length);
      if (cc == 0 || i == 0) starts_.push_back(i);
      i += length;
    }
  }

  // The cluster holding byte `at` (< the line's size): its start.
  std::size_t StartOf(std::size_t at) const { return starts_[IndexOf(at)]; }
  // The cluster holding byte `at`: its end.
  std::size_t EndOf(std::size_t at) const {
    const std::size_t next = IndexOf(at) + 1;
    return next < starts_.size() ? starts_[next] : size_;
  }

 private:
  std::size_t IndexOf(std::size_t at) const {
    const auto it = std::upper_bound(starts_.begin(), starts_.end(), at);
    return static_cast<std::size_t>(it - starts_.begin()) - 1;
  }

  std::size_t size_;
  std::vector<std::size_t> starts_;  // byte offsets, ascending, first 0
};

// Appends the places of `query` in `lowered` (the line, lower-cased). A
// place is where the line holds the query byte for byte, or where the
// line's canonical mark order (`ordered`) holds the query's. Each mark
// covers whole clusters, so it never starts or ends inside a character and
// a letter is marked with its marks; found that way the marks of a place
// found in the ordered form lie on the same characters of the line. Each
// place is looked for after the end of the mark before, so no character is
// marked twice for one query.
void AppendMarks(std::string_view lowered, std::string_view ordered, const Clusters& clusters,
                 std::string_view query, std::vector<ByteRange>& marks) {
  if (query.empty()) return;
  const std::string ordered_query = CanonicalMarkOrder(query);
  const bool same = ordered == lowered && ordered_query == query;
  std::size_t from = 0;
  while (from < lowered.size()) {
    const std::size_t typed = lowered.find(query, from);
    const std::size_t canonical = same ? std::string_view::npos : ordered.find(ordered_query, from);
    std::size_t begin = typed;
    std::size_t end = typed == std::string_view::npos ? 0 : typed + query.size();
    if (canonical < typed) {
      begin = canonical;
      end = canonical + ordered_query.size();
    }
    if (begin == std::string_view::npos) return;
    const std::size_t last = clusters.EndOf(end - 1);
    marks.push_back({clusters.StartOf(begin), last});
    from = last;
  }
}

struct PreparedLine {
  explicit PreparedLine(std::string_view line)
      : lowered(LowerAscii(line)), ordered(CanonicalMarkOrder(lowered)), clusters(lowered) {}
  std::string lowered;
  std::string ordered;
  Clusters clusters;
};

}  // namespace

std::vector<ByteRange> OrderedMarks(std::string_view line, std::string_view query) {
  std::vector<ByteRange> marks;
  const PreparedLine prepared(line);
  AppendMarks(prepared.lowered, prepared.ordered, prepared.clusters, query, marks);
  return marks;
}

std::vector<ByteRange> UnorderedMarks(std::string_view line, std::string_view query) {
  std::vector<ByteRange> marks;
  const PreparedLine prepared(line);
  std::vector<std::string> words;
  SplitWords(' ', query, words);
  for (const std::string& word : words) {
    AppendMarks(prepared.lowered, prepared.ordered, prepared.clusters, word, marks);
  }
  return marks;
}

}  // namespace core
