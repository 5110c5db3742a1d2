/*
 * Implements the FileSystem operations on a map from normalised path to bytes, plus a set of
 * folders created explicitly. Each method that looks up a name passes it through Normalize first,
 * so different spellings of one path meet at the same entry. Writers append straight into the
 * map's vector, while sequential readers work on a copy taken when they were opened. Missing files
 * are reported through ErrnoError with ENOENT, so callers can react as they do on disk.
 */
#include "testing/memory_file_system.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/errno_error.h"
#include "platform/message_catalogue.h"

namespace dbe {
namespace {

// Appended bytes are in the file at once, with no need for Sync or Close. The pointer holds only
// while the map entry exists, so finish writing before the file is removed or renamed.
class MemoryWritableFile : public WritableFile {
 public:
  explicit MemoryWritableFile(std::vector<std::uint8_t>* bytes) : bytes_(bytes) {}
  Status Append(std::span<const std::uint8_t> bytes) override {
    bytes_->insert(bytes_->end(), bytes.begin(), bytes.end());
    return Status::Ok();
  }
  Status Sync() override { return Status::Ok(); }
  Status Close() override { return Status::Ok(); }

 private:
  std::vector<std::uint8_t>* bytes_;  // owned by the file system's map, which keeps it in place
};

// Owns its copy of the bytes, so writing, renaming or removing the file later does not disturb a
// reader.
class MemorySequentialFile : public SequentialFile {
 public:
  explicit MemorySequentialFile(std::vector<std::uint8_t> bytes) : bytes_(std::move(bytes)) {}
  Status Read(std::size_t n, std::uint8_t* buffer, std::size_t* got) override {
    *got = std::min(n, bytes_.size() - pos_);
    // At the end of the file *got is 0 and the status still Ok: with 4 bytes and pos_ at 3, a
    // request for 10 yields 1 byte, the next one 0. The test avoids memcpy on an empty vector,
    // whose data() may be null.
    if (*got > 0) std::memcpy(buffer, bytes_.data() + pos_, *got);
    pos_ += *got;
    return Status::Ok();
  }
  Status Skip(std::uint64_t n) override {
    // The smaller value is picked in 64 bits before the cast, so a huge n is not cut short where
    // size_t is narrower; skipping past the end stops at the end.
    pos_ += static_cast<std::size_t>(std::min<std::uint64_t>(n, bytes_.size() - pos_));
    return Status::Ok();
  }

