// Importing a per-verse recitation set into the reader's suara/ folder, from a
// folder or from an archive read as a stream (whatever libarchive reads).
// The source is read twice: first its names only (to decide the naming
// layout once, refuse a mix, and read any md5 list), then the data. Every
// file goes under a temporary name inside suara/ and is renamed into place
// once its bytes are safely on disk, so no stop, full disk or power cut
// leaves a half file under a recitation's name; running again goes on from
// where it stopped.
#pragma once

#include <csignal>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "recitations/naming.h"
#include "core/verses.h"

namespace recitations {

struct ImportOptions {
  std::string source;  // a folder or an archive file
  std::string folder;  // the reader's working folder; files go to folder/suara
  bool copy = false;     // copy even where a hard link would do
  bool replace = false;  // replace a recitation already in place
  // Set (by a signal handler) to stop: the file being written is dropped,
  // the ones complete are kept.
  const volatile std::sig_atomic_t* stop = nullptr;
};

struct ImportProgress {
  std::int64_t files_done = 0, files_total = 0;
  std::int64_t bytes_done = 0, bytes_total = -1;  // -1: not known
};

// Told as the import goes; every method may be left as it is.
class ImportListener {
 public:
  virtual ~ImportListener() = default;
  virtual void OnLayout(Layout) {}
  // One entry left out, and why (Indonesian); `entry` is its name in the source.
  virtual void OnProblem(const std::string& /*entry*/, std::string_view /*reason*/) {}
  virtual void OnProgress(const ImportProgress&) {}
};

struct ImportReport {
  enum Outcome {
    kDone,      // went through the whole source
    kRefused,   // nothing done: `refusal` says why
    kStopped,   // stopped on request
    kDiskFull,  // stopped: no room left
  } outcome = kDone;
  std::string refusal;
  std::optional<Layout> layout;
  int imported = 0;
  int already_there = 0;
  std::map<std::string, int> skipped;  // reason -> count; not recitations
  std::map<std::string, int> failed;   // reason -> count; recitations left out
  core::VerseFlags present;                  // verses the reader finds afterwards
};

ImportReport Import(const ImportOptions& options, ImportListener& listener);

// Reasons as the report counts them.
inline constexpr std::string_view kNotRecitation = "bukan rekaman";
inline constexpr std::string_view kVerseZero = "ayat 0 (pembuka)";
inline constexpr std::string_view kOutOfCatalogue = "di luar katalog";
inline constexpr std::string_view kDuplicate = "ganda";
inline constexpr std::string_view kDigestMismatch = "md5 tidak cocok";
inline constexpr std::string_view kListedAbsent = "tercantum di daftar md5 tetapi tidak ada";
inline constexpr std::string_view kUnreadable = "rusak atau tidak terbaca";
inline constexpr std::string_view kSizeMismatch = "ukuran tidak sesuai";
inline constexpr std::string_view kNotWritten = "gagal ditulis";
inline constexpr std::string_view kDiskFullReason = "disk penuh";

// The prefix of the temporary names inside suara/; a name with it left by a
// power cut is removed by the next import.
inline constexpr std::string_view kTemporaryPrefix = ".kelvanta-suara-";

}  // namespace recitations
