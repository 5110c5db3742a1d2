// Shared pieces of the benchmarks: a generated data base in a scratch folder
// that lives as long as the process, a file system that skips flushes to
// disk (so ratios compare writing, not the disk's flush), and the peak memory
// that a piece of work adds, measured in a child process.
#pragma once

#include <malloc.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "demo_database.h"
#include "platform/file_system_wrapper.h"
#include "platform/posix_file_system.h"

namespace dbe::bench {

// A folder holding a generated data base of `objects` objects, made once per
// size and removed when the process ends.
inline const std::string& DemoFolder(std::uint32_t objects) {
  struct Folder {
    std::string path;
    ~Folder() {
      std::error_code ignored;
      std::filesystem::remove_all(path, ignored);
    }
  };
  static std::map<std::uint32_t, std::unique_ptr<Folder>> folders;
  auto& folder = folders[objects];
  if (!folder) {
    folder = std::make_unique<Folder>();
    std::string pattern = (std::filesystem::temp_directory_path() / "dbe-bench-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) std::abort();
    folder->path = pattern;
    PosixFileSystem fs(folder->path);
    if (!WriteDemoDataBase(fs, {.objects = objects, .seed = 7}).ok()) std::abort();
  }
  return folder->path;
}

// A copy of the generated data base of `objects` objects, in a folder of its
// own named `name`, that a benchmark may change.
inline std::string CopyOfDemo(std::uint32_t objects, const std::string& name) {
  const std::string folder = DemoFolder(objects) + "/" + name;
  std::filesystem::create_directories(folder);
  for (const char* file : {"db.dat", "db.ind", "db.tab", "quest.dat", "quest.ind"}) {
    std::filesystem::copy_file(DemoFolder(objects) + "/" + file, folder + "/" + file,
                               std::filesystem::copy_options::overwrite_existing);
  }
  return folder;
}

inline std::uint64_t FileSize(const std::string& path) {
  return static_cast<std::uint64_t>(std::filesystem::file_size(path));
}

// The real file system, made before the wrapper that passes calls on to it.
struct PosixFileSystemHolder {
  explicit PosixFileSystemHolder(std::string root) : posix(std::move(root)) {}
  PosixFileSystem posix;
};

// Passes everything on, but makes flushes to disk free. That includes the
// flush ext4 starts by itself when a rename replaces a file whose data is not
// on disk yet (its guard for programs that never flush): the programs here
// flush before they rename, so on a real run the guard finds nothing to do,
// while with the flush skipped it would write out the whole file. The file
// being replaced is therefore removed first.
class NoSyncFileSystem : private PosixFileSystemHolder, public FileSystemWrapper {
 public:
  explicit NoSyncFileSystem(std::string root = "")
      : PosixFileSystemHolder(std::move(root)), FileSystemWrapper(posix) {}

  Status NewWritableFile(const std::string& name, std::unique_ptr<WritableFile>* file) override {
    std::unique_ptr<WritableFile> inner;
    DBE_RETURN_IF_ERROR(FileSystemWrapper::NewWritableFile(name, &inner));
    *file = std::make_unique<NoSyncFile>(std::move(inner));
    return Status::Ok();
  }
  Status SyncFolder(const std::string&) override { return Status::Ok(); }
  Status RenameFile(const std::string& from, const std::string& to) override {
    (void)FileSystemWrapper::RemoveFile(to);  // no such file is no error here
    return FileSystemWrapper::RenameFile(from, to);
  }

 private:
  class NoSyncFile : public WritableFile {
   public:
    explicit NoSyncFile(std::unique_ptr<WritableFile> inner) : inner_(std::move(inner)) {}
    Status Append(std::span<const std::uint8_t> bytes) override { return inner_->Append(bytes); }
    Status Sync() override { return Status::Ok(); }
    Status Close() override { return inner_->Close(); }

   private:
    std::unique_ptr<WritableFile> inner_;
  };
};

inline std::int64_t ReadStatusKiB(const char* key) {
  std::ifstream status("/proc/self/status");
  std::string line;
  const std::string prefix = std::string(key) + ":";
  while (std::getline(status, line)) {
    if (line.rfind(prefix, 0) == 0) return std::strtoll(line.c_str() + prefix.size(), nullptr, 10);
  }
  return -1;
}

// Runs work in a child process and returns how many bytes its peak resident
// memory rose above what the child held when it started.
inline std::int64_t PeakMemoryAddedBy(const std::function<void()>& work) {
  int pipe_fds[2];
  if (::pipe(pipe_fds) != 0) return -1;
  pid_t child = ::fork();
  if (child == 0) {
    ::close(pipe_fds[0]);
    // Give freed heap back and reset the high-water mark, so that only the
    // work counts.
    ::malloc_trim(0);
    std::ofstream("/proc/self/clear_refs") << "5";
    const std::int64_t before = ReadStatusKiB("VmRSS");
    work();
    const std::int64_t peak = ReadStatusKiB("VmHWM");
    const std::int64_t added = (peak - before) * 1024;
    if (::write(pipe_fds[1], &added, sizeof(added)) != sizeof(added)) std::_Exit(1);
    std::_Exit(0);
  }
  ::close(pipe_fds[1]);
  std::int64_t added = -1;
  if (::read(pipe_fds[0], &added, sizeof(added)) != sizeof(added)) added = -1;
  ::close(pipe_fds[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  return added;
}

}  // namespace dbe::bench
