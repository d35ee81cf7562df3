#include "recitations/importer.h"

#include <errno.h>
#include <fcntl.h>
#include <glib.h>
#include <glib/gstdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <functional>
#include <set>
#include <vector>

#include "core/audio.h"
#include "core/catalogue.h"
#include "core/text.h"
#include "recitations/entries.h"
#include "recitations/source_listing.h"

namespace recitations {

namespace {

constexpr std::size_t kBufferSize = 128 * 1024;
// Written files wait for one sync of the file system, then are renamed into
// place together: one sync per file would cost more than the writing.
constexpr std::size_t kBatchFiles = 256;
constexpr std::int64_t kBatchBytes = 64 * 1024 * 1024;

bool IsDiskFull(int error) { return error == ENOSPC || error == EDQUOT || error == EFBIG; }

// A recitation to write: entry `ordinal` of the listing.
struct Planned {
  std::size_t ordinal = 0;
  core::Verse verse;
  std::string extension;
  std::string digest;  // expected md5, empty when not listed
};

// How writing one recitation ended.
enum class WriteOutcome {
  kWritten,       // in place, or waiting in the batch for the next sync
  kAlreadyThere,  // the same file or the same bytes are in place
  kFailed,        // counted and told
  kStopped,       // a stop was asked for; nothing counted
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
  // A file that is no recitation, passed over: counted only.
  void Skip(std::string_view reason) { ++report_.skipped[std::string(reason)]; }
  // A recitation left out: counted and told, with `detail` (the system's or
  // libarchive's words) when there is one.
  void Fail(const std::string& shown, std::string_view reason, const std::string& detail = {}) {
    ++report_.failed[std::string(reason)];
    listener_.OnProblem(
        shown, detail.empty() ? std::string(reason) : std::string(reason) + " (" + detail + ")");
  }
  ImportReport Refuse(std::string why) {
    report_.outcome = ImportReport::kRefused;
    report_.refusal = std::move(why);
    return report_;
  }

  bool MakePlan();
  void ImportFromFolder();
  void ImportFromArchive();
  bool Existing(const Planned& item);
  WriteOutcome Write(const Planned& item, const ReadFn& read, const std::string* link_from);
  WriteOutcome LinkInto(const Planned& item, const std::string& source, bool* tried);
  WriteOutcome CopyInto(const Planned& item, const ReadFn& read);
  bool SameBytes(const std::string& a, const std::string& b);
  void CommitBatch();
  void DropPending();
  void Progress(bool force = false);
  void RemoveStaleTemporaries();
  std::string TemporaryName();

  const ImportOptions& options_;
  ImportListener& listener_;
  ImportReport report_;
  bool is_folder_ = false;
  std::string suara_;
  int suara_fd_ = -1;
  SourceListing listing_;
  DigestList digests_;
  std::vector<Planned> plan_;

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
    return Refuse(ShownName(options_.source) + ": " + g_strerror(errno));
  }
  is_folder_ = S_ISDIR(status.st_mode);
  std::string error;
  const bool listed = is_folder_ ? ListFolder(options_.source, options_.stop, &listing_, &error)
                                 : ListArchive(options_.source, options_.stop, &listing_, &error);
  if (!listed) return Refuse(error);
  if (listing_.too_many) {
    return Refuse(ShownName(options_.source) + ": lebih dari " + core::Decimal(kMostEntries) +
                  " entri, bukan satu set rekaman");
  }
  for (const auto& [shown, reason] : listing_.problems) Fail(shown, reason);
  for (const ListedDigestList& list : listing_.digest_lists) {
    if (list.over_cap) continue;
    const std::size_t slash = list.path.rfind('/');
    ReadDigestList(list.text,
                   slash == std::string::npos ? std::string_view()
                                              : std::string_view(list.path).substr(0, slash),
                   &digests_);
  }
  if (!MakePlan()) return report_;

