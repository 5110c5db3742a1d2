/*
 * Reaches files and folders through POSIX calls, for names that may carry backslashes or the wrong
 * letter case. Names pass through Resolve, which turns them into a path under the root folder,
 * before the system sees them; error messages keep the name the caller gave. Reading and writing
 * go through small objects that own one descriptor each, and writes gather in a buffer until Sync,
 * Close or a full buffer sends them on. Folder locks are flocks shared within the process through
 * the table locks_, guarded by locks_mutex_, where a count of holders decides when the descriptor
 * is closed.
 */
#include "platform/posix_file_system.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <limits>
#include <thread>
#include <vector>

#include "platform/errno_error.h"
#include "platform/message_catalogue.h"

namespace dbe {
namespace {

constexpr std::size_t kWriteBufferSize = 1 << 20;

// Uses lstat, so a symbolic link counts as present even when its target is missing.
bool PathExists(const std::string& path) {
  struct stat st;
  return ::lstat(path.c_str(), &st) == 0;
}

// The one entry of `folder` whose name matches `name` without regard to
// case, or "" when there is none or more than one.
std::string FindCaseInsensitive(const std::string& folder, const std::string& name) {
  // An empty folder stands for the current one, as Resolve yields an empty path when the root is
  // empty. A folder that cannot be opened gives the same answer as one without a match.
  DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
  if (dir == nullptr) return "";
  std::string found;
  int matches = 0;
  while (struct dirent* entry = ::readdir(dir)) {
    std::string entry_name = entry->d_name;
    if (SameNameIgnoringCase(entry_name, name)) {
      found = entry_name;
      ++matches;
    }
  }
  ::closedir(dir);
  // Two entries such as "Data" and "DATA" both match "data"; neither is preferred, so the caller
  // keeps the name as it was spelled.
  return matches == 1 ? found : "";
}

// Owns the descriptor and up to kWriteBufferSize bytes not yet written. A descriptor of -1 marks
// the file as closed.
class PosixWritableFile : public WritableFile {
 public:
  PosixWritableFile(std::string name, int fd) : name_(std::move(name)), fd_(fd) {
    // The buffer never grows past this size and clear() keeps its capacity, so appending does not
    // reallocate.
    buffer_.reserve(kWriteBufferSize);
  }
  // Closes without flushing: bytes still in the buffer are dropped, and no error can be reported.
  // Call Close to have them written and to learn the outcome.
  ~PosixWritableFile() override {
    if (fd_ >= 0) ::close(fd_);
  }

  Status Append(std::span<const std::uint8_t> bytes) override {
    if (fd_ < 0) return Status::Error(Message(CoreMessage::kWriteAfterClose, {{"file", name_}}));
    if (buffer_.size() + bytes.size() <= kWriteBufferSize) {
      buffer_.insert(buffer_.end(), bytes.begin(), bytes.end());
      return Status::Ok();
    }
    // The new bytes do not fit, so the older ones go out first, which keeps the order. With
    // 1,000,000 bytes held and 100,000 added, the sum passes 1,048,576: the million is written and
    // the 100,000 start a new buffer.
    DBE_RETURN_IF_ERROR(Flush());
    if (bytes.size() < kWriteBufferSize) {
      buffer_.insert(buffer_.end(), bytes.begin(), bytes.end());
      return Status::Ok();
    }
    // A block of a full buffer's size or more is written directly, which saves a copy. The buffer
    // is empty here, so nothing is overtaken.
    return WriteAll(bytes.data(), bytes.size());
  }

  Status Sync() override {
    // fsync covers only what the system has already been given, so the buffer must be written
    // before it.
    DBE_RETURN_IF_ERROR(Flush());
    if (::fsync(fd_) != 0) return ErrnoError(name_, CoreMessage::kCannotFlush, errno);
    return Status::Ok();
  }

  Status Close() override {
    // A second Close does nothing and succeeds.
    if (fd_ < 0) return Status::Ok();
    Status status = Flush();
    // The descriptor is closed even after a failed flush, and the earlier error wins over one from
    // close.
    if (::close(fd_) != 0 && status.ok())
      status = ErrnoError(name_, CoreMessage::kCannotClose, errno);
    // Set even when close fails, so that the destructor does not close the same number again; it
    // could by then belong to another file.
    fd_ = -1;
    return status;
  }

