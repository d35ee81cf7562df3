#include "recitations/source_listing.h"

#include <errno.h>
#include <fcntl.h>
#include <glib.h>
#include <glib/gstdio.h>
#include <langinfo.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <functional>
#include <vector>

#include "core/base/shown_text.h"

namespace recitations {

namespace {

// Listing reads little more than each entry's header, and a zip's headers
// lie apart: a small first block reads less of what lies between them.
constexpr std::size_t kListingBlock = 4 * 1024;
// The source is at depth 0, so folders sixteen levels beneath it are still read; one a level
// deeper is reported as a problem. This also bounds the recursion of Walk.
constexpr int kDeepestFolder = 16;

bool Stopping(const volatile std::sig_atomic_t* stop) { return stop != nullptr && *stop != 0; }

// Adds one entry that is not a folder; reads it when it is an md5 list.
void AddEntry(std::string raw_path, EntryType type, std::int64_t size,
              const std::function<std::string()>& read_whole, SourceListing* listing,
              std::int64_t* digest_bytes) {
  if (listing->entries.size() >= kMostEntries) {
    listing->too_many = true;
    return;
  }
  ListedEntry entry;
  entry.shown = core::ShownText(raw_path);
  entry.type = type;
  entry.size = size;
  const EntryProblem problem = CheckEntry({raw_path, type, size});
  entry.path = problem == EntryProblem::kNone ? NormalisePath(raw_path) : std::move(raw_path);
  if (problem == EntryProblem::kNone && type == EntryType::kFile && IsDigestListName(entry.path)) {
    ListedDigestList list{entry.path, {}, false};
    // The budget is shared by all lists of the source: with 10 bytes left, a list of 12 is marked
    // without being read. An unknown size of -1 counts as 0 here and is judged after reading.
    if (*digest_bytes + std::max<std::int64_t>(size, 0) > kLargestDigestList) {
      list.over_cap = true;
    } else {
      list.text = read_whole();
      *digest_bytes += static_cast<std::int64_t>(list.text.size());
      // The text can be longer than the stated size, so the total is compared again. Once it is
      // past the cap it stays there, and each later list is marked too.
      list.over_cap = *digest_bytes > kLargestDigestList;
      if (list.over_cap) list.text.clear();
    }
    listing->digest_lists.push_back(std::move(list));
  }
  listing->entries.push_back(std::move(entry));
}

EntryType TypeOfMode(mode_t mode) {
  if (S_ISREG(mode)) return EntryType::kFile;
  if (S_ISDIR(mode)) return EntryType::kFolder;
  if (S_ISLNK(mode)) return EntryType::kSymlink;
  if (S_ISCHR(mode) || S_ISBLK(mode)) return EntryType::kDevice;
  if (S_ISFIFO(mode)) return EntryType::kFifo;
  if (S_ISSOCK(mode)) return EntryType::kSocket;
  return EntryType::kOther;
}

// One walk over one root. It keeps a reference to root, which must outlive it, and digest_bytes_
// carries the md5 budget across all its folders.
class FolderWalk {
 public:
  FolderWalk(const std::string& root, const volatile std::sig_atomic_t* stop,
             SourceListing* listing)
      : root_(root), stop_(stop), listing_(listing) {}

