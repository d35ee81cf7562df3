#include "core/product/data_files.h"

#include <gtest/gtest.h>

#include <string>

#include "core/product/char_table.h"

// The one place the data files' names are spelled out among the tests:
// every other test, fixture and benchmark takes them from the table.
TEST(DataFiles, NamesAndRolesInCheckOrder) {
  EXPECT_EQ(core::kDataFileCount, 3);
  EXPECT_STREQ(core::DataFileName(core::DataFileRole::kTranslation), "indonesian.txt");
  EXPECT_STREQ(core::DataFileName(core::DataFileRole::kArabic), "quran-text.txt");
  EXPECT_STREQ(core::DataFileName(core::DataFileRole::kHeadings), "quran-surah.txt");
}

// The checks open the names they assemble from cell numbers; those must be
// the table's, or the checks would pass over files the loading never reads.
TEST(DataFiles, TheChecksOpenTheTablesNames) {
  core::CharTable table;
  table.Fill();
  const auto open_names = core::AssembleCheckFileNames(table);
  for (int i = 0; i < core::kDataFileCount; ++i) {
    EXPECT_EQ(open_names[i], core::kDataFiles[i].name) << i;
  }
}
