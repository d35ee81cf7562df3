// A folder of the three data files: which folder a program that only reads
// them takes (the search command, the search provider), whether the files
// are the ones delivered, and the one way every program loads them into a
// verse store.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "core/data/data_check.h"
#include "core/product/data_files.h"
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
// the store is loaded only when there are none, and then also offered the
// prepared tables (kPreparedTableFiles) made from those very bytes, as
// FindPreparedTables offers them. Raises IoError.
std::vector<std::string> CheckAndLoadDataFolder(const std::string& folder, VerseStore& store);

// The MD5 of each data file, in check order.
using DataDigests = std::array<std::string, kDataFileCount>;

// Offers in store.prepared each table of kPreparedTableFiles, to be looked
// for when a search first asks for it: beside the data files of `folder`,
// else beside the file its source data file links to (as in the reader's
// own folder), taken only when made from the bytes whose MD5 `digests`
// gives for its source, whole and of this build's version. A table
// missing, of another source or version, cut short or damaged is not
// taken, and the searches compute what it holds. Mapped, not read.
void FindPreparedTables(const std::string& folder, const DataDigests& digests, VerseStore& store);

// The data files' bytes as a check read them, in check order (kDataFiles);
// a file whose place holds no bytes is read again when loaded.
using CheckedBytes = std::array<FileBytes, kDataFileCount>;

// Loads the store from the three files of `folder` (empty: the working
// directory, each file opened by its bare name): the Latin names into slot
// 0 of the translation table as the reader has them, then the headings, the
// translation and the Arabic text. A file whose bytes `checked` holds is
// loaded from them, so a file digested is not read twice; any other is
// opened by name. Raises IoError, naming the path, for a file that cannot
// be opened or read.
void LoadVerseStore(const std::string& folder, VerseStore& store,
                    const CheckedBytes* checked = nullptr);

// The reader's form, after its own checks: the files opened by their bare
// names in the working directory, so a file that cannot be opened raises an
// IoError that names it as the reader's error dialog shows it.
void LoadVerseStoreByName(VerseStore& store);

}  // namespace core
