#include "core/data/data_folder.h"

#include <glib.h>

#include <functional>
#include <utility>

#include "core/base/text.h"
#include "core/data/data_check.h"
#include "core/data/work_folder.h"
#include "core/product/char_table.h"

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
                                    CheckedBytes* contents, DataDigests* digests = nullptr) {
  std::vector<std::string> problems;
  for (int i = 0; i < kDataFileCount; ++i) {
    const std::string path = Join(folder, checks.open_names[i]);
    const std::string digest = FileDigest(path, contents != nullptr ? &(*contents)[i] : nullptr);
    if (digests != nullptr) (*digests)[i] = digest;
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
  CheckedBytes contents;
  DataDigests digests;
  std::vector<std::string> problems = CheckFiles(folder, checks, &contents, &digests);
  if (!problems.empty()) return problems;
  LoadVerseStore(folder, store, &contents);
  FindPreparedTables(folder, digests, store);
  return problems;
}

void FindPreparedTables(const std::string& folder, const DataDigests& digests, VerseStore& store) {
  for (const PreparedTableFile& table : kPreparedTableFiles) {
    const std::string source = Join(folder, DataFileName(table.source));
    std::vector<std::string> places = {folder};
    // The reader's own folder holds links to the installed data files;
    // their tables are beside what they link to.
    if (gchar* target = g_file_read_link(source.c_str(), nullptr)) {
      const std::string linked =
          TakeString(g_canonicalize_filename(target, folder.empty() ? nullptr : folder.c_str()));
      g_free(target);
      places.push_back(TakeString(g_path_get_dirname(linked.c_str())));
    }
    std::vector<std::function<PreparedTableBytes()>> openers;
    for (const std::string& place : places) {
      openers.push_back([path = Join(place, table.name)] {
        FileBytes bytes = MapRegularFile(path);
        return PreparedTableBytes{bytes.bytes, std::move(bytes.owner)};
      });
    }
    store.prepared.Offer(table.kind, digests[DataFileIndex(table.source)], std::move(openers));
  }
}

void LoadVerseStore(const std::string& folder, VerseStore& store, const CheckedBytes* checked) {
  const auto kept = [&](DataFileRole role) -> const FileBytes* {
    if (checked == nullptr) return nullptr;
    const FileBytes& bytes = (*checked)[DataFileIndex(role)];
    return bytes.owner != nullptr ? &bytes : nullptr;
  };
  const auto path = [&](DataFileRole role) {
    return folder.empty() ? std::string(DataFileName(role)) : Join(folder, DataFileName(role));
  };
  SetLatinNames(store);
  if (const FileBytes* bytes = kept(DataFileRole::kHeadings)) {
    LoadSurahHeadingsFrom(bytes->bytes, bytes->owner, store);
  } else {
    LoadSurahHeadings(path(DataFileRole::kHeadings), store);
  }
  const auto load_verses = [&](DataFileRole role, VerseTable& table) {
    if (const FileBytes* bytes = kept(role)) {
      LoadVersesFrom(bytes->bytes, bytes->owner, table);
    } else {
      LoadVerses(path(role), table);
    }
  };
  load_verses(DataFileRole::kTranslation, store.translation);
  load_verses(DataFileRole::kArabic, store.arabic);
}

void LoadVerseStoreByName(VerseStore& store) { LoadVerseStore(std::string(), store); }

}  // namespace core
