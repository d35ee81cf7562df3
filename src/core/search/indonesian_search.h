// The translation searched as Indonesian is written: a query word matches
// a word of the text at its start, or after the prefixes Indonesian puts
// before a root (me-, mem-, men-, meng-, meny-, pe-, pem-, pen-, peng-,
// peny-, per-, memper-, diper-, ber-, di-, ke-, se-, ter-, ...), with the
// sound changes of meN- and peN- (p, t, k, s dropped after m, n, ng, ny:
// "sayang" finds "Penyayang", "tolong" finds "menolong"). The rest of the
// word is free, so suffixes come along ("-kan", "-nya", "-lah" ...), but a
// word is never matched in its middle: "iman" does not find "bagaimana".
// Case, apostrophes and hyphens do not count ("firaun" finds "Fir'aun"),
// and a short table gives the everyday spellings of words the translation
// spells otherwise ("salat" finds "shalat", "setan" "syaitan").
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/scripture/verse_store.h"
#include "core/search/verse_match.h"

namespace core {

class IndonesianSearch {
 public:
  // Reads the translation of every verse (not the slot-0 names) once.
  explicit IndonesianSearch(const VerseStore& store);

  // The verses whose translation holds every word of the query (kAnyOrder)
  // or the words one after another (kPhrase), in reading order, with the
  // whole words of the translation that matched (no Arabic ranges). A query
  // with no word finds nothing.
  std::vector<FoundVerse> Find(std::string_view query, WordOrder order) const;

 private:
  struct Word {
    std::uint32_t folded = 0;  // offset of its folded letters in folded_
    std::uint32_t folded_length = 0;
    std::uint32_t begin = 0;  // its bytes in the stored translation
    std::uint32_t end = 0;
  };
  struct VerseWords {
    Verse verse;
    std::uint32_t first = 0;  // index of its first word in words_
    std::uint32_t count = 0;
  };
  // One word of a query: the sequences of folded words it may stand for
  // ("alquran": "alquran" or "al" "quran").
  using Alternatives = std::vector<std::vector<std::string>>;

  std::string_view FoldedWord(const Word& word) const {
    return std::string_view(folded_).substr(word.folded, word.folded_length);
  }
  // How many words from `at` a query word covers there, or 0.
  std::size_t MatchAt(const VerseWords& verse, std::size_t at, const Alternatives& word) const;

  std::string folded_;
  std::vector<Word> words_;
  std::vector<VerseWords> verses_;
};

// The words of a query as the search folds them: lower case, apostrophes
// and hyphens dropped, anything but letters and digits between words.
std::vector<std::string> FoldedQueryWords(std::string_view query);

// Whether a folded query word matches at the start of a folded word of the
// text, directly or after an Indonesian prefix.
bool IndonesianWordMatches(std::string_view word, std::string_view query);

}  // namespace core
