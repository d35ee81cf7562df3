// A folder of the three data files read by a program that only reads them
// (the search command): which folder, whether the files are the ones
// delivered, and loading them into a verse store.
#pragma once

#include <string>
#include <vector>

#include "core/scripture/verse_store.h"

namespace core {

// The first of these that holds the three data files: the current folder,
// the reader's own folder ($XDG_DATA_HOME/kelvanta) once the reader has set
// it up, else the installed data folder.
std::string ChooseDataFolder(const std::string& current, const std::string& installed);

// Checks each data file of `folder` against its digest, as the reader does
// at start-up. One sentence in Indonesian per file at fault, naming it;
// empty when all three are as delivered.
std::vector<std::string> CheckDataFolder(const std::string& folder);

// Both at once, each file read once: its digest checked, then loaded from
// the bytes that were checked. The problems as CheckDataFolder gives them;
// the store is loaded only when there are none. Raises IoError.
std::vector<std::string> CheckAndLoadDataFolder(const std::string& folder, VerseStore& store);

// Loads the three files of `folder`, with the Latin names in slot 0 of the
// translation table as the reader has them. Raises IoError.
void LoadDataFolder(const std::string& folder, VerseStore& store);

}  // namespace core
