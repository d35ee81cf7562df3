// The three data files every part of the product reads: what each one holds
// and the bare name it goes by in a data folder, in the order the checks
// take them. The one place these names are written (tools/cell_sequences.py
// reads them from here); the checks open the same names assembled from cell
// numbers (AssembleCheckFileNames), and a test holds the two together.
#pragma once

#include <array>
#include <cstddef>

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

static_assert(kDataFiles[0].role == DataFileRole::kTranslation &&
                  kDataFiles[1].role == DataFileRole::kArabic &&
                  kDataFiles[2].role == DataFileRole::kHeadings,
              "each file sits at its role's place");

}  // namespace core
