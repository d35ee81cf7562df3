#include "recitations/recitation_writer.h"

#include <errno.h>
#include <fcntl.h>
#include <glib.h>
#include <glib/gstdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>

#include "core/base/text.h"
#include "core/recitation/recording_length.h"
#include "recitations/entries.h"
#include "recitations/importer.h"

namespace recitations {

namespace {

// The first block of an entry, as the whole of it for the recording check:
// it notes when the check would need more than the block holds.
class FirstBlock : public core::ByteSource {
 public:
  FirstBlock(const char* bytes, std::size_t held, std::uint64_t size)
      : bytes_(bytes), held_(held), size_(size) {}
  std::size_t ReadAt(std::uint64_t offset, unsigned char* out, std::size_t n) override {
    if (offset + n > held_ && offset + n <= size_) short_ = true;
    if (offset >= held_) return 0;
    const std::size_t count = std::min<std::uint64_t>(n, held_ - offset);
    std::memcpy(out, bytes_ + offset, count);
    return count;
  }
  std::uint64_t Size() const override { return size_; }
  bool short_of_bytes() const { return short_; }

 private:
  const char* bytes_;
  std::size_t held_;
  std::uint64_t size_;
  bool short_ = false;
};

}  // namespace

std::string NotRecordingReason(int kind) {
  return std::string(kNotRecitation) + ": " +
         std::string(core::RecordingKindName(static_cast<core::RecordingKind>(kind)));
}

std::optional<std::string> Md5OfRest(int fd, std::vector<char>& buffer) {
  GChecksum* md5 = g_checksum_new(G_CHECKSUM_MD5);
  ssize_t n;
  while ((n = read(fd, buffer.data(), buffer.size())) > 0) {
    g_checksum_update(md5, reinterpret_cast<const guchar*>(buffer.data()), n);
  }
  std::optional<std::string> digest;
  if (n == 0) digest = g_checksum_get_string(md5);
  const int error = errno;
  g_checksum_free(md5);
  errno = error;
  return digest;
}

RecitationWriter::RecitationWriter(int folder_fd, std::string folder,
                                   const volatile std::sig_atomic_t* stop)
    : folder_fd_(folder_fd),
      folder_(std::move(folder)),
      stop_(stop),
      pid_(core::Decimal(getpid())),
      buffer_(kWriteBlock) {}

std::string RecitationWriter::TemporaryName() {
  return std::string(kTemporaryPrefix) + pid_ + "-" + core::Decimal(++temporary_count_) + ".part";
}

WriteResult RecitationWriter::Link(const std::string& source, const std::string& final_name,
                                   bool replace) {
  WriteResult result;
  if (const core::RecordingKind kind = core::CheckRecordingFile(source);
      kind != core::RecordingKind::kRecording) {
    result.reason = NotRecordingReason(static_cast<int>(kind));
    return result;
  }
  if (replace) {
    // Linked by an earlier import: the very same file is in place.
    GStatBuf source_status, target_status;
    const std::string target = folder_ + "/" + final_name;
    if (g_stat(source.c_str(), &source_status) == 0 &&
        g_lstat(target.c_str(), &target_status) == 0 &&
        source_status.st_dev == target_status.st_dev &&
        source_status.st_ino == target_status.st_ino) {
      result.kind = WriteResult::kAlreadyThere;
      return result;
    }
  }
  // A link appears whole or not at all: where the name is free it is made
  // there at once; over a file in the way it goes through a temporary name.
  if (linkat(AT_FDCWD, source.c_str(), folder_fd_, final_name.c_str(), 0) == 0) {
    result.kind = WriteResult::kPlaced;
    return result;
  }
  result.kind = WriteResult::kNotLinked;
  if (errno != EEXIST) return result;
  const std::string temporary = TemporaryName();
  if (linkat(AT_FDCWD, source.c_str(), folder_fd_, temporary.c_str(), 0) != 0) {
    // Another file system, or links not allowed there: the bytes are
    // copied, and the copy meets any lasting write failure.
    return result;
  }
  if (renameat(folder_fd_, temporary.c_str(), folder_fd_, final_name.c_str()) != 0) {
    result.kind = WriteResult::kFailed;
    result.error = errno;
    unlinkat(folder_fd_, temporary.c_str(), 0);
    return result;
  }
  result.kind = WriteResult::kPlaced;
  return result;
}

WriteResult RecitationWriter::Copy(const CopyRequest& request, const ReadFn& read,
                                   const std::function<void(long)>& on_bytes) {
  WriteResult result;
  const std::string temporary = TemporaryName();
  const int out = openat(folder_fd_, temporary.c_str(),
                         O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (out < 0) {
    result.error = errno;
    return result;
  }
  GChecksum* md5 = request.digest.empty() ? nullptr : g_checksum_new(G_CHECKSUM_MD5);
  bool stopped = false;
  std::string failure_text;  // a failure that is no constant: not a recording
  std::string_view failure;
  std::string why;
  int write_error = 0;
  std::int64_t written = 0;
  // Whether the bytes are a recording, from the first block where it is
  // enough (nearly always), else from the file once written.
  std::optional<core::RecordingKind> kind;
  for (;;) {
    if (Stopping()) {
      stopped = true;
      break;
    }
    const long n = read(buffer_.data(), buffer_.size(), &why);
    if (n == 0) break;
    if (n < 0) {
      failure = kUnreadable;
      break;
    }
    written += n;
    if (written > kLargestEntry || (request.size >= 0 && written > request.size)) {
      failure = written > kLargestEntry ? ProblemText(EntryProblem::kTooLarge) : kSizeMismatch;
      break;
    }
    if (written == n && request.size > 0) {
      FirstBlock first(buffer_.data(), static_cast<std::size_t>(n),
                       static_cast<std::uint64_t>(request.size));
      const core::RecordingKind seen = core::CheckRecording(first);
      if (!first.short_of_bytes()) kind = seen;
      if (kind && *kind != core::RecordingKind::kRecording) {
        failure_text = NotRecordingReason(static_cast<int>(*kind));
        break;
      }
    }
    if (md5 != nullptr) g_checksum_update(md5, reinterpret_cast<const guchar*>(buffer_.data()), n);
    for (long done = 0; done < n;) {
      const ssize_t w = write(out, buffer_.data() + done, static_cast<std::size_t>(n - done));
      if (w < 0) {
        failure = kNotWritten;
        write_error = errno;
        break;
      }
      done += w;
    }
    if (!failure.empty()) break;
    on_bytes(n);
  }
  const auto going = [&] { return !stopped && failure.empty() && failure_text.empty(); };
  if (going() && request.size >= 0 && written != request.size) failure = kSizeMismatch;
  if (going() && written == 0) failure = kEmptyRecording;
  if (going() && md5 != nullptr && request.digest != g_checksum_get_string(md5)) {
    failure = kDigestMismatch;
  }
  if (md5 != nullptr) g_checksum_free(md5);
  if (close(out) != 0 && going()) {
    failure = kNotWritten;
    write_error = errno;
  }
  if (going() && !kind) {
    const core::RecordingKind seen = core::CheckRecordingFile(folder_ + "/" + temporary);
    if (seen != core::RecordingKind::kRecording) {
      failure_text = NotRecordingReason(static_cast<int>(seen));
    }
  }
  if (!failure_text.empty()) failure = failure_text;
  if (stopped || !failure.empty()) {
    unlinkat(folder_fd_, temporary.c_str(), 0);
    if (stopped) {
      result.kind = WriteResult::kStopped;
    } else {
      result.error = write_error;
      result.reason = std::string(failure);
      result.detail = std::move(why);
    }
    return result;
  }
  // With --ganti, a recitation with the same bytes already in place stays.
  if (request.replace && SameBytes(folder_ + "/" + temporary, folder_ + "/" + request.final_name)) {
    unlinkat(folder_fd_, temporary.c_str(), 0);
    result.kind = WriteResult::kAlreadyThere;
    return result;
  }
  result.kind = WriteResult::kPending;
  result.temporary = temporary;
  result.bytes = written;
  return result;
}

bool RecitationWriter::SameBytes(const std::string& a, const std::string& b) {
  GStatBuf first, second;
  if (g_stat(a.c_str(), &first) != 0 || g_lstat(b.c_str(), &second) != 0 ||
      !S_ISREG(second.st_mode) || first.st_size != second.st_size) {
    return false;
  }
  const int fa = open(a.c_str(), O_RDONLY | O_CLOEXEC);
  const int fb = open(b.c_str(), O_RDONLY | O_CLOEXEC);
  bool same = fa >= 0 && fb >= 0;
  std::vector<char> other(kWriteBlock);
  while (same) {
    const ssize_t n = read(fa, buffer_.data(), buffer_.size());
    if (n <= 0) {
      same = n == 0;
      break;
    }
    ssize_t m = 0;
    while (m < n) {
      const ssize_t k = read(fb, other.data() + m, static_cast<std::size_t>(n - m));
      if (k <= 0) break;
      m += k;
    }
    same = m == n && std::equal(buffer_.begin(), buffer_.begin() + n, other.begin());
  }
  if (fa >= 0) close(fa);
  if (fb >= 0) close(fb);
  return same;
}

}  // namespace recitations
