// The data-file checks run before loading: two passes over the three files,
// comparing each file's MD5 with its reference digests. The first pass
// reports a file that reads as empty (held by another program); the second
// reports a file whose content differs from what was delivered.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "core/char_table.h"

namespace core {

// A file's bytes as read for its digest: mapped into memory where the
// system allows, else read into memory. `owner` keeps `bytes` valid; copies
// share it.
struct FileBytes {
  std::shared_ptr<const void> owner;
  std::string_view bytes;
};

// MD5 of the file's bytes, 32 lower-case hex characters. A file that
// cannot be opened, or is not a regular file (a FIFO, a device, a
// directory), gives the digest of empty input; a read error after opening
// raises IoError. With `kept`, the bytes digested are also left there, so
// that one read serves both the check and the loading (empty for a file
// that gives the digest of empty input).
std::string FileDigest(const std::string& path, FileBytes* kept = nullptr);

// "File \"name\" " + the tail of the pass (1 or 2).
std::string CheckFailureMessage(std::string_view shown_name, int pass);

struct DataFileChecks {
  std::array<std::string, kDataFileCount> open_names;   // as opened
  std::array<std::string, kDataFileCount> shown_names;  // as named in messages
  ReferenceDigests digests;
};

// The checks as the product runs them, from the character table.
DataFileChecks ProductDataFileChecks(const CharTable& table);

// Runs both passes in order; every failed test calls on_failure with its
// message, and the tests go on. Returns the number of failed tests. An
// IoError from a read stops the checks and propagates.
int RunDataFileChecks(const DataFileChecks& checks,
                      const std::function<void(const std::string&)>& on_failure);

}  // namespace core
