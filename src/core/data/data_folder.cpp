#include "core/data/data_folder.h"

#include <glib.h>

#include "core/data/data_check.h"
#include "core/data/work_folder.h"
#include "core/product/char_table.h"
#include "core/product/product.h"

namespace core {
namespace {

std::string Join(const std::string& folder, std::string_view name) {
  gchar* path = g_build_filename(folder.c_str(), std::string(name).c_str(), nullptr);
  std::string joined = path;
  g_free(path);
  return joined;
}

bool HoldsDataFiles(const std::string& folder) {
  // Compared with no folder at all, the rule's own check is just this.
  return HoldsOwnData(folder, std::string());
}

}  // namespace

std::string ChooseDataFolder(const std::string& current, const std::string& installed) {
  if (HoldsDataFiles(current)) return current;
  const std::string own = UserWorkFolder();
  if (HoldsDataFiles(own)) return own;
  return installed;
}

namespace {

// The checks of CheckDataFolder; with `contents`, each file's bytes are left
// in it.
std::vector<std::string> CheckFiles(const std::string& folder, const DataFileChecks& checks,
                                    std::array<FileBytes, kDataFileCount>* contents) {
  std::vector<std::string> problems;
  for (int i = 0; i < kDataFileCount; ++i) {
    const std::string path = Join(folder, checks.open_names[i]);
    const std::string digest = FileDigest(path, contents != nullptr ? &(*contents)[i] : nullptr);
    if (digest == checks.digests.second_pass[i]) continue;
    if (!g_file_test(path.c_str(), G_FILE_TEST_EXISTS)) {
      problems.push_back(path + ": berkas data tidak ada");
    } else if (digest == checks.digests.first_pass[i]) {
      problems.push_back(path + ": berkas data kosong atau tidak dapat dibaca");
    } else {
      problems.push_back(path + ": berkas data sudah diubah (MD5 " + digest + ", seharusnya " +
                         checks.digests.second_pass[i] + ")");
    }
  }
  return problems;
}

DataFileChecks ProductChecks() {
  CharTable table;
  table.Fill();
  return ProductDataFileChecks(table);
}

}  // namespace

std::vector<std::string> CheckDataFolder(const std::string& folder) {
  return CheckFiles(folder, ProductChecks(), nullptr);
}

std::vector<std::string> CheckAndLoadDataFolder(const std::string& folder, VerseStore& store) {
  const DataFileChecks checks = ProductChecks();
  std::array<FileBytes, kDataFileCount> contents;
  std::vector<std::string> problems = CheckFiles(folder, checks, &contents);
  if (!problems.empty()) return problems;
  // Each file is loaded from the bytes checked where it is the file checked
  // under that name (and was small enough to be kept), else read again.
  const auto load = [&](std::string_view name, auto from_contents, auto from_file) {
    for (int i = 0; i < kDataFileCount; ++i) {
      if (checks.open_names[i] == name && contents[i].owner != nullptr) {
        from_contents(contents[i]);
        return;
      }
    }
    from_file(Join(folder, name));
  };
  SetLatinNames(store);
  load(
      kSurahFileName,
      [&](const FileBytes& kept) { LoadSurahHeadingsFrom(kept.bytes, kept.owner, store); },
      [&](const std::string& path) { LoadSurahHeadings(path, store); });
  load(
      kTranslationFileName,
      [&](const FileBytes& kept) { LoadVersesFrom(kept.bytes, kept.owner, store.translation); },
      [&](const std::string& path) { LoadVerses(path, store.translation); });
  load(
      kArabicFileName,
      [&](const FileBytes& kept) { LoadVersesFrom(kept.bytes, kept.owner, store.arabic); },
      [&](const std::string& path) { LoadVerses(path, store.arabic); });
  return problems;
}

void LoadDataFolder(const std::string& folder, VerseStore& store) {
  SetLatinNames(store);
  LoadSurahHeadings(Join(folder, kSurahFileName), store);
  LoadVerses(Join(folder, kTranslationFileName), store.translation);
  LoadVerses(Join(folder, kArabicFileName), store.arabic);
}

}  // namespace core
