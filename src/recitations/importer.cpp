#include "recitations/importer.h"

#include <errno.h>
#include <fcntl.h>
#include <glib.h>
#include <glib/gstdio.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <map>
#include <set>
#include <thread>
#include <unordered_set>
#include <vector>

#include "core/base/shown_text.h"
#include "core/base/text.h"
#include "core/recitation/recitation_files.h"
#include "core/scripture/catalogue.h"
#include "recitations/entries.h"
#include "recitations/source_listing.h"

namespace recitations {

namespace {

constexpr std::size_t kBufferSize = 128 * 1024;
// Written files wait under temporary names for one sync of the file system,
// then are renamed into place together: one sync per file would cost more
// than the writing. Helper threads check md5s and sync beside the writing;
// a batch goes to a helper once it holds this much and the helper is free.
// Small batches keep the last sync, which nothing overlaps, short.
constexpr std::size_t kBatchFiles = 256;
constexpr std::int64_t kBatchBytes = 16 * 1024 * 1024;

bool IsDiskFull(int error) { return error == ENOSPC || error == EDQUOT || error == EFBIG; }
// A write that fails so will fail for every file after it as well.
bool IsLasting(int error) {
  return IsDiskFull(error) || error == EROFS || error == EACCES || error == EPERM;
}

// What lies under a recitation's name in suara/.
struct Found {
  enum Kind { kNothing, kEmpty, kPlayable, kInTheWay } kind = kNothing;
  std::string what;  // for kInTheWay: "folder", "FIFO", ...
};

Found Inspect(int folder_fd, const std::string& name) {
  struct stat status;
  if (fstatat(folder_fd, name.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0) return {};
  if (S_ISLNK(status.st_mode) && fstatat(folder_fd, name.c_str(), &status, 0) != 0) {
    // The reader passes over a broken link, so nothing plays from it.
    return {Found::kInTheWay, "tautan putus"};
  }
  if (S_ISREG(status.st_mode)) return {status.st_size > 0 ? Found::kPlayable : Found::kEmpty, {}};
  if (S_ISDIR(status.st_mode)) return {Found::kInTheWay, "folder"};
  if (S_ISFIFO(status.st_mode)) return {Found::kInTheWay, "FIFO"};
  if (S_ISSOCK(status.st_mode)) return {Found::kInTheWay, "soket"};
  if (S_ISCHR(status.st_mode) || S_ISBLK(status.st_mode)) return {Found::kInTheWay, "perangkat"};
  return {Found::kInTheWay, "bukan berkas biasa"};
}

// The md5 of what `fd` reads to its end, in lower-case hex; nullopt with
// errno set when a read fails.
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

std::string OtherExtension(const std::string& extension) {
  return extension == ".wav" ? ".mp3" : ".wav";
}

// The number of entries a zip file declares in its end record (ZIP64 too),
// read without listing it; nothing for a file that is no zip.
std::optional<std::uint64_t> ZipEntryCount(const std::string& path) {
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  struct stat status;
  std::optional<std::uint64_t> count;
  if (fstat(fd, &status) == 0 && status.st_size >= 22) {
    const off_t tail = std::min<off_t>(status.st_size, 65535 + 22 + 20);
    std::vector<unsigned char> bytes(static_cast<std::size_t>(tail));
    if (pread(fd, bytes.data(), bytes.size(), status.st_size - tail) == tail) {
      auto u16 = [&](std::size_t at) { return bytes[at] | bytes[at + 1] << 8; };
      auto u32 = [&](std::size_t at) {
        return static_cast<std::uint32_t>(u16(at)) | static_cast<std::uint32_t>(u16(at + 2)) << 16;
      };
      for (std::size_t at = bytes.size() - 22 + 1; at-- > 0;) {
        if (u32(at) != 0x06054b50) continue;
        count = u16(at + 10);
        if (*count == 0xffff && at >= 20 && u32(at - 20) == 0x07064b50) {
          unsigned char record[56];
          const std::uint64_t where = static_cast<std::uint64_t>(u32(at - 20 + 8)) |
                                      static_cast<std::uint64_t>(u32(at - 20 + 12)) << 32;
          if (pread(fd, record, sizeof record, static_cast<off_t>(where)) == sizeof record &&
              record[0] == 0x50 && record[1] == 0x4b && record[2] == 6 && record[3] == 6) {
            std::uint64_t total = 0;
            for (int i = 7; i >= 0; --i) total = total << 8 | record[32 + i];
            count = total;
          }
        }
        break;
      }
    }
  }
  close(fd);
  return count;
}

// The last part of the source's own path, without an archive's extensions:
// "002" for "Reciter/002" and for "Reciter/002.zip".
std::string SourceName(const std::string& source, bool folder) {
  std::string name = core::TakeString(g_path_get_basename(source.c_str()));
  if (folder && (name == "." || name == "/")) {
    const std::string current = core::TakeString(g_get_current_dir());
    name = core::TakeString(g_path_get_basename(
        core::TakeString(g_canonicalize_filename(source.c_str(), current.c_str())).c_str()));
  }
  if (!folder) name = name.substr(0, name.find('.'));
  return name;
}

// A recitation to write: entry `ordinal` of the listing.
struct Planned {
  std::size_t ordinal = 0;
  core::Verse verse;
  std::string extension;
  std::string digest;  // expected md5, empty when not listed
  // Once it is in place: the verse's file under the other extension goes
  // (an empty one, or any with --ganti).
  bool remove_other = false;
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

// A thread that works on one batch of written files at a time, beside the
// writing of the next.
class BatchHelper {
 public:
  ~BatchHelper() { Join(); }
  bool Busy() const { return thread_.joinable(); }
  void Start(std::function<void()> work) {
    done_.store(false, std::memory_order_relaxed);
    thread_ = std::thread([this, work = std::move(work)] {
      work();
      done_.store(true, std::memory_order_release);
    });
  }
  // Whether a batch was finished and is now back in the caller's hands;
  // with `wait`, waits for the one under way.
  bool Finished(bool wait) {
    if (!thread_.joinable() || (!wait && !done_.load(std::memory_order_acquire))) return false;
    thread_.join();
    return true;
  }
  void Join() {
    if (thread_.joinable()) thread_.join();
  }

 private:
  std::thread thread_;
  std::atomic<bool> done_{false};
};

class Importer {
 public:
  Importer(const ImportOptions& options, ImportListener& listener)
      : options_(options), listener_(listener) {
    report_.present = core::NoVerses();
  }
  ~Importer() {
    digest_helper_.Join();
    sync_helper_.Join();
    DropUnplaced();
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

  bool ReadDigestLists();
  bool MakePlan();
  void ImportFromFolder();
  void ImportFromArchive();
  // Whether `item` is to be written, after looking at what is in place;
  // counts and tells what it leaves alone.
  bool NeedsWriting(Planned& item);
  void RemoveOther(const Planned& item);
  // Stops the import at a write failure that will not go away.
  void WriteFailed(const std::string& shown, int error);
  bool Going() const { return !Stopping() && report_.outcome == ImportReport::kDone; }
  WriteOutcome Write(const Planned& item, const ReadFn& read, const std::string* link_from);
  WriteOutcome LinkInto(const Planned& item, const std::string& source, bool* tried);
  WriteOutcome CopyInto(const Planned& item, const ReadFn& read);
  bool SameBytes(const std::string& a, const std::string& b);
  // A file written under a temporary name, on its way into place.
  struct Pending {
    std::string temporary, final_name, shown;
    Planned item;
    std::int64_t bytes = 0;
    // The md5 still to check before the file goes into place; empty when
    // there is none or it was checked while writing.
    std::string digest;
  };
  // How a file of a batch fared on a helper.
  struct Placed {
    int error = 0;  // why it is not in place; 0 when it is (or may go on)
    bool digest_differs = false;
  };
  struct Batch {
    std::vector<Pending> files;
    std::vector<Placed> placed;  // one for each file
  };
  // Files wait in queues for two helper threads: one reads back the files
  // whose md5 is to be checked, the other syncs and renames into place.
  struct Queue {
    std::vector<Pending> files;
    std::int64_t bytes = 0;
    void Add(Pending pending) {
      bytes += pending.bytes;
      files.push_back(std::move(pending));
    }
    // A batch goes to a helper once it holds this much and the helper is
    // free; to finish, whatever is left goes.
    bool Ready(bool finish) const {
      return !files.empty() && (finish || files.size() >= kBatchFiles || bytes >= kBatchBytes);
    }
    Batch Take() {
      Batch batch{std::move(files), {}};
      files.clear();
      bytes = 0;
      return batch;
    }
  };
  // Queues a written file; gives the helpers their next batches.
  void Enqueue(Pending pending);
  // Collects what the helpers have finished and hands each free helper
  // its next batch; with `finish`, waits for them and hands on all.
  void Advance(bool finish);
  static void CheckDigests(int folder_fd, Batch* batch);
  static void SyncAndRename(int folder_fd, Batch* batch);
  // Waits until everything written is synced and in place, or failed.
  void CommitBatch();
  // Removes files written and not yet placed (the import is ending early).
  void DropUnplaced();
  void Progress(bool force = false);
  // Reads what suara/ holds before anything is written, and removes what
  // an import that was killed left under temporary names.
  void ReadAudioFolder();
  // What lies under `name`: only names present before the import are
  // looked at.
  Found Look(const std::string& name) const;
  std::string TemporaryName();

  const ImportOptions& options_;
  ImportListener& listener_;
  ImportReport report_;
  bool is_folder_ = false;
  std::string suara_;
  int suara_fd_ = -1;
  SourceListing listing_;
  std::map<std::string, std::string> digests_;  // path in the source -> md5
  std::vector<Planned> plan_;

  Queue to_check_, to_place_;
  Batch checking_, placing_;  // the batches the helpers have in hand
  BatchHelper digest_helper_, sync_helper_;
  int temporary_count_ = 0;
  const std::string pid_ = core::Decimal(getpid());
  std::unordered_set<std::string> present_names_;
  bool names_known_ = false;  // present_names_ was read
  ImportProgress progress_;
  gint64 last_progress_ = 0;
  std::vector<char> buffer_ = std::vector<char>(kBufferSize);
};

ImportReport Importer::Run() {
  const std::string shown_source = core::ShownText(options_.source);
  GStatBuf status;
  if (g_stat(options_.source.c_str(), &status) != 0) {
    return Refuse(shown_source + ": " + g_strerror(errno));
  }
  is_folder_ = S_ISDIR(status.st_mode);
  if (!is_folder_ && !S_ISREG(status.st_mode)) {
    return Refuse(shown_source + ": bukan folder atau berkas biasa (" +
                  (S_ISFIFO(status.st_mode)   ? "FIFO atau pipa"
                   : S_ISSOCK(status.st_mode) ? "soket"
                                              : "perangkat") +
                  ")");
  }
  if (!is_folder_) {
    // A zip says how many entries it holds: more than a set can have is
    // refused before any of it is listed.
    const auto count = ZipEntryCount(options_.source);
    if (count && *count > kMostEntries) {
      return Refuse(shown_source + ": " + core::Decimal(static_cast<long>(*count)) +
                    " entri, lebih dari " + core::Decimal(kMostEntries) +
                    "; bukan satu set rekaman");
    }
  }
  std::string error;
  const bool listed = is_folder_ ? ListFolder(options_.source, options_.stop, &listing_, &error)
                                 : ListArchive(options_.source, options_.stop, &listing_, &error);
  if (!listed) return Refuse(error);
  if (listing_.too_many) {
    return Refuse(shown_source + ": lebih dari " + core::Decimal(kMostEntries) +
                  " entri, bukan satu set rekaman");
  }
  if (Stopping()) {
    report_.outcome = ImportReport::kStopped;
    return report_;
  }
  if (!ReadDigestLists()) return report_;
  if (!MakePlan()) return report_;

  suara_ = core::AudioFolder(options_.folder);
  if (!core::EnsureAudioFolder(options_.folder)) {
    return Refuse(suara_ + ": tidak dapat membuat folder");
  }
  suara_fd_ = open(suara_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (suara_fd_ < 0) return Refuse(suara_ + ": " + g_strerror(errno));
  // The lock is held on the folder itself, so no lock file is left behind;
  // it goes with the descriptor when the import ends, however it ends.
  if (flock(suara_fd_, LOCK_EX | LOCK_NB) != 0) {
    return Refuse(suara_ + ": impor lain sedang berjalan ke folder ini; tunggu sampai selesai");
  }
  ReadAudioFolder();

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

  report_.present = core::PlayableVerses(options_.folder);
  return report_;
}

// Reads the md5 lists into digests_; false (the import refused) for a list
// over its cap or with no line understood.
bool Importer::ReadDigestLists() {
  if (options_.ignore_digests) return true;
  std::set<std::string> paths;
  std::map<std::string, std::vector<std::string>> by_lower_case;
  for (const ListedEntry& entry : listing_.entries) {
    if (entry.type != EntryType::kFile) continue;
    paths.insert(entry.path);
    by_lower_case[core::LowerAscii(entry.path)].push_back(entry.path);
  }
  for (const ListedDigestList& list : listing_.digest_lists) {
    const std::string shown = core::ShownText(list.path);
    if (list.over_cap) {
      Refuse(shown + ": daftar md5 lebih dari " + core::Decimal(kLargestDigestList / 1024 / 1024) +
             " MiB, tidak dibaca; impor dengan --tanpa-md5 bila memang dikehendaki");
      return false;
    }
    const ParsedDigestList parsed = ParseDigestList(list.text, list.path);
    if (parsed.lines.empty() && !parsed.not_understood.empty()) {
      Refuse(shown + ": tidak ada baris daftar md5 yang dipahami (baris " +
             core::Decimal(parsed.not_understood.front()) +
             "); impor dengan --tanpa-md5 bila memang dikehendaki");
      return false;
    }
    for (const int number : parsed.not_understood) {
      listener_.OnNote(shown, "baris " + core::Decimal(number) + " tidak dipahami, dilewati");
    }
    const std::size_t slash = list.path.rfind('/');
    const std::string_view folder = slash == std::string::npos
                                        ? std::string_view()
                                        : std::string_view(list.path).substr(0, slash);
    for (const DigestLine& line : parsed.lines) {
      const auto resolved = ResolveListedName(folder, line.name);
      if (!resolved) {
        listener_.OnNote(
            shown, "baris " + core::Decimal(line.number) + " menunjuk ke luar sumber, dilewati");
        continue;
      }
      std::string path = *resolved;
      if (paths.count(path) == 0) {
        // The same name in another case, or a list that repeats its own
        // folder: taken when exactly one file fits.
        const auto lower = by_lower_case.find(core::LowerAscii(path));
        std::vector<std::string> fits;
        if (lower != by_lower_case.end()) fits = lower->second;
        if (fits.empty()) {
          const std::string tail = "/" + NormalisePath(line.name);
          for (const std::string& candidate : paths) {
            if (candidate == NormalisePath(line.name) ||
                g_str_has_suffix(candidate.c_str(), tail.c_str())) {
              fits.push_back(candidate);
            }
          }
        }
        if (fits.size() == 1) path = fits.front();
      }
      digests_[path] = line.digest;
    }
  }
  return true;
}

// Decides the layout and lists what to write.
bool Importer::MakePlan() {
  const std::vector<ListedEntry>& entries = listing_.entries;
  // A cut comes first: what follows in the report follows from it.
  if (!listing_.cut_short.empty()) {
    Fail(core::ShownText(options_.source), kUnreadable,
         "terpotong setelah " + (entries.empty() ? std::string("awal") : entries.back().shown) +
             ": " + listing_.cut_short);
  }
  std::set<std::string> present_paths;
  std::vector<std::string> names;
  for (const ListedEntry& entry : entries) {
    if (CheckEntry({entry.path, entry.type, entry.size}) != EntryProblem::kNone) continue;
    present_paths.insert(entry.path);
    names.push_back(entry.path);
  }
  if (options_.layout) {
    report_.layout = options_.layout;
  } else {
    const LayoutDecision decision = DecideLayout(names, SourceName(options_.source, is_folder_));
    if (!decision.refusal.empty()) {
      Refuse(core::ShownText(options_.source) + ": " + decision.refusal);
      return false;
    }
    report_.layout = decision.choice;
  }
  if (report_.layout) listener_.OnLayout(*report_.layout);
  const LayoutChoice layout = report_.layout.value_or(LayoutChoice{});

  std::set<int> planned_verses;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const ListedEntry& entry = entries[i];
    const EntryProblem problem = CheckEntry({entry.path, entry.type, entry.size});
    if (problem != EntryProblem::kNone) {
      // Oversized files that are no recitation are simply not ours.
      if (problem == EntryProblem::kTooLarge &&
          ReadName(NormalisePath(entry.path), layout).kind == NamedFile::kNotRecitation) {
        Skip(kNotRecitation);
      } else {
        Fail(entry.shown, ProblemText(problem));
      }
      continue;
    }
    const NamedFile named = ReadName(entry.path, layout);
    switch (named.kind) {
      case NamedFile::kNotRecitation:
        if (!IsDigestListName(entry.path)) Skip(kNotRecitation);
        continue;
      case NamedFile::kOtherFormat:
        ++report_.other_formats[named.extension];
        continue;
      case NamedFile::kOpening:
        Skip(kVerseZero);
        continue;
      case NamedFile::kOutOfCatalogue:
        Fail(entry.shown, kOutOfCatalogue);
        continue;
      case NamedFile::kRecitation:
        break;
    }
    if (entry.size == 0) {
      Fail(entry.shown, kEmptyRecording);
      continue;
    }
    if (!planned_verses.insert(core::GlobalNumber(named.verse)).second) {
      Fail(entry.shown, kDuplicate);
      continue;
    }
    Planned item{i, named.verse, named.extension, {}, false};
    if (auto listed = digests_.find(entry.path); listed != digests_.end()) {
      item.digest = listed->second;
    }
    plan_.push_back(std::move(item));
  }
  // After a stop or a cut the listing is incomplete: nothing can be called
  // absent.
  if (!Stopping() && listing_.cut_short.empty()) {
    for (const auto& [path, digest] : digests_) {
      if (present_paths.count(path) == 0) Fail(core::ShownText(path), kListedAbsent);
    }
  }
  return true;
}

bool Importer::NeedsWriting(Planned& item) {
  const std::string name = core::RecitationFileName(item.verse, item.extension);
  const std::string other_name =
      core::RecitationFileName(item.verse, OtherExtension(item.extension));
  const Found here = Look(name);
  const Found other = Look(other_name);
  const ListedEntry& entry = listing_.entries[item.ordinal];
  // The reader looks for the .wav first: whatever is there decides.
  const bool wav = item.extension == ".wav";
  const Found& wav_found = wav ? here : other;
  const std::string& wav_name = wav ? name : other_name;
  if (here.kind == Found::kInTheWay || wav_found.kind == Found::kInTheWay) {
    const bool at_own = here.kind == Found::kInTheWay;
    Fail(entry.shown, kInTheWay,
         (at_own ? name : wav_name) + " adalah " + (at_own ? here.what : wav_found.what));
    return false;
  }
  item.remove_other =
      other.kind == Found::kEmpty || (options_.replace && other.kind == Found::kPlayable);
  if (options_.replace) return true;
  if (wav_found.kind == Found::kPlayable && !wav) {
    ++report_.covered_by_wav;
    return false;
  }
  if (here.kind == Found::kPlayable || (other.kind == Found::kPlayable && wav)) {
    ++report_.already_there;
    // An empty .wav keeps a good .mp3 from being played.
    if (other.kind == Found::kEmpty) RemoveOther(item);
    return false;
  }
  return true;
}

Found Importer::Look(const std::string& name) const {
  if (names_known_ && present_names_.count(name) == 0) return {};
  return Inspect(suara_fd_, name);
}

void Importer::RemoveOther(const Planned& item) {
  if (!item.remove_other) return;
  const std::string other_name =
      core::RecitationFileName(item.verse, OtherExtension(item.extension));
  const Found other = Inspect(suara_fd_, other_name);
  if (other.kind != Found::kEmpty && other.kind != Found::kPlayable) return;
  if (unlinkat(suara_fd_, other_name.c_str(), 0) == 0) {
    ++(other.kind == Found::kEmpty ? report_.emptied_removed : report_.other_removed);
  }
}

void Importer::WriteFailed(const std::string& shown, int error) {
  if (IsDiskFull(error)) {
    report_.outcome = ImportReport::kDiskFull;
    Fail(shown, kDiskFullReason, g_strerror(error));
    return;
  }
  if (IsLasting(error)) {
    report_.outcome = ImportReport::kWriteFailed;
    report_.write_failure = g_strerror(error);
    ++report_.failed[std::string(kNotWritten)];
    return;
  }
  Fail(shown, kNotWritten, g_strerror(error));
}

void Importer::ImportFromFolder() {
  for (Planned& item : plan_) {
    if (!Going()) return;
    const ListedEntry& entry = listing_.entries[item.ordinal];
    if (!NeedsWriting(item)) {
      ++progress_.files_done;
      progress_.bytes_done += entry.size;
      Progress();
      continue;
    }
    const std::string full = options_.source + "/" + entry.path;
    // Without an md5 to check, a link needs nothing read.
    if (!options_.copy && item.digest.empty()) {
      bool tried = false;
      LinkInto(item, full, &tried);
      if (tried) {
        ++progress_.files_done;
        progress_.bytes_done += entry.size;
        Progress();
        continue;
      }
    }
    const int fd = open(full.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    struct stat status;
    if (fd < 0 || fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
      if (fd >= 0) close(fd);
      Fail(entry.shown, kUnreadable);
      continue;
    }
    // With an md5 to check, the bytes are read even when they are linked.
    if (!item.digest.empty()) {
      const auto digest = Md5OfRest(fd, buffer_);
      if (digest != item.digest) {
        close(fd);
        Fail(entry.shown, digest ? kDigestMismatch : kUnreadable);
        continue;
      }
      lseek(fd, 0, SEEK_SET);
    }
    const ReadFn read_file = [fd](char* buffer, std::size_t size, std::string* error) -> long {
      const long n = read(fd, buffer, size);
      if (n < 0) *error = g_strerror(errno);
      return n;
    };
    // A link tried already (no md5 to check) is not tried again.
    const bool may_link = !options_.copy && !item.digest.empty();
    Planned checked = item;
    checked.digest.clear();
    Write(checked, read_file, may_link ? &full : nullptr);
    close(fd);
  }
}

void Importer::ImportFromArchive() {
  // What is in place already is known without reading the archive again:
  // only the entries still to be written are read, and the reading stops
  // after the last of them.
  std::vector<std::size_t> to_write;  // places in plan_
  for (std::size_t i = 0; i < plan_.size(); ++i) {
    if (!Going()) return;
    if (NeedsWriting(plan_[i])) {
      to_write.push_back(i);
      continue;
    }
    ++progress_.files_done;
    progress_.bytes_done += std::max<std::int64_t>(listing_.entries[plan_[i].ordinal].size, 0);
    Progress();
  }
  if (to_write.empty()) return;
  std::string error;
  ArchivePtr a = OpenArchive(options_.source, &error);
  std::size_t next = 0;
  if (a) {
    archive_entry* header = nullptr;
    // Folders are not in the listing, so they are not counted here either.
    for (std::size_t ordinal = 0; next < to_write.size();) {
      if (!Going()) return;
      const int r = archive_read_next_header(a.get(), &header);
      if (r == ARCHIVE_EOF || r < ARCHIVE_WARN) break;
      if (ArchiveEntryType(header) == EntryType::kFolder) continue;
      Planned& item = plan_[to_write[next]];
      if (ordinal++ != item.ordinal) continue;
      ++next;
      const ListedEntry& entry = listing_.entries[item.ordinal];
      if (NormalisePath(ArchiveEntryPath(header)) != entry.path) {
        Fail(entry.shown, kUnreadable);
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
  for (; next < to_write.size(); ++next) {
    Fail(listing_.entries[plan_[to_write[next]].ordinal].shown, kUnreadable);
  }
}

std::string Importer::TemporaryName() {
  return std::string(kTemporaryPrefix) + pid_ + "-" + core::Decimal(++temporary_count_) + ".part";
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
  if (options_.replace) {
    // Linked by an earlier import: the very same file is in place.
    GStatBuf source_status, target_status;
    const std::string target = suara_ + "/" + final_name;
    if (g_stat(source.c_str(), &source_status) == 0 &&
        g_lstat(target.c_str(), &target_status) == 0 &&
        source_status.st_dev == target_status.st_dev &&
        source_status.st_ino == target_status.st_ino) {
      *tried = true;
      ++report_.already_there;
      RemoveOther(item);
      return WriteOutcome::kAlreadyThere;
    }
  }
  // A link appears whole or not at all: where the name is free it is made
  // there at once; over a file in the way it goes through a temporary name.
  if (linkat(AT_FDCWD, source.c_str(), suara_fd_, final_name.c_str(), 0) == 0) {
    *tried = true;
    ++report_.imported;
    RemoveOther(item);
    return WriteOutcome::kWritten;
  }
  if (errno != EEXIST) return WriteOutcome::kFailed;  // copied instead
  const std::string temporary = TemporaryName();
  if (linkat(AT_FDCWD, source.c_str(), suara_fd_, temporary.c_str(), 0) != 0) {
    // Another file system, or links not allowed there: the bytes are
    // copied, and the copy meets any lasting write failure.
    return WriteOutcome::kFailed;
  }
  *tried = true;
  if (renameat(suara_fd_, temporary.c_str(), suara_fd_, final_name.c_str()) != 0) {
    const int error = errno;
    unlinkat(suara_fd_, temporary.c_str(), 0);
    WriteFailed(entry.shown, error);
    return WriteOutcome::kFailed;
  }
  ++report_.imported;
  RemoveOther(item);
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
    WriteFailed(entry.shown, errno);
    return WriteOutcome::kFailed;
  }
  // The md5 is checked here only where the bytes are then compared with
  // what is in place; else the helper checks it beside the writing.
  const bool digest_here = !item.digest.empty() && options_.replace;
  GChecksum* md5 = digest_here ? g_checksum_new(G_CHECKSUM_MD5) : nullptr;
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
    if (written > kLargestEntry || (entry.size >= 0 && written > entry.size)) {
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
    progress_.bytes_done += n;
    Progress();
  }
  if (!stopped && failure.empty() && entry.size >= 0 && written != entry.size) {
    failure = kSizeMismatch;
  }
  if (!stopped && failure.empty() && written == 0) failure = kEmptyRecording;
  if (!stopped && failure.empty() && md5 != nullptr && item.digest != g_checksum_get_string(md5)) {
    failure = kDigestMismatch;
  }
  if (md5 != nullptr) g_checksum_free(md5);
  if (close(out) != 0 && !stopped && failure.empty()) {
    failure = kNotWritten;
    write_error = errno;
  }
  if (stopped || !failure.empty()) {
    unlinkat(suara_fd_, temporary.c_str(), 0);
    if (stopped) return WriteOutcome::kStopped;
    if (write_error != 0) {
      WriteFailed(entry.shown, write_error);
    } else {
      Fail(entry.shown, failure, why);
    }
    return WriteOutcome::kFailed;
  }
  // With --ganti, a recitation with the same bytes already in place stays.
  if (options_.replace && SameBytes(suara_ + "/" + temporary, suara_ + "/" + final_name)) {
    unlinkat(suara_fd_, temporary.c_str(), 0);
    ++report_.already_there;
    RemoveOther(item);
    return WriteOutcome::kAlreadyThere;
  }
  Enqueue({temporary, final_name, entry.shown, item, written, digest_here ? "" : item.digest});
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

void Importer::Enqueue(Pending pending) {
  (pending.digest.empty() ? to_place_ : to_check_).Add(std::move(pending));
  Advance(false);
}

void Importer::Advance(bool finish) {
  if (digest_helper_.Finished(finish)) {
    for (std::size_t i = 0; i < checking_.files.size(); ++i) {
      const Placed& placed = checking_.placed[i];
      if (placed.digest_differs) {
        Fail(checking_.files[i].shown, kDigestMismatch);
      } else if (placed.error != 0) {
        WriteFailed(checking_.files[i].shown, placed.error);
      } else {
        to_place_.Add(std::move(checking_.files[i]));
      }
    }
    checking_ = {};
  }
  if (!digest_helper_.Busy() && to_check_.Ready(finish)) {
    checking_ = to_check_.Take();
    digest_helper_.Start([this] { CheckDigests(suara_fd_, &checking_); });
  }
  if (sync_helper_.Finished(finish)) {
    for (std::size_t i = 0; i < placing_.files.size(); ++i) {
      if (placing_.placed[i].error != 0) {
        WriteFailed(placing_.files[i].shown, placing_.placed[i].error);
        continue;
      }
      ++report_.imported;
      RemoveOther(placing_.files[i].item);
    }
    placing_ = {};
  }
  if (!sync_helper_.Busy() && to_place_.Ready(finish)) {
    placing_ = to_place_.Take();
    sync_helper_.Start([this] { SyncAndRename(suara_fd_, &placing_); });
  }
}

// On a helper thread: touches only its batch and suara/. The md5s are
// checked on the bytes as written; a file whose bytes differ is removed.
void Importer::CheckDigests(int folder_fd, Batch* batch) {
  batch->placed.assign(batch->files.size(), {});
  std::vector<char> buffer(kBufferSize);
  for (std::size_t i = 0; i < batch->files.size(); ++i) {
    const Pending& p = batch->files[i];
    Placed& placed = batch->placed[i];
    const int fd = openat(folder_fd, p.temporary.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
      placed.error = errno;
    } else {
      const auto digest = Md5OfRest(fd, buffer);
      if (digest) {
        placed.digest_differs = *digest != p.digest;
      } else {
        placed.error = errno;
      }
      close(fd);
    }
    if (placed.error != 0 || placed.digest_differs) {
      unlinkat(folder_fd, p.temporary.c_str(), 0);
    }
  }
}

// On a helper thread: one sync of the file system makes the whole batch
// safe, then each file is renamed into place.
void Importer::SyncAndRename(int folder_fd, Batch* batch) {
  batch->placed.assign(batch->files.size(), {});
  const int sync_error = syncfs(folder_fd) == 0 ? 0 : errno;
  for (std::size_t i = 0; i < batch->files.size(); ++i) {
    const Pending& p = batch->files[i];
    if (sync_error == 0 &&
        renameat(folder_fd, p.temporary.c_str(), folder_fd, p.final_name.c_str()) == 0) {
      continue;
    }
    batch->placed[i].error = sync_error != 0 ? sync_error : errno;
    unlinkat(folder_fd, p.temporary.c_str(), 0);
  }
}

void Importer::CommitBatch() {
  while (digest_helper_.Busy() || sync_helper_.Busy() || !to_check_.files.empty() ||
         !to_place_.files.empty()) {
    Advance(true);
  }
}

void Importer::DropUnplaced() {
  for (const std::vector<Pending>* files : {&to_check_.files, &to_place_.files, &checking_.files}) {
    for (const Pending& p : *files) unlinkat(suara_fd_, p.temporary.c_str(), 0);
  }
}

void Importer::Progress(bool force) {
  const gint64 now = g_get_monotonic_time();
  if (!force && now - last_progress_ < G_USEC_PER_SEC / 10) return;
  last_progress_ = now;
  listener_.OnProgress(progress_);
}

void Importer::ReadAudioFolder() {
  GDir* dir = g_dir_open(suara_.c_str(), 0, nullptr);
  if (dir == nullptr) return;
  names_known_ = true;
  std::vector<std::string> stale;
  while (const gchar* name = g_dir_read_name(dir)) {
    if (g_str_has_prefix(name, std::string(kTemporaryPrefix).c_str()) &&
        g_str_has_suffix(name, ".part")) {
      stale.emplace_back(name);
    } else {
      present_names_.insert(name);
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
