// Everything the windows share for the whole run: the character table and
// the texts made from it, the verse store, the current surah and verse, the
// search state and the help-requested flag. One instance, owned by the
// program object; the windows reach it through there.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/audio.h"
#include "core/char_table.h"
#include "core/data_check.h"
#include "core/verse_store.h"

namespace core {

struct SearchState {
  std::string query;             // last query searched or marked
  bool arabic_search = false;    // the last search was "Cari Arab"
  int hit_count = 0;
  std::vector<std::string> word_list;  // words of the last unordered query
};

struct SharedState {
  CharTable chars;
  std::string title_text;
  std::string link_address;
  bool help_requested = false;

  VerseStore store;

  int current_surah = 0;  // 0: none chosen yet
  int current_verse = 0;  // 0: none chosen (or a surah was just chosen)

  SearchState search;

  // Where the recitation player lives; only tests point it elsewhere.
  std::string player_path{kPlayerPath};
  // Reference digests for data files other than the delivered ones; only
  // tests set it, the product always checks against its own digests.
  std::optional<ReferenceDigests> digests_override;
};

}  // namespace core
