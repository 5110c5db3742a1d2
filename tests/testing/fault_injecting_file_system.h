// A FileSystem for tests that passes every operation on to another one and
// can make the Nth operation fail: once, for good, or as if the process had
// died there (that operation and every later one then do nothing at all).
// Operations on open files (append, sync, close, read) count as well.
#pragma once

#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/file_system_wrapper.h"

namespace dbe {

class FaultInjectingFileSystem : public FileSystemWrapper {
 public:
  enum class Fault {
    kNoSpace,  // a write stores half of its bytes, then fails
    kIoError,  // the operation fails without effect
    kCrash,    // the process "dies": this and every later operation do nothing
  };

  explicit FaultInjectingFileSystem(FileSystem& target) : FileSystemWrapper(target) {}

  // Makes operation number n (counted from 1 since the last Reset) fail; with
  // for_good, every operation after it fails too.
  void FailAt(int n, Fault fault, bool for_good);
  // Counts from 1 again and removes the fault.
  void Reset();

  // From now on a CopyPermissions that succeeds with an existing `from`
  // tells this owner as not kept, as for a user who may not give files away
  // (running as root, the real one always can); none when empty. Not undone
  // by Reset.
  void set_lost_owner(std::optional<LostOwner> lost) { lost_owner_ = lost; }

  int operation_count() const { return count_; }
  bool fault_hit() const { return hit_; }
  // One line per counted operation, for test diagnostics.
  const std::vector<std::string>& log() const { return log_; }

  bool FileExists(const std::string& name) override;
  bool FolderExists(const std::string& name) override;
  bool SameFile(const std::string& a, const std::string& b) override;
  Status CreateFolder(const std::string& name) override;
  Status GetFileSize(const std::string& name, std::uint64_t* size) override;
  Status GetModificationTime(const std::string& name, std::int64_t* unix_seconds) override;
  Status ReadWholeFile(const std::string& name, std::uint64_t max_size,
                       MemoryImage* image) override;
  Status NewSequentialFile(const std::string& name, std::unique_ptr<SequentialFile>* file) override;
  Status NewWritableFile(const std::string& name, std::unique_ptr<WritableFile>* file) override;
  bool IsLink(const std::string& name) override;
  Status CopyPermissions(const std::string& from, const std::string& to,
                         std::optional<LostOwner>* lost) override;
  Status RenameFile(const std::string& from, const std::string& to) override;
  Status RemoveFile(const std::string& name) override;
  Status SyncFolder(const std::string& name) override;
  Status ListFolder(const std::string& name, std::vector<std::string>* names) override;
  Status GetFileStamp(const std::string& name, FileStamp* stamp) override;
  // LockFolder is passed on uncounted: a lock is no file operation to fail.

  // Counts one operation; returns the fault to apply to it, if any. Files
  // may be read on several threads at once. (Public for the file wrappers.)
  bool Step(const std::string& what, Fault* fault);
  static Status FaultStatus(const std::string& what, Fault fault);

 private:
  std::mutex mutex_;  // guards the counting
  int count_ = 0;
  int fail_at_ = 0;
  Fault fault_ = Fault::kIoError;
  bool for_good_ = false;
  bool hit_ = false;
  bool dead_ = false;
  std::vector<std::string> log_;
  std::optional<LostOwner> lost_owner_;
};

}  // namespace dbe
