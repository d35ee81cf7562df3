// Verses for a desktop's own search box (GNOME Shell's overview, KRunner),
// which every program shares: only what is clearly meant for the Quran is
// answered, through the same query runner as the search command.
//
// Answered are: a reference with a colon, a verse number or a leading
// "surat", "surah", "qs" or "juz" ("2:255", "yasin 1", "surat yusuf 54",
// "juz 30"; a surah's name or number alone is not enough), a query in
// Arabic script of two letters or more, and anything after a trigger word
// ("ayat", "quran", "alquran", "qs"), read as the search command reads its
// words ("ayat kursi", "quran sabar", "quran yasin": the surah, then the
// verses whose translation holds the word). Everything else gets no verse,
// at once, as does a query past the bounds of query_bounds.h. Answer and
// Narrow may be called from several threads at once.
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

struct DesktopResult {
  Verse verse;
  bool reference = false;              // named by reference rather than found
  std::vector<ByteRange> translation;  // matched words in the stored translation
  std::string searched;                // the words looked for in the translation
};

class DesktopSearch {
 public:
  static constexpr std::size_t kMostResults = 30;

  // The store must outlive the search; the searches fold the text on their
  // first use and keep it.
  explicit DesktopSearch(const VerseStore& store);

  // The answer to what was typed (GNOME's terms joined by spaces, or
  // KRunner's line): at most 30 verses, those named by reference first,
  // then those found, in reading order, none twice.
  std::vector<DesktopResult> Answer(std::string_view typed) const;

  // What the desktop asks when more has been typed: of the previous
  // answer, the verses the new words still find. The previous answer is
  // given up for a whole new one when it cannot hold the new one (it was
  // empty or cut at 30) or when the new words name verses by reference.
  std::vector<DesktopResult> Narrow(const std::vector<Verse>& previous,
                                    std::string_view typed) const;

  // "QS. Al Baqarah [2]: 255".
  static std::string ResultName(Verse verse);
  // The translation of the verse; when words of it matched, the shortest
  // stretch of it that shows a match of every query word, with a few words
  // around it.
  std::string Description(const DesktopResult& result) const;
  // What is copied: the Arabic text, the translation and the citation, a
  // line each.
  std::string ClipboardText(Verse verse) const;

 private:
  // The answer without its cut at 30.
  std::vector<DesktopResult> WholeAnswer(std::string_view typed) const;

  const VerseStore& store_;
  VerseQueryRunner runner_;
};

// "2:255" for a result id, and back; nothing for an id of no verse of the
// catalogue, or one not written exactly as ResultId writes it.
std::string ResultId(Verse verse);
std::optional<Verse> VerseOfResultId(std::string_view id);

}  // namespace core