  if (!core::EnsureAudioFolder(options_.folder)) {
    return Refuse(core::AudioFolder(options_.folder) + ": tidak dapat membuat folder");
  }
  suara_ = core::AudioFolder(options_.folder);
  suara_fd_ = open(suara_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (suara_fd_ < 0) return Refuse(suara_ + ": " + g_strerror(errno));
  RemoveStaleTemporaries();

  progress_.files_total = static_cast<std::int64_t>(plan_.size());
  progress_.bytes_total = 0;
  for (const Planned& item : plan_) {
    const std::int64_t size = listing_.entries[item.ordinal].size;
    progress_.bytes_total =
        size < 0 || progress_.bytes_total < 0 ? -1 : progress_.bytes_total + size;
  }
  if (is_folder_) {
    ImportFromFolder();
  } else {
    ImportFromArchive();
  }
  CommitBatch();
  if (report_.outcome == ImportReport::kDone && Stopping()) {
    report_.outcome = ImportReport::kStopped;
  }
  Progress(true);

  for (int s = 1; s <= core::kSurahCount; ++s) {
    for (int v = 1; v <= core::VerseCount(s); ++v) {
      report_.present[core::GlobalNumber({s, v})] =
          core::FindRecitation(s, v, options_.folder).has_value();
    }
  }
  return report_;
}

// Decides the layout, refuses a mix, and lists what to write.
bool Importer::MakePlan() {
  const std::vector<ListedEntry>& entries = listing_.entries;
  std::optional<std::string> example[kLayoutCount];
  std::set<std::string> present_paths;
  std::set<int> planned_verses;
  std::vector<NamedFile> named(entries.size());
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const ListedEntry& entry = entries[i];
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
    Refuse(ShownName(options_.source) + ": susunan nama bercampur: " + mix);
    return false;
  }
  if (report_.layout) listener_.OnLayout(*report_.layout);

  for (std::size_t i = 0; i < entries.size(); ++i) {
    const ListedEntry& entry = entries[i];
    const EntryProblem problem = CheckEntry({entry.path, entry.type, entry.size});
    if (problem != EntryProblem::kNone) {
      // Oversized files that are no recitation are simply not ours.
      if (problem == EntryProblem::kTooLarge &&
          ClassifyName(entry.path).kind == NamedFile::kNotRecitation) {
        Skip(kNotRecitation);
      } else {
        Fail(entry.shown, ProblemText(problem));
      }
      continue;
    }
    switch (named[i].kind) {
      case NamedFile::kNotRecitation:
        if (!IsDigestListName(entry.path)) Skip(kNotRecitation);
        continue;
      case NamedFile::kVerseZero:
        Skip(kVerseZero);
        continue;
      case NamedFile::kOutOfCatalogue:
        Fail(entry.shown, kOutOfCatalogue);
        continue;
      case NamedFile::kRecitation:
        break;
    }
    if (!planned_verses.insert(core::GlobalNumber(named[i].verse)).second) {
      Fail(entry.shown, kDuplicate);
      continue;
    }
    Planned item{i, named[i].verse, named[i].extension, {}};
    if (auto listed = digests_.find(entry.path); listed != digests_.end()) {
      item.digest = listed->second;
    }
    plan_.push_back(std::move(item));
  }
  // After a stop the listing is incomplete: nothing can be called absent.
  for (const auto& [path, digest] : digests_) {
    if (present_paths.count(path) == 0 && !Stopping()) Fail(ShownName(path), kListedAbsent);
  }
  if (!listing_.cut_short.empty()) {
    Fail(ShownName(options_.source), kUnreadable,
         "setelah " + (entries.empty() ? std::string("awal") : entries.back().shown) + ": " +
             listing_.cut_short);
  }
  return true;
}

bool Importer::Existing(const Planned& item) {
  if (options_.replace) return false;
  if (!core::FindRecitation(item.verse.surah, item.verse.verse, options_.folder)) return false;
  ++report_.already_there;
  return true;
}

void Importer::ImportFromFolder() {
  for (const Planned& item : plan_) {
    if (Stopping() || report_.outcome != ImportReport::kDone) return;
    const ListedEntry& entry = listing_.entries[item.ordinal];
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
      Fail(entry.shown, kUnreadable);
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
        Fail(entry.shown, n == 0 ? kDigestMismatch : kUnreadable);
        continue;
      }
      lseek(fd, 0, SEEK_SET);
    }
    const ReadFn read_file = [fd](char* buffer, std::size_t size, std::string* error) -> long {
      const long n = read(fd, buffer, size);
      if (n < 0) *error = g_strerror(errno);
      return n;
    };
    const Planned checked{item.ordinal, item.verse, item.extension, {}};
    Write(checked, read_file, options_.copy ? nullptr : &full);
    close(fd);
  }
}