  void Walk(const std::string& relative, int depth) {
    const std::string here = relative.empty() ? root_ : root_ + "/" + relative;
    GDir* dir = g_dir_open(here.c_str(), 0, nullptr);
    if (dir == nullptr) {
      listing_->problems.emplace_back(core::ShownText(relative), kUnreadableText);
      return;
    }
    // The names are gathered and the folder closed before any subfolder is entered, so the walk
    // holds one folder open at a time. Sorting replaces the file system's arbitrary order, byte by
    // byte: "10" comes before "2".
    std::vector<std::string> names;
    while (const gchar* name = g_dir_read_name(dir)) names.emplace_back(name);
    g_dir_close(dir);
    std::sort(names.begin(), names.end());
    for (const std::string& name : names) {
      if (Stopping(stop_) || listing_->too_many) return;
      const std::string path = relative.empty() ? name : relative + "/" + name;
      const std::string full = root_ + "/" + path;
      GStatBuf status;
      // lstat describes a link itself instead of its target, so a link to a parent folder is
      // listed as a symlink and cannot send the walk round in circles.
      if (g_lstat(full.c_str(), &status) != 0) {
        listing_->problems.emplace_back(core::ShownText(path), kUnreadableText);
        continue;
      }
      const EntryType type = TypeOfMode(status.st_mode);
      if (type == EntryType::kFolder) {
        const EntryProblem problem = CheckEntry({path, type, 0});
        if (problem != EntryProblem::kNone) {
          listing_->problems.emplace_back(core::ShownText(path), ProblemText(problem));
        } else if (depth >= kDeepestFolder) {
          listing_->problems.emplace_back(core::ShownText(path),
                                          ProblemText(EntryProblem::kBadName));
        } else {
          Walk(path, depth + 1);
        }
        continue;
      }
      AddEntry(
          path, type, static_cast<std::int64_t>(status.st_size),
          [&full] {
            gchar* text = nullptr;
            gsize length = 0;
            std::string contents;
            if (g_file_get_contents(full.c_str(), &text, &length, nullptr)) {
              contents.assign(text, length);
            }
            g_free(text);
            return contents;
          },
          listing_, &digest_bytes_);
    }
  }