 private:
  std::vector<std::uint8_t> bytes_;
  std::size_t pos_ = 0;
};

// As the real file system tells a missing file.
Status Missing(const std::string& name, MessageTemplate what) {
  return ErrnoError(name, what, ENOENT);
}

}  // namespace

// "Backup\.\a.stb" and "/Backup//a.stb" both become "Backup/a.stb"; "", "." and "/" become "",
// which stands for the root. ".." is kept as an ordinary part.
std::string MemoryFileSystem::Normalize(const std::string& name) {
  std::string out;
  std::string part;
  std::string unix_name = name;
  std::replace(unix_name.begin(), unix_name.end(), '\\', '/');
  std::size_t start = 0;
  // `<=` lets a trailing slash through as one last empty part, which is then dropped: "a/" gives
  // "a" and "", and the loop ends with start at 3.
  while (start <= unix_name.size()) {
    std::size_t end = unix_name.find('/', start);
    if (end == std::string::npos) end = unix_name.size();
    part = unix_name.substr(start, end - start);
    start = end + 1;
    if (part.empty() || part == ".") continue;
    if (!out.empty()) out += '/';
    out += part;
  }
  return out;
}

bool MemoryFileSystem::FileExists(const std::string& name) {
  return files_.count(Normalize(name)) > 0;
}

// A missing file is not the same as anything, not even as itself.
bool MemoryFileSystem::SameFile(const std::string& a, const std::string& b) {
  return FileExists(a) && Normalize(a) == Normalize(b);
}

bool MemoryFileSystem::FolderExists(const std::string& name) {
  const std::string folder = Normalize(name);
  if (folder.empty() || folders_.count(folder) > 0) return true;
  // Paths that begin with the prefix sort together from lower_bound on, so looking at the first is
  // enough. Without the slash, "Backup.ini" would make a folder "Backup" seem to exist.
  const std::string prefix = folder + "/";
  auto it = files_.lower_bound(prefix);
  return it != files_.end() && it->first.compare(0, prefix.size(), prefix) == 0;
}

Status MemoryFileSystem::CreateFolder(const std::string& name) {
  const std::string folder = Normalize(name);
  // Only a file of that name is an error; creating a folder that is already there succeeds and
  // changes nothing.
  if (files_.count(folder) > 0) return ErrnoError(name, CoreMessage::kCannotCreateFolder, EEXIST);
  folders_.insert(folder);
  return Status::Ok();
}

Status MemoryFileSystem::GetFileSize(const std::string& name, std::uint64_t* size) {
  auto it = files_.find(Normalize(name));
  if (it == files_.end()) return Missing(name, CoreMessage::kCannotOpen);
  *size = it->second.size();
  return Status::Ok();
}

Status MemoryFileSystem::GetModificationTime(const std::string& name, std::int64_t* unix_seconds) {
  if (files_.count(Normalize(name)) == 0) return Missing(name, CoreMessage::kCannotOpen);
  *unix_seconds = 0;
  return Status::Ok();
}

Status MemoryFileSystem::ReadWholeFile(const std::string& name, std::uint64_t max_size,
                                       MemoryImage* image) {
  auto it = files_.find(Normalize(name));
  if (it == files_.end()) return Missing(name, CoreMessage::kCannotOpen);
  // A file of exactly max_size bytes is still read; on refusal the image is not touched.
  if (it->second.size() > max_size) {
    return Status::Error(
        Message(CoreMessage::kFileTooLargeToHold,
                {{"file", name}, {"size", it->second.size()}, {"number", max_size}}));
  }
  std::uint8_t* bytes = image->ResetForFill(it->second.size());
  if (!it->second.empty()) std::memcpy(bytes, it->second.data(), it->second.size());
  return Status::Ok();
}

Status MemoryFileSystem::NewSequentialFile(const std::string& name,
                                           std::unique_ptr<SequentialFile>* file) {
  auto it = files_.find(Normalize(name));
  if (it == files_.end()) return Missing(name, CoreMessage::kCannotOpen);
  *file = std::make_unique<MemorySequentialFile>(it->second);
  return Status::Ok();
}

Status MemoryFileSystem::NewWritableFile(const std::string& name,
                                         std::unique_ptr<WritableFile>* file) {
  const std::string path = Normalize(name);
  if (!FolderExists(FolderOf(path))) return Missing(name, CoreMessage::kCannotCreate);
  // Makes the entry, or takes the existing one and empties it. The parent folder has to exist
  // already, as on disk; for a file at the root that holds by itself.
  std::vector<std::uint8_t>& bytes = files_[path];
  bytes.clear();
  *file = std::make_unique<MemoryWritableFile>(&bytes);
  return Status::Ok();
}

// There are no links here, and no permissions to keep.
bool MemoryFileSystem::IsLink(const std::string&) { return false; }

Status MemoryFileSystem::CopyPermissions(const std::string&, const std::string& to,
                                         std::optional<LostOwner>* lost) {
  if (lost != nullptr) lost->reset();
  // Only `to` is checked; a missing `from` is no error here.
  if (files_.count(Normalize(to)) == 0) return Missing(to, CoreMessage::kCannotSetPermissions);
  return Status::Ok();
}

Status MemoryFileSystem::RenameFile(const std::string& from, const std::string& to) {
  auto it = files_.find(Normalize(from));
  if (it == files_.end())
    return ErrnoError(ENOENT, CoreMessage::kCannotRename, {{"file", from}, {"target", to}});
  // The bytes are taken out and the old entry erased before the new one is set, so renaming a file
  // to itself keeps it; erasing last would delete it. An existing target is replaced.
  std::vector<std::uint8_t> bytes = std::move(it->second);
  files_.erase(it);
  files_[Normalize(to)] = std::move(bytes);
  return Status::Ok();
}

Status MemoryFileSystem::RemoveFile(const std::string& name) {
  if (files_.erase(Normalize(name)) == 0) return Missing(name, CoreMessage::kCannotDelete);
  return Status::Ok();
}

Status MemoryFileSystem::SyncFolder(const std::string&) { return Status::Ok(); }

Status MemoryFileSystem::ListFolder(const std::string& name, std::vector<std::string>* names) {
  names->clear();
  const std::string folder = Normalize(name);
  const std::string prefix = folder.empty() ? "" : folder + "/";
  // The set lists a subfolder once however many files it holds: "Backup/a" and "Backup/b" both
  // give "Backup" at the root. Names come out sorted, and an unknown folder gives an empty list
  // with Ok.
  std::set<std::string> seen;
  for (const auto& [path, bytes] : files_) {
    if (path.compare(0, prefix.size(), prefix) != 0) continue;
    std::string rest = path.substr(prefix.size());
    seen.insert(rest.substr(0, rest.find('/')));
  }
  for (const std::string& path : folders_) {
    // The size test skips the empty path that CreateFolder stores for the root, which would
    // otherwise be listed as a nameless entry.
    if (path.size() > prefix.size() && path.compare(0, prefix.size(), prefix) == 0) {
      std::string rest = path.substr(prefix.size());
      seen.insert(rest.substr(0, rest.find('/')));
    }
  }
  names->assign(seen.begin(), seen.end());
  return Status::Ok();
}

Status MemoryFileSystem::GetFileStamp(const std::string& name, FileStamp* stamp) {
  *stamp = FileStamp();
  auto it = files_.find(Normalize(name));
  // A missing file is an answer and not an error: the caller gets a default stamp with Ok.
  if (it == files_.end()) return Status::Ok();
  stamp->exists = true;
  stamp->size = it->second.size();
  // Files here have no identity of their own: the content stands for it
  // (FNV-1a), so that any change of the bytes changes the stamp.
  std::uint64_t hash = 14695981039346656037ull;
  for (std::uint8_t byte : it->second) hash = (hash ^ byte) * 1099511628211ull;
  stamp->inode = hash;
  return Status::Ok();
}

Status MemoryFileSystem::LockFolder(const std::string&, LockKind,
                                    std::unique_ptr<FolderLock>* lock) {
  *lock = std::make_unique<FolderLock>();
  return Status::Ok();
}

}  // namespace dbe