 private:
  Status Flush() {
    Status status = WriteAll(buffer_.data(), buffer_.size());
    // Emptied whether or not the write succeeded. A failure is therefore reported by this call
    // alone, and a later Flush does not try those bytes again.
    buffer_.clear();
    return status;
  }

  Status WriteAll(const std::uint8_t* data, std::size_t n) {
    // write may take fewer bytes than asked: of 1,000 bytes with 600 taken, the next round offers
    // the remaining 400. An interrupted call is simply repeated.
    while (n > 0) {
      ssize_t done = ::write(fd_, data, n);
      if (done < 0) {
        if (errno == EINTR) continue;
        return ErrnoError(name_, CoreMessage::kCannotWrite, errno);
      }
      data += done;
      n -= static_cast<std::size_t>(done);
    }
    return Status::Ok();
  }

  std::string name_;
  int fd_;
  std::vector<std::uint8_t> buffer_;
};

class PosixSequentialFile : public SequentialFile {
 public:
  PosixSequentialFile(std::string name, int fd) : name_(std::move(name)), fd_(fd) {}
  ~PosixSequentialFile() override { ::close(fd_); }

  // One read gives at most n bytes and possibly fewer; *got tells how many, and 0 with an Ok
  // status means the end of the file.
  Status Read(std::size_t n, std::uint8_t* buffer, std::size_t* got) override {
    for (;;) {
      ssize_t done = ::read(fd_, buffer, n);
      if (done < 0) {
        if (errno == EINTR) continue;
        *got = 0;
        return ErrnoError(name_, CoreMessage::kCannotRead, errno);
      }
      *got = static_cast<std::size_t>(done);
      return Status::Ok();
    }
  }

  Status Skip(std::uint64_t n) override {
    // A position past the end reads as the end.
    if (n > static_cast<std::uint64_t>(std::numeric_limits<off_t>::max())) {
      return Status::Error(Message(CoreMessage::kCannotReadThatFar, {{"file", name_}}));
    }
    // Moves relative to the current position, without reading the bytes passed over.
    if (::lseek(fd_, static_cast<off_t>(n), SEEK_CUR) < 0) {
      return ErrnoError(name_, CoreMessage::kCannotRead, errno);
    }
    return Status::Ok();
  }

 private:
  std::string name_;
  int fd_;
};

// Differs from the -1 of a failed open, because errno explains only that one.
constexpr int kNotAFile = -2;

// Opens a file for reading without ever blocking: a named pipe or a device
// in place of a data-base file is refused, not waited on.
int OpenRegularFileForReading(const std::string& path) {
  // O_NONBLOCK keeps the open from waiting for a writer on a named pipe, and O_NOCTTY keeps a
  // terminal from becoming the controlling one. The non-blocking flag is taken off again once the
  // file is known to be regular.
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) return -1;
  struct stat st;
  // Checks the opened descriptor rather than the path, so the answer holds for the very file that
  // will be read.
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return kNotAFile;
  }
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return fd;
}

// Reads errno when the result is -1, so it must be called right after the failed open, before
// another call can change it.
Status OpenError(const std::string& name, int result) {
  if (result == kNotAFile) return Status::Io(Message(CoreMessage::kNotAFile, {{"file", name}}));
  return ErrnoError(name, CoreMessage::kCannotOpen, errno);
}

// An empty folder adds no leading slash, since that would make a relative path absolute, and "/"
// does not get a second one.
std::string JoinPath(const std::string& folder, const std::string& part) {
  if (folder.empty()) return part;
  if (folder == "/") return "/" + part;
  if (part.empty()) return folder;
  return folder + "/" + part;
}

}  // namespace

// Trailing slashes go, so "/data//" becomes "/data", but a lone "/" stays. An empty root means the
// current folder.
PosixFileSystem::PosixFileSystem(std::string root) : root_(std::move(root)) {
  while (root_.size() > 1 && root_.back() == '/') root_.pop_back();
}

