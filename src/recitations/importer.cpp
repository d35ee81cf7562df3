#include "recitations/importer.h"

#include <errno.h>
#include <fcntl.h>
#include <glib.h>
#include <glib/gstdio.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <optional>
#include <unordered_set>
#include <vector>

#include "core/base/shown_text.h"
#include "core/base/text.h"
#include "core/data/delivered_texts.h"
#include "core/recitation/length_fit.h"
#include "core/recitation/recitation_files.h"
#include "core/scripture/catalogue.h"
#include "recitations/audio_folder_state.h"
#include "recitations/batch_commit.h"
#include "recitations/entries.h"
#include "recitations/import_plan.h"
#include "recitations/recitation_writer.h"
#include "recitations/source_listing.h"
#include "recitations/survey.h"

namespace recitations {

namespace {

bool IsDiskFull(int error) { return error == ENOSPC || error == EDQUOT || error == EFBIG; }
// A write that fails so will fail for every file after it as well.
bool IsLasting(int error) {
  return IsDiskFull(error) || error == EROFS || error == EACCES || error == EPERM;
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

// The import as a whole: lists the source, plans, reads what suara/ holds,
// has each recitation written and committed, and counts and tells all of
// it in the report.
class Importer {
 public:
  Importer(const ImportOptions& options, ImportListener& listener)
      : options_(options), listener_(listener) {
    report_.present = core::NoVerses();
  }
  ~Importer() {
    commit_.reset();
    if (suara_fd_ >= 0) close(suara_fd_);
  }

  ImportReport Run();

 private:
  bool Stopping() const { return options_.stop != nullptr && *options_.stop != 0; }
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
  // Tells and counts what the plan found; false when it refuses.
  bool TakePlan(ImportPlan plan);
  void ImportFromFolder();
  void ImportFromArchive();
  // Whether `item` is to be written, after looking at what is in place;
  // counts and tells what it leaves alone.
  bool NeedsWriting(PlannedRecitation& item);
  void RemoveOther(const PlannedRecitation& item);
  // `item` is in place under its name, its bytes checked as a recording.
  void Recorded(const PlannedRecitation& item) {
    recordings_.insert(core::RecitationFileName(item.verse, item.extension));
  }
  // Stops the import at a write failure that will not go away.
  void WriteFailed(const std::string& shown, int error);
  bool Going() const { return !Stopping() && report_.outcome == ImportReport::kDone; }
  // One recitation into suara/: linked from a folder where that works
  // (`link_from`), else its bytes copied.
  void Write(const PlannedRecitation& item, const ReadFn& read, const std::string* link_from);
  // Counts a link; false when none could be made, so the bytes are copied.
  bool Linked(const PlannedRecitation& item, const WriteResult& result);
  void Copy(const PlannedRecitation& item, const ReadFn& read);
  void Committed(std::vector<CommittedFile> files) {
    for (const CommittedFile& file : files) CommittedOne(file);
  }
  void CommittedOne(const CommittedFile& file);
  void Progress(bool force = false);
  const ListedEntry& EntryOf(const PlannedRecitation& item) const {
    return listing_.entries[item.ordinal];
  }

  const ImportOptions& options_;
  ImportListener& listener_;
  ImportReport report_;
  bool is_folder_ = false;
  std::string suara_;
  int suara_fd_ = -1;
  SourceListing listing_;
  std::vector<PlannedRecitation> plan_;
  AudioFolderState in_place_;
  // Names in suara/ that this import found or put there as recordings.
  std::unordered_set<std::string> recordings_;
  std::optional<RecitationWriter> writer_;
  std::optional<BatchCommit> commit_;
  // The compressed archive being read, while it is; and what becomes of
  // files whose checks were not made when the reading ended.
  archive* archive_ = nullptr;
  CheckedStream* stream_ = nullptr;
  BatchCommit::Unchecked unchecked_ = BatchCommit::Unchecked::kDrop;
  std::string stream_fault_;
  ImportProgress progress_;
  gint64 last_progress_ = 0;
};

ImportReport Importer::Run() {
  const Utf8ArchiveNames utf8_names;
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
  PlanOptions plan_options;
  plan_options.shown_source = shown_source;
  plan_options.source_name = SourceName(options_.source, is_folder_);
  plan_options.ignore_digests = options_.ignore_digests;
  plan_options.layout = options_.layout;
  plan_options.listing_complete = !Stopping();
  // The verses' letters come from the working folder's data files, read
  // only when the lengths are to weigh readings of the names; without
  // them as delivered, the names decide alone.
  std::optional<core::VerseLetters> letters;
  bool letters_read = false;
  plan_options.verse_letters = [&]() -> const core::VerseLetters* {
    if (!letters_read) {
      letters_read = true;
      if (const auto texts = core::LoadDeliveredTexts(options_.folder, nullptr)) {
        letters = core::CountVerseLetters(texts->arabic);
      }
    }
    return letters ? &*letters : nullptr;
  };
  if (!TakePlan(PlanImport(listing_, plan_options))) return report_;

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
  in_place_.Read(suara_fd_, suara_);
  writer_.emplace(suara_fd_, suara_, options_.stop);
  commit_.emplace(suara_fd_);

  progress_.files_total = static_cast<std::int64_t>(plan_.size());
  progress_.bytes_total = 0;
  for (const PlannedRecitation& item : plan_) {
    const std::int64_t size = EntryOf(item).size;
    progress_.bytes_total =
        size < 0 || progress_.bytes_total < 0 ? -1 : progress_.bytes_total + size;
  }
  if (is_folder_) {
    ImportFromFolder();
  } else {
    ImportFromArchive();
  }
  commit_->Finish(unchecked_, [this](CommittedFile file) { CommittedOne(file); });
  if (report_.outcome == ImportReport::kDone && Stopping()) {
    report_.outcome = ImportReport::kStopped;
  }
  Progress(true);

  // As periksa counts them: a file that is no recording is no verse's.
  report_.present = RecordedVerses(options_.folder, recordings_);
  return report_;
}

bool Importer::TakePlan(ImportPlan plan) {
  for (const PlanFinding& finding : plan.findings) {
    switch (finding.kind) {
      case PlanFinding::kNote:
        listener_.OnNote(finding.entry, finding.reason);
        break;
      case PlanFinding::kProblem:
        Fail(finding.entry, finding.reason, finding.detail);
        break;
      case PlanFinding::kLayout:
        listener_.OnLayout(*plan.layout, plan.layout_by_lengths);
        break;
    }
  }
  if (!plan.refusal.empty()) {
    Refuse(std::move(plan.refusal));
    return false;
  }
  report_.layout = plan.layout;
  report_.layout_by_lengths = plan.layout_by_lengths;
  report_.skipped = std::move(plan.skipped);
  report_.other_formats = std::move(plan.other_formats);
  report_.out_of_pace = std::move(plan.out_of_pace);
  plan_ = std::move(plan.recitations);
  return true;
}

bool Importer::NeedsWriting(PlannedRecitation& item) {
  const Placement placement =
      DecidePlacement(in_place_, item.verse, item.extension, options_.replace);
  item.remove_other = placement.remove_other;
  switch (placement.kind) {
    case Placement::kInTheWay:
      Fail(EntryOf(item).shown, kInTheWay, placement.in_the_way);
      return false;
    case Placement::kCoveredByWav:
      ++report_.covered_by_wav;
      recordings_.insert(placement.recording);
      return false;
    case Placement::kAlreadyThere:
      ++report_.already_there;
      recordings_.insert(placement.recording);
      RemoveOther(item);
      return false;
    case Placement::kWrite:
      break;
  }
  return true;
}

void Importer::RemoveOther(const PlannedRecitation& item) {
  if (!item.remove_other) return;
  switch (recitations::RemoveOther(suara_fd_, suara_, item.verse, item.extension)) {
    case Removed::kEmpty:
      ++report_.emptied_removed;
      break;
    case Removed::kOther:
      ++report_.other_removed;
      break;
    case Removed::kNothing:
      break;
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
  for (PlannedRecitation& item : plan_) {
    if (!Going()) return;
    const ListedEntry& entry = EntryOf(item);
    if (!NeedsWriting(item)) {
      ++progress_.files_done;
      progress_.bytes_done += entry.size;
      Progress();
      continue;
    }
    const std::string full = options_.source + "/" + entry.path;
    // Without an md5 to check, a link needs nothing read.
    if (!options_.copy && item.digest.empty() &&
        Linked(item, writer_->Link(full, core::RecitationFileName(item.verse, item.extension),
                                   options_.replace))) {
      ++progress_.files_done;
      progress_.bytes_done += entry.size;
      Progress();
      continue;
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
      const auto digest = Md5OfRest(fd, writer_->buffer());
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
    PlannedRecitation checked = item;
    checked.digest.clear();
    Write(checked, read_file, may_link ? &full : nullptr);
    close(fd);
  }
}

void Importer::ImportFromArchive() {
  // What is in place already is known without reading the archive again:
  // only the entries still to be written are read, and the reading stops
  // after the last of them, or, for a compressed archive, at the last
  // check over their bytes.
  std::vector<std::size_t> to_write;  // places in plan_
  for (std::size_t i = 0; i < plan_.size(); ++i) {
    if (!Going()) return;
    if (NeedsWriting(plan_[i])) {
      to_write.push_back(i);
      continue;
    }
    ++progress_.files_done;
    progress_.bytes_done += std::max<std::int64_t>(EntryOf(plan_[i]).size, 0);
    Progress();
  }
  if (to_write.empty()) return;
  std::string error;
  OpenedArchive opened = OpenArchive(options_.source, &error);
  archive* a = opened.archive.get();
  archive_ = a;
  stream_ = opened.stream;
  std::size_t next = 0;
  if (a != nullptr) {
    archive_entry* header = nullptr;
    // libarchive 3.6.2 loses its place in a 7z when the entries passed over
    // before the first one read end on a boundary of its 64 KiB buffer
    // ("Truncated 7-Zip file body"): until some data has been read, the
    // entries passed over are read instead.
    bool read_some = false;
    const auto pass_over = [&] {
      if (read_some || archive_format(a) != ARCHIVE_FORMAT_7ZIP) return;
      std::vector<char>& buffer = writer_->buffer();
      for (la_ssize_t n; (n = archive_read_data(a, buffer.data(), buffer.size())) > 0;) {
        read_some = true;
      }
    };
    // Folders are not in the listing, so they are not counted here either.
    for (std::size_t ordinal = 0; next < to_write.size();) {
      if (!Going()) break;
      const int r = archive_read_next_header(a, &header);
      if (r == ARCHIVE_EOF || r < ARCHIVE_WARN) break;
      if (ArchiveEntryType(header) == EntryType::kFolder) continue;
      PlannedRecitation& item = plan_[to_write[next]];
      if (ordinal++ != item.ordinal) {
        pass_over();
        continue;
      }
      ++next;
      read_some = true;
      const ListedEntry& entry = EntryOf(item);
      if (NormalisePath(ArchiveEntryPath(header)) != entry.path) {
        Fail(entry.shown, kUnreadable);
        continue;
      }
      const ReadFn read_entry = [a](char* buffer, std::size_t size, std::string* why) -> long {
        const la_ssize_t n = archive_read_data(a, buffer, size);
        if (n < 0) {
          *why = ArchiveError(a);
          return -1;
        }
        return static_cast<long>(n);
      };
      Write(item, read_entry, nullptr);
      if (stream_ != nullptr) Committed(commit_->SoundUpTo(stream_->checked()));
    }
  }
  if (stream_ != nullptr) {
    // Also after a full disk: what was written goes into place once sound.
    if (!Stopping() && stream_->state() == CheckedStream::State::kGoing && commit_->Waiting()) {
      stream_->ReadToEnd(options_.stop);
    }
    switch (stream_->state()) {
      case CheckedStream::State::kGoing:
        unchecked_ = BatchCommit::Unchecked::kDrop;
        break;
      case CheckedStream::State::kEnded:
      case CheckedStream::State::kCut:
        unchecked_ = BatchCommit::Unchecked::kKeep;
        break;
      case CheckedStream::State::kDamaged:
      case CheckedStream::State::kUnreadable:
        unchecked_ = BatchCommit::Unchecked::kDamaged;
        break;
    }
    stream_fault_ = stream_->fault();
    Committed(commit_->SoundUpTo(stream_->checked()));
    stream_ = nullptr;
  }
  archive_ = nullptr;
  if (report_.outcome != ImportReport::kDone || Stopping()) return;
  for (; next < to_write.size(); ++next) {
    Fail(EntryOf(plan_[to_write[next]]).shown, kUnreadable);
  }
}

void Importer::Write(const PlannedRecitation& item, const ReadFn& read,
                     const std::string* link_from) {
  ++progress_.files_done;
  if (link_from != nullptr &&
      Linked(item, writer_->Link(*link_from, core::RecitationFileName(item.verse, item.extension),
                                 options_.replace))) {
    progress_.bytes_done += EntryOf(item).size;
    Progress();
    return;
  }
  // Another file system, or links not allowed there: copy instead.
  Copy(item, read);
}

bool Importer::Linked(const PlannedRecitation& item, const WriteResult& result) {
  switch (result.kind) {
    case WriteResult::kNotLinked:
      return false;
    case WriteResult::kAlreadyThere:
      ++report_.already_there;
      Recorded(item);
      RemoveOther(item);
      break;
    case WriteResult::kPlaced:
      ++report_.imported;
      Recorded(item);
      RemoveOther(item);
      break;
    default:
      if (result.error != 0) {
        WriteFailed(EntryOf(item).shown, result.error);
      } else {
        Fail(EntryOf(item).shown, result.reason, result.detail);
      }
      break;
  }
  return true;
}

void Importer::Copy(const PlannedRecitation& item, const ReadFn& read) {
  const ListedEntry& entry = EntryOf(item);
  // The md5 is checked while copying only where the bytes are then
  // compared with what is in place; else a helper checks it beside the
  // writing.
  const bool digest_here = !item.digest.empty() && options_.replace;
  CopyRequest request;
  request.final_name = core::RecitationFileName(item.verse, item.extension);
  request.size = entry.size;
  if (digest_here) request.digest = item.digest;
  request.replace = options_.replace;
  WriteResult result = writer_->Copy(request, read, [this](long n) {
    progress_.bytes_done += n;
    Progress();
  });
  switch (result.kind) {
    case WriteResult::kPending:
      // Its bytes lie within what libarchive has read of the decoded data.
      Committed(
          commit_->Add({std::move(result.temporary), std::move(request.final_name), entry.shown,
                        item, result.bytes, digest_here ? std::string() : item.digest,
                        stream_ != nullptr ? archive_filter_bytes(archive_, -1) : 0}));
      break;
    case WriteResult::kAlreadyThere:
      ++report_.already_there;
      Recorded(item);
      RemoveOther(item);
      break;
    case WriteResult::kFailed:
      if (result.error != 0) {
        WriteFailed(entry.shown, result.error);
      } else {
        Fail(entry.shown, result.reason, result.detail);
      }
      break;
    default:  // stopped: nothing counted
      break;
  }
}

void Importer::CommittedOne(const CommittedFile& file) {
  switch (file.kind) {
    case CommittedFile::kPlaced:
      ++report_.imported;
      Recorded(file.file.item);
      RemoveOther(file.file.item);
      break;
    case CommittedFile::kDigestDiffers:
      Fail(file.file.shown, kDigestMismatch);
      break;
    case CommittedFile::kFailed:
      WriteFailed(file.file.shown, file.error);
      break;
    case CommittedFile::kDamaged:
      Fail(file.file.shown, kUnreadable, stream_fault_);
      break;
  }
}

void Importer::Progress(bool force) {
  const gint64 now = g_get_monotonic_time();
  if (!force && now - last_progress_ < G_USEC_PER_SEC / 10) return;
  last_progress_ = now;
  listener_.OnProgress(progress_);
}

}  // namespace

ImportReport Import(const ImportOptions& options, ImportListener& listener) {
  Importer importer(options, listener);
  return importer.Run();
}

}  // namespace recitations
