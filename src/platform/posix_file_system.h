// The real file system, rooted at one folder: relative names are taken from
// there. A game folder copied from Windows media may hold "DB.DAT" where the
// editor asks for "db.dat": when a name (or a folder on its way) is missing,
// the one entry of its folder that matches it without regard to letter case
// is used instead.
#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <utility>

#include "platform/file_system.h"

namespace dbe {

class PosixFileSystem : public FileSystem {
 public:
  // root: the folder that relative names start from; "" for the process's
  // current folder.
  explicit PosixFileSystem(std::string root = "");

  const std::string& root() const { return root_; }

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
  // An flock(2) on the folder itself: no file is created for it, and a lock
  // dies with the process that held it.
  Status LockFolder(const std::string& name, LockKind kind,
                    std::unique_ptr<FolderLock>* lock) override;

  // The path on this machine that a name stands for.
  std::string Resolve(const std::string& name) const;

 private:
  // One folder this object has locked: the descriptor that carries the
  // flock, and how many FolderLock objects share it.
  struct HeldLock {
    int fd = -1;
    LockKind kind = LockKind::kShared;
    int holders = 0;
  };
  class PosixFolderLock;
  void Release(std::pair<std::uint64_t, std::uint64_t> key);

  std::string root_;
  std::mutex locks_mutex_;
  std::map<std::pair<std::uint64_t, std::uint64_t>, HeldLock> locks_;  // by device and inode
};

}  // namespace dbe
