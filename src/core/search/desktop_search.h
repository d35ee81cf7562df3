// Verses for a desktop's own search box (GNOME Shell's overview, KRunner),
// which every program shares: only what is clearly meant for the Quran is
// answered, through the same query runner as the search command.
//
// Answered are: every reference the search command reads but a surah's
// name or number alone ("2:255", "yasin 1", "surat yusuf 54", "juz 30",
// "QS. Al Baqarah [2]: 255", and passage names: "ayat kursi", "tiga qul"),
// a query in Arabic script of two letters or more, Arabic typed in Latin
// letters of three words or more (with a tighter edit budget than the
// command's, so that translation phrases rarely set it off), and anything
// after a trigger word ("ayat", "quran", "alquran", "qs"), read as the
// search command reads its words ("quran sabar", "quran yasin": the surah, then
// the verses whose translation holds the word). Everything else gets no
// verse, at once, as does a query past the bounds of query_bounds.h.
// Answer and Narrow may be called from several threads at once.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/scripture/verse_store.h"
#include "core/scripture/verses.h"
#include "core/search/verse_match.h"
#include "core/search/verse_query.h"

namespace core {

// The verses named by reference come first, with no ranges, then those
// found, each in reading order, none twice.
struct DesktopAnswer {
  std::vector<FoundVerse> verses;
  std::size_t named = 0;  // how many of the first verses were named by reference
  std::string searched;   // the words looked for in the translation
};

class DesktopSearch {
 public:
  static constexpr std::size_t kMostResults = 30;

  // The store must outlive the search; the searches fold the text on their
  // first use and keep it.
  explicit DesktopSearch(const VerseStore& store);

  // The answer to what was typed (GNOME's terms joined by spaces, or
  // KRunner's line): at most 30 verses, those named by reference first,
  // then those found, best first as the query runner ranks them, none
  // twice.
  DesktopAnswer Answer(std::string_view typed) const;

  // What the desktop asks when more has been typed: of the previous
  // answer, the verses the new words still find. The previous answer is
  // given up for a whole new one when it cannot hold the new one (it was
  // empty or cut at 30) or when the new words name verses by reference.
  DesktopAnswer Narrow(const std::vector<Verse>& previous, std::string_view typed) const;

  // The translation of a verse of the answer; when words of it matched,
  // the shortest stretch of it that shows a match of every word searched,
  // with a few words around it. A verse not in the answer: the start of its
  // translation.
  std::string Description(const DesktopAnswer& answer, Verse verse) const;
  // What is copied: the Arabic text, the translation and the citation, a
  // line each.
  std::string ClipboardText(Verse verse) const;

 private:
  // The answer without its cut at 30.
  DesktopAnswer WholeAnswer(std::string_view typed) const;

  const VerseStore& store_;
  VerseQueryRunner runner_;
};

// "2:255" for a result id, and back; nothing for an id of no verse of the
// catalogue, or one not written exactly as ResultId writes it.
std::string ResultId(Verse verse);
std::optional<Verse> VerseOfResultId(std::string_view id);

}  // namespace core
