// What the tests of the tables prepared at build time share: the shipped
// verses loaded once with no table, the payload of a table the build made,
// a store given the payload a test chooses, and a payload with one of its
// numbers changed, as a faulty tool would write it.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

#include "core/base/prepared_table.h"
#include "core/data/data_check.h"
#include "core/data/data_folder.h"
#include "core/product/data_files.h"
#include "core/scripture/verse_store.h"

namespace test_support {

// The shipped verses, loaded once for the whole program, with no prepared
// table: what every search computes for itself.
inline const core::VerseStore& ShippedStore() {
  static const core::VerseStore* store = [] {
    auto* s = new core::VerseStore;
    core::LoadVerseStore(KELVANTA_DATA_DIR, *s);
    return s;
  }();
  return *store;
}

// The payload of the table of `kind` the build made as `file_name`, checked
// against the shipped data file of `source`; empty (and a failure) when the
// build made none or one that does not check.
inline std::string BuiltPayload(const core::PreparedTableKind& kind, const char* file_name,
                                core::DataFileRole source) {
  const core::FileBytes file =
      core::MapRegularFile(std::string(KELVANTA_BUILT_DATA_DIR) + "/" + file_name);
  EXPECT_NE(file.owner, nullptr) << "the build makes the table";
  const std::string digest =
      core::FileDigest(std::string(KELVANTA_DATA_DIR) + "/" + core::DataFileName(source));
  const auto payload = core::PreparedTablePayload(file.bytes, kind, digest);
  EXPECT_TRUE(payload.has_value());
  return payload ? std::string(*payload) : std::string();
}

// A store holding the shipped text and `payload` as its prepared table of
// `kind` (its own copy, kept by the store).
inline std::unique_ptr<core::VerseStore> StoreWithPayload(const core::PreparedTableKind& kind,
                                                          const std::string& payload) {
  auto store = std::make_unique<core::VerseStore>();
  core::LoadVerseStore(KELVANTA_DATA_DIR, *store);
  const auto owned = std::make_shared<const std::string>(payload);
  store->prepared.KeepPayload(kind, *owned, owned);
  return store;
}

// The 32-bit number at byte `at` of a payload, in this machine's order as
// the tables hold it.
inline std::uint32_t U32At(const std::string& payload, std::size_t at) {
  std::uint32_t value = 0;
  std::memcpy(&value, payload.data() + at, sizeof value);
  return value;
}

// `payload` with the 32-bit number at byte `at` made `value`.
inline std::string WithU32At(const std::string& payload, std::size_t at, std::uint32_t value) {
  std::string changed = payload;
  std::memcpy(changed.data() + at, &value, sizeof value);
  return changed;
}

}  // namespace test_support
