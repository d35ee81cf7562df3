// Verses as positions in the whole Quran and the ranges a user types
// ("2:255-260"). How a verse is written back is in citation.h.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace core {

struct Verse {
  int surah = 0;
  int verse = 0;
  bool operator==(const Verse&) const = default;
};

// Position of a verse in catalogue order, 1 (1:1) to 6236 (114:6); 0 for a
// verse outside the catalogue.
int GlobalNumber(Verse verse);
// The verse at a position 1..6236.
std::optional<Verse> VerseAt(int global_number);

// One flag per verse, indexed by GlobalNumber (entry 0 unused).
using VerseFlags = std::vector<bool>;
VerseFlags NoVerses();
int CountVerses(const VerseFlags& flags);
// Verses of `surah` that are set.
int CountVerses(const VerseFlags& flags, int surah);

// A range of verses as typed: "S", "S:V", "S:V-W" or "S:V-T:W". On a bad
// range, `error` gets a sentence in Indonesian saying what is wrong.
struct VerseRange {
  Verse first, last;
};
// Why a verse is not one of the catalogue, in Indonesian ("surat 115 tidak
// ada (1 sampai 114)", "surat 2 hanya punya ayat 1 sampai 286"); nothing
// when it is one. With `surah_only`, only its surah is looked at.
std::optional<std::string> OutsideCatalogue(Verse verse, bool surah_only = false);
std::optional<VerseRange> ParseVerseRange(std::string_view text, std::string* error);
// Every verse from first to last, in order.
std::vector<Verse> VersesOf(const VerseRange& range);

// The value of 1 to 6 ASCII digits and nothing else (leading zeros allowed).
std::optional<int> DigitsValue(std::string_view text);

}  // namespace core