 private:
  static constexpr const char* kUnreadableText = "rusak atau tidak terbaca";
  const std::string& root_;
  const volatile std::sig_atomic_t* stop_;
  SourceListing* listing_;
  std::int64_t digest_bytes_ = 0;
};

}  // namespace

bool ListFolder(const std::string& root, const volatile std::sig_atomic_t* stop,
                SourceListing* listing, std::string* error) {
  GDir* dir = g_dir_open(root.c_str(), 0, nullptr);
  if (dir == nullptr) {
    *error = core::ShownText(root) + ": " + g_strerror(errno);
    return false;
  }
  g_dir_close(dir);
  FolderWalk(root, stop, listing).Walk("", 0);
  return true;
}

std::string ArchiveError(archive* a) {
  const char* text = archive_error_string(a);
  return text != nullptr ? text : "";
}

namespace {

// The archive file as libarchive reads it. Reads are positioned, so the many
// seeks of the zip reader (one to each entry's header) cost no system call.
// A read that follows on from the last reads twice as much, up to the whole
// buffer (a compressed stream read through); one after a seek or a skip
// reads the first block size again (a header among data).
// A compressed file is read in order through its CheckedStream, and
// libarchive is given what it decodes.
struct ArchiveFile {
  int fd = -1;
  std::int64_t position = 0;
  std::int64_t size = 0;
  std::size_t first_block = kArchiveBlock;
  std::size_t next_block = kArchiveBlock;
  std::int64_t last_end = -1;
  std::vector<char> buffer = std::vector<char>(kArchiveBlock);
  // Shared, so that it outlives a failed open, where libarchive has closed
  // the file already but the refusal still asks the stream what it found.
  std::shared_ptr<CheckedStream> stream;
};

// The compressed bytes as the CheckedStream reads them, in order, through
// a descriptor of their own.
struct CompressedFile {
  int fd = -1;
  std::int64_t position = 0;
  ~CompressedFile() {
    if (fd >= 0) close(fd);
  }
};

la_ssize_t ReadBlock(archive* a, void* data, const void** out) {
  auto* file = static_cast<ArchiveFile*>(data);
  if (file->stream) {
    const long n = file->stream->Read(file->buffer.data(), file->buffer.size());
    if (n < 0) {
      archive_set_error(a, EIO, "%s", file->stream->fault().c_str());
      return ARCHIVE_FATAL;
    }
    *out = file->buffer.data();
    return n;
  }
  file->next_block = file->position == file->last_end
                         ? std::min(file->next_block * 2, file->buffer.size())
                         : file->first_block;
  ssize_t n;
  do {
    n = pread(file->fd, file->buffer.data(), file->next_block, file->position);
  } while (n < 0 && errno == EINTR);
  if (n < 0) {
    archive_set_error(a, errno, "%s", g_strerror(errno));
    return ARCHIVE_FATAL;
  }
  file->position += n;
  file->last_end = file->position;
  *out = file->buffer.data();
  return n;
}

// In a 1000 byte file at position 900, a request for 300 skips 100. After a seek past the end the
// difference is negative and 0 is returned.
la_int64_t SkipBytes(archive*, void* data, la_int64_t request) {
  auto* file = static_cast<ArchiveFile*>(data);
  // Never past the end: what is left to skip is read, and found missing.
  const la_int64_t step =
      std::max<la_int64_t>(0, std::min<la_int64_t>(request, file->size - file->position));
  file->position += step;
  return step;
}

la_int64_t SeekTo(archive* a, void* data, la_int64_t offset, int whence) {
  auto* file = static_cast<ArchiveFile*>(data);
  const std::int64_t base = whence == SEEK_SET   ? 0
                            : whence == SEEK_CUR ? file->position
                                                 : file->size;
  // Refuses a target before the start without adding first: from base 100, -100 leads to 0 and
  // -101 is an error. A target past the end is allowed; reads there return nothing.
  if (offset < -base) {
    archive_set_error(a, EINVAL, "%s", g_strerror(EINVAL));
    return ARCHIVE_FATAL;
  }
  file->position = base + offset;
  return file->position;
}

int CloseFile(archive*, void* data) {
  auto* file = static_cast<ArchiveFile*>(data);
  close(file->fd);
  delete file;
  return ARCHIVE_OK;
}

// Why an archive cannot be read, for a refusal: its compression's fault
// when there is one (damaged bytes may have been decoded before their check
// failed, and read as no archive), else libarchive's words.
std::string Unreadable(const std::string& path, archive* a, CheckedStream* stream) {
  if (stream != nullptr && stream->state() == CheckedStream::State::kGoing) stream->ReadToEnd();
  if (stream != nullptr && !stream->fault().empty()) {
    return core::ShownText(path) + ": rusak: " + stream->fault();
  }
  return core::ShownText(path) + ": bukan arsip (" + ArchiveError(a) + ")";
}

}  // namespace

OpenedArchive OpenArchive(const std::string& path, std::string* error, std::size_t first_block) {
  // Not blocking on open: a FIFO put in the file's place is refused, not
  // waited on.
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  struct stat status;
  if (fd < 0 || fstat(fd, &status) != 0) {
    *error = core::ShownText(path) + ": " + g_strerror(errno);
    if (fd >= 0) close(fd);
    return {};
  }
  if (!S_ISREG(status.st_mode)) {
    close(fd);
    *error = core::ShownText(path) + ": bukan berkas biasa";
    return {};
  }
  ArchivePtr a(archive_read_new());
  archive_read_support_filter_all(a.get());
  // Every format sets of files come in, but not mtree: it is a text that
  // names files elsewhere on this machine, and would read any text file as
  // an archive.
  for (auto support : {archive_read_support_format_7zip, archive_read_support_format_ar,
                       archive_read_support_format_cab, archive_read_support_format_cpio,
                       archive_read_support_format_empty, archive_read_support_format_iso9660,
                       archive_read_support_format_lha, archive_read_support_format_rar,
                       archive_read_support_format_rar5, archive_read_support_format_tar,
                       archive_read_support_format_xar, archive_read_support_format_zip}) {
    support(a.get());
  }
  auto* file = new ArchiveFile;
  file->fd = fd;
  file->size = static_cast<std::int64_t>(status.st_size);
  file->first_block = file->next_block = first_block;
  unsigned char head[8];
  const ssize_t head_size = pread(fd, head, sizeof head, 0);
  const Compression compression =
      CompressionOf(head, head_size > 0 ? static_cast<std::size_t>(head_size) : 0);
  if (compression != Compression::kNone) {
    auto compressed = std::make_shared<CompressedFile>();
    compressed->fd = fcntl(fd, F_DUPFD_CLOEXEC, 0);
    file->stream = std::make_shared<CheckedStream>(
        compression, [compressed](char* buffer, std::size_t size) -> long {
          ssize_t n;
          do {
            n = pread(compressed->fd, buffer, size, compressed->position);
          } while (n < 0 && errno == EINTR);
          if (n > 0) compressed->position += n;
          return static_cast<long>(n);
        });
  }
  const std::shared_ptr<CheckedStream> keep = file->stream;
  CheckedStream* stream = keep.get();
  // From here the file is libarchive's to close, whatever happens.
  archive_read_set_callback_data(a.get(), file);
  archive_read_set_read_callback(a.get(), ReadBlock);
  // A decoded stream is read in order, never skipped or sought in.
  if (stream == nullptr) {
    archive_read_set_skip_callback(a.get(), SkipBytes);
    archive_read_set_seek_callback(a.get(), SeekTo);
  }
  archive_read_set_close_callback(a.get(), CloseFile);
  if (archive_read_open1(a.get()) != ARCHIVE_OK) {
    *error = Unreadable(path, a.get(), stream);
    return {};
  }
  return {std::move(a), stream};
}

EntryType ArchiveEntryType(archive_entry* entry) {
  // Asked first, because a hard link can carry the type of a regular file and would pass for one
  // with contents of its own.
  if (archive_entry_hardlink(entry) != nullptr) return EntryType::kHardlink;
  switch (archive_entry_filetype(entry)) {
    case AE_IFREG:
      return EntryType::kFile;
    case AE_IFDIR:
      return EntryType::kFolder;
    case AE_IFLNK:
      return EntryType::kSymlink;
    case AE_IFCHR:
    case AE_IFBLK:
      return EntryType::kDevice;
    case AE_IFIFO:
      return EntryType::kFifo;
    case AE_IFSOCK:
      return EntryType::kSocket;
    default:
      return EntryType::kOther;
  }
}

Utf8ArchiveNames::Utf8ArchiveNames() {
  const char* codeset = nl_langinfo(CODESET);
  if (codeset != nullptr && g_ascii_strcasecmp(codeset, "UTF-8") == 0) return;
  const locale_t base = duplocale(LC_GLOBAL_LOCALE);
  if (base == static_cast<locale_t>(0)) return;
  utf8_ = newlocale(LC_CTYPE_MASK, "C.UTF-8", base);
  if (utf8_ == static_cast<locale_t>(0)) {
    freelocale(base);
    return;
  }
  before_ = uselocale(utf8_);
}

Utf8ArchiveNames::~Utf8ArchiveNames() {
  if (utf8_ == static_cast<locale_t>(0)) return;
  uselocale(before_);
  freelocale(utf8_);
}

std::string ArchiveEntryPath(archive_entry* entry) {
  // The UTF-8 form is null when the name cannot be converted; the other form is tried then, and an
  // empty path is the last resort.
  const char* path = archive_entry_pathname_utf8(entry);
  if (path == nullptr) path = archive_entry_pathname(entry);
  return path != nullptr ? path : "";
}

namespace {

enum class Listed { kDone, kFailed, kAgainReadingThrough };

// libarchive 3.6.2 loses its place in a 7z when the entries passed over
// before the first one read end on a boundary of its 64 KiB buffer
// ("Truncated 7-Zip file body"). Passing over costs nothing until then, so
// a 7z is listed so first; only when an md5 list comes after entries passed
// over is it listed again with those entries read (`read_through`).
Listed ListArchiveOnce(const std::string& path, const volatile std::sig_atomic_t* stop,
                       bool read_through, SourceListing* listing, std::string* error) {
  OpenedArchive opened = OpenArchive(path, error, kListingBlock);
  archive* a = opened.archive.get();
  if (a == nullptr) return Listed::kFailed;
  CheckedStream* stream = opened.stream;
  archive_entry* entry = nullptr;
  bool first = true;
  bool read_some = false, passed_over = false;
  std::int64_t digest_bytes = 0;
  // For each entry listed: how far libarchive had read into the decoded
  // bytes by the time it gave the next header (the entry's data ends before
  // that), and the md5 lists read before it.
  std::vector<std::int64_t> ends;
  std::vector<std::size_t> lists_before;
  const auto settle = [&] {
    if (stream == nullptr) return;
    const std::int64_t read = archive_filter_bytes(a, -1);
    for (std::size_t i = ends.size(); i-- > 0 && ends[i] < 0;) ends[i] = read;
  };
  while (!Stopping(stop) && !listing->too_many) {
    const int r = archive_read_next_header(a, &entry);
    if (r == ARCHIVE_EOF) {
      // An empty file is read as an empty archive of no format at all.
      if (first && archive_format(a) == ARCHIVE_FORMAT_EMPTY) {
        *error = core::ShownText(path) + ": bukan arsip (berkas kosong)";
        return Listed::kFailed;
      }
      settle();
      break;
    }
    if (r < ARCHIVE_WARN) {
      if (first) {
        *error = Unreadable(path, a, stream);
        return Listed::kFailed;
      }
      listing->cut_short = ArchiveError(a);
      break;
    }
    settle();
    first = false;
    const EntryType type = ArchiveEntryType(entry);
    if (type == EntryType::kFolder) continue;
    const std::int64_t size = archive_entry_size_is_set(entry) ? archive_entry_size(entry) : -1;
    const std::size_t count = listing->entries.size();
    const std::size_t lists = listing->digest_lists.size();
    if (!read_some && archive_format(a) == ARCHIVE_FORMAT_7ZIP) {
      if (!IsDigestListName(ArchiveEntryPath(entry))) {
        if (read_through) {
          char buffer[16384];
          while (archive_read_data(a, buffer, sizeof buffer) > 0) read_some = true;
        } else {
          passed_over = passed_over || size != 0;
        }
      } else if (passed_over) {
        return Listed::kAgainReadingThrough;
      }
    }
    AddEntry(
        ArchiveEntryPath(entry), type, size,
        [a, &read_some] {
          read_some = true;
          std::string contents;
          char buffer[16384];
          for (la_ssize_t n; (n = archive_read_data(a, buffer, sizeof buffer)) > 0;) {
            if (static_cast<std::int64_t>(contents.size()) + n > kLargestDigestList) {
              return std::string(kLargestDigestList + 1, '\0');
            }
            contents.append(buffer, static_cast<std::size_t>(n));
          }
          return contents;
        },
        listing, &digest_bytes);
    if (listing->entries.size() > count) {
      ends.push_back(-1);
      lists_before.push_back(lists);
    }
  }
  if (stream == nullptr || Stopping(stop) || listing->too_many) return Listed::kDone;
  // The checks at the end of the compressed data are read too, whether or
  // not the archive needs its last bytes.
  if (stream->state() == CheckedStream::State::kGoing) stream->ReadToEnd(stop);
  switch (stream->state()) {
    case CheckedStream::State::kGoing:
    case CheckedStream::State::kEnded:
      break;
    case CheckedStream::State::kCut:
      // What came whole before the cut is kept.
      listing->cut_short = stream->fault();
      break;
    case CheckedStream::State::kDamaged:
    case CheckedStream::State::kUnreadable: {
      // Only what lies before the last check passed is listed.
      std::size_t sound = 0;
      while (sound < ends.size() && ends[sound] >= 0 && ends[sound] <= stream->checked()) ++sound;
      if (sound == 0) {
        *error = Unreadable(path, a, stream);
        return Listed::kFailed;
      }
      if (sound < ends.size()) {
        listing->digest_lists.resize(lists_before[sound]);
        listing->entries.resize(sound);
      }
      listing->cut_short = stream->fault();
      listing->damaged = true;
      break;
    }
  }
  return Listed::kDone;
}

}  // namespace

bool ListArchive(const std::string& path, const volatile std::sig_atomic_t* stop,
                 SourceListing* listing, std::string* error) {
  Listed listed = ListArchiveOnce(path, stop, false, listing, error);
  if (listed == Listed::kAgainReadingThrough) {
    *listing = SourceListing();
    listed = ListArchiveOnce(path, stop, true, listing, error);
  }
  return listed == Listed::kDone;
}

}  // namespace recitations
