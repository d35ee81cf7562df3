// Files written under temporary names go into place in batches, beside the
// writing of the next files: one helper thread reads back the files whose
// md5 is to be checked, another makes a batch safe with one sync of the
// file system and then renames its files into place. One sync per file
// would cost more than the writing. A file decoded from a compressed
// archive waits, synced, under its temporary name until the checks over its
// bytes have passed. Says how each file fared; the importer counts and
// tells.
#pragma once

#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "recitations/import_plan.h"

namespace recitations {

// A file written under a temporary name, on its way into place.
struct PendingFile {
  std::string temporary, final_name, shown;
  PlannedRecitation item;
  std::int64_t bytes = 0;
  // The md5 still to check before the file goes into place; empty when
  // there is none or it was checked while writing.
  std::string digest;
  // The decoded bytes of the archive that must have passed their checks
  // before the file goes into place; 0 when there are none to wait for.
  std::int64_t sound_after = 0;
};

// How a file fared once a helper is done with it.
struct CommittedFile {
  enum Kind {
    kPlaced,         // in place under its name
    kDigestDiffers,  // removed: its bytes are not the listed ones
    kFailed,         // removed: `error` says why
    kDamaged,        // removed: the archive's check over its bytes failed
  } kind = kPlaced;
  int error = 0;
  PendingFile file;
};

// A thread that works on one batch of written files at a time, beside the
// writing of the next.
class BatchHelper {
 public:
  ~BatchHelper() { Join(); }
  bool Busy() const { return thread_.joinable(); }
  void Start(std::function<void()> work);
  // Whether a batch was finished and is now back in the caller's hands;
  // with `wait`, waits for the one under way.
  bool Finished(bool wait);
  void Join() {
    if (thread_.joinable()) thread_.join();
  }

 private:
  std::thread thread_;
  std::atomic<bool> done_{false};
};

class BatchCommit {
 public:
  explicit BatchCommit(int folder_fd) : folder_fd_(folder_fd) {}
  // Waits for the helpers, then removes the files not yet in place (the
  // import is ending early).
  ~BatchCommit();
  BatchCommit(const BatchCommit&) = delete;
  BatchCommit& operator=(const BatchCommit&) = delete;

  // Queues a written file; what the helpers finished meanwhile, in order.
  std::vector<CommittedFile> Add(PendingFile pending);
  // The archive's decoded bytes up to `checked` have passed their checks:
  // the files waiting on them go into place.
  std::vector<CommittedFile> SoundUpTo(std::int64_t checked);
  // Whether files wait on checks not yet made.
  bool Waiting() const;
  // What becomes of files still waiting on a check when the import ends.
  enum class Unchecked {
    kKeep,     // into place: the archive merely ended early
    kDamaged,  // removed, told as damaged: a check failed
    kDrop,     // removed, not told: the import stopped before the check
  };
  // Waits until everything queued is in place or failed; tells how each
  // file fared as it goes, so that a whole set waiting is never held twice.
  void Finish(Unchecked unchecked, const std::function<void(CommittedFile)>& tell);
  std::vector<CommittedFile> Finish(Unchecked unchecked = Unchecked::kDrop);

 private:
  struct Placed {
    int error = 0;  // why it is not in place; 0 when it is (or may go on)
    bool digest_differs = false;
    bool waits = false;  // synced, waiting on the archive's checks
  };
  struct Batch {
    std::vector<PendingFile> files;
    std::vector<Placed> placed;  // one for each file
  };
  struct Queue {
    std::vector<PendingFile> files;
    std::int64_t bytes = 0;
    void Add(PendingFile pending);
    // A batch goes to a helper once it holds this much and the helper is
    // free; to finish, whatever is left goes.
    bool Ready(bool finish) const;
    Batch Take();
  };
  // Collects what the helpers have finished and hands each free helper
  // its next batch; with `finish`, waits for them and hands on all.
  void Advance(bool finish, std::vector<CommittedFile>* done);
  static void CheckDigests(int folder_fd, Batch* batch);
  // Renames only the files with nothing to wait for beyond `checked`.
  static void SyncAndRename(int folder_fd, std::int64_t checked, Batch* batch);
  // Renames a synced file that waited; how it fared.
  CommittedFile Place(PendingFile file);
  // Renames the waiting files that are now sound.
  void PlaceSound(std::vector<CommittedFile>* done);

  int folder_fd_;
  std::int64_t checked_ = 0;
  Queue to_check_, to_place_;
  Batch checking_, placing_;  // the batches the helpers have in hand
  // Synced, under their temporary names; a deque, since a whole set may
  // wait here and a vector would hold it twice while it grows.
  std::deque<PendingFile> waiting_;
  BatchHelper digest_helper_, sync_helper_;
};

}  // namespace recitations
