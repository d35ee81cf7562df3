#include "core/scripture/citation.h"

#include "core/base/text.h"
#include "core/scripture/catalogue.h"

namespace core {

std::string VerseLabel(Verse verse) { return Decimal(verse.surah) + ":" + Decimal(verse.verse); }

std::string QsCitation(Verse verse) {
  return "QS. " + std::string(LatinName(verse.surah)) + " [" + Decimal(verse.surah) +
         "]: " + Decimal(verse.verse);
}

std::string PaneCitation(Verse verse) {
  return "(" + Decimal(verse.surah) + "/" + Decimal(verse.verse) + ")";
}

std::string SearchRowLabel(std::string_view name, Verse entry) {
  std::string label(name);
  label += " (";
  label += Decimal(entry.surah);
  label += ")/";
  label += Decimal(entry.verse);
  return label;
}

std::string ListingHeading(Verse verse) {
  return VerseLabel(verse) + "  " + std::string(LatinName(verse.surah));
}

std::vector<std::string> MissingRanges(const VerseFlags& present) {
  std::vector<std::string> ranges;
  for (int n = 1; n <= kTotalVerses;) {
    if (present[n]) {
      ++n;
      continue;
    }
    int end = n;
    while (end < kTotalVerses && !present[end + 1]) ++end;
    const Verse first = *VerseAt(n), last = *VerseAt(end);
    std::string range = VerseLabel(first);
    if (end > n) {
      range += "-" + (last.surah == first.surah ? Decimal(last.verse) : VerseLabel(last));
    }
    ranges.push_back(std::move(range));
    n = end + 1;
  }
  return ranges;
}

}  // namespace core