// For root "/data" and name "Sub\File.txt", the path "/data/Sub/File.txt" is taken if it exists.
// Otherwise, with only "sub/file.txt" on disk, the walk matches "sub" and then "file.txt". A part
// without a single match stays as spelled, so a file yet to be created gets the name asked for. An
// empty name with an empty root gives "", which callers opening a folder turn into ".".
std::string PosixFileSystem::Resolve(const std::string& name) const {
  std::string unix_name = name;
  for (char& c : unix_name) {
    if (c == '\\') c = '/';
  }
  const bool absolute = !unix_name.empty() && unix_name[0] == '/';
  std::string path = absolute ? "/" : root_;
  const std::string direct = JoinPath(path, absolute ? unix_name.substr(1) : unix_name);
  if (PathExists(direct)) return direct;
  // Walk the name a part at a time, taking a case-insensitive match for a
  // part that is missing.
  std::size_t start = absolute ? 1 : 0;
  // After the last part start is one past the length, which ends the loop. Doubled or trailing
  // slashes give empty parts, which are skipped.
  while (start <= unix_name.size()) {
    std::size_t end = unix_name.find('/', start);
    if (end == std::string::npos) end = unix_name.size();
    const std::string part = unix_name.substr(start, end - start);
    start = end + 1;
    if (part.empty()) continue;
    std::string joined = JoinPath(path, part);
    if (part != "." && part != ".." && !PathExists(joined)) {
      const std::string match = FindCaseInsensitive(path, part);
      if (!match.empty()) joined = JoinPath(path, match);
    }
    path = joined;
  }
  return path;
}

