// The data-file checks run before loading: two passes over the three files,
// comparing each file's MD5 with its reference digests. The first pass
// reports a file that reads as empty (held by another program); the second
// reports a file whose content differs from what was delivered.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "core/char_table.h"

namespace core {

// MD5 of the file's bytes, 32 lower-case hex characters. A file that
// cannot be opened, or is not a regular file (a FIFO, a device, a
// directory), gives the digest of empty input; a read error after opening
// raises IoError. With `contents`, the bytes read are also left there (so
// one read serves both the check and the loading), unless the file grows
// past kLargestKeptFile: then `contents` is left empty.
std::string FileDigest(const std::string& path, std::string* contents = nullptr);

// The largest file FileDigest keeps; the data files are a little over 1 MB.
inline constexpr std::size_t kLargestKeptFile = 64u << 20;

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
