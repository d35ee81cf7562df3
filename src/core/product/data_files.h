// The three data files every part of the product reads: what each one holds
// and the bare name it goes by in a data folder, in the order the checks
// take them. The one place these names are written (tools/cell_sequences.py
// reads them from here); the checks open the same names assembled from cell
// numbers (AssembleCheckFileNames), and a test holds the two together.
#pragma once

#include <array>
#include <cstddef>

#include "core/base/prepared_table.h"

namespace core {

// What a data file holds; the values are the files' places in check order.
enum class DataFileRole {
  kTranslation,  // the Indonesian translation, one verse a line
  kArabic,       // the Arabic text, one verse a line
  kHeadings,     // the surah headings in Arabic, one surah a line
};

struct DataFile {
  DataFileRole role;
  const char* name;
};

inline constexpr std::array<DataFile, 3> kDataFiles = {{
    {DataFileRole::kTranslation, "indonesian.txt"},
    {DataFileRole::kArabic, "quran-text.txt"},
    {DataFileRole::kHeadings, "quran-surah.txt"},
}};
inline constexpr int kDataFileCount = static_cast<int>(kDataFiles.size());

// The file's place in check order.
constexpr std::size_t DataFileIndex(DataFileRole role) { return static_cast<std::size_t>(role); }

// The bare name of the file that holds `role`.
constexpr const char* DataFileName(DataFileRole role) {
  return kDataFiles[DataFileIndex(role)].name;
}

// The tables prepared at build time from a data file, shipped beside the
// data files under these bare names; each is used only when made from the
// very bytes its source file holds.
struct PreparedTableFile {
  PreparedTableKind kind;
  const char* name;
  DataFileRole source;
};

inline constexpr std::array<PreparedTableFile, 3> kPreparedTableFiles = {{
    {kFoldedArabicTable, "quran-text.folded", DataFileRole::kArabic},
    {kLatinKeyTable, "quran-text.latinkey", DataFileRole::kArabic},
    {kTranslationWordsTable, "indonesian.words", DataFileRole::kTranslation},
}};

static_assert(kDataFiles[0].role == DataFileRole::kTranslation &&
                  kDataFiles[1].role == DataFileRole::kArabic &&
                  kDataFiles[2].role == DataFileRole::kHeadings,
              "each file sits at its role's place");

}  // namespace core
