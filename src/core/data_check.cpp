#include "core/data_check.h"

#include <glib.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <vector>

#include "core/io_error.h"
#include "core/product.h"
#include "core/regular_file.h"

namespace core {
namespace {
constexpr std::size_t kDigestBlockSize = 64 * 1024;
}  // namespace

std::string FileDigest(const std::string& path, std::string* contents) {
  GChecksum* checksum = g_checksum_new(G_CHECKSUM_MD5);
  if (contents != nullptr) contents->clear();
  // A file that is not a regular one reads as one that cannot be opened.
  std::FILE* file = OpenRegularFile(path);
  if (file != nullptr) {
    // Large blocks: MD5 then runs at the speed of the digest itself. The
    // stream's own buffer would only be copied through, so it goes. Bytes
    // that are kept are read straight into their place.
    std::vector<unsigned char> block;
    std::setvbuf(file, nullptr, _IONBF, 0);
    if (contents != nullptr) {
      struct stat info;
      if (fstat(fileno(file), &info) == 0 && info.st_size > 0 &&
          static_cast<std::size_t>(info.st_size) <= kLargestKeptFile) {
        // Room for the last block read, which comes back short.
        contents->reserve(static_cast<std::size_t>(info.st_size) + kDigestBlockSize);
      }
    }
    for (;;) {
      unsigned char* into = nullptr;
      std::size_t kept = 0;
      if (contents != nullptr && contents->size() + kDigestBlockSize > kLargestKeptFile) {
        contents->clear();
        contents->shrink_to_fit();
        contents = nullptr;
      }
      if (contents != nullptr) {
        kept = contents->size();
        contents->resize(kept + kDigestBlockSize);
        into = reinterpret_cast<unsigned char*>(contents->data() + kept);
      } else {
        block.resize(kDigestBlockSize);
        into = block.data();
      }
      const std::size_t n = std::fread(into, 1, kDigestBlockSize, file);
      if (n > 0) g_checksum_update(checksum, into, static_cast<gssize>(n));
      if (contents != nullptr) contents->resize(kept + n);
      if (n < kDigestBlockSize) break;
    }
    const bool failed = std::ferror(file) != 0;
    const int read_errno = errno;
    const bool close_failed = std::fclose(file) != 0;
    if (failed || close_failed) {
      g_checksum_free(checksum);
      if (contents != nullptr) contents->clear();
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
  checks.shown_names = {std::string(kTranslationFileName), std::string(kArabicFileName),
                        std::string(kSurahFileName)};
  checks.digests = AssembleReferenceDigests(table);
  return checks;
}

int RunDataFileChecks(const DataFileChecks& checks,
                      const std::function<void(const std::string&)>& on_failure) {
  // Each file is read once: the first pass's digest serves the second too,
  // unless a message has been shown since it was taken, for while a message
  // is up the user may act on it (close the program holding the file, say).
  std::array<std::string, kDataFileCount> digests;
  std::array<int, kDataFileCount> failures_when_taken{};
  int failures = 0;
  for (int i = 0; i < kDataFileCount; ++i) {
    digests[i] = FileDigest(checks.open_names[i]);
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
