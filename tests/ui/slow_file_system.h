// A file system that takes its time: every whole-file read and every file
// opened for reading waits first, so that a data base of a few objects
// behaves like a large one on a slow disk.
#pragma once

#include <atomic>
#include <chrono>
#include <thread>

#include "platform/file_system_wrapper.h"

namespace dbe::testing {

class SlowFileSystem : public FileSystemWrapper {
 public:
  using FileSystemWrapper::FileSystemWrapper;

  void set_read_delay(std::chrono::milliseconds delay) { delay_ms_ = delay.count(); }

  Status ReadWholeFile(const std::string& name, std::uint64_t max_size,
                       MemoryImage* image) override {
    Wait();
    return FileSystemWrapper::ReadWholeFile(name, max_size, image);
  }
  Status NewSequentialFile(const std::string& name,
                           std::unique_ptr<SequentialFile>* file) override {
    Wait();
    return FileSystemWrapper::NewSequentialFile(name, file);
  }

 private:
  void Wait() const { std::this_thread::sleep_for(std::chrono::milliseconds(delay_ms_.load())); }

  std::atomic<long long> delay_ms_{0};
};

}  // namespace dbe::testing
