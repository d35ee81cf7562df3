// References and the Indonesian word rule on any bytes. The first input
// byte picks which:
//  - even: ReadReference on the rest. A reference is one or more ranges of
//    real verses in order; a search carries no error; and one token shaped
//    like a range of numbers reads exactly as the tools' range reader
//    reads it.
//  - odd: IndonesianWordMatches on two pieces (a word, a query). A word
//    matches itself, nothing matches an empty query, and a word holds the
//    letters of every query it matches (all but the first, which meN- and
//    peN- may drop).
#include <string>

#include "core/scripture/verse_reference.h"
#include "core/scripture/verses.h"
#include "core/search/indonesian_search.h"
#include "fuzz_support.h"

namespace {

bool IsRangeShape(const std::string& text) {
  if (text.empty() || text[0] < '0' || text[0] > '9') return false;
  return text.find_first_not_of("0123456789:-") == std::string::npos;
}

void ReferenceHolds(const std::string& text) {
  const core::ReferenceReading reading = core::ReadReference(text);
  switch (reading.kind) {
    case core::ReferenceReading::kReference: {
      fuzz::Check(!reading.ranges.empty(), "a reference names verses");
      for (const core::VerseRange& range : reading.ranges) {
        const int first = core::GlobalNumber(range.first);
        const int last = core::GlobalNumber(range.last);
        fuzz::Check(first > 0 && last > 0, "both ends are verses");
        fuzz::Check(first <= last, "the first end comes first");
      }
      fuzz::Check(reading.error.empty(), "a reference carries no error");
      break;
    }
    case core::ReferenceReading::kError:
      fuzz::Check(!reading.error.empty(), "an error says why");
      break;
    case core::ReferenceReading::kSearch:
      fuzz::Check(reading.error.empty(), "a search carries no error");
      break;
  }
  if (IsRangeShape(text)) {
    std::string error;
    const auto range = core::ParseVerseRange(text, &error);
    fuzz::Check((reading.kind == core::ReferenceReading::kReference) == range.has_value(),
                "a range of numbers reads as the range reader reads it");
    fuzz::Check(reading.kind != core::ReferenceReading::kSearch, "a range of numbers is no search");
    if (range) {
      fuzz::Check(reading.ranges.size() == 1 && reading.ranges[0].first == range->first &&
                      reading.ranges[0].last == range->last,
                  "the same verses as the range reader");
    }
  }
}

void WordRuleHolds(const std::string& word, const std::string& query) {
  const bool matches = core::IndonesianWordMatches(word, query);
  if (!query.empty() && word == query) fuzz::Check(matches, "a word matches itself");
  if (query.empty()) fuzz::Check(!matches, "an empty query matches nothing");
  if (matches) {
    fuzz::Check(word.find(query.substr(1)) != std::string::npos,
                "a word holds the letters of a query it matches");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::Input input(data, size);
  const std::uint8_t choice = input.Byte();
  if (choice % 2 == 0) {
    ReferenceHolds(input.Piece());
  } else {
    const std::string word = input.Piece();
    WordRuleHolds(word, input.Piece());
  }
  return 0;
}
