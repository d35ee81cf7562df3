// Surah names as Indonesians type them: "yasin", "Al-Kahfi", "al kahf",
// "ali imran", "Yaasiin". A typed name and every known name of a surah
// (the catalogue's Latin name and the other names in
// facts/surah_name_variants.h) are compared by their keys: lower case, no
// spaces, hyphens or apostrophes, and each run of one vowel written once
// ("Yaasiin" and "yasin" have the key "yasin"). A leading article (al, an,
// ar, as, asy, ...) followed by a space or hyphen may be left out: "kahfi"
// and "al-kahfi" are the same name, but "Ali 'Imran" and "Alam Nasyrah"
// begin with no article.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace core {

// The key a name is compared by (see above); the article is kept.
std::string SurahNameKey(std::string_view name);

// The surah a typed name names, or nothing.
std::optional<int> SurahByName(std::string_view typed);

// The surah an Arabic name names: the name as the surah file writes it,
// compared with marks and tatweel dropped, every alef with hamza or madda
// as a bare alef, alef maqsura as yeh and teh marbuta as heh; the article
// ال may be left out. Nothing for any other text.
std::optional<int> SurahByArabicName(std::string_view typed);

// The `count` surahs whose names are closest to a typed name (fewest
// letters to change in the keys), closest first.
std::vector<int> ClosestSurahs(std::string_view typed, std::size_t count);

// The name of surah s offered for completion: the catalogue's Latin name
// in lower case, words joined by hyphens, no apostrophes, each run of one
// vowel written once ("ali-imran", "al-baqarah", "yasin").
std::string CompletionName(int surah);

}  // namespace core
