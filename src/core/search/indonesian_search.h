// The translation searched as Indonesian is written: a query word matches
// a word of the text that is the query word with the affixes the language
// puts around it, and is not a word of another root. Debian's Indonesian
// dictionary (hunspell-id), turned at build time into a table compiled in,
// tells for each word of the translation it knows the roots and affixed
// forms it is found by: "sayang" finds "Penyayang", "tolong" "menolong",
// "sabar" "kesabaran", while "riba" does not find "beribadah" (ibadah),
// "isa" not "perisai", "puasa" not "kepuasan". A word the dictionary does
// not know (names, Arabic words) is matched by the affix rules alone: the
// query after the prefixes Indonesian puts before a root (me-, pe-, ber-,
// di-, ke-, se-, ter-, per-, memper- ...), with the sound changes of meN-
// and peN- (p, t, k, s dropped after m, n, ng, ny), then nothing but
// suffixes (-kan, -an, -i, -nya, -lah, -ku, -mu ...). A word is never
// matched in its middle: "iman" does not find "bagaimana"; each piece of a
// word written with hyphens counts as a word ("orang" finds "orang-orang").
// Case, apostrophes and hyphens do not count ("firaun" finds "Fir'aun"),
// a short table gives the everyday spellings of words the translation
// spells otherwise ("salat" finds "shalat", "setan" "syaitan"), and a query
// word the translation lacks that is two of its words written together
// reads as those two, one after the other ("orangtua": "orang tua").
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

  // The payload of the prepared table of the translation's words
  // (kTranslationWordsTable): every distinct word as this search folds it,
  // in byte order.
  std::string PreparedWordList() const;

 private:
  struct Word {
    std::uint32_t begin = 0;  // its bytes in the stored translation
    std::uint32_t end = 0;
    std::uint32_t spelling = 0;  // index of its folded letters in spellings_
  };
  // One folded spelling of the translation's words, with the pieces between
  // its hyphens when it has any; each is matched apart.
  struct Spelling {
    std::string folded;
    std::vector<std::string> pieces;
  };
  struct VerseWords {
    Verse verse;
    std::uint32_t first = 0;  // index of its first word in words_
    std::uint32_t count = 0;
  };
  // One word of a query: the sequences of folded words it may stand for
  // ("alquran": "alquran" or "al" "quran").
  using Alternatives = std::vector<std::vector<std::string>>;
  // Which of spellings_ a word of an alternative matches, one flag each.
  using Matching = std::vector<bool>;
  // A query word as searched: for each of its alternatives, the matching of
  // each of its words.
  using QueryWord = std::vector<std::vector<const Matching*>>;

  // Which of spellings_ a folded query word matches.
  Matching SpellingsMatching(std::string_view query) const;
  // A query word no word of the text matches, as two words of the text that
  // stand one after the other somewhere ("orangtua"), or nothing.
  std::vector<std::string> SplitInTwo(std::string_view query) const;
  // How many words from `at` a query word covers there, or 0.
  std::size_t MatchAt(const VerseWords& verse, std::size_t at, const QueryWord& word) const;

  std::vector<Word> words_;
  std::vector<VerseWords> verses_;
  std::vector<Spelling> spellings_;
  // Open addressing over spellings_ by a hash of the folded letters: each
  // slot holds the hash, an index plus one (0 when free) and where the
  // letters are in spelling_letters_, all close together, as each word of
  // the text is looked up.
  struct Slot {
    std::uint32_t hash = 0;
    std::uint32_t index = 0;
    std::uint32_t letters = 0;
    std::uint32_t length = 0;
  };
  std::vector<Slot> spelling_slots_;
  std::string spelling_letters_;
  // The index of a folded spelling in spellings_, or -1.
  long SpellingIndex(std::string_view folded, std::uint32_t hash) const;
  long SpellingIndex(std::string_view folded) const;
  void AddSlot(std::uint32_t index, std::uint32_t hash);
};

// Whether IndonesianSearch::Find may find any verse for the query, told
// from the prepared list of the translation's words alone, so that a
// process asked one query need not make the search when it would find
// nothing: false only when a word of the query can match no word of the
// list, in none of its spellings and not as two of its words written
// together. True when the list is not whole.
bool TranslationMayFind(std::string_view word_list, std::string_view query);

// The words of a query as the search folds them: lower case, apostrophes
// and hyphens dropped, anything but letters and digits between words.
std::vector<std::string> FoldedQueryWords(std::string_view query);

// Whether a folded query word matches a folded word of the text: the word
// itself, a form of it the dictionary builds, or (for a word the dictionary
// does not know) the query between Indonesian prefixes and suffixes.
bool IndonesianWordMatches(std::string_view word, std::string_view query);

}  // namespace core
