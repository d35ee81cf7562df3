// kelvanta-prepare-tables, run by the build: makes the tables that ship
// beside the data files (kPreparedTableFiles) from the data files of a
// folder, each headed by the MD5 of the file it was made from, so that the
// programs take a table only when it was made from the very bytes they
// load. Not installed.
//
// Usage: kelvanta-prepare-tables DATA_FOLDER OUTPUT_FOLDER
#include <glib.h>

#include <cstdio>
#include <functional>
#include <string>

#include "core/base/io_error.h"
#include "core/base/prepared_table.h"
#include "core/data/data_check.h"
#include "core/data/data_folder.h"
#include "core/product/data_files.h"
#include "core/scripture/verse_store.h"
#include "core/search/arabic_search.h"
#include "core/search/indonesian_search.h"
#include "core/search/latin_arabic_search.h"

namespace {

// How each kind of table is computed from the loaded store; empty when it
// cannot be.
struct TableMaker {
  const core::PreparedTableKind* kind;
  std::function<std::string(const core::VerseStore&)> payload;
};

const TableMaker kMakers[] = {
    {&core::kFoldedArabicTable,
     [](const core::VerseStore& store) {
       return core::ForgivingArabicSearch(store, core::CatalogueVerseCounts(),
                                          core::SearchUse::kManyQueries)
           .PreparedPayload();
     }},
    {&core::kLatinKeyTable,
     [](const core::VerseStore& store) {
       return core::LatinArabicSearch(store).PreparedPayload();
     }},
    {&core::kTranslationWordsTable,
     [](const core::VerseStore& store) {
       return core::IndonesianSearch(store).PreparedWordList();
     }},
};

std::string Join(const std::string& folder, const char* name) {
  gchar* path = g_build_filename(folder.c_str(), name, nullptr);
  std::string joined = path;
  g_free(path);
  return joined;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s DATA_FOLDER OUTPUT_FOLDER\n", argv[0]);
    return 2;
  }
  const std::string data = argv[1];
  const std::string output = argv[2];
  core::VerseStore store;
  try {
    core::LoadVerseStore(data, store);
    for (const core::PreparedTableFile& table : core::kPreparedTableFiles) {
      const TableMaker* maker = nullptr;
      for (const TableMaker& candidate : kMakers) {
        if (candidate.kind->tag == table.kind.tag) maker = &candidate;
      }
      if (maker == nullptr) {
        std::fprintf(stderr, "%s: no way to make %s\n", argv[0], table.name);
        return 1;
      }
      const std::string payload = maker->payload(store);
      if (payload.empty()) {
        std::fprintf(stderr, "%s: %s cannot be made from this text\n", argv[0], table.name);
        return 1;
      }
      const std::string digest = core::FileDigest(Join(data, core::DataFileName(table.source)));
      const std::string file = core::MakePreparedTable(table.kind, digest, payload);
      const std::string path = Join(output, table.name);
      GError* error = nullptr;
      if (!g_file_set_contents(path.c_str(), file.data(), static_cast<gssize>(file.size()),
                               &error)) {
        std::fprintf(stderr, "%s: %s\n", argv[0], error->message);
        g_error_free(error);
        return 1;
      }
    }
  } catch (const core::IoError& error) {
    std::fprintf(stderr, "%s: %s\n", argv[0], error.what());
    return 1;
  }
  return 0;
}
