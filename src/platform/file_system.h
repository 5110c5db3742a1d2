// All file access of the core goes through FileSystem, so that tests can put
// a fault-injecting implementation in its place. Names are relative to the
// file system's folder (the game folder) unless they are absolute; a name
// written the Windows way with '\' ("Backup\Backup0000.stb") has its
// backslashes taken as folder separators.
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/memory_image.h"
#include "platform/status.h"

namespace dbe {

// A file being written from its start. Nothing is promised to be on disk
// until Sync() has succeeded.
class WritableFile {
 public:
  virtual ~WritableFile() = default;
  virtual Status Append(std::span<const std::uint8_t> bytes) = 0;
  virtual Status Sync() = 0;
  virtual Status Close() = 0;
};

// A file read from its start, a piece at a time.
class SequentialFile {
 public:
  virtual ~SequentialFile() = default;
  // Reads up to n bytes; *got is 0 only at the end of the file.
  virtual Status Read(std::size_t n, std::uint8_t* buffer, std::size_t* got) = 0;
  // Goes on n bytes further (to the end of the file, when it is nearer). By
  // default by reading them.
  virtual Status Skip(std::uint64_t n);
};

// What identifies one version of a file: a save or a restore puts a new
// file in place, so its identity changes even when its size and time do not.
struct FileStamp {
  bool exists = false;
  std::uint64_t size = 0;
  std::int64_t modified_ns = 0;  // last write, nanoseconds since 1970 (UTC)
  std::uint64_t device = 0;
  std::uint64_t inode = 0;

  friend bool operator==(const FileStamp&, const FileStamp&) = default;
};

// The owner that a file put in place of another could not be given.
struct LostOwner {
  std::uint32_t wanted = 0;  // the user who owned the file replaced
  std::uint32_t got = 0;     // the user who owns the new file instead
};

// Readers share a folder; a writer has it to itself.
enum class LockKind { kShared, kExclusive };

// A lock on a folder, held until the object is destroyed.
class FolderLock {
 public:
  virtual ~FolderLock() = default;
};

// What a lock that another program holds past the wait is told as.
inline constexpr char kFolderBusyText[] = "the data base is being changed by another program";

// How long LockFolder waits for another program's lock by default.
inline constexpr std::chrono::milliseconds kDefaultLockWait{10000};

class FileSystem {
 public:
  virtual ~FileSystem() = default;

  // A regular file of that name exists (a folder does not count).
  virtual bool FileExists(const std::string& name) = 0;
  virtual bool FolderExists(const std::string& name) = 0;
  // Both names lead to one existing file, however each is spelt (letter
  // case, "." parts, links).
  virtual bool SameFile(const std::string& a, const std::string& b) = 0;
  virtual Status CreateFolder(const std::string& name) = 0;
  virtual Status GetFileSize(const std::string& name, std::uint64_t* size) = 0;
  // When the file was last written, in seconds since 1970 (UTC).
  virtual Status GetModificationTime(const std::string& name, std::int64_t* unix_seconds) = 0;

  // Reads the whole file into the image (replacing its content); fails when
  // the file is longer than max_size.
  virtual Status ReadWholeFile(const std::string& name, std::uint64_t max_size,
                               MemoryImage* image) = 0;
  virtual Status NewSequentialFile(const std::string& name,
                                   std::unique_ptr<SequentialFile>* file) = 0;
  // Creates a new, empty file at that name. Whatever entry stood there is
  // replaced as a name and never followed: a link planted at a name this
  // program writes must not carry its bytes to another place.
  virtual Status NewWritableFile(const std::string& name, std::unique_ptr<WritableFile>* file) = 0;
  // The entry at that name is a symbolic link (whether or not it leads
  // anywhere).
  virtual bool IsLink(const std::string& name) = 0;
  // Gives the file `to` the owner and the permission bits of the file
  // `from`, and its group where this user may set it, so that a file put in
  // place of another keeps what its owner chose. An owner that this user
  // cannot give (only root may give a file to another user) is no error:
  // `to` keeps this user as its owner, and *lost (when given) says so;
  // otherwise *lost is left empty. Nothing to do when `from` does not exist.
  virtual Status CopyPermissions(const std::string& from, const std::string& to,
                                 std::optional<LostOwner>* lost) = 0;

  // Replaces `to` by `from` in one step.
  virtual Status RenameFile(const std::string& from, const std::string& to) = 0;
  virtual Status RemoveFile(const std::string& name) = 0;
  // Makes the creations, renames and removals inside a folder durable.
  virtual Status SyncFolder(const std::string& name) = 0;
  // The names of the entries of a folder, without "." and "..", sorted.
  virtual Status ListFolder(const std::string& name, std::vector<std::string>* names) = 0;

  // The stamp of a file; a missing file gives a stamp with exists == false
  // and is no error.
  virtual Status GetFileStamp(const std::string& name, FileStamp* stamp) = 0;

  // Locks the folder `name` ("" for this file system's own folder) against
  // other programs, and against other FileSystem objects of this one: any
  // number of shared holders, or one exclusive. Waits up to lock_wait() for
  // another holder to let go, then fails with a Status of kind kBusy that
  // starts with kFolderBusyText. A lock that
  // this object already holds on the folder is taken again at once (an
  // exclusive lock covers a shared one), so that an operation may lock what
  // its caller has locked already; asking for exclusive while only shared
  // is held is an error.
  virtual Status LockFolder(const std::string& name, LockKind kind,
                            std::unique_ptr<FolderLock>* lock) = 0;

  std::chrono::milliseconds lock_wait() const { return lock_wait_; }
  void set_lock_wait(std::chrono::milliseconds wait) { lock_wait_ = wait; }

 private:
  std::chrono::milliseconds lock_wait_ = kDefaultLockWait;
};

// The folder part of a name ("" for a bare name), split at the last '/' or '\'.
std::string FolderOf(const std::string& name);
// The name without its folder part.
std::string BaseNameOf(const std::string& name);
// Two names of entries are the same to a game folder copied from Windows:
// ASCII letters match without regard to case, every other byte exactly.
bool SameNameIgnoringCase(std::string_view a, std::string_view b);

// Reads up to n bytes, fewer only where the file ends.
Status ReadUpTo(SequentialFile& file, std::size_t n, std::uint8_t* buffer, std::size_t* got);

// Writes bytes to a new file, flushes it to disk and closes it.
Status WriteFileDurably(FileSystem& fs, const std::string& name,
                        std::span<const std::uint8_t> bytes);

}  // namespace dbe
