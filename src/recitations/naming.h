// How per-verse recitation sets name their files. The layout is decided once
// from the whole set, checked against the catalogue, never guessed from one
// name:
//  - surah and verse in six digits: 002255.mp3;
//  - one folder per surah: 002/255.mp3, 2/255.mp3, "002 Al-Baqarah/255.mp3";
//  - the source itself one surah's folder, when its own name says which;
//  - the verse's position in the whole Quran: 262.mp3 (1 to 6236).
// The extension is .mp3 or .wav in any case; other audio formats are told
// apart, as the reader cannot play them.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/scripture/verses.h"

namespace recitations {

enum class Layout { kSurahVerse, kSurahFolder, kGlobalNumber, kOneSurah };

struct LayoutChoice {
  Layout layout = Layout::kSurahVerse;
  int surah = 0;  // for kOneSurah
  bool operator==(const LayoutChoice&) const = default;
};

// The files of a set that may be recitations, as the recognisers see them.
struct NamedSet;

// What a layout's recogniser makes of a whole set.
struct Recognition {
  enum Kind {
    kNo,       // the set is not in this layout
    kYes,      // it is (for kOneSurah, of `surah`)
    kRefused,  // it cannot be read in this layout or any other: `refusal`
  } kind = kNo;
  int surah = 0;
  std::string refusal;
  // Refused because the names fit several readings alike: the recordings'
  // lengths may still choose among them.
  bool open = false;
};

// One naming layout: how --susunan names it, how --help and the report
// describe it, and its recogniser. The table is in the order a set is
// tried: the first recogniser that does not say kNo decides.
struct LayoutKind {
  Layout layout;
  std::string_view option;  // the value of --susunan
  std::string_view help;    // as --help lists it
  Recognition (*recognise)(const NamedSet&);
};
extern const LayoutKind kLayouts[4];

// "SSSVVV", "SSS/VVV", "N (nomor ayat 1-6236)", "S (surat 2)".
std::string LayoutName(const LayoutChoice& choice);

// The value of --susunan: "SSSVVV", "SSS/VVV", "N", or "S" with `surah`
// (from --surat, 1 to 114; 0 when not given).
std::optional<LayoutChoice> ParseLayoutName(std::string_view text, int surah);

// The values of --susunan joined: "SSSVVV, SSS/VVV, N atau S" with
// (", ", " atau "), "SSSVVV|SSS/VVV|N|S" with ("|", "|").
std::string LayoutOptions(std::string_view separator, std::string_view last_separator);
// The layouts as --help lists them: "SSSVVV, SSS/VVV, N (nomor ayat
// 1-6236) atau S (satu folder surat, dengan --surat S)".
std::string LayoutHelp();

// The surah a folder's name stands for: exactly one number 1 to 114 among
// words in any order ("002", "2", "002 Al-Baqarah", "Surat 7 Al-A'raf",
// "[007] الأعراف"), or no number and a surah's name as the references or
// the surah file spell it ("Al-Kahfi", "الكهف"), never the nearest name.
// A bitrate ("64kbps", "128 K"), a count of verses ("286 Ayat"), a number
// above 114 and format words ("mp3", "VBR", "mono") are no part of it,
// so "002 - Al-Baqarah - 286 Ayat" is surah 2. `named` tells whether a number came with words, so
// that the name says the surah whatever the files hold.
std::optional<int> SurahOfFolderName(std::string_view name, bool* named = nullptr);

// The decision for a whole set: `paths` are the files of the set (relative,
// '/'-separated, normalised); `source_name` is the last part of the
// source's own path, for a source that is itself one surah's folder. Only
// names that may be recitations count. On a refusal, `refusal` says why in
// Indonesian.
struct LayoutDecision {
  std::optional<LayoutChoice> choice;
  std::string refusal;
  // The names fit several readings alike (one folder of numbers that may
  // be one surah's verses, or the Quran's first): PossibleReadings lists
  // them, and `refusal` stands unless the lengths choose.
  bool open = false;
};
LayoutDecision DecideLayout(const std::vector<std::string>& paths, std::string_view source_name);

// Every reading of the set under which each name that may be a
// recitation is a verse of the catalogue (for the readings of numbers
// alone, N and S, and of folders, no number twice in one place): the
// layouts in the table's order, and for S each surah the names fit. A
// reading the names decide is among them, beside the others the lengths
// weigh it against.
std::vector<LayoutChoice> PossibleReadings(const std::vector<std::string>& paths);

struct NamedFile {
  enum Kind {
    kRecitation,      // verse and extension are set
    kOpening,         // the opening before verse 1 (001000.mp3, 000000.mp3, 0.mp3)
    kOutOfCatalogue,  // an audio name whose numbers are beyond the catalogue
    kOtherFormat,     // an audio format the reader does not play; extension set
    kNotRecitation,   // any other file
  } kind = kNotRecitation;
  core::Verse verse;
  std::string extension;  // lower case, with its dot
};

// What a file of the set stands for in the layout chosen.
NamedFile ReadName(std::string_view path, const LayoutChoice& choice);

}  // namespace recitations
