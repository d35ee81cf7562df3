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
  const core::DesktopAnswer answer = search.Answer(typed);
  const core::DesktopAnswer narrowed = search.Narrow(previous, typed);
  for (const core::DesktopAnswer* results : {&answer, &narrowed}) {
    fuzz::Check(results->verses.size() <= core::DesktopSearch::kMostResults, "at most 30 results");
    fuzz::Check(results->named <= results->verses.size(), "named verses are verses of the answer");
    std::vector<core::Verse> seen;
    for (std::size_t i = 0; i < results->verses.size(); ++i) {
      const core::FoundVerse& found = results->verses[i];
      fuzz::Check(core::VerseOfResultId(core::ResultId(found.verse)) == found.verse,
                  "a result's id names its verse");
      fuzz::Check(std::find(seen.begin(), seen.end(), found.verse) == seen.end(), "no verse twice");
      fuzz::Check(i >= results->named || (found.arabic.empty() && found.translation.empty()),
                  "a verse named by reference has nothing marked");
      seen.push_back(found.verse);
      const std::string description = search.Description(*results, found.verse);
      fuzz::Check(g_utf8_validate(description.c_str(), -1, nullptr), "a description is text");
    }
  }
  if (!previous.empty() && narrowed.named == 0) {
    for (const core::FoundVerse& found : narrowed.verses) {
      fuzz::Check(std::find(previous.begin(), previous.end(), found.verse) != previous.end(),
                  "narrowing keeps only previous verses");
    }
  }

  // Stretches anywhere in the translation, even across characters.
  core::DesktopAnswer chosen{{{{2, 255}, {}, {}}}, 0, typed};
  while (!input.Done()) {
    const std::size_t begin = (input.Byte() << 8 | input.Byte()) % (translation.size() + 2);
    const std::size_t end = begin + input.Byte();
    chosen.verses[0].translation.push_back({begin, end});
  }
  const std::string description = search.Description(chosen, {2, 255});
  fuzz::Check(g_utf8_validate(description.c_str(), -1, nullptr), "a description is text");
  fuzz::Check(InTranslation(description, translation), "a description is cut from the text");
  return 0;
}
