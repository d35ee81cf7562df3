#include "recitations/importer.h"

#include <archive.h>
#include <archive_entry.h>
#include <errno.h>
#include <fcntl.h>
#include <glib.h>
#include <glib/gstdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <set>
#include <vector>

#include "core/audio.h"
#include "core/catalogue.h"
#include "core/text.h"
#include "recitations/entries.h"

namespace recitations {

namespace {

constexpr std::size_t kBufferSize = 128 * 1024;
// Written files wait for one sync of the file system, then are renamed into
// place together: one sync per file would cost more than the writing.
constexpr std::size_t kBatchFiles = 256;
constexpr std::int64_t kBatchBytes = 64 * 1024 * 1024;
constexpr int kDeepestFolder = 16;
// A set has 6,236 recitations and a few other files; a source with far more
// entries is no set, and listing it all would hold its names in memory.
constexpr std::size_t kMostEntries = 100000;

std::string Shown(std::string_view name) {
  gchar* valid = g_utf8_make_valid(name.data(), static_cast<gssize>(name.size()));
  std::string shown = valid;
  g_free(valid);
  return shown;
}

bool IsDiskFull(int error) { return error == ENOSPC || error == EDQUOT || error == EFBIG; }

// One entry of the source as the first pass saw it.
struct Listed {
  std::string path;  // normalised (raw bytes as the source has them)
  std::string shown;
  EntryType type = EntryType::kFile;
  std::int64_t size = -1;
};

// A recitation to write: entry `ordinal` of the source.
struct Planned {
  std::size_t ordinal = 0;
  core::Verse verse;
  std::string extension;
  std::string digest;  // expected md5, empty when not listed
};

// Reads an entry's bytes: >0 bytes read, 0 at its end, -1 on error with
// `error` set.
using ReadFn = std::function<long(char* buffer, std::size_t size, std::string* error)>;

class Importer {
 public:
  Importer(const ImportOptions& options, ImportListener& listener)
      : options_(options), listener_(listener) {
    report_.present = core::NoVerses();
  }
  ~Importer() {
    DropPending();
    if (suara_fd_ >= 0) close(suara_fd_);
  }

  ImportReport Run();

 private:
  bool Stopping() const { return options_.stop != nullptr && *options_.stop != 0; }
  // Counts an entry left out under `reason`; a failure is also told, with
  // `detail` (the system's or libarchive's words) when there is one.
  void Problem(const std::string& shown, std::string_view reason, bool skip = false,
               const std::string& detail = {}) {
    ++(skip ? report_.skipped : report_.failed)[std::string(reason)];
    if (skip) return;
    listener_.OnProblem(shown, detail.empty() ? std::string(reason)
                                              : std::string(reason) + " (" + detail + ")");
  }
  ImportReport Refuse(std::string why) {
    report_.outcome = ImportReport::kRefused;
    report_.refusal = std::move(why);
    return report_;
  }

  // First pass.
  bool ListFolder(std::string* error);
  void WalkFolder(const std::string& relative, int depth);
  bool ListArchive(std::string* error);
  void AddListed(std::string raw_path, EntryType type, std::int64_t size,
                 const std::function<std::string()>& read_digest_list);
  bool MakePlan();
  // Second pass.
  void ImportFromFolder();
  void ImportFromArchive();
  bool Existing(const Planned& item);
  void WriteEntry(const Planned& item, const ReadFn& read, const std::string* link_from);
  bool SameBytes(const std::string& a, const std::string& b);
  void CommitBatch();
  void DropPending();
  void Progress(bool force = false);
  void RemoveStaleTemporaries();

  const ImportOptions& options_;
  ImportListener& listener_;
  ImportReport report_;
  bool is_folder_ = false;
  std::string suara_;
  int suara_fd_ = -1;
  std::vector<Listed> listed_;
  DigestList digests_;
  std::vector<Planned> plan_;
  std::string cut_short_;  // set when the archive's first pass ended early
  bool too_many_ = false;
  std::int64_t digest_bytes_ = 0;  // of all md5 lists read, at most kLargestDigestList

