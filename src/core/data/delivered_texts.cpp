#include "core/data/delivered_texts.h"

#include <glib.h>

#include "core/base/io_error.h"
#include "core/data/data_check.h"
#include "core/data/data_folder.h"
#include "core/product/char_table.h"

namespace core {

std::optional<VerseStore> LoadDeliveredTexts(const std::string& folder, std::string* why) {
  CharTable table;
  table.Fill();
  const DataFileChecks checks = ProductDataFileChecks(table);
  auto in_folder = [&](const std::string& name) {
    return folder.empty() ? name : folder + "/" + name;
  };
  try {
    CheckedBytes contents;
    for (int i = 0; i < kDataFileCount; ++i) {
      const std::string path = in_folder(checks.open_names[i]);
      if (!g_file_test(path.c_str(), G_FILE_TEST_IS_REGULAR)) {
        if (why != nullptr) *why = checks.shown_names[i] + " tidak ada";
        return std::nullopt;
      }
      if (FileDigest(path, &contents[i]) != checks.digests.second_pass[i]) {
        if (why != nullptr) *why = checks.shown_names[i] + " sudah diubah";
        return std::nullopt;
      }
    }
    VerseStore store;
    LoadVerseStore(folder, store, &contents);
    return store;
  } catch (const IoError& error) {
    if (why != nullptr) *why = error.what();
    return std::nullopt;
  }
}

}  // namespace core
