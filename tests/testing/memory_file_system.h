// A FileSystem held entirely in memory: for fuzzing and for tests that need
// thousands of folders quickly. Names are normalised ('\' taken as '/', "./"
// dropped); folders exist when created or when a file lies inside them.
// Letter case is significant here: the case-insensitive fallback belongs to
// the real file system.
#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/file_system.h"

namespace dbe {

class MemoryFileSystem : public FileSystem {
 public:
  using Files = std::map<std::string, std::vector<std::uint8_t>>;

  Files& files() { return files_; }
  const Files& files() const { return files_; }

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
  bool IsLink(const std::string& name) override;
  Status CopyPermissions(const std::string& from, const std::string& to,
                         std::optional<LostOwner>* lost) override;
  Status RenameFile(const std::string& from, const std::string& to) override;
  Status RemoveFile(const std::string& name) override;
  Status SyncFolder(const std::string& name) override;
  Status ListFolder(const std::string& name, std::vector<std::string>* names) override;
  Status GetFileStamp(const std::string& name, FileStamp* stamp) override;
  // One process: every lock is granted at once.
  Status LockFolder(const std::string& name, LockKind kind,
                    std::unique_ptr<FolderLock>* lock) override;

  static std::string Normalize(const std::string& name);

 private:
  Files files_;
  std::set<std::string> folders_;
};

}  // namespace dbe
