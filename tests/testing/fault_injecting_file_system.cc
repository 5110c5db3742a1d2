/*
 * Puts a counting step in front of file operations and turns the chosen one into an error before
 * the wrapped file system sees it. Opened files are wrapped too and call back into the same Step,
 * so operations on folders, names and open files share one sequence of numbers and one log. A test
 * typically runs the work once to learn operation_count, then calls Reset and FailAt and runs it
 * again for each number. After a crash fault the object stays dead until Reset.
 */
#include "testing/fault_injecting_file_system.h"

#include <cerrno>

#include "platform/errno_error.h"
#include "platform/message_catalogue.h"

namespace dbe {
namespace {

using Fault = FaultInjectingFileSystem::Fault;

// Holds a reference to the file system that made it, because its steps go into that object's
// count; it must not outlive it.
class FaultyWritableFile : public WritableFile {
 public:
  FaultyWritableFile(FaultInjectingFileSystem& fs, std::string name,
                     std::unique_ptr<WritableFile> target)
      : fs_(fs), name_(std::move(name)), target_(std::move(target)) {}

  Status Append(std::span<const std::uint8_t> bytes) override {
    Fault fault;
    const std::string what = "append " + name_;
    if (fs_.Step(what, &fault)) {
      // The half is rounded down: of 5 bytes 2 are stored, of 1 byte none. The results of this
      // append and of the close after it are dropped, since the caller has to see the injected
      // error. Closing lets the target hand over the half it may still be buffering.
      if (fault == Fault::kNoSpace) (void)target_->Append(bytes.first(bytes.size() / 2));
      if (fault == Fault::kNoSpace) (void)target_->Close();
      return FaultInjectingFileSystem::FaultStatus(what, fault);
    }
    return target_->Append(bytes);
  }
  Status Sync() override {
    Fault fault;
    const std::string what = "sync " + name_;
    // The fault returns before the target is synced, so bytes appended earlier stay with the
    // target but without the sync the caller asked for.
    if (fs_.Step(what, &fault)) return FaultInjectingFileSystem::FaultStatus(what, fault);
    return target_->Sync();
  }
  Status Close() override {
    Fault fault;
    const std::string what = "close " + name_;
    if (fs_.Step(what, &fault)) {
      // A failed close still releases the handle; a "dead" process never
      // flushes what it buffered, which the target's buffer may still hold.
      if (fault != Fault::kCrash) (void)target_->Close();
      return FaultInjectingFileSystem::FaultStatus(what, fault);
    }
    return target_->Close();
  }

 private:
  FaultInjectingFileSystem& fs_;
  std::string name_;
  std::unique_ptr<WritableFile> target_;
};

class FaultySequentialFile : public SequentialFile {
 public:
  FaultySequentialFile(FaultInjectingFileSystem& fs, std::string name,
                       std::unique_ptr<SequentialFile> target)
      : fs_(fs), name_(std::move(name)), target_(std::move(target)) {}

  Status Read(std::size_t n, std::uint8_t* buffer, std::size_t* got) override {
    Fault fault;
    const std::string what = "read " + name_;
    // On a fault the target is not read: its position does not move, the buffer is untouched and
    // the caller is told of 0 bytes.
    if (fs_.Step(what, &fault)) {
      *got = 0;
      return FaultInjectingFileSystem::FaultStatus(what, fault);
    }
    return target_->Read(n, buffer, got);
  }
  Status Skip(std::uint64_t n) override {
    Fault fault;
    const std::string what = "skip in " + name_;
    if (fs_.Step(what, &fault)) return FaultInjectingFileSystem::FaultStatus(what, fault);
    return target_->Skip(n);
  }

