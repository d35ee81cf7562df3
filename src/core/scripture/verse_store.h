// The verse store: the Arabic and the translation table, 114 rows of 287
// slots each. Slot 0 of a row holds the surah heading (Arabic table) or the
// Latin name (translation table); slots 1.. hold the verses.
//
// Only slots 0..count(s) of a row hold anything once loaded, so a table
// keeps one view per such slot (6,350 in all) into the texts it owns: one
// buffer per loaded file, holding its lines back to back. Slots above a
// surah's verse count read empty unless something was set there.
#pragma once

#include <deque>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/base/prepared_table.h"
#include "core/scripture/catalogue.h"
#include "core/scripture/verses.h"

namespace core {

inline constexpr int kSlotsPerSurah = kLargestVerseCount + 1;  // 0..286

struct VerseStore;

class VerseTable {
 public:
  VerseTable();
  // Moving keeps every text where it is; a copy would need its own texts,
  // and nothing needs one.
  VerseTable(VerseTable&&) noexcept = default;
  VerseTable& operator=(VerseTable&&) noexcept = default;
  VerseTable(const VerseTable&) = delete;
  VerseTable& operator=(const VerseTable&) = delete;

  // Text at (surah, slot), valid as long as the table. Outside 1..114 /
  // 0..286 an empty text is read, so no caller can ever read past the table.
  std::string_view At(int surah, int slot) const;
  // Writes outside the table are ignored. The table keeps the text (and
  // every text it was given before) until it goes.
  void Set(int surah, int slot, std::string text);

  // Text at (surah, slot) with its combining marks in canonical order
  // (CanonicalMarkOrder), for the Arabic search. The first call makes the
  // ordered copy of the whole table, keeping only the texts that change;
  // Set drops it. Not safe to call from two threads at once.
  std::string_view CanonicalAt(int surah, int slot) const;

  // Where a line of a loaded file goes.
  struct Place {
    int surah;
    int slot;
  };

 private:
  friend void SetLatinNames(VerseStore& store);
  friend void LoadSurahHeadings(const std::string& path, VerseStore& store);
  friend void LoadVerses(const std::string& path, VerseTable& table, const VerseCounts& counts);
  friend void LoadSurahHeadingsFrom(std::string_view contents, std::shared_ptr<const void> owner,
                                    VerseStore& store);
  friend void LoadVersesFrom(std::string_view contents, std::shared_ptr<const void> owner,
                             VerseTable& table, const VerseCounts& counts);

  // Reads one line of the file for each place in turn, all into one text
  // that the table keeps. What was read stays placed when an error is
  // raised, reading or closing.
  void LoadLines(const std::string& path, const std::vector<Place>& places);
  // The same from a file's contents already read, which `owner` keeps
  // valid; the table keeps the owner, and the slots are views into it.
  void LoadLinesFrom(std::string_view contents, std::shared_ptr<const void> owner,
                     const std::vector<Place>& places);
  // Points a slot at text that outlives the table (or is one of its own).
  void SetView(int surah, int slot, std::string_view text);
  // Takes a text into the table; views into it stay valid while the table
  // lives, moved or not.
  std::string_view Keep(std::string text);

  std::vector<std::string_view> slots_;              // slots 0..count(s) of each row
  std::map<int, std::string_view> beyond_;           // the rare slots above a count
  std::deque<std::string> texts_;                    // a deque never moves its elements
  std::vector<std::shared_ptr<const void>> owners_;  // of texts read elsewhere
  // Ordered texts by slot where they differ from the stored ones; empty
  // where they do not (a stored text that is not empty never orders to an
  // empty one). Empty as a whole until first asked for; dropped by SetView.
  mutable std::vector<std::string> canonical_;
  mutable std::map<int, std::string> canonical_beyond_;
};

struct VerseStore {
  VerseTable arabic;       // slot 0: surah heading
  VerseTable translation;  // slot 0: Latin name
  // The tables prepared at build time from the data files, offered by the
  // loading (none for a store filled otherwise): a search asks for its own
  // and takes it instead of computing it when it was made from the very
  // bytes loaded.
  PreparedTables prepared;
};

// The translation pane's line for a verse: its PaneCitation, a space and
// the translation (for verse 0, the surah's Latin name).
std::string TranslationLine(const VerseStore& store, Verse verse);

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
// The same from the contents of the file, read already and kept valid by
// `owner`, which the table keeps; its lines are read as LineReader reads
// them (LF, CR LF or a lone CR ends a line).
void LoadSurahHeadingsFrom(std::string_view contents, std::shared_ptr<const void> owner,
                           VerseStore& store);
void LoadVersesFrom(std::string_view contents, std::shared_ptr<const void> owner, VerseTable& table,
                    const VerseCounts& counts = CatalogueVerseCounts());

}  // namespace core
