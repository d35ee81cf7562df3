#include "core/data_check.h"

#include <glib.h>

#include <cerrno>
#include <cstdio>

#include "core/io_error.h"
#include "core/product.h"
#include "core/regular_file.h"

namespace core {

std::string FileDigest(const std::string& path) {
  GChecksum* checksum = g_checksum_new(G_CHECKSUM_MD5);
  // A file that is not a regular one reads as one that cannot be opened.
  std::FILE* file = OpenRegularFile(path);
  if (file != nullptr) {
    unsigned char block[1024];
    for (;;) {
      const std::size_t n = std::fread(block, 1, sizeof block, file);
      if (n > 0) g_checksum_update(checksum, block, static_cast<gssize>(n));
      if (n < sizeof block) break;
    }
    const bool failed = std::ferror(file) != 0;
    const int read_errno = errno;
    const bool close_failed = std::fclose(file) != 0;
    if (failed || close_failed) {
      g_checksum_free(checksum);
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
  int failures = 0;
  for (int i = 0; i < kDataFileCount; ++i) {
    if (FileDigest(checks.open_names[i]) == checks.digests.first_pass[i]) {
      ++failures;
      on_failure(CheckFailureMessage(checks.shown_names[i], 1));
    }
  }
  for (int i = 0; i < kDataFileCount; ++i) {
    if (FileDigest(checks.open_names[i]) != checks.digests.second_pass[i]) {
      ++failures;
      on_failure(CheckFailureMessage(checks.shown_names[i], 2));
    }
  }
  return failures;
}

}  // namespace core
