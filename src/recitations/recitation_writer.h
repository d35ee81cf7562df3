// Puts one recitation's bytes into suara/: a hard link from a source
// folder where the file system allows it, else a copy under a temporary
// name that the batch commit syncs and renames into place. With --ganti,
// the very file or the same bytes in place count as already there. Says
// how each write ended; the importer counts and tells.
#pragma once

#include <csignal>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace recitations {

// Reads an entry's bytes: >0 bytes read, 0 at its end, -1 on error with
// `error` set.
using ReadFn = std::function<long(char* buffer, std::size_t size, std::string* error)>;

struct WriteResult {
  enum Kind {
    kPlaced,        // in place under its name
    kPending,       // written under `temporary`, for the batch to commit
    kAlreadyThere,  // the same file or the same bytes are in place
    kNotLinked,     // no link can be made here: copy the bytes instead
    kFailed,        // `error` (a write that failed) or `reason` and `detail`
    kStopped,       // a stop was asked for; nothing left behind
  } kind = kFailed;
  int error = 0;  // errno of a failed write or rename; 0 when `reason` says
  std::string reason;
  std::string detail;
  std::string temporary;   // for kPending
  std::int64_t bytes = 0;  // for kPending: how many were written
};

struct CopyRequest {
  std::string final_name;  // the recitation's name in suara/
  std::int64_t size = -1;  // as listed; -1: not known
  // The md5 to check while copying (for --ganti, where the bytes are then
  // compared with what is in place); empty when the batch checks it.
  std::string digest;
  bool replace = false;
};

class RecitationWriter {
 public:
  // `folder` is suara/, open as `folder_fd`.
  RecitationWriter(int folder_fd, std::string folder, const volatile std::sig_atomic_t* stop);

  // Links `source` into place as `final_name`; a file that is no
  // recording is refused without a link.
  WriteResult Link(const std::string& source, const std::string& final_name, bool replace);
  // Copies what `read` gives under a temporary name; `on_bytes` is told
  // each block written. Bytes that are no recording are refused and go.
  WriteResult Copy(const CopyRequest& request, const ReadFn& read,
                   const std::function<void(long)>& on_bytes);
  // The buffer the writer reads into, lent for reading a file's md5.
  std::vector<char>& buffer() { return buffer_; }

 private:
  bool Stopping() const { return stop_ != nullptr && *stop_ != 0; }
  std::string TemporaryName();
  bool SameBytes(const std::string& a, const std::string& b);

  int folder_fd_;
  std::string folder_;
  const volatile std::sig_atomic_t* stop_;
  int temporary_count_ = 0;
  const std::string pid_;
  std::vector<char> buffer_;
};

// The md5 of what `fd` reads to its end, in lower-case hex; nullopt with
// errno set when a read fails.
std::optional<std::string> Md5OfRest(int fd, std::vector<char>& buffer);

// The reason a file that is no recording is refused for: "bukan rekaman:
// HTML".
std::string NotRecordingReason(int kind);

// The size of the blocks read and written.
inline constexpr std::size_t kWriteBlock = 128 * 1024;

}  // namespace recitations
