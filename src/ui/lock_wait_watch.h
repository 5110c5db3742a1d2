// A file system that lets the window see, from its own thread, that the work
// on a worker is waiting for another program to let go of the folder, so
// that the progress box can say what is being waited for.
#pragma once

#include <atomic>
#include <chrono>
#include <memory>
#include <string>

#include "platform/file_system_wrapper.h"

namespace dbe {

class LockWaitWatch : public FileSystemWrapper {
 public:
  using FileSystemWrapper::FileSystemWrapper;

  Status LockFolder(const std::string& name, LockKind kind,
                    std::unique_ptr<FolderLock>* lock) override {
    entered_.store(Now(), std::memory_order_relaxed);
    Status status = FileSystemWrapper::LockFolder(name, kind, lock);
    entered_.store(0, std::memory_order_relaxed);
    return status;
  }

  // How long the worker has been in LockFolder (zero while it is not).
  std::chrono::milliseconds Waited() const {
    const long long entered = entered_.load(std::memory_order_relaxed);
    return std::chrono::milliseconds(entered == 0 ? 0 : Now() - entered);
  }

 private:
  static long long Now() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
               .count() +
           1;  // never 0, which means "not waiting"
  }

  std::atomic<long long> entered_{0};
};

}  // namespace dbe
