// Both searches in both modes against the plain model: an entry is a hit
// when every piece (the query, or each space-separated word) occurs in the
// lower-cased entry or, for the Arabic search only, when its canonical mark
// order occurs in the entry's canonical mark order.
#include <string>
#include <string_view>
#include <vector>

#include "core/search/exact_search.h"
#include "fuzz_support.h"

namespace {

bool ModelHolds(std::string_view entry, const std::vector<std::string>& pieces, bool arabic) {
  const std::string lowered = fuzz::Lower(entry);
  const std::string ordered = fuzz::CanonicalOrder(lowered);
  for (const std::string& piece : pieces) {
    if (piece.empty()) return false;
    if (lowered.find(piece) != std::string::npos) continue;
    if (arabic && ordered.find(fuzz::CanonicalOrder(piece)) != std::string::npos) continue;
    return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::Input input(data, size);
  const std::uint8_t flags = input.Byte();
  const core::SearchScript script =
      (flags & 1) ? core::SearchScript::kArabic : core::SearchScript::kLatin;
  const core::WordOrder mode = (flags & 2) ? core::WordOrder::kAnyOrder : core::WordOrder::kPhrase;
  const std::string query = input.Piece();

  // A fresh store for every input: a table keeps every text it was given.
  core::VerseStore store;
  core::VerseCounts counts{};
  counts[1] = 3;
  counts[2] = 3;
  core::VerseTable& table =
      script == core::SearchScript::kArabic ? store.arabic : store.translation;
  for (int s = 1; s <= 2; ++s) {
    for (int v = 0; v <= 3; ++v) table.Set(s, v, input.Piece());
  }

  const bool arabic = script == core::SearchScript::kArabic;
  const std::string effective = arabic ? query : fuzz::Lower(query);
  std::vector<std::string> pieces;
  if (mode == core::WordOrder::kPhrase) {
    pieces = {effective};
  } else if (!effective.empty()) {
    std::size_t start = 0;
    for (std::size_t end; (end = effective.find(' ', start)) != std::string::npos;
         start = end + 1) {
      pieces.push_back(effective.substr(start, end - start));
    }
    pieces.push_back(effective.substr(start));
  }

  std::vector<std::pair<int, int>> expected;
  for (int s = 1; s <= core::kSurahCount; ++s) {
    for (int v = 0; v <= counts[s]; ++v) {
      if (ModelHolds(table.At(s, v), pieces, arabic)) expected.emplace_back(s, v);
    }
  }
  std::vector<std::pair<int, int>> found;
  for (const core::FoundVerse& hit : core::RunSearch(store, {query, mode, script}, counts)) {
    found.emplace_back(hit.verse.surah, hit.verse.verse);
    fuzz::Check(hit.arabic.empty() && hit.translation.empty(), "hits carry no ranges");
  }
  fuzz::Check(found == expected, "hits as the model finds them, in scan order");
  if (mode == core::WordOrder::kAnyOrder) {
    std::vector<std::string> words;
    core::SplitWords(' ', core::EffectiveQuery({query, mode, script}), words);
    fuzz::Check(words == pieces, "word list");
  }
  return 0;
}
