// Arabic typed in Latin letters: finds the verses whose stored Arabic
// sounds like a Latin query ("la taqnatu min rahmatillah", "LAA TAQNATHUU
// MIR ROHMATILLAAH" find 39:53), through the phonetic key of both sides
// (phonetic_key.h) and a small number of edits that grows with the
// query's length.
//
// The verses' keys stand one after another in reading order, so a match,
// which begins where a word of a verse begins, may run on over the
// following verses (a prayer of four verses printed as one line); it
// counts for the verse it begins in.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/scripture/catalogue.h"
#include "core/scripture/verse_store.h"
#include "core/search/phonetic_key.h"
#include "core/search/verse_match.h"

namespace core {

// How many edits a query of a given key length may have, and the shortest
// key read this way at all.
struct LatinEditBudget {
  int shortest = 7;              // keys of fewer sounds are not read as Arabic
  int exact_below = 12;          // keys of fewer sounds must match without an edit
  double edits_per_sound = 0.2;  // then this share of the length, rounded down
  int EditsFor(int sounds) const;
};
// The command's budget, and the desktop's tighter one.
LatinEditBudget CommandLatinBudget();
LatinEditBudget DesktopLatinBudget();

struct LatinArabicHit {
  Verse verse;
  int edits = 0;
  std::vector<ByteRange> arabic;  // the matched stretch of the verse, whole words
  // How far the matched stretch is from the letters as typed, read
  // closer than the key (the vowels, and ain and hamza where the query
  // writes them); and whether the match is the whole of its verses, from
  // the first verse's start to the last one's end.
  int differences = 0;
  bool whole_verses = false;
};

class LatinArabicSearch {
 public:
  // Reads the key of verses 1..count of every surah once. The store must
  // outlive the search. When the store holds the keys prepared at build
  // time (kLatinKeyTable) for as many verses, those are taken as they lie
  // and nothing is read.
  explicit LatinArabicSearch(const VerseStore& store,
                             const VerseCounts& counts = CatalogueVerseCounts());
  // The keys are viewed where they lie, in the search or in the store's
  // table: a copy would view the original's.
  LatinArabicSearch(const LatinArabicSearch&) = delete;
  LatinArabicSearch& operator=(const LatinArabicSearch&) = delete;

  // The verses a match of the query begins in, fewest edits first; among
  // as many edits, fewest differences from the letters as typed, then the
  // verses the query covers whole, then reading order. Nothing for a
  // query that is not Latin or whose key is shorter than the budget's
  // shortest.
  std::vector<LatinArabicHit> Find(std::string_view query, const LatinEditBudget& budget) const;

  // The length of the query's key, in sounds.
  static int KeyLength(std::string_view query);

  // The payload of the prepared table (kLatinKeyTable) of the keys this
  // search holds: where each verse's key begins, each sound's bytes in its
  // verse, its code and whether a match may begin at it.
  std::string PreparedPayload() const;
  // Whether the keys are the prepared table's.
  bool UsesPreparedTable() const { return prepared_; }

 private:
  struct Candidate {
    std::uint32_t start;
    std::uint32_t end;  // one past the last sound
    int edits;
  };
  // The best match beginning at a word start in [from, to) of the key, for
  // each such start.
  void Verify(const std::vector<std::uint32_t>& pattern, int edits, std::uint32_t from,
              std::uint32_t to, std::vector<Candidate>* found) const;
  std::size_t VerseAt(std::uint32_t position) const;
  // Takes the prepared table's payload when it fits the verses counted;
  // false, with nothing changed but verses_ cleared, when it does not.
  bool TakePrepared(std::string_view payload, const VerseCounts& counts);
  void ReadKeys(const VerseCounts& counts);
  // The sound one past the last of verse `index`.
  std::uint32_t VerseEnd(std::size_t index) const;
  // The stretch of stored text a match covers, whole words, as pieces of
  // consecutive verses.
  std::vector<StoredVerseText> MatchedText(const Candidate& candidate) const;
  bool CoversWholeVerses(const Candidate& candidate) const;

  const VerseStore& store_;
  // Kept here when read at run time, viewed in the table otherwise.
  std::span<const std::uint8_t> codes_;           // the key of every verse, in reading order
  std::span<const std::uint8_t> starts_;          // 1 where a match may begin
  std::span<const std::uint16_t> begins_, ends_;  // each sound's bytes in its verse
  std::vector<std::uint8_t> codes_kept_, starts_kept_;
  std::vector<std::uint16_t> begins_kept_, ends_kept_;
  struct VerseKey {
    int surah;
    int verse;
    std::uint32_t first;  // its first sound in codes_
  };
  std::vector<VerseKey> verses_;
  bool prepared_ = false;
};

}  // namespace core