bool PosixFileSystem::FileExists(const std::string& name) {
  struct stat st;
  return ::stat(Resolve(name).c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// Compares device and inode, so two names that reach one file through links count as the same.
// Checking the type of one is enough, since equal numbers mean the same inode.
bool PosixFileSystem::SameFile(const std::string& a, const std::string& b) {
  struct stat sa, sb;
  return ::stat(Resolve(a).c_str(), &sa) == 0 && ::stat(Resolve(b).c_str(), &sb) == 0 &&
         S_ISREG(sa.st_mode) && sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

bool PosixFileSystem::FolderExists(const std::string& name) {
  struct stat st;
  std::string path = Resolve(name);
  if (path.empty()) path = ".";
  return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

Status PosixFileSystem::CreateFolder(const std::string& name) {
  // EEXIST counts as success, so the call can be repeated. Only the last level is made; its parent
  // must exist.
  if (::mkdir(Resolve(name).c_str(), 0755) != 0 && errno != EEXIST) {
    return ErrnoError(name, CoreMessage::kCannotCreateFolder, errno);
  }
  return Status::Ok();
}

Status PosixFileSystem::GetFileSize(const std::string& name, std::uint64_t* size) {
  struct stat st;
  if (::stat(Resolve(name).c_str(), &st) != 0)
    return ErrnoError(name, CoreMessage::kCannotOpen, errno);
  if (!S_ISREG(st.st_mode)) return Status::Io(Message(CoreMessage::kNotAFile, {{"file", name}}));
  *size = static_cast<std::uint64_t>(st.st_size);
  return Status::Ok();
}

Status PosixFileSystem::GetModificationTime(const std::string& name, std::int64_t* unix_seconds) {
  struct stat st;
  if (::stat(Resolve(name).c_str(), &st) != 0)
    return ErrnoError(name, CoreMessage::kCannotOpen, errno);
  *unix_seconds = static_cast<std::int64_t>(st.st_mtime);
  return Status::Ok();
}

// The size is taken once, after opening, and exactly that many bytes are read; bytes appended
// later are left out. The limit is checked before memory is requested. If reading fails, the image
// is cleared, so no partly filled content remains.
Status PosixFileSystem::ReadWholeFile(const std::string& name, std::uint64_t max_size,
                                      MemoryImage* image) {
  int fd = OpenRegularFileForReading(Resolve(name));
  if (fd < 0) return OpenError(name, fd);
  struct stat st;
  if (::fstat(fd, &st) != 0) {
    // Saved first, because close may change errno.
    int error = errno;
    ::close(fd);
    return ErrnoError(name, CoreMessage::kCannotRead, error);
  }
  if (!S_ISREG(st.st_mode)) {
    ::close(fd);
    return Status::Io(Message(CoreMessage::kNotAFile, {{"file", name}}));
  }
  std::uint64_t size = static_cast<std::uint64_t>(st.st_size);
  if (size > max_size) {
    ::close(fd);
    return Status::Error(Message(CoreMessage::kFileTooLargeToHold,
                                 {{"file", name}, {"size", size}, {"number", max_size}}));
  }
  std::uint8_t* bytes = image->ResetForFill(static_cast<std::size_t>(size));
  std::size_t done = 0;
  while (done < size) {
    ssize_t got = ::read(fd, bytes + done, static_cast<std::size_t>(size) - done);
    if (got < 0 && errno == EINTR) continue;
    // A result of 0 before `size` bytes have arrived means the file became shorter after fstat; it
    // has no errno and gets its own message.
    if (got <= 0) {
      int error = got < 0 ? errno : 0;
      ::close(fd);
      image->Clear();
      if (error != 0) return ErrnoError(name, CoreMessage::kCannotRead, error);
      return Status::Io(Message(CoreMessage::kFileShrank, {{"file", name}}));
    }
    done += static_cast<std::size_t>(got);
  }
  ::close(fd);
  return Status::Ok();
}

Status PosixFileSystem::NewSequentialFile(const std::string& name,
                                          std::unique_ptr<SequentialFile>* file) {
  int fd = OpenRegularFileForReading(Resolve(name));
  if (fd < 0) return OpenError(name, fd);
  *file = std::make_unique<PosixSequentialFile>(name, fd);
  return Status::Ok();
}

Status PosixFileSystem::NewWritableFile(const std::string& name,
                                        std::unique_ptr<WritableFile>* file) {
  const std::string path = Resolve(name);
  // The old entry goes as a name; the exclusive create then refuses, rather
  // than follows, anything that another program puts there in between.
  for (int attempt = 0;; ++attempt) {
    // Removing the name leaves the old content with programs that have it open and under its other
    // hard links. A missing entry is fine.
    if (::unlink(path.c_str()) != 0 && errno != ENOENT) {
      return ErrnoError(name, CoreMessage::kCannotCreate, errno);
    }
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd >= 0) {
      *file = std::make_unique<PosixWritableFile>(name, fd);
      return Status::Ok();
    }
    // Only an entry that reappeared between the two calls is worth another try; the third attempt,
    // number 2, is the last.
    if (errno != EEXIST || attempt == 2) return ErrnoError(name, CoreMessage::kCannotCreate, errno);
  }
}

bool PosixFileSystem::IsLink(const std::string& name) {
  struct stat st;
  return ::lstat(Resolve(name).c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

Status PosixFileSystem::CopyPermissions(const std::string& from, const std::string& to,
                                        std::optional<LostOwner>* lost) {
  if (lost != nullptr) lost->reset();
  struct stat old_st;
  if (::stat(Resolve(from).c_str(), &old_st) != 0) {
    // Without an old file there is nothing to copy, which is a success: the new file keeps the
    // permissions it was created with.
    if (errno == ENOENT || errno == ENOTDIR) return Status::Ok();
    return ErrnoError(from, CoreMessage::kCannotOpen, errno);
  }
  if (!S_ISREG(old_st.st_mode)) return Status::Ok();
  // The later changes go through this descriptor, so they reach one and the same file even if the
  // name is changed meanwhile. A read-only descriptor is enough for fchown and fchmod.
  const int fd =
      ::open(Resolve(to).c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return ErrnoError(to, CoreMessage::kCannotSetPermissions, errno);
  struct stat st;
  Status status;
  if (::fstat(fd, &st) != 0) {
    status = ErrnoError(to, CoreMessage::kCannotSetPermissions, errno);
  } else if (!S_ISREG(st.st_mode)) {
    status = Status::Io(Message(CoreMessage::kNotAFile, {{"file", to}}));
  } else {
    // Root gives the new file the old one's owner, so that a save by root
    // in another user's folder leaves that user's files his. A user who
    // may not give a file away (a member of a shared group saving files
    // another member owns) still saves, and the caller tells whose the
    // files are now. Only a group the user belongs to can be given;
    // otherwise the file stays in the user's group. The mode comes after,
    // since a change of owner or group clears the set-user and set-group
    // bits.
    bool set_group = st.st_gid != old_st.st_gid;
    if (st.st_uid != old_st.st_uid) {
      if (::fchown(fd, old_st.st_uid, old_st.st_gid) == 0) {
        // The successful call has set the group along with the owner.
        set_group = false;
      } else if (errno != EPERM) {
        status = ErrnoError(to, CoreMessage::kCannotSetOwner, errno);
      } else if (lost != nullptr) {
        *lost = LostOwner{static_cast<std::uint32_t>(old_st.st_uid),
                          static_cast<std::uint32_t>(st.st_uid)};
      }
    }
    // An owner of -1 leaves the owner unchanged.
    if (status.ok() && set_group && ::fchown(fd, static_cast<uid_t>(-1), old_st.st_gid) != 0 &&
        errno != EPERM) {
      status = ErrnoError(to, CoreMessage::kCannotSetGroup, errno);
    }
    // The mask drops the file type and keeps the permission, set-user, set-group and sticky bits:
    // 0100644 becomes 0644.
    if (status.ok() && ::fchmod(fd, old_st.st_mode & 07777) != 0) {
      status = ErrnoError(to, CoreMessage::kCannotSetPermissions, errno);
    }
  }
  ::close(fd);
  return status;
}

// An existing file at the target is replaced in one step. As the target is resolved too, that may
// be an entry spelled in another case.
Status PosixFileSystem::RenameFile(const std::string& from, const std::string& to) {
  if (::rename(Resolve(from).c_str(), Resolve(to).c_str()) != 0) {
    // Taken before the strings of the message are built, as that could change errno.
    const int error = errno;
    return ErrnoError(error, CoreMessage::kCannotRename, {{"file", from}, {"target", to}});
  }
  return Status::Ok();
}

Status PosixFileSystem::RemoveFile(const std::string& name) {
  if (::unlink(Resolve(name).c_str()) != 0)
    return ErrnoError(name, CoreMessage::kCannotDelete, errno);
  return Status::Ok();
}

// Flushes the folder's own entries, such as a name just created or renamed; syncing a file does
// not by itself promise that for its name.
Status PosixFileSystem::SyncFolder(const std::string& name) {
  std::string path = Resolve(name);
  if (path.empty()) path = ".";
  int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return ErrnoError(name.empty() ? "." : name, CoreMessage::kCannotOpenFolder, errno);
  int result = ::fsync(fd);
  int error = errno;
  ::close(fd);
  if (result != 0)
    return ErrnoError(name.empty() ? "." : name, CoreMessage::kCannotFlushFolder, error);
  return Status::Ok();
}

Status PosixFileSystem::ListFolder(const std::string& name, std::vector<std::string>* names) {
  names->clear();
  std::string path = Resolve(name);
  DIR* dir = ::opendir(path.empty() ? "." : path.c_str());
  if (dir == nullptr)
    return ErrnoError(name.empty() ? "." : name, CoreMessage::kCannotListFolder, errno);
  while (struct dirent* entry = ::readdir(dir)) {
    std::string entry_name = entry->d_name;
    if (entry_name != "." && entry_name != "..") names->push_back(entry_name);
  }
  ::closedir(dir);
  // readdir gives no fixed order. Sorting is by byte value, so "B" comes before "a".
  std::sort(names->begin(), names->end());
  return Status::Ok();
}

// A missing file is no error: the stamp stays a default FileStamp. Otherwise device and inode are
// recorded beside size and time, so a file put in another's place can show even when those two
// agree.
Status PosixFileSystem::GetFileStamp(const std::string& name, FileStamp* stamp) {
  *stamp = FileStamp();
  struct stat st;
  if (::stat(Resolve(name).c_str(), &st) != 0) {
    if (errno == ENOENT || errno == ENOTDIR) return Status::Ok();
    return ErrnoError(name, CoreMessage::kCannotOpen, errno);
  }
  if (!S_ISREG(st.st_mode)) return Status::Io(Message(CoreMessage::kNotAFile, {{"file", name}}));
  stamp->exists = true;
  stamp->size = static_cast<std::uint64_t>(st.st_size);
  // Seconds and nanoseconds in one number: 2 s and 5 ns give 2000000005.
  stamp->modified_ns =
      static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
  stamp->device = static_cast<std::uint64_t>(st.st_dev);
  stamp->inode = static_cast<std::uint64_t>(st.st_ino);
  return Status::Ok();
}

// Holds one count on the table entry for its key, not the descriptor itself. The file system must
// outlive it, as the destructor calls back into it.
class PosixFileSystem::PosixFolderLock : public FolderLock {
 public:
  PosixFolderLock(PosixFileSystem* fs, std::pair<std::uint64_t, std::uint64_t> key)
      : fs_(fs), key_(key) {}
  ~PosixFolderLock() override { fs_->Release(key_); }

 private:
  PosixFileSystem* fs_;
  std::pair<std::uint64_t, std::uint64_t> key_;
};

void PosixFileSystem::Release(std::pair<std::uint64_t, std::uint64_t> key) {
  std::lock_guard<std::mutex> guard(locks_mutex_);
  auto it = locks_.find(key);
  if (it == locks_.end()) return;
  if (--it->second.holders == 0) {
    ::close(it->second.fd);  // lets go of the flock
    locks_.erase(it);
  }
}

// flock belongs to an open descriptor, so a second one opened here would compete with the first.
// The table therefore lets one flock serve all holders in the process, found by device and inode,
// whatever name was used.
Status PosixFileSystem::LockFolder(const std::string& name, LockKind kind,
                                   std::unique_ptr<FolderLock>* lock) {
  const std::string shown = name.empty() ? "." : name;
  std::string path = Resolve(name);
  if (path.empty()) path = ".";
  const int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return ErrnoError(shown, CoreMessage::kCannotOpenFolder, errno);
  struct stat st;
  if (::fstat(fd, &st) != 0) {
    const int error = errno;
    ::close(fd);
    return ErrnoError(shown, CoreMessage::kCannotOpenFolder, error);
  }
  const std::pair<std::uint64_t, std::uint64_t> key{static_cast<std::uint64_t>(st.st_dev),
                                                    static_cast<std::uint64_t>(st.st_ino)};
  bool reentered = false;
  {
    std::lock_guard<std::mutex> guard(locks_mutex_);
    auto it = locks_.find(key);
    if (it != locks_.end()) {
      ::close(fd);
      // A shared lock is not raised to an exclusive one, and waiting could not help a caller that
      // holds it itself. The reverse is granted: an exclusive lock also serves a reader.
      if (kind == LockKind::kExclusive && it->second.kind != LockKind::kExclusive) {
        return Status::Error(Message(CoreMessage::kLockedForReadingOnly, {{"file", shown}}));
      }
      ++it->second.holders;
      reentered = true;
    }
  }
  if (reentered) {
    // Assigned outside the mutex: the lock that *lock held may be released
    // by the assignment, which takes the mutex itself.
    *lock = std::make_unique<PosixFolderLock>(this, key);
    return Status::Ok();
  }
  // LOCK_NB makes flock return at once, so the loop can keep its own deadline. The mutex is not
  // held while waiting, which lets other threads release their locks.
  const int operation = (kind == LockKind::kExclusive ? LOCK_EX : LOCK_SH) | LOCK_NB;
  const auto deadline = std::chrono::steady_clock::now() + lock_wait();
  for (;;) {
    if (::flock(fd, operation) == 0) break;
    const int error = errno;
    if (error == EINTR) continue;
    if (error != EWOULDBLOCK) {
      ::close(fd);
      return ErrnoError(shown, CoreMessage::kCannotLockFolder, error);
    }
    // Checked after an attempt, so even a wait of zero tries once.
    if (std::chrono::steady_clock::now() >= deadline) {
      ::close(fd);
      return Status::Busy(Message(CoreMessage::kFolderBusy));
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  {
    std::lock_guard<std::mutex> guard(locks_mutex_);
    auto [it, added] = locks_.try_emplace(key, HeldLock{fd, kind, 1});
    if (!added) {
      // Another thread of this program locked the folder meanwhile; flock
      // granted both, so the two locks are of one kind and one suffices.
      ::close(fd);
      ++it->second.holders;
    }
  }
  *lock = std::make_unique<PosixFolderLock>(this, key);
  return Status::Ok();
}

}  // namespace dbe