 private:
  FaultInjectingFileSystem& fs_;
  std::string name_;
  std::unique_ptr<SequentialFile> target_;
};

}  // namespace

// With n of 0 or less nothing fails. The count is not restarted here: after 5 operations,
// FailAt(3, ...) for a single fault never fires, while with for_good the sixth operation fails.
// Neither this nor Reset takes the mutex, so call them while no operation is running.
void FaultInjectingFileSystem::FailAt(int n, Fault fault, bool for_good) {
  fail_at_ = n;
  fault_ = fault;
  for_good_ = for_good || fault == Fault::kCrash;
}

// fault_ keeps its old value, which has no effect while fail_at_ is 0 and dead_ is false.
void FaultInjectingFileSystem::Reset() {
  count_ = 0;
  fail_at_ = 0;
  for_good_ = false;
  hit_ = false;
  dead_ = false;
  log_.clear();
}

bool FaultInjectingFileSystem::Step(const std::string& what, Fault* fault) {
  const std::lock_guard<std::mutex> lock(mutex_);
  ++count_;
  log_.push_back(what);
  // With FailAt(3, kIoError, false) operations 1 and 2 pass, 3 fails and 4 passes again; with
  // for_good 4 and all later ones fail too. *fault is written only when the result is true, so
  // callers must not read it otherwise.
  if (dead_ || (fail_at_ > 0 && (count_ == fail_at_ || (for_good_ && count_ > fail_at_)))) {
    hit_ = true;
    if (fault_ == Fault::kCrash) dead_ = true;
    *fault = fault_;
    return true;
  }
  return false;
}

// The first two faults carry a real errno, so code that tells kinds of error apart treats them as
// it would a full disk or a device error. A crash has no errno and gets plain text.
Status FaultInjectingFileSystem::FaultStatus(const std::string& what, Fault fault) {
  switch (fault) {
    case Fault::kNoSpace:
      return ErrnoError(ENOSPC, CoreMessage::kWithin, {{"context", what}});
    case Fault::kIoError:
      return ErrnoError(EIO, CoreMessage::kWithin, {{"context", what}});
    case Fault::kCrash:
      return Status::Error(Message::Plain(what + ": the process stopped here"));
  }
  return Status::Error(Message::Plain(what + ": failed"));
}

// The yes-or-no queries have no Status to carry a fault, so they are not counted; once the process
// is "dead" they answer false without asking the target.
bool FaultInjectingFileSystem::FileExists(const std::string& name) {
  return !dead_ && target().FileExists(name);
}

bool FaultInjectingFileSystem::SameFile(const std::string& a, const std::string& b) {
  return !dead_ && target().SameFile(a, b);
}

bool FaultInjectingFileSystem::FolderExists(const std::string& name) {
  return !dead_ && target().FolderExists(name);
}

// For methods that return Status: on a fault it returns from the method itself, so it has to stand
// before the first call on the target. The do-while makes it a single statement, and `what` is
// evaluated once.
#define DBE_FAULT_STEP(what)                                                     \
  do {                                                                           \
    Fault fault_kind;                                                            \
    const std::string step_name = (what);                                        \
    if (Step(step_name, &fault_kind)) return FaultStatus(step_name, fault_kind); \
  } while (0)

Status FaultInjectingFileSystem::CreateFolder(const std::string& name) {
  DBE_FAULT_STEP("create folder " + name);
  return target().CreateFolder(name);
}

Status FaultInjectingFileSystem::GetFileSize(const std::string& name, std::uint64_t* size) {
  DBE_FAULT_STEP("size of " + name);
  return target().GetFileSize(name, size);
}

Status FaultInjectingFileSystem::GetModificationTime(const std::string& name,
                                                     std::int64_t* unix_seconds) {
  DBE_FAULT_STEP("time of " + name);
  return target().GetModificationTime(name, unix_seconds);
}

Status FaultInjectingFileSystem::ReadWholeFile(const std::string& name, std::uint64_t max_size,
                                               MemoryImage* image) {
  DBE_FAULT_STEP("read " + name);
  return target().ReadWholeFile(name, max_size, image);
}

Status FaultInjectingFileSystem::NewSequentialFile(const std::string& name,
                                                   std::unique_ptr<SequentialFile>* file) {
  DBE_FAULT_STEP("open " + name);
  std::unique_ptr<SequentialFile> inner;
  DBE_RETURN_IF_ERROR(target().NewSequentialFile(name, &inner));
  *file = std::make_unique<FaultySequentialFile>(*this, name, std::move(inner));
  return Status::Ok();
}

Status FaultInjectingFileSystem::NewWritableFile(const std::string& name,
                                                 std::unique_ptr<WritableFile>* file) {
  // Creating is a step of its own: create, append, sync and close count as four, so FailAt(3, ...)
  // hits the sync. If the target cannot create the file, *file is left alone.
  DBE_FAULT_STEP("create " + name);
  std::unique_ptr<WritableFile> inner;
  DBE_RETURN_IF_ERROR(target().NewWritableFile(name, &inner));
  *file = std::make_unique<FaultyWritableFile>(*this, name, std::move(inner));
  return Status::Ok();
}

bool FaultInjectingFileSystem::IsLink(const std::string& name) {
  return !dead_ && target().IsLink(name);
}

Status FaultInjectingFileSystem::CopyPermissions(const std::string& from, const std::string& to,
                                                 std::optional<LostOwner>* lost) {
  // Cleared before the step, so an injected failure does not leave an owner from an earlier call
  // behind.
  if (lost != nullptr) lost->reset();
  DBE_FAULT_STEP("permissions of " + from + " to " + to);
  DBE_RETURN_IF_ERROR(target().CopyPermissions(from, to, lost));
  // The target may succeed although `from` does not exist, as MemoryFileSystem does, hence the
  // extra test. A set lost_owner_ replaces whatever the target reported.
  if (lost != nullptr && lost_owner_ && target().FileExists(from)) *lost = lost_owner_;
  return Status::Ok();
}

Status FaultInjectingFileSystem::RenameFile(const std::string& from, const std::string& to) {
  // A failed rename leaves both names as they were, whichever fault was chosen.
  DBE_FAULT_STEP("rename " + from + " to " + to);
  return target().RenameFile(from, to);
}

Status FaultInjectingFileSystem::RemoveFile(const std::string& name) {
  DBE_FAULT_STEP("delete " + name);
  return target().RemoveFile(name);
}

Status FaultInjectingFileSystem::SyncFolder(const std::string& name) {
  DBE_FAULT_STEP("sync folder " + name);
  return target().SyncFolder(name);
}

Status FaultInjectingFileSystem::ListFolder(const std::string& name,
                                            std::vector<std::string>* names) {
  DBE_FAULT_STEP("list " + name);
  return target().ListFolder(name, names);
}

Status FaultInjectingFileSystem::GetFileStamp(const std::string& name, FileStamp* stamp) {
  DBE_FAULT_STEP("stamp of " + name);
  return target().GetFileStamp(name, stamp);
}

}  // namespace dbe
