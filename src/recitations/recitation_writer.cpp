#include "recitations/recitation_writer.h"

#include <errno.h>
#include <fcntl.h>
#include <glib.h>
#include <glib/gstdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

#include "core/base/text.h"
#include "recitations/entries.h"
#include "recitations/importer.h"

namespace recitations {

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
  std::string_view failure;
  std::string why;
  int write_error = 0;
  std::int64_t written = 0;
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
  if (!stopped && failure.empty() && request.size >= 0 && written != request.size) {
    failure = kSizeMismatch;
  }
  if (!stopped && failure.empty() && written == 0) failure = kEmptyRecording;
  if (!stopped && failure.empty() && md5 != nullptr &&
      request.digest != g_checksum_get_string(md5)) {
    failure = kDigestMismatch;
  }
  if (md5 != nullptr) g_checksum_free(md5);
  if (close(out) != 0 && !stopped && failure.empty()) {
    failure = kNotWritten;
    write_error = errno;
  }
  if (stopped || !failure.empty()) {
    unlinkat(folder_fd_, temporary.c_str(), 0);
    if (stopped) {
      result.kind = WriteResult::kStopped;
    } else {
      result.error = write_error;
      result.reason = failure;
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
