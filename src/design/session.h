// What the windows really share for the whole run: the character table and
// the texts made from it, the verse store, and the current surah and verse.
// One instance, owned by the program object, which hands it to each window.
#pragma once

#include <string>

#include "core/product/char_table.h"
#include "core/scripture/verse_store.h"

namespace core {

struct Session {
  CharTable chars;
  std::string title_text;
  std::string link_address;

  VerseStore store;

  int current_surah = 0;  // 0: none chosen yet
  int current_verse = 0;  // 0: none chosen (or a surah was just chosen)
};

}  // namespace core