  struct Pending {
    std::string temporary, final_name, shown;
    core::Verse verse;
  };
  std::vector<Pending> pending_;
  std::int64_t pending_bytes_ = 0;
  int temporary_count_ = 0;
  ImportProgress progress_;
  gint64 last_progress_ = 0;
  std::vector<char> buffer_ = std::vector<char>(kBufferSize);
};

ImportReport Importer::Run() {
  GStatBuf status;
  if (g_stat(options_.source.c_str(), &status) != 0) {
    return Refuse(options_.source + ": " + g_strerror(errno));
  }
  is_folder_ = S_ISDIR(status.st_mode);
  std::string error;
  if (!(is_folder_ ? ListFolder(&error) : ListArchive(&error))) return Refuse(error);
  if (too_many_) {
    return Refuse(options_.source + ": lebih dari " + core::Decimal(kMostEntries) +
                  " entri, bukan satu set rekaman");
  }
  if (!MakePlan()) return report_;

  if (!core::EnsureAudioFolder(options_.folder)) {
    return Refuse(options_.folder + "/suara: tidak dapat membuat folder");
  }
  suara_ = options_.folder.empty() ? std::string(core::kAudioFolder)
                                   : options_.folder + "/" + std::string(core::kAudioFolder);
  suara_fd_ = open(suara_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (suara_fd_ < 0) return Refuse(suara_ + ": " + g_strerror(errno));
  RemoveStaleTemporaries();

  progress_.files_total = static_cast<std::int64_t>(plan_.size());
  progress_.bytes_total = 0;
  for (const Planned& item : plan_) {
    const std::int64_t size = listed_[item.ordinal].size;
    progress_.bytes_total = size < 0 || progress_.bytes_total < 0 ? -1 : progress_.bytes_total + size;
  }
  if (is_folder_) {
    ImportFromFolder();
  } else {
    ImportFromArchive();
  }
  CommitBatch();
  if (report_.outcome == ImportReport::kDone && Stopping()) report_.outcome = ImportReport::kStopped;
  Progress(true);

  for (int s = 1; s <= core::kSurahCount; ++s) {
    for (int v = 1; v <= core::VerseCount(s); ++v) {
      report_.present[core::GlobalNumber({s, v})] = core::FindRecitation(s, v, options_.folder).has_value();
    }
  }
  return report_;
}

// ---- First pass: names, types and sizes; md5 lists read.

void Importer::AddListed(std::string raw_path, EntryType type, std::int64_t size,
                         const std::function<std::string()>& read_digest_list) {
  if (listed_.size() >= kMostEntries) {
    too_many_ = true;
    return;
  }
  Listed entry;
  entry.shown = Shown(raw_path);
  entry.type = type;
  entry.size = size;
  const EntryProblem problem = CheckEntry({raw_path, type, size});
  entry.path = problem == EntryProblem::kNone ? NormalisePath(raw_path) : raw_path;
  if (problem == EntryProblem::kNone && type == EntryType::kFile && IsDigestListName(entry.path) &&
      digest_bytes_ + std::max<std::int64_t>(size, 0) <= kLargestDigestList) {
    const std::string text = read_digest_list();
    digest_bytes_ += static_cast<std::int64_t>(text.size());
    if (digest_bytes_ <= kLargestDigestList) {
      const std::size_t slash = entry.path.rfind('/');
      ReadDigestList(text,
                     slash == std::string::npos ? std::string_view()
                                                : std::string_view(entry.path).substr(0, slash),
                     &digests_);
    }
  }
  listed_.push_back(std::move(entry));
}

bool Importer::ListFolder(std::string* error) {
  GDir* dir = g_dir_open(options_.source.c_str(), 0, nullptr);
  if (dir == nullptr) {
    *error = options_.source + ": " + g_strerror(errno);
    return false;
  }
  g_dir_close(dir);
  WalkFolder("", 0);
  return true;
}

void Importer::WalkFolder(const std::string& relative, int depth) {
  const std::string here = relative.empty() ? options_.source : options_.source + "/" + relative;
  GDir* dir = g_dir_open(here.c_str(), 0, nullptr);
  if (dir == nullptr) {
    Problem(Shown(relative), kUnreadable);
    return;
  }
  std::vector<std::string> names;
  while (const gchar* name = g_dir_read_name(dir)) names.emplace_back(name);
  g_dir_close(dir);
  std::sort(names.begin(), names.end());
  for (const std::string& name : names) {
    if (Stopping() || too_many_) return;
    const std::string path = relative.empty() ? name : relative + "/" + name;
    const std::string full = options_.source + "/" + path;
    GStatBuf status;
    if (g_lstat(full.c_str(), &status) != 0) {
      Problem(Shown(path), kUnreadable);
      continue;
    }
    EntryType type = EntryType::kOther;
    if (S_ISREG(status.st_mode)) type = EntryType::kFile;
    if (S_ISDIR(status.st_mode)) type = EntryType::kFolder;
    if (S_ISLNK(status.st_mode)) type = EntryType::kSymlink;
    if (S_ISCHR(status.st_mode) || S_ISBLK(status.st_mode)) type = EntryType::kDevice;
    if (S_ISFIFO(status.st_mode)) type = EntryType::kFifo;
    if (S_ISSOCK(status.st_mode)) type = EntryType::kSocket;
    if (type == EntryType::kFolder) {
      const EntryProblem problem = CheckEntry({path, type, 0});
      if (problem != EntryProblem::kNone) {
        Problem(Shown(path), ProblemText(problem));
      } else if (depth >= kDeepestFolder) {
        Problem(Shown(path), ProblemText(EntryProblem::kBadName));
      } else {
        WalkFolder(path, depth + 1);
      }
      continue;
    }
    AddListed(path, type, static_cast<std::int64_t>(status.st_size), [&full] {
      gchar* text = nullptr;
      gsize length = 0;
      std::string contents;
      if (g_file_get_contents(full.c_str(), &text, &length, nullptr)) contents.assign(text, length);
      g_free(text);
      return contents;
    });
  }
}

struct ArchiveCloser {
  void operator()(archive* a) const { archive_read_free(a); }
};
using ArchivePtr = std::unique_ptr<archive, ArchiveCloser>;

ArchivePtr OpenArchive(const std::string& path, std::string* error) {
  ArchivePtr a(archive_read_new());
  archive_read_support_filter_all(a.get());
  archive_read_support_format_all(a.get());
  if (archive_read_open_filename(a.get(), path.c_str(), kBufferSize) != ARCHIVE_OK) {
    *error = path + ": bukan arsip yang terbaca (" +
             (archive_error_string(a.get()) ? archive_error_string(a.get()) : "") + ")";
    return nullptr;
  }
  return a;
}

EntryType TypeOf(archive_entry* entry) {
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

std::string PathOf(archive_entry* entry) {
  const char* path = archive_entry_pathname(entry);
  if (path == nullptr) path = archive_entry_pathname_utf8(entry);
  return path != nullptr ? path : "";
}

bool Importer::ListArchive(std::string* error) {
  ArchivePtr a = OpenArchive(options_.source, error);
  if (!a) return false;
  archive_entry* entry = nullptr;
  bool first = true;
  while (!Stopping() && !too_many_) {
    const int r = archive_read_next_header(a.get(), &entry);
    if (r == ARCHIVE_EOF) break;
    if (r < ARCHIVE_WARN) {
      const std::string why = archive_error_string(a.get()) ? archive_error_string(a.get()) : "";
      if (first) {
        *error = options_.source + ": bukan arsip yang terbaca (" + why + ")";
        return false;
      }
      cut_short_ = why;
      break;
    }
    first = false;
    const EntryType type = TypeOf(entry);
    const std::int64_t size = archive_entry_size_is_set(entry) ? archive_entry_size(entry) : -1;
    AddListed(PathOf(entry), type, size, [&a] {
      std::string contents;
      char buffer[16384];
      for (la_ssize_t n; (n = archive_read_data(a.get(), buffer, sizeof buffer)) > 0;) {
        if (static_cast<std::int64_t>(contents.size()) + n > kLargestDigestList) return std::string();
        contents.append(buffer, static_cast<std::size_t>(n));
      }
      return contents;
    });
  }
  return true;
}

// Decides the layout, refuses a mix, and lists what to write.
bool Importer::MakePlan() {
  std::optional<std::string> example[kLayoutCount];
  std::set<std::string> present_paths;
  std::set<int> planned_verses;
  std::vector<NamedFile> named(listed_.size());
  for (std::size_t i = 0; i < listed_.size(); ++i) {
    const Listed& entry = listed_[i];
    if (entry.type == EntryType::kFolder) continue;
    if (CheckEntry({entry.path, entry.type, entry.size}) != EntryProblem::kNone) continue;
    present_paths.insert(entry.path);
    named[i] = ClassifyName(entry.path);
    if (named[i].kind != NamedFile::kNotRecitation) {
      auto& first = example[static_cast<int>(named[i].layout)];
      if (!first) first = entry.shown;
    }
  }
  std::string mix;
  for (int l = 0; l < kLayoutCount; ++l) {
    if (!example[l]) continue;
    if (report_.layout) {
      mix += " dan " + *example[l] + " (" + std::string(LayoutName(static_cast<Layout>(l))) + ")";
    } else {
      report_.layout = static_cast<Layout>(l);
      mix = *example[l] + " (" + std::string(LayoutName(static_cast<Layout>(l))) + ")";
    }
  }
  if (mix.find(" dan ") != std::string::npos) {
    Refuse(options_.source + ": susunan nama bercampur: " + mix);
    return false;
  }
  if (report_.layout) listener_.OnLayout(*report_.layout);

  for (std::size_t i = 0; i < listed_.size(); ++i) {
    const Listed& entry = listed_[i];
    if (entry.type == EntryType::kFolder) continue;
    const EntryProblem problem = CheckEntry({entry.path, entry.type, entry.size});
    if (problem != EntryProblem::kNone) {
      // Oversized files that are no recitation are simply not ours.
      if (problem == EntryProblem::kTooLarge &&
          ClassifyName(entry.path).kind == NamedFile::kNotRecitation) {
        Problem(entry.shown, kNotRecitation, true);
      } else {
        Problem(entry.shown, ProblemText(problem));
      }
      continue;
    }
    switch (named[i].kind) {
      case NamedFile::kNotRecitation:
        if (!IsDigestListName(entry.path)) Problem(entry.shown, kNotRecitation, true);
        continue;
      case NamedFile::kVerseZero:
        Problem(entry.shown, kVerseZero, true);
        continue;
      case NamedFile::kOutOfCatalogue:
        Problem(entry.shown, kOutOfCatalogue);
        continue;
      case NamedFile::kRecitation:
        break;
    }
    if (!planned_verses.insert(core::GlobalNumber(named[i].verse)).second) {
      Problem(entry.shown, kDuplicate);
      continue;
    }
    Planned item{i, named[i].verse, named[i].extension, {}};
    if (auto listed = digests_.find(entry.path); listed != digests_.end()) item.digest = listed->second;
    plan_.push_back(std::move(item));
  }
  // After a stop the listing is incomplete: nothing can be called absent.
  for (const auto& [path, digest] : digests_) {
    if (present_paths.count(path) == 0 && !Stopping()) Problem(Shown(path), kListedAbsent);
  }
  if (!cut_short_.empty()) {
    Problem(options_.source, kUnreadable, false,
            "setelah " + (listed_.empty() ? std::string("awal") : listed_.back().shown) + ": " +
                cut_short_);
  }
  return true;
}

// ---- Second pass: the data.

bool Importer::Existing(const Planned& item) {
  if (options_.replace) return false;
  if (!core::FindRecitation(item.verse.surah, item.verse.verse, options_.folder)) return false;
  ++report_.already_there;
  return true;
}

void Importer::ImportFromFolder() {
  for (const Planned& item : plan_) {
    if (Stopping() || report_.outcome != ImportReport::kDone) return;
    const Listed& entry = listed_[item.ordinal];
    if (Existing(item)) {
      ++progress_.files_done;
      progress_.bytes_done += entry.size;
      Progress();
      continue;
    }
    const std::string full = options_.source + "/" + entry.path;
    const int fd = open(full.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    struct stat status;
    if (fd < 0 || fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
      if (fd >= 0) close(fd);
      Problem(entry.shown, kUnreadable);
      continue;
    }
    // With an md5 to check, the bytes are read even when they are linked.
    if (!item.digest.empty()) {
      GChecksum* md5 = g_checksum_new(G_CHECKSUM_MD5);
      long n;
      while ((n = read(fd, buffer_.data(), buffer_.size())) > 0) {
        g_checksum_update(md5, reinterpret_cast<const guchar*>(buffer_.data()), n);
      }
      const bool same = n == 0 && item.digest == g_checksum_get_string(md5);
      g_checksum_free(md5);
      if (!same) {
        close(fd);
        Problem(entry.shown, n == 0 ? kDigestMismatch : kUnreadable);
        continue;
      }
      lseek(fd, 0, SEEK_SET);
    }
    const ReadFn read_file = [fd](char* buffer, std::size_t size, std::string* error) -> long {
      const long n = read(fd, buffer, size);
      if (n < 0) *error = g_strerror(errno);
      return n;
    };
    const Planned unchecked{item.ordinal, item.verse, item.extension, {}};
    WriteEntry(unchecked, read_file, options_.copy ? nullptr : &full);
    close(fd);
  }
}

void Importer::ImportFromArchive() {
  std::string error;
  ArchivePtr a = OpenArchive(options_.source, &error);
  std::size_t next = 0;
  if (a) {
    archive_entry* entry = nullptr;
    for (std::size_t ordinal = 0; next < plan_.size(); ++ordinal) {
      if (Stopping() || report_.outcome != ImportReport::kDone) return;
      const int r = archive_read_next_header(a.get(), &entry);
      if (r == ARCHIVE_EOF || r < ARCHIVE_WARN) break;
      if (ordinal != plan_[next].ordinal) continue;
      const Planned& item = plan_[next++];
      const Listed& listed = listed_[item.ordinal];
      if (NormalisePath(PathOf(entry)) != listed.path) {
        Problem(listed.shown, kUnreadable);
        continue;
      }
      if (Existing(item)) {
        ++progress_.files_done;
        progress_.bytes_done += std::max<std::int64_t>(listed.size, 0);
        Progress();
        continue;
      }
      const ReadFn read_entry = [&a](char* buffer, std::size_t size, std::string* why) -> long {
        const la_ssize_t n = archive_read_data(a.get(), buffer, size);
        if (n < 0) {
          *why = archive_error_string(a.get()) ? archive_error_string(a.get()) : "";
          return -1;
        }
        return static_cast<long>(n);
      };
      WriteEntry(item, read_entry, nullptr);
    }
  }
  if (report_.outcome != ImportReport::kDone || Stopping()) return;
  for (; next < plan_.size(); ++next) Problem(listed_[plan_[next].ordinal].shown, kUnreadable);
}

// Writes one recitation under a temporary name; it joins the batch that the
// next sync makes safe and renames into place.
void Importer::WriteEntry(const Planned& item, const ReadFn& read, const std::string* link_from) {
  const Listed& entry = listed_[item.ordinal];
  const std::string final_name = ReaderName(item.verse, item.extension);
  const std::string temporary = std::string(kTemporaryPrefix) + core::Decimal(getpid()) + "-" +
                                core::Decimal(++temporary_count_) + ".part";
  ++progress_.files_done;

  if (link_from != nullptr) {
    const std::string target = suara_ + "/" + final_name;
    GStatBuf source_status, target_status;
    if (g_stat(link_from->c_str(), &source_status) == 0 && g_lstat(target.c_str(), &target_status) == 0 &&
        source_status.st_dev == target_status.st_dev && source_status.st_ino == target_status.st_ino) {
      ++report_.already_there;
      progress_.bytes_done += entry.size;
      Progress();
      return;
    }
    if (linkat(AT_FDCWD, link_from->c_str(), suara_fd_, temporary.c_str(), 0) == 0) {
      if (renameat(suara_fd_, temporary.c_str(), suara_fd_, final_name.c_str()) == 0) {
        ++report_.imported;
      } else {
        unlinkat(suara_fd_, temporary.c_str(), 0);
        Problem(entry.shown, kNotWritten);
      }
      progress_.bytes_done += entry.size;
      Progress();
      return;
    }
    // Another file system, or links not allowed there: copy instead.
  }

  const int out = openat(suara_fd_, temporary.c_str(),
                         O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (out < 0) {
    if (IsDiskFull(errno)) report_.outcome = ImportReport::kDiskFull;
    Problem(entry.shown, IsDiskFull(errno) ? kDiskFullReason : kNotWritten);
    return;
  }
  GChecksum* md5 = item.digest.empty() ? nullptr : g_checksum_new(G_CHECKSUM_MD5);
  std::string_view failure;
  std::string why;
  std::int64_t written = 0;
  for (;;) {
    if (Stopping()) {
      failure = "dihentikan";
      break;
    }
    const long n = read(buffer_.data(), buffer_.size(), &why);
    if (n == 0) break;
    if (n < 0) {
      failure = kUnreadable;
      break;
    }
    written += n;
    if (written > kLargestEntry || (entry.size >= 0 && written > entry.size)) {
      failure = written > kLargestEntry ? ProblemText(EntryProblem::kTooLarge) : kSizeMismatch;
      break;
    }
    if (md5 != nullptr) g_checksum_update(md5, reinterpret_cast<const guchar*>(buffer_.data()), n);
    for (long done = 0; done < n;) {
      const ssize_t w = write(out, buffer_.data() + done, static_cast<std::size_t>(n - done));
      if (w < 0) {
        failure = IsDiskFull(errno) ? kDiskFullReason : kNotWritten;
        why = g_strerror(errno);
        break;
      }
      done += w;
    }
    if (!failure.empty()) break;
    progress_.bytes_done += n;
    Progress();
  }
  if (failure.empty() && entry.size >= 0 && written != entry.size) failure = kSizeMismatch;
  if (failure.empty() && md5 != nullptr && item.digest != g_checksum_get_string(md5)) {
    failure = kDigestMismatch;
  }
  if (md5 != nullptr) g_checksum_free(md5);
  if (close(out) != 0 && failure.empty()) failure = IsDiskFull(errno) ? kDiskFullReason : kNotWritten;

  if (!failure.empty()) {
    unlinkat(suara_fd_, temporary.c_str(), 0);
    if (failure == kDiskFullReason) report_.outcome = ImportReport::kDiskFull;
    if (failure != "dihentikan") Problem(entry.shown, failure, false, why);
    return;
  }
  // With --ganti, a recitation with the same bytes already in place stays.
  if (options_.replace && SameBytes(suara_ + "/" + temporary, suara_ + "/" + final_name)) {
    unlinkat(suara_fd_, temporary.c_str(), 0);
    ++report_.already_there;
    return;
  }
  pending_.push_back({temporary, final_name, entry.shown, item.verse});
  pending_bytes_ += written;
  if (pending_.size() >= kBatchFiles || pending_bytes_ >= kBatchBytes) CommitBatch();
}

bool Importer::SameBytes(const std::string& a, const std::string& b) {
  GStatBuf first, second;
  if (g_stat(a.c_str(), &first) != 0 || g_lstat(b.c_str(), &second) != 0 ||
      !S_ISREG(second.st_mode) || first.st_size != second.st_size) {
    return false;
  }
  const int fa = open(a.c_str(), O_RDONLY | O_CLOEXEC);
  const int fb = open(b.c_str(), O_RDONLY | O_CLOEXEC);
  bool same = fa >= 0 && fb >= 0;
  std::vector<char> other(kBufferSize);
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

void Importer::CommitBatch() {
  if (pending_.empty()) return;
  if (syncfs(suara_fd_) != 0) {
    const int error = errno;
    for (const Pending& p : pending_) {
      Problem(p.shown, IsDiskFull(error) ? kDiskFullReason : kNotWritten, false, g_strerror(error));
    }
    DropPending();
    return;
  }
  for (const Pending& p : pending_) {
    if (renameat(suara_fd_, p.temporary.c_str(), suara_fd_, p.final_name.c_str()) == 0) {
      ++report_.imported;
    } else {
      unlinkat(suara_fd_, p.temporary.c_str(), 0);
      Problem(p.shown, kNotWritten);
    }
  }
  pending_.clear();
  pending_bytes_ = 0;
}

void Importer::DropPending() {
  for (const Pending& p : pending_) unlinkat(suara_fd_, p.temporary.c_str(), 0);
  pending_.clear();
  pending_bytes_ = 0;
}

void Importer::Progress(bool force) {
  const gint64 now = g_get_monotonic_time();
  if (!force && now - last_progress_ < G_USEC_PER_SEC / 10) return;
  last_progress_ = now;
  listener_.OnProgress(progress_);
}

void Importer::RemoveStaleTemporaries() {
  GDir* dir = g_dir_open(suara_.c_str(), 0, nullptr);
  if (dir == nullptr) return;
  std::vector<std::string> stale;
  while (const gchar* name = g_dir_read_name(dir)) {
    if (g_str_has_prefix(name, std::string(kTemporaryPrefix).c_str()) && g_str_has_suffix(name, ".part")) {
      stale.emplace_back(name);
    }
  }
  g_dir_close(dir);
  for (const std::string& name : stale) unlinkat(suara_fd_, name.c_str(), 0);
}

}  // namespace

ImportReport Import(const ImportOptions& options, ImportListener& listener) {
  Importer importer(options, listener);
  return importer.Run();
}

}  // namespace recitations
