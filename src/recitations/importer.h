// Importing a per-verse recitation set into the reader's suara/ folder, from a
// folder or from an archive read as a stream (whatever libarchive reads).
// The source is read twice: first its names only (to decide the naming
// layout from the whole set, refuse what fits no layout or two, and read
// any md5 list), then the data. Every
// file goes under a temporary name inside suara/ and is renamed into place
// once its bytes are safely on disk (and, from a gzip, bzip2 or xz archive,
// once the checks over them have passed), so no stop, full disk, power cut
// or damaged archive leaves a half or damaged file under a recitation's
// name; running again goes on from where it stopped. A recitation counts
// as done only when it is the file the reader will play. One import at a
// time writes into a suara/ folder.
#pragma once

#include <csignal>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/scripture/verses.h"
#include "recitations/naming.h"

namespace recitations {

struct ImportOptions {
  std::string source;                  // a folder or an archive file
  std::string folder;                  // the reader's working folder; files go to folder/suara
  bool copy = false;                   // copy even where a hard link would do
  bool replace = false;                // replace a recitation already in place
  bool ignore_digests = false;         // read no md5 list
  std::optional<LayoutChoice> layout;  // forced; decided from the set when not given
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
  // The layout the files are read in; `by_lengths` when the recordings'
  // lengths chose it among readings the names left open.
  virtual void OnLayout(const LayoutChoice& /*layout*/, bool /*by_lengths*/) {}
  // One entry left out, and why (Indonesian); `entry` is its name in the source.
  virtual void OnProblem(const std::string& /*entry*/, std::string_view /*reason*/) {}
  // A note that changes no count: a line of an md5 list not understood.
  virtual void OnNote(const std::string& /*entry*/, std::string_view /*note*/) {}
  virtual void OnProgress(const ImportProgress&) {}
};

struct ImportReport {
  enum Outcome {
    kDone,         // went through the whole source
    kRefused,      // nothing done: `refusal` says why
    kStopped,      // stopped on request
    kDiskFull,     // stopped: no room left
    kWriteFailed,  // stopped: suara/ cannot be written (`write_failure` says why)
  } outcome = kDone;
  std::string refusal;
  std::string write_failure;  // the system's words
  std::optional<LayoutChoice> layout;
  bool layout_by_lengths = false;
  int imported = 0;
  int already_there = 0;
  int covered_by_wav = 0;                    // .mp3 files not imported: the verse's .wav plays
  int other_removed = 0;                     // with --ganti: the other extension's file removed
  int emptied_removed = 0;                   // empty files in the way removed
  std::map<std::string, int> other_formats;  // ".ogg" -> count: audio the reader cannot play
  std::map<std::string, int> skipped;        // reason -> count; not recitations
  std::map<std::string, int> failed;         // reason -> count; recitations left out
  core::VerseFlags present;                  // verses the reader finds afterwards
  std::vector<int> out_of_pace;              // surahs whose files do not fit their verses
};

ImportReport Import(const ImportOptions& options, ImportListener& listener);

// Reasons as the report counts them.
inline constexpr std::string_view kNotRecitation = "bukan rekaman";
inline constexpr std::string_view kVerseZero = "ayat 0 (pembuka)";
inline constexpr std::string_view kEmptyRecording = "bukan rekaman: kosong";
inline constexpr std::string_view kInTheWay = "terhalang";
inline constexpr std::string_view kOutOfCatalogue = "di luar katalog";
inline constexpr std::string_view kDuplicate = "ganda";
inline constexpr std::string_view kDigestMismatch = "md5 tidak cocok";
inline constexpr std::string_view kListedAbsent = "tercantum di daftar md5 tetapi tidak ada";
inline constexpr std::string_view kUnreadable = "rusak atau tidak terbaca";
inline constexpr std::string_view kSizeMismatch = "ukuran tidak sesuai";
inline constexpr std::string_view kNotWritten = "gagal ditulis";
inline constexpr std::string_view kDiskFullReason = "disk penuh";
// A surah whose recordings' lengths do not follow its verses, as periksa
// names it too.
inline constexpr std::string_view kOutOfPace = "rekamannya tidak sesuai panjang ayatnya";

// The prefix of the temporary names inside suara/; a name with it left by a
// power cut is removed by the next import.
inline constexpr std::string_view kTemporaryPrefix = ".kelvanta-suara-";

}  // namespace recitations
