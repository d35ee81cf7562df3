// The data the in-process search benchmarks time against: the shipped data
// files loaded (a benchmark cannot go on without them, so the program ends
// saying why), and the build's data folder, where the tables prepared at
// build time lie beside copies of the data files, loaded with the digests
// that taking those tables is checked against.
#pragma once

#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>

#include "core/data/data_check.h"
#include "core/data/data_folder.h"
#include "core/product/data_files.h"
#include "core/scripture/verse_store.h"

namespace bench {

// Loads the shipped data files into `store`, or ends the program.
inline void LoadShippedDataOrExit(core::VerseStore& store) {
  try {
    core::LoadVerseStore(KELVANTA_DATA_DIR, store);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "cannot load the data files: %s\n", e.what());
    std::exit(1);
  }
}

// A store of its own loaded from the build's data folder, offered no
// prepared table yet.
inline core::VerseStore* NewBuiltDataStore() {
  auto* store = new core::VerseStore;
  core::LoadVerseStore(KELVANTA_BUILT_DATA_DIR, *store);
  return store;
}

// The digests of the data files in the build's data folder, as
// FindPreparedTables takes them.
inline core::DataDigests BuiltDataDigests() {
  core::DataDigests digests;
  for (int i = 0; i < core::kDataFileCount; ++i) {
    digests[static_cast<std::size_t>(i)] =
        core::FileDigest(std::string(KELVANTA_BUILT_DATA_DIR) + "/" + core::kDataFiles[i].name);
  }
  return digests;
}

}  // namespace bench
