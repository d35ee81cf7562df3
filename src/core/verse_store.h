// The verse store: the Arabic and the translation table, 114 rows of 287
// slots each. Slot 0 of a row holds the surah heading (Arabic table) or the
// Latin name (translation table); slots 1.. hold the verses.
#pragma once

#include <string>
#include <vector>

#include "core/catalogue.h"

namespace core {

inline constexpr int kSlotsPerSurah = kLargestVerseCount + 1;  // 0..286

class VerseTable {
 public:
  VerseTable();
  // Text at (surah, slot). Outside 1..114 / 0..286 an empty text is read,
  // so no caller can ever read past the table.
  const std::string& At(int surah, int slot) const;
  // Writes outside the table are ignored.
  void Set(int surah, int slot, std::string text);

  // Text at (surah, slot) with its combining marks in canonical order
  // (CanonicalMarkOrder), for the Arabic search. The first call makes the
  // ordered copy of the whole table, keeping only the texts that change;
  // Set drops it. Not safe to call from two threads at once.
  const std::string& CanonicalAt(int surah, int slot) const;

 private:
  std::vector<std::string> slots_;
  // Ordered texts where they differ from the stored ones; an empty text
  // where they do not (a stored text that is not empty never orders to an
  // empty one). Empty as a whole until first asked for.
  mutable std::vector<std::string> canonical_;
};

struct VerseStore {
  VerseTable arabic;       // slot 0: surah heading
  VerseTable translation;  // slot 0: Latin name
};

// The translation pane's line for verse v of surah s: "(s/v) " and the
// translation (for v = 0, the surah's Latin name).
std::string TranslationLine(const VerseStore& store, int surah, int verse);

// Puts the Latin names of the catalogue into slot 0 of the translation table.
void SetLatinNames(VerseStore& store);

// Loaders; each opens the file by name, reads what it needs, closes it.
// Errors opening, reading or closing raise IoError.
void LoadSurahHeadings(const std::string& path, VerseStore& store);
// The verse walk: line n of the file goes to the n-th verse in reading
// order; stops after the last verse of surah 114. A file ending early gives
// empty verses; lines past 6236 are never read.
void LoadVerses(const std::string& path, VerseTable& table,
                const VerseCounts& counts = CatalogueVerseCounts());

}  // namespace core
