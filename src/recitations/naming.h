// How per-verse recitation sets name their files, and the name the reader
// looks for. Sets come in three layouts:
//  - surah and verse in six digits, flat: 002255.mp3;
//  - one folder per surah: 002/255.mp3 or 2/255.mp3;
//  - the verse's position in the whole Quran: 262.mp3 (1 to 6236).
// The extension is .mp3 or .wav in any case; anything else is not a recitation.
#pragma once

#include <string>
#include <string_view>

#include "core/verses.h"

namespace recitations {

enum class Layout { kSurahVerse, kSurahFolder, kGlobalNumber };
inline constexpr int kLayoutCount = 3;

// "SSSVVV", "SSS/VVV", "N (nomor ayat 1-6236)".
std::string_view LayoutName(Layout layout);

struct NamedFile {
  enum Kind {
    kRecitation,      // verse, layout and extension are set
    kVerseZero,       // the opening before verse 1 (001000.mp3); layout set
    kOutOfCatalogue,  // an audio name in a layout, numbers beyond the catalogue
    kNotRecitation,   // any other file
  } kind = kNotRecitation;
  Layout layout = Layout::kSurahVerse;
  core::Verse verse;
  std::string extension;  // ".mp3" or ".wav", lower case
};

// What a file inside a set stands for; `path` is relative, '/'-separated.
// Only its last two parts count, so a set inside a top folder reads the same.
NamedFile ClassifyName(std::string_view path);

}  // namespace recitations
