// The real file system, rooted at one folder: relative names are taken from
// there. A game folder copied from Windows media may hold "DB.DAT" where the
// editor asks for "db.dat": when a name (or a folder on its way) is missing,
// the one entry of its folder that matches it without regard to letter case
// is used instead.
#pragma once

#include <string>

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
  Status NewSequentialFile(const std::string& name,
                           std::unique_ptr<SequentialFile>* file) override;
  Status NewWritableFile(const std::string& name, std::unique_ptr<WritableFile>* file) override;
  Status RenameFile(const std::string& from, const std::string& to) override;
  Status RemoveFile(const std::string& name) override;
  Status SyncFolder(const std::string& name) override;
  Status ListFolder(const std::string& name, std::vector<std::string>* names) override;

  // The path on this machine that a name stands for.
  std::string Resolve(const std::string& name) const;

 private:
  std::string root_;
};

}  // namespace dbe
