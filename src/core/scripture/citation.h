// The ways the program writes which verse it means, each where it is
// shown: "2:255" in references, ids and messages, "QS. Al Baqarah [2]: 255"
// under a copied verse, "(2/255)" before a translation in the panes,
// "Al Baqarah (2)/255" in the search window's rows, "2:255  Al Baqarah" in
// kelvanta-cari's listing, and runs of verses as "2:1-141".
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/scripture/verses.h"

namespace core {

// "2:255".
std::string VerseLabel(Verse verse);

// "QS. Al Baqarah [2]: 255": the catalogue's Latin name, as the desktop's
// search results name a verse and a copied verse is cited.
std::string QsCitation(Verse verse);

// "(2/255)", which opens the translation line of a verse in the panes.
std::string PaneCitation(Verse verse);

// "Al Baqarah (2)/62": a row of the search window, `name` being the entry
// 0 of the surah in the table searched (the Latin name, or the Arabic
// heading); verse 0 is that entry itself.
std::string SearchRowLabel(std::string_view name, Verse entry);

// "2:255  Al Baqarah": a verse's heading in kelvanta-cari's listing.
std::string ListingHeading(Verse verse);

// The verses not set, as ranges in catalogue order, joined across surahs:
// "1:3", "2:1-141", "2:143-114:6".
std::vector<std::string> MissingRanges(const VerseFlags& present);

}  // namespace core
