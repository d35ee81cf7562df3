// The verse texts for a tool that shows verses outside the reader: the
// Arabic text and the translation from a working folder's data files, used
// only when all three files are there as delivered (the digests the
// reader's own checks compare), so a tool never shows a text the reader
// would refuse.
#pragma once

#include <optional>
#include <string>

#include "core/scripture/verse_store.h"

namespace core {

// The texts of `folder` (absolute, or empty for the current folder). When
// a file is missing, unreadable or modified, nothing, and `why` gets the
// first such file's name and what is wrong with it, in Indonesian.
std::optional<VerseStore> LoadDeliveredTexts(const std::string& folder, std::string* why);

}  // namespace core
