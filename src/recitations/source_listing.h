// The first look at a source, a folder or an archive (whatever libarchive
// reads): every entry's name, type and size, and the text of every md5 list,
// without writing anything. The import decides from this listing, then
// reads the data in a second pass in the same order.
#pragma once

#include <archive.h>
#include <archive_entry.h>
#include <locale.h>

#include <csignal>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "recitations/checked_stream.h"
#include "recitations/entries.h"

namespace recitations {

// A set has 6,236 recitations and a few other files; a source with far more
// entries is no set, and listing it all would hold its names in memory.
inline constexpr std::size_t kMostEntries = 100000;

struct ListedEntry {
  std::string path;   // normalised when CheckEntry accepts it, else as given
  std::string shown;  // the name as it is printed
  EntryType type = EntryType::kFile;
  std::int64_t size = -1;  // -1: not known
};

struct ListedDigestList {
  std::string path;  // normalised
  std::string text;
  bool over_cap = false;  // longer than what is read of md5 lists in all
};

struct SourceListing {
  std::vector<ListedEntry> entries;  // in the order the source gives them; no folders
  std::vector<ListedDigestList> digest_lists;
  // Folders that could not be read or must not be walked: shown name, reason.
  std::vector<std::pair<std::string, std::string>> problems;
  // Why the listing ended early: libarchive's words, or the fault of the
  // archive's compression. Entries after a damaged part are not listed.
  std::string cut_short;
  bool damaged = false;   // a check failed, rather than the archive ending early
  bool too_many = false;  // more than kMostEntries
};

// Lists the folder `root`, sorted by name in each folder. False with `error`
// (Indonesian) when it cannot be read at all.
bool ListFolder(const std::string& root, const volatile std::sig_atomic_t* stop,
                SourceListing* listing, std::string* error);
// Lists the archive `path`. False with `error` when it is no archive.
bool ListArchive(const std::string& path, const volatile std::sig_atomic_t* stop,
                 SourceListing* listing, std::string* error);

// An archive opened for reading, entries in order.
struct ArchiveCloser {
  void operator()(archive* a) const { archive_read_free(a); }
};
using ArchivePtr = std::unique_ptr<archive, ArchiveCloser>;
struct OpenedArchive {
  ArchivePtr archive;
  // The decoding of the file's gzip, bzip2 or xz compression, which says
  // how far its checks have passed; nullptr when libarchive reads the file
  // as it is. It lives as long as `archive`.
  CheckedStream* stream = nullptr;
};
// Opens an archive for reading, at most kArchiveBlock bytes at a time.
// Reading starts with `first_block` bytes (small where mostly headers are
// read) and doubles while the reads follow on from each other. A file that
// is no archive gives "bukan arsip (…)" in `error`, one whose compression
// is cut or damaged "rusak: …".
inline constexpr std::size_t kArchiveBlock = 128 * 1024;
OpenedArchive OpenArchive(const std::string& path, std::string* error,
                          std::size_t first_block = kArchiveBlock);
// The entry's name: its UTF-8 form where the archive gives one (whatever
// the locale), else its bytes as stored.
std::string ArchiveEntryPath(archive_entry* entry);
EntryType ArchiveEntryType(archive_entry* entry);
// While one lives, the calling thread converts archive names as UTF-8
// whatever the locale: under LC_ALL=C libarchive cannot turn a name
// stored as UTF-8 (a zip entry flagged so) into the locale's ASCII and
// gives none at all. Only the character type is changed; messages and
// numbers stay as the locale has them.
class Utf8ArchiveNames {
 public:
  Utf8ArchiveNames();
  ~Utf8ArchiveNames();
  Utf8ArchiveNames(const Utf8ArchiveNames&) = delete;
  Utf8ArchiveNames& operator=(const Utf8ArchiveNames&) = delete;

 private:
  locale_t utf8_ = static_cast<locale_t>(0);
  locale_t before_ = static_cast<locale_t>(0);
};

// libarchive's words for the last failure, "" when it has none.
std::string ArchiveError(archive* a);

}  // namespace recitations
