// Passages by the popular names Indonesians call them by: "ayat kursi"
// (2:255), "tiga qul" (112-114), "juz amma" (juz 30). The names and their
// verses are facts/passage_names.h; a typed name is compared with them by
// the keys of surah_names.h, so "Ayatul Kursi", "ayat al-kursi" and "ayat
// kursiy" are one name.
#pragma once

#include <optional>
#include <string_view>

#include "core/scripture/verses.h"

namespace core {

// The verses a typed passage name stands for, or nothing.
std::optional<VerseRange> PassageByName(std::string_view typed);

}  // namespace core
