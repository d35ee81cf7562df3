// Playing the recitation of the current verse: the one play action behind
// the reader's and the search window's play buttons.
#pragma once

#include <string>

#include "design/session.h"

// Asks for a surah or a verse when none is chosen; otherwise makes the
// suara folder when it is missing and starts `player` on the verse's
// recitation without waiting, or says that there is none.
void PlayCurrentVerse(const core::Session& session, const std::string& player);
