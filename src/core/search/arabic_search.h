// The forgiving Arabic search: finds verses by Arabic typed the everyday
// way (no marks, ordinary spelling, or the text's own bare skeleton) in
// the Uthmani text the program ships.
//
// The verses are folded once into a small alphabet of one byte per letter,
// each byte remembering which stored characters it came from. A query is
// compiled into a pattern over that alphabet: a class of letters for each
// typed letter, with some letters optional, so that one typed form reaches
// every way the text writes it. Marks of every kind are dropped on both
// sides; the text's small waw, yeh and noon and the letters under the
// silent-letter sign are letters a query may type or leave out. A match is
// a substring, as in the window's exact search.
//
// The rules: marks, Quranic signs and tatweel dropped; ٱ = ا, ى = ي,
// ة = ه, Persian ک ی = ك ي; a typed hamza in any seat matches one in any
// seat (but hamza above an alef never one below it: أن is not إن); a typed
// ا also matches أ and إ; وٰ and, inside a word, ىٰ read as ا; any other
// superscript alef is an alef the query types, except in a short table of
// common words ordinary spelling writes without it (الرحمن هذا ذلك
// أولئك لكن إله ...); آ = ءا = ا with a maddah; the space after يا or ها
// may be missing in the text (يا أيها finds يَٰٓأَيُّهَا). Those are the
// close forms. Further, a hamza may be typed as its seat alone (و for ؤ,
// ي for ئ, ا و ي for one on a tatweel: يسالون) and one on no letter left
// out (القران) or أ typed for it and the alef after it (القرأن for
// ٱلْقُرْءَانُ); a superscript alef may be left out (العلمين) and the waw
// or yeh that carries one typed as itself (الصلوة). Verses found only so
// come after those holding a close form.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/scripture/catalogue.h"
#include "core/scripture/verse_store.h"
#include "core/search/verse_match.h"

namespace core {

// Whether the text holds a letter of the Arabic script (so a query is to
// be read as Arabic).
bool HasArabicLetter(std::string_view text);

// A whole stored word with all its marks (for a phrase, the stored words
// the match spans, with the spaces between), and in how many of the found
// verses it occurs.
struct StoredForm {
  std::string word;
  int verses = 0;
  bool operator==(const StoredForm&) const = default;
};

// How a search will be used: for many queries (it keeps what makes each
// query quick) or for one (it keeps only what that one needs).
enum class SearchUse { kManyQueries, kOneQuery };

class ForgivingArabicSearch {
 public:
  // Folds verses 1..count of every surah of the Arabic table (not the
  // heading in slot 0). The store must outlive the search. For many
  // queries it also keeps, for each folded letter, where it came from; for
  // one, the verses found are folded again to learn it. When the store
  // holds the folded text prepared at build time (kFoldedArabicTable) for
  // as many verses, that is taken as it lies, both for one query and for
  // many, and nothing is folded.
  explicit ForgivingArabicSearch(const VerseStore& store,
                                 const VerseCounts& counts = CatalogueVerseCounts(),
                                 SearchUse use = SearchUse::kManyQueries);
  // The folded text is viewed where it lies, in the search or in the
  // store's table: a copy would view the original's.
  ForgivingArabicSearch(const ForgivingArabicSearch&) = delete;
  ForgivingArabicSearch& operator=(const ForgivingArabicSearch&) = delete;

  // The verses that hold the query: those holding a close form, then the
  // others, each in reading order. kAnyOrder: every
  // space-separated word somewhere in the verse; kPhrase: the words in
  // order as one stretch. The Arabic ranges are every stretch that
  // matched, on whole characters (a letter with all its marks) of the
  // stored text; the translation's are empty. A query with no letter finds
  // nothing, and one with a character that is not Arabic (a Latin letter, a
  // digit) finds nothing either.
  std::vector<FoundVerse> Find(std::string_view query, WordOrder order) const;

  // The distinct stored words the Arabic ranges fall on, most verses first
  // (then in order of first appearance).
  std::vector<StoredForm> StoredForms(const std::vector<FoundVerse>& found) const;

  // Any text folded as the verses are, one byte per letter: for the
  // benchmark's baseline and the tests.
  static std::string Fold(std::string_view text);
  // The payload of the prepared table (kFoldedArabicTable) of what this
  // search folded: its verses' places, the folded text and where each
  // folded letter came from. Empty when that was not kept (a search for
  // one query, a verse longer than 64 KiB).
  std::string PreparedPayload() const;
  // Whether the folded text is the prepared table's.
  bool UsesPreparedTable() const { return prepared_; }
  // The whole folded text, verses separated by '\n'.
  std::string_view FoldedText() const { return folded_; }
  // The stored text of a verse, which the ranges of its matches index.
  std::string_view StoredText(core::Verse verse) const {
    return store_.arabic.At(verse.surah, verse.verse);
  }

 private:
  struct Verse {
    int surah;
    int verse;
    std::uint32_t begin;  // first folded byte in folded_
  };
  // Takes the prepared table's payload when it fits the verses counted;
  // false, with nothing changed but verses_ cleared, when it does not.
  bool TakePrepared(std::string_view payload, const VerseCounts& counts);
  void FoldVerses(const VerseCounts& counts);

  const VerseStore& store_;
  // '\n', verse, '\n', verse, ... '\n': folded_text_, or the prepared
  // table's.
  std::string_view folded_;
  std::string folded_text_;
  // For each folded code, where the cluster it came from begins in its
  // verse's stored text: kept for many queries, unless a verse is too long
  // for 16 bits, and always there in a prepared table.
  const std::uint16_t* cluster_starts_ = nullptr;
  std::vector<std::uint16_t> cluster_starts_kept_;
  bool clusters_kept_;
  bool prepared_ = false;
  std::vector<Verse> verses_;
};

}  // namespace core
