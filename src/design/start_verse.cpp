#include "design/start_verse.h"

#include <glib.h>

#include <cstdio>
#include <string_view>

#include "core/base/shown_text.h"
#include "core/base/text.h"
#include "core/scripture/catalogue.h"

namespace core {

StartVerse StartVerseFromArguments(const std::vector<std::string>& arguments) {
  StartVerse start;
  if (arguments.empty()) return start;
  if (arguments.size() > 1) {
    start.problem = "terlalu banyak argumen: hanya satu ayat S:V yang diterima, misalnya 2:255";
    return start;
  }
  const std::string_view text = arguments[0];
  const std::string named = "ayat \"" + ShownText(text) + "\" ";
  const std::size_t colon = text.find(':');
  const auto surah = DigitsValue(text.substr(0, colon));
  const auto verse =
      colon == std::string_view::npos ? std::nullopt : DigitsValue(text.substr(colon + 1));
  if (!surah || !verse) {
    start.problem = named + "tidak dapat dibaca: tulis S:V, misalnya 2:255";
  } else if (const auto why = OutsideCatalogue({*surah, *verse})) {
    start.problem = named + "tidak berlaku: " + *why;
  } else {
    start.verse = Verse{*surah, *verse};
  }
  return start;
}

}  // namespace core