void Importer::ImportFromArchive() {
  std::string error;
  ArchivePtr a = OpenArchive(options_.source, &error);
  std::size_t next = 0;
  if (a) {
    archive_entry* header = nullptr;
    // Folders are not in the listing, so they are not counted here either.
    for (std::size_t ordinal = 0; next < plan_.size();) {
      if (Stopping() || report_.outcome != ImportReport::kDone) return;
      const int r = archive_read_next_header(a.get(), &header);
      if (r == ARCHIVE_EOF || r < ARCHIVE_WARN) break;
      if (ArchiveEntryType(header) == EntryType::kFolder) continue;
      if (ordinal++ != plan_[next].ordinal) continue;
      const Planned& item = plan_[next++];
      const ListedEntry& entry = listing_.entries[item.ordinal];
      if (NormalisePath(ArchiveEntryPath(header)) != entry.path) {
        Fail(entry.shown, kUnreadable);
        continue;
      }
      if (Existing(item)) {
        ++progress_.files_done;
        progress_.bytes_done += std::max<std::int64_t>(entry.size, 0);
        Progress();
        continue;
      }
      const ReadFn read_entry = [&a](char* buffer, std::size_t size, std::string* why) -> long {
        const la_ssize_t n = archive_read_data(a.get(), buffer, size);
        if (n < 0) {
          *why = ArchiveError(a.get());
          return -1;
        }
        return static_cast<long>(n);
      };
      Write(item, read_entry, nullptr);
    }
  }
  if (report_.outcome != ImportReport::kDone || Stopping()) return;
  for (; next < plan_.size(); ++next)
    Fail(listing_.entries[plan_[next].ordinal].shown, kUnreadable);
}

std::string Importer::TemporaryName() {
  return std::string(kTemporaryPrefix) + core::Decimal(getpid()) + "-" +
         core::Decimal(++temporary_count_) + ".part";
}

// One recitation into suara/: linked from a folder where that works, else
// its bytes copied.
WriteOutcome Importer::Write(const Planned& item, const ReadFn& read,
                             const std::string* link_from) {
  const ListedEntry& entry = listing_.entries[item.ordinal];
  ++progress_.files_done;
  if (link_from != nullptr) {
    bool tried = false;
    const WriteOutcome linked = LinkInto(item, *link_from, &tried);
    if (tried) {
      progress_.bytes_done += entry.size;
      Progress();
      return linked;
    }
    // Another file system, or links not allowed there: copy instead.
  }
  return CopyInto(item, read);
}

