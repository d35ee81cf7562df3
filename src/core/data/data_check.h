// The data-file checks run before loading: two passes over the three files,
// comparing each file's MD5 with its reference digests. The first pass
// reports a file that reads as empty (held by another program); the second
// reports a file whose content differs from what was delivered.
#pragma once

#include <array>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <thread>

#include "core/product/char_table.h"
#include "core/product/data_files.h"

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

// The bytes of a regular file mapped into memory; empty (no owner) when it
// cannot be opened, is not a regular file, is empty or cannot be mapped.
FileBytes MapRegularFile(const std::string& path);

// "File \"name\" " + the tail of the pass (1 or 2).
std::string CheckFailureMessage(std::string_view shown_name, int pass);

struct DataFileChecks {
  std::array<std::string, kDataFileCount> open_names;   // as opened
  std::array<std::string, kDataFileCount> shown_names;  // as named in messages
  ReferenceDigests digests;
};

// The checks as the product runs them, from the character table.
DataFileChecks ProductDataFileChecks(const CharTable& table);

// The digests of the data files taken ahead, on a worker thread, while
// start-up goes on: the one thread besides the user interface's. It reads
// the files and touches nothing else; the checks take its digests when
// they run, waiting for it if need be.
class DigestsTakenAhead {
 public:
  explicit DigestsTakenAhead(std::array<std::string, kDataFileCount> open_names);
  ~DigestsTakenAhead();  // waits for the worker
  DigestsTakenAhead(const DigestsTakenAhead&) = delete;
  DigestsTakenAhead& operator=(const DigestsTakenAhead&) = delete;

  // Waits for the worker, then gives the digest of file `i`, or raises the
  // IoError its read met, as FileDigest would have.
  std::string Take(int i);

 private:
  void Join();

  std::array<std::string, kDataFileCount> open_names_;
  std::array<std::string, kDataFileCount> digests_;
  std::array<std::exception_ptr, kDataFileCount> errors_;
  std::thread worker_;
};

// Runs both passes in order; every failed test calls on_failure with its
// message, and the tests go on. Returns the number of failed tests. An
// IoError from a read stops the checks and propagates. The first pass
// takes its digests from `ahead` when given (taken of the same files) up to
// the first message, and reads the files itself otherwise.
int RunDataFileChecks(const DataFileChecks& checks,
                      const std::function<void(const std::string&)>& on_failure,
                      DigestsTakenAhead* ahead = nullptr);

}  // namespace core
