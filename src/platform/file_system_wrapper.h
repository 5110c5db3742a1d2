// A FileSystem that passes every call on to another one. A file system that
// changes a few operations (counts them, slows them, skips flushes) derives
// from it and overrides only those, so the list of operations is written out
// once, here.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/file_system.h"

namespace dbe {

class FileSystemWrapper : public FileSystem {
 public:
  explicit FileSystemWrapper(FileSystem& target) : target_(target) {
    set_lock_wait(target.lock_wait());
  }

  FileSystem& target() const { return target_; }

  bool FileExists(const std::string& name) override { return target_.FileExists(name); }
  bool FolderExists(const std::string& name) override { return target_.FolderExists(name); }
  bool SameFile(const std::string& a, const std::string& b) override {
    return target_.SameFile(a, b);
  }
  Status CreateFolder(const std::string& name) override { return target_.CreateFolder(name); }
  Status GetFileSize(const std::string& name, std::uint64_t* size) override {
    return target_.GetFileSize(name, size);
  }
  Status GetModificationTime(const std::string& name, std::int64_t* unix_seconds) override {
    return target_.GetModificationTime(name, unix_seconds);
  }
  Status ReadWholeFile(const std::string& name, std::uint64_t max_size,
                       MemoryImage* image) override {
    return target_.ReadWholeFile(name, max_size, image);
  }
  Status NewSequentialFile(const std::string& name,
                           std::unique_ptr<SequentialFile>* file) override {
    return target_.NewSequentialFile(name, file);
  }
  Status NewWritableFile(const std::string& name, std::unique_ptr<WritableFile>* file) override {
    return target_.NewWritableFile(name, file);
  }
  bool IsLink(const std::string& name) override { return target_.IsLink(name); }
  Status CopyPermissions(const std::string& from, const std::string& to,
                         std::optional<LostOwner>* lost) override {
    return target_.CopyPermissions(from, to, lost);
  }
  Status RenameFile(const std::string& from, const std::string& to) override {
    return target_.RenameFile(from, to);
  }
  Status RemoveFile(const std::string& name) override { return target_.RemoveFile(name); }
  Status SyncFolder(const std::string& name) override { return target_.SyncFolder(name); }
  Status ListFolder(const std::string& name, std::vector<std::string>* names) override {
    return target_.ListFolder(name, names);
  }
  Status GetFileStamp(const std::string& name, FileStamp* stamp) override {
    return target_.GetFileStamp(name, stamp);
  }
  // The wait set on this wrapper is the one that holds: callers shorten it
  // on the file system they were given, which may be a wrapper.
  Status LockFolder(const std::string& name, LockKind kind,
                    std::unique_ptr<FolderLock>* lock) override {
    target_.set_lock_wait(lock_wait());
    return target_.LockFolder(name, kind, lock);
  }

 private:
  FileSystem& target_;
};

}  // namespace dbe
