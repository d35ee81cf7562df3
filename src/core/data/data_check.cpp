#include "core/data/data_check.h"

#include <glib.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <vector>

#include "core/base/io_error.h"
#include "core/base/regular_file.h"
#include "core/product/product.h"

namespace core {
namespace {
constexpr std::size_t kDigestBlockSize = 64 * 1024;
// The largest file kept that could not be mapped; the data files are a
// little over 1 MB.
constexpr std::size_t kLargestKeptFile = 64u << 20;
}  // namespace

namespace {

// The bytes of an open file mapped into memory, or nothing (an empty file,
// or one the system will not map).
FileBytes Mapped(std::FILE* file) {
  struct stat info;
  if (fstat(fileno(file), &info) != 0 || !S_ISREG(info.st_mode) || info.st_size <= 0) return {};
  GMappedFile* mapped = g_mapped_file_new_from_fd(fileno(file), FALSE, nullptr);
  if (mapped == nullptr) return {};
  FileBytes kept;
  kept.bytes =
      std::string_view(g_mapped_file_get_contents(mapped), g_mapped_file_get_length(mapped));
  kept.owner = std::shared_ptr<const void>(mapped, [](const void* m) {
    g_mapped_file_unref(static_cast<GMappedFile*>(const_cast<void*>(m)));
  });
  return kept;
}

}  // namespace

FileBytes MapRegularFile(const std::string& path) {
  std::FILE* file = OpenRegularFile(path);
  if (file == nullptr) return {};
  FileBytes kept = Mapped(file);  // the mapping outlives the stream
  std::fclose(file);
  return kept;
}

std::string FileDigest(const std::string& path, FileBytes* kept) {
  GChecksum* checksum = g_checksum_new(G_CHECKSUM_MD5);
  if (kept != nullptr) *kept = {};
  // A file that is not a regular one reads as one that cannot be opened.
  std::FILE* file = OpenRegularFile(path);
  if (file != nullptr) {
    // Bytes that are kept are mapped: nothing is copied, and the pages come
    // from the system's cache without a fault for each.
    if (kept != nullptr) *kept = Mapped(file);
    if (kept != nullptr && kept->owner != nullptr) {
      g_checksum_update(checksum, reinterpret_cast<const guchar*>(kept->bytes.data()),
                        static_cast<gssize>(kept->bytes.size()));
    } else {
      // Large blocks: MD5 then runs at the speed of the digest itself. The
      // stream's own buffer would only be copied through, so it goes.
      auto contents = kept != nullptr ? std::make_shared<std::string>() : nullptr;
      std::vector<unsigned char> block(kDigestBlockSize);
      std::setvbuf(file, nullptr, _IONBF, 0);
      for (;;) {
        const std::size_t n = std::fread(block.data(), 1, block.size(), file);
        if (n > 0) g_checksum_update(checksum, block.data(), static_cast<gssize>(n));
        if (contents != nullptr && n > 0 && contents->size() + n <= kLargestKeptFile) {
          contents->append(reinterpret_cast<const char*>(block.data()), n);
        } else if (contents != nullptr && n > 0) {
          contents = nullptr;  // too large to keep
        }
        if (n < block.size()) break;
      }
      if (contents != nullptr && !contents->empty()) {
        kept->bytes = *contents;
        kept->owner = std::move(contents);
      }
    }
    const bool failed = std::ferror(file) != 0;
    const int read_errno = errno;
    const bool close_failed = std::fclose(file) != 0;
    if (failed || close_failed) {
      g_checksum_free(checksum);
      if (kept != nullptr) *kept = {};
      throw MakeIoError(path, failed ? (read_errno != 0 ? read_errno : EIO) : errno);
    }
  }
  std::string digest = g_checksum_get_string(checksum);
  g_checksum_free(checksum);
  return digest;
}

std::string CheckFailureMessage(std::string_view shown_name, int pass) {
  std::string message = "File \"";
  message += shown_name;
  message += "\" ";
  if (pass == 1) {
    message +=
        "sedang digunakan oleh aplikasi lainnya, silahkan tutup aplikasi tersebut, jika masih "
        "belum bisa matikan komputer anda kemudian hidupkan lagi.";
  } else {
    message += "sudah dimodifikasi silahkan unduh kembali Aplikasi ini di ";
    message += kMakerWebAddress;
  }
  return message;
}

DataFileChecks ProductDataFileChecks(const CharTable& table) {
  DataFileChecks checks;
  checks.open_names = AssembleCheckFileNames(table);
  for (int i = 0; i < kDataFileCount; ++i) checks.shown_names[i] = kDataFiles[i].name;
  checks.digests = AssembleReferenceDigests(table);
  return checks;
}

DigestsTakenAhead::DigestsTakenAhead(std::array<std::string, kDataFileCount> open_names)
    : open_names_(std::move(open_names)) {
  worker_ = std::thread([this] {
    for (int i = 0; i < kDataFileCount; ++i) {
      try {
        digests_[i] = FileDigest(open_names_[i]);
      } catch (...) {
        errors_[i] = std::current_exception();
      }
    }
  });
}

DigestsTakenAhead::~DigestsTakenAhead() { Join(); }

void DigestsTakenAhead::Join() {
  if (worker_.joinable()) worker_.join();
}

std::string DigestsTakenAhead::Take(int i) {
  Join();
  if (errors_[i]) std::rethrow_exception(errors_[i]);
  return digests_[i];
}

int RunDataFileChecks(const DataFileChecks& checks,
                      const std::function<void(const std::string&)>& on_failure,
                      DigestsTakenAhead* ahead) {
  // Each file is read once: the first pass's digest serves the second too,
  // unless a message has been shown since it was taken, for while a message
  // is up the user may act on it (close the program holding the file, say).
  std::array<std::string, kDataFileCount> digests;
  std::array<int, kDataFileCount> failures_when_taken{};
  int failures = 0;
  for (int i = 0; i < kDataFileCount; ++i) {
    // A digest taken ahead is as good as one taken now until a message has
    // been shown.
    const bool ahead_holds = ahead != nullptr && failures == 0;
    digests[i] = ahead_holds ? ahead->Take(i) : FileDigest(checks.open_names[i]);
    failures_when_taken[i] = failures;
    if (digests[i] == checks.digests.first_pass[i]) {
      ++failures;
      on_failure(CheckFailureMessage(checks.shown_names[i], 1));
    }
  }
  for (int i = 0; i < kDataFileCount; ++i) {
    if (failures_when_taken[i] != failures) digests[i] = FileDigest(checks.open_names[i]);
    if (digests[i] != checks.digests.second_pass[i]) {
      ++failures;
      on_failure(CheckFailureMessage(checks.shown_names[i], 2));
    }
  }
  return failures;
}

}  // namespace core
