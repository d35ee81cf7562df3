#include "recitations/batch_commit.h"

#include <errno.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>

#include "recitations/recitation_writer.h"

namespace recitations {

namespace {

// Small batches keep the last sync, which nothing overlaps, short.
constexpr std::size_t kBatchFiles = 256;
constexpr std::int64_t kBatchBytes = 16 * 1024 * 1024;

}  // namespace

void BatchHelper::Start(std::function<void()> work) {
  done_.store(false, std::memory_order_relaxed);
  thread_ = std::thread([this, work = std::move(work)] {
    work();
    done_.store(true, std::memory_order_release);
  });
}

bool BatchHelper::Finished(bool wait) {
  if (!thread_.joinable() || (!wait && !done_.load(std::memory_order_acquire))) return false;
  thread_.join();
  return true;
}

void BatchCommit::Queue::Add(PendingFile pending) {
  bytes += pending.bytes;
  files.push_back(std::move(pending));
}

bool BatchCommit::Queue::Ready(bool finish) const {
  return !files.empty() && (finish || files.size() >= kBatchFiles || bytes >= kBatchBytes);
}

BatchCommit::Batch BatchCommit::Queue::Take() {
  Batch batch{std::move(files), {}};
  files.clear();
  bytes = 0;
  return batch;
}

BatchCommit::~BatchCommit() {
  digest_helper_.Join();
  sync_helper_.Join();
  for (const std::vector<PendingFile>* files :
       {&to_check_.files, &to_place_.files, &checking_.files}) {
    for (const PendingFile& p : *files) unlinkat(folder_fd_, p.temporary.c_str(), 0);
  }
  for (const PendingFile& p : waiting_) unlinkat(folder_fd_, p.temporary.c_str(), 0);
  for (std::size_t i = 0; i < placing_.placed.size(); ++i) {
    if (placing_.placed[i].waits) unlinkat(folder_fd_, placing_.files[i].temporary.c_str(), 0);
  }
}

CommittedFile BatchCommit::Place(PendingFile file) {
  if (renameat(folder_fd_, file.temporary.c_str(), folder_fd_, file.final_name.c_str()) == 0) {
    return {CommittedFile::kPlaced, 0, std::move(file)};
  }
  const int error = errno;
  unlinkat(folder_fd_, file.temporary.c_str(), 0);
  return {CommittedFile::kFailed, error, std::move(file)};
}

std::vector<CommittedFile> BatchCommit::SoundUpTo(std::int64_t checked) {
  std::vector<CommittedFile> done;
  if (checked <= checked_) return done;
  checked_ = checked;
  PlaceSound(&done);
  return done;
}

void BatchCommit::PlaceSound(std::vector<CommittedFile>* done) {
  if (std::none_of(waiting_.begin(), waiting_.end(),
                   [this](const PendingFile& p) { return p.sound_after <= checked_; })) {
    return;
  }
  std::deque<PendingFile> still;
  for (PendingFile& file : waiting_) {
    if (file.sound_after <= checked_) {
      done->push_back(Place(std::move(file)));
    } else {
      still.push_back(std::move(file));
    }
  }
  waiting_ = std::move(still);
}

bool BatchCommit::Waiting() const {
  const auto waits = [this](const std::vector<PendingFile>& files) {
    return std::any_of(files.begin(), files.end(),
                       [this](const PendingFile& p) { return p.sound_after > checked_; });
  };
  return !waiting_.empty() || waits(to_check_.files) || waits(to_place_.files) ||
         waits(checking_.files) || waits(placing_.files);
}

std::vector<CommittedFile> BatchCommit::Add(PendingFile pending) {
  (pending.digest.empty() ? to_place_ : to_check_).Add(std::move(pending));
  std::vector<CommittedFile> done;
  Advance(false, &done);
  return done;
}

void BatchCommit::Finish(Unchecked unchecked, const std::function<void(CommittedFile)>& tell) {
  std::vector<CommittedFile> done;
  while (digest_helper_.Busy() || sync_helper_.Busy() || !to_check_.files.empty() ||
         !to_place_.files.empty()) {
    Advance(true, &done);
    for (CommittedFile& file : done) tell(std::move(file));
    done.clear();
  }
  for (; !waiting_.empty(); waiting_.pop_front()) {
    PendingFile& file = waiting_.front();
    if (unchecked == Unchecked::kKeep || file.sound_after <= checked_) {
      tell(Place(std::move(file)));
      continue;
    }
    unlinkat(folder_fd_, file.temporary.c_str(), 0);
    if (unchecked == Unchecked::kDamaged) tell({CommittedFile::kDamaged, 0, std::move(file)});
  }
}

std::vector<CommittedFile> BatchCommit::Finish(Unchecked unchecked) {
  std::vector<CommittedFile> done;
  Finish(unchecked, [&done](CommittedFile file) { done.push_back(std::move(file)); });
  return done;
}

void BatchCommit::Advance(bool finish, std::vector<CommittedFile>* done) {
  if (digest_helper_.Finished(finish)) {
    for (std::size_t i = 0; i < checking_.files.size(); ++i) {
      const Placed& placed = checking_.placed[i];
      if (placed.digest_differs) {
        done->push_back({CommittedFile::kDigestDiffers, 0, std::move(checking_.files[i])});
      } else if (placed.error != 0) {
        done->push_back({CommittedFile::kFailed, placed.error, std::move(checking_.files[i])});
      } else {
        to_place_.Add(std::move(checking_.files[i]));
      }
    }
    checking_ = {};
  }
  if (!digest_helper_.Busy() && to_check_.Ready(finish)) {
    checking_ = to_check_.Take();
    digest_helper_.Start([this] { CheckDigests(folder_fd_, &checking_); });
  }
  if (sync_helper_.Finished(finish)) {
    for (std::size_t i = 0; i < placing_.files.size(); ++i) {
      const Placed& placed = placing_.placed[i];
      if (placed.waits) {
        waiting_.push_back(std::move(placing_.files[i]));
        continue;
      }
      done->push_back({placed.error != 0 ? CommittedFile::kFailed : CommittedFile::kPlaced,
                       placed.error, std::move(placing_.files[i])});
    }
    placing_ = {};
    // What became sound while the batch was synced goes now.
    PlaceSound(done);
  }
  if (!sync_helper_.Busy() && to_place_.Ready(finish)) {
    placing_ = to_place_.Take();
    sync_helper_.Start(
        [this, checked = checked_] { SyncAndRename(folder_fd_, checked, &placing_); });
  }
}

// On a helper thread: touches only its batch and suara/. The md5s are
// checked on the bytes as written; a file whose bytes differ is removed.
void BatchCommit::CheckDigests(int folder_fd, Batch* batch) {
  batch->placed.assign(batch->files.size(), {});
  std::vector<char> buffer(kWriteBlock);
  for (std::size_t i = 0; i < batch->files.size(); ++i) {
    const PendingFile& p = batch->files[i];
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
void BatchCommit::SyncAndRename(int folder_fd, std::int64_t checked, Batch* batch) {
  batch->placed.assign(batch->files.size(), {});
  const int sync_error = syncfs(folder_fd) == 0 ? 0 : errno;
  for (std::size_t i = 0; i < batch->files.size(); ++i) {
    const PendingFile& p = batch->files[i];
    if (sync_error == 0 && p.sound_after > checked) {
      batch->placed[i].waits = true;
      continue;
    }
    if (sync_error == 0 &&
        renameat(folder_fd, p.temporary.c_str(), folder_fd, p.final_name.c_str()) == 0) {
      continue;
    }
    batch->placed[i].error = sync_error != 0 ? sync_error : errno;
    unlinkat(folder_fd, p.temporary.c_str(), 0);
  }
}

}  // namespace recitations
