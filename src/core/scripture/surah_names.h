// Surah names as Indonesians type them: "yasin", "Al-Kahfi", "al kahf",
// "ali imran", "Yaasiin", and in the pesantren spelling, "ar-rohman",
// "thoha", "qof", "al-qoshosh", "ghofir". A typed name and every known name
// of a surah (the catalogue's Latin name, the other names in
// facts/surah_name_variants.h and the sourced names of
// facts/surah_other_names.h) are compared by their keys (NameKeys). A
// leading article (al, an, ar, as, asy, ...) followed by a space or hyphen
// may be left out: "kahfi" and "al-kahfi" are the same name, but "Ali
// 'Imran" and "Alam Nasyrah" begin with no article.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace core {

// The keys a name is compared by: Latin accents folded (ā, ḥ, ṣ), lower
// case, no spaces, hyphens, dots or apostrophes, and the letters that
// spellings of one Arabic sound differ in made one: sy, sh and ts are s;
// dz and zh are z; kh is x; gh is g; q is k; dl is d; th is t or s and dh
// is d or z (hence more than one key); o after r, q, k, g, h, t, s, d or z
// is a (the pesantren "rohman", "qof"); y and w before no vowel are i and
// u ("layl", "tawbah"); each run of one letter is written once; a final
// "ah" of a key of six letters or more is "a" ("al-baqarah" and
// "al-baqara" are one name; "allah" stays).
std::vector<std::string> NameKeys(std::string_view name);

// The name without a leading article that a space or hyphen follows.
std::string_view WithoutArticle(std::string_view name);

// The surah a typed name names, or nothing. Beside its keys, the typed
// name is also read without the vowel Indonesian spelling puts into a
// closing pair of consonants, the vowel before them repeated: "al-qadar"
// (Al-Qadr), "as-sajadah" (As-Sajdah), "al-fajar" (Al-Fajr); a typed name
// that is itself a known name is read as that name first.
std::optional<int> SurahByName(std::string_view typed);

// The surah a lone typed word names by the plain rule alone, or nothing:
// Latin accents folded, lower case, no apostrophes, each run of one vowel
// written once, o read as a after r, q, k, g, h, t, s, d or z, gh as g
// ("thoha", "qof", "ibrohim", "ghofir", "gafir" still name their surahs;
// no Indonesian word is a surah's name with g for gh). A lone word is just
// as likely a word of the translation, which the looser rules of NameKeys
// would take for a surah: "kalam" (q as k), "suara" (sy as s), "atur" (the
// article's doubled letter written once).
std::optional<int> SurahByPlainName(std::string_view typed);

// The surah an Arabic name names: the name as the surah file writes it,
// compared with marks and tatweel dropped, every alef with hamza or madda
// as a bare alef, alef maqsura as yeh and teh marbuta as heh; the article
// ال may be left out. Nothing for any other text.
std::optional<int> SurahByArabicName(std::string_view typed);

// The `count` surahs whose names are closest to a typed name (fewest
// letters to change in the keys), closest first.
std::vector<int> ClosestSurahs(std::string_view typed, std::size_t count);

// The surahs, at most `count`, whose names (by NameKeys) are within a
// letter or two of a typed name that names none plainly (one letter for
// keys of up to six letters, two beyond), closest first: "yasn" and
// "al-baqorat" for a hint. Nothing for a name shorter than three letters or
// holding a digit.
std::vector<int> NearSurahs(std::string_view typed, std::size_t count);

// The name of surah s offered for completion: the catalogue's Latin name
// in lower case, words joined by hyphens, no apostrophes, each run of one
// vowel written once ("ali-imran", "al-baqarah", "yasin").
std::string CompletionName(int surah);

}  // namespace core