// Links the source file into place under the reader's name. `tried` stays
// false when no link can be made, so that the bytes are copied instead.
WriteOutcome Importer::LinkInto(const Planned& item, const std::string& source, bool* tried) {
  const ListedEntry& entry = listing_.entries[item.ordinal];
  const std::string final_name = core::RecitationFileName(item.verse, item.extension);
  const std::string target = suara_ + "/" + final_name;
  GStatBuf source_status, target_status;
  if (g_stat(source.c_str(), &source_status) == 0 && g_lstat(target.c_str(), &target_status) == 0 &&
      source_status.st_dev == target_status.st_dev &&
      source_status.st_ino == target_status.st_ino) {
    *tried = true;
    ++report_.already_there;
    return WriteOutcome::kAlreadyThere;
  }
  const std::string temporary = TemporaryName();
  if (linkat(AT_FDCWD, source.c_str(), suara_fd_, temporary.c_str(), 0) != 0)
    return WriteOutcome::kFailed;
  *tried = true;
  if (renameat(suara_fd_, temporary.c_str(), suara_fd_, final_name.c_str()) != 0) {
    const int error = errno;
    unlinkat(suara_fd_, temporary.c_str(), 0);
    Fail(entry.shown, kNotWritten, g_strerror(error));
    return WriteOutcome::kFailed;
  }
  ++report_.imported;
  return WriteOutcome::kWritten;
}

// Copies one recitation's bytes under a temporary name; it joins the batch
// that the next sync makes safe and renames into place.
WriteOutcome Importer::CopyInto(const Planned& item, const ReadFn& read) {
  const ListedEntry& entry = listing_.entries[item.ordinal];
  const std::string final_name = core::RecitationFileName(item.verse, item.extension);
  const std::string temporary = TemporaryName();
  const int out = openat(suara_fd_, temporary.c_str(),
                         O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (out < 0) {
    const int error = errno;
    if (IsDiskFull(error)) report_.outcome = ImportReport::kDiskFull;
    Fail(entry.shown, IsDiskFull(error) ? kDiskFullReason : kNotWritten, g_strerror(error));
    return WriteOutcome::kFailed;
  }
  GChecksum* md5 = item.digest.empty() ? nullptr : g_checksum_new(G_CHECKSUM_MD5);
  bool stopped = false;
  std::string_view failure;
  std::string why;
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
  if (!stopped && failure.empty() && entry.size >= 0 && written != entry.size) {
    failure = kSizeMismatch;
  }
  if (!stopped && failure.empty() && md5 != nullptr && item.digest != g_checksum_get_string(md5)) {
    failure = kDigestMismatch;
  }
  if (md5 != nullptr) g_checksum_free(md5);
  if (close(out) != 0 && !stopped && failure.empty()) {
    failure = IsDiskFull(errno) ? kDiskFullReason : kNotWritten;
    why = g_strerror(errno);
  }
  if (stopped || !failure.empty()) {
    unlinkat(suara_fd_, temporary.c_str(), 0);
    if (stopped) return WriteOutcome::kStopped;
    if (failure == kDiskFullReason) report_.outcome = ImportReport::kDiskFull;
    Fail(entry.shown, failure, why);
    return WriteOutcome::kFailed;
  }
  // With --ganti, a recitation with the same bytes already in place stays.
  if (options_.replace && SameBytes(suara_ + "/" + temporary, suara_ + "/" + final_name)) {
    unlinkat(suara_fd_, temporary.c_str(), 0);
    ++report_.already_there;
    return WriteOutcome::kAlreadyThere;
  }
  pending_.push_back({temporary, final_name, entry.shown, item.verse});
  pending_bytes_ += written;
  if (pending_.size() >= kBatchFiles || pending_bytes_ >= kBatchBytes) CommitBatch();
  return WriteOutcome::kWritten;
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
      Fail(p.shown, IsDiskFull(error) ? kDiskFullReason : kNotWritten, g_strerror(error));
    }
    DropPending();
    return;
  }
  for (const Pending& p : pending_) {
    if (renameat(suara_fd_, p.temporary.c_str(), suara_fd_, p.final_name.c_str()) == 0) {
      ++report_.imported;
    } else {
      const int error = errno;
      unlinkat(suara_fd_, p.temporary.c_str(), 0);
      Fail(p.shown, kNotWritten, g_strerror(error));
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
    if (g_str_has_prefix(name, std::string(kTemporaryPrefix).c_str()) &&
        g_str_has_suffix(name, ".part")) {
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
