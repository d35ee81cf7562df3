// The desktop search on what a desktop may send and a translation of any
// bytes: an answer holds at most 30 verses, none twice, each a real verse
// whose id reads back; a narrowed answer keeps only previous verses unless
// it names verses by reference; and a description, for any matched
// stretches, is valid text cut from the translation.
#include <glib.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/scripture/verse_store.h"
#include "core/search/desktop_search.h"
#include "fuzz_support.h"

namespace {

bool InTranslation(std::string description, const std::string& text) {
  const std::string ellipsis = "\xE2\x80\xA6";
  if (description.rfind(ellipsis, 0) == 0) description.erase(0, ellipsis.size());
  if (description.size() >= ellipsis.size() &&
      description.compare(description.size() - ellipsis.size(), ellipsis.size(), ellipsis) == 0) {
    description.erase(description.size() - ellipsis.size());
  }
  return text.find(description) != std::string::npos;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::Input input(data, size);
  const std::string typed = input.Piece();
  gchar* valid = g_utf8_make_valid(input.Piece().c_str(), -1);
  const std::string translation = valid;
  g_free(valid);
  const std::string arabic = input.Piece();

  // A fresh store for every input: a table keeps every text it was given.
  core::VerseStore store;
  for (const core::Verse verse : {core::Verse{1, 1}, core::Verse{2, 255}, core::Verse{114, 6}}) {
    store.translation.Set(verse.surah, verse.verse, translation);
    store.arabic.Set(verse.surah, verse.verse, arabic);
  }
  const core::DesktopSearch search(store);

  std::vector<core::Verse> previous;
  for (std::uint8_t n = input.Byte() % 4; n > 0; --n) {
    previous.push_back(input.Byte() % 2 ? core::Verse{2, 255} : core::Verse{1, 1});
  }
  const std::vector<core::DesktopResult> answer = search.Answer(typed);
  const std::vector<core::DesktopResult> narrowed = search.Narrow(previous, typed);
  for (const auto* results : {&answer, &narrowed}) {
    fuzz::Check(results->size() <= core::DesktopSearch::kMostResults, "at most 30 results");
    std::vector<core::Verse> seen;
    for (const core::DesktopResult& result : *results) {
      fuzz::Check(core::VerseOfResultId(core::ResultId(result.verse)) == result.verse,
                  "a result's id names its verse");
      fuzz::Check(std::find(seen.begin(), seen.end(), result.verse) == seen.end(),
                  "no verse twice");
      seen.push_back(result.verse);
      const std::string description = search.Description(result);
      fuzz::Check(g_utf8_validate(description.c_str(), -1, nullptr), "a description is text");
    }
  }
  const bool named = std::any_of(narrowed.begin(), narrowed.end(),
                                 [](const core::DesktopResult& r) { return r.reference; });
  if (!previous.empty() && !named) {
    for (const core::DesktopResult& result : narrowed) {
      fuzz::Check(std::find(previous.begin(), previous.end(), result.verse) != previous.end(),
                  "narrowing keeps only previous verses");
    }
  }

  // Stretches anywhere in the translation, even across characters.
  core::DesktopResult chosen{{2, 255}, false, {}, typed};
  while (!input.Done()) {
    const std::size_t begin = (input.Byte() << 8 | input.Byte()) % (translation.size() + 2);
    const std::size_t end = begin + input.Byte();
    chosen.translation.push_back({begin, end});
  }
  const std::string description = search.Description(chosen);
  fuzz::Check(g_utf8_validate(description.c_str(), -1, nullptr), "a description is text");
  fuzz::Check(InTranslation(description, translation), "a description is cut from the text");
  return 0;
}
