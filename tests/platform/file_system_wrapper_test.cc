/*
 * Checks two sides of FileSystemWrapper: that it forwards calls faithfully, and that its own lock
 * wait governs the locks taken through it. The first test puts a recording target behind the
 * wrapper, calls through the base class and compares what the target noted with the call that was
 * made. The recorder overwrites its note at each call, so the loop clears it before a call and
 * reads it right after. The second test uses real PosixFileSystem objects on a temporary folder,
 * one holding the lock while the wrapped one asks for it.
 */
#include "platform/file_system_wrapper.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>

#include "platform/posix_file_system.h"
#include "testing/temp_folder.h"

namespace dbe {
namespace {

// Writes down each call with its arguments and answers with a result that
// names the call, so that a wrapper that passed a call on to the wrong
// operation, with other arguments or with another answer is seen.
class RecordingFileSystem : public FileSystem {
 public:
  // Holds the latest call only, as the operation's name and its arguments separated by spaces. The
  // table in the first test spells its expected calls the same way, so the two must change
  // together.
  std::string last;

  bool FileExists(const std::string& name) override { return Note("FileExists " + name); }
  bool FolderExists(const std::string& name) override { return Note("FolderExists " + name); }
  bool SameFile(const std::string& a, const std::string& b) override {
    return Note("SameFile " + a + " " + b);
  }
  Status CreateFolder(const std::string& name) override { return Answer("CreateFolder " + name); }
  // The out values 41, 42 and 43 differ by operation, so a size, time or stamp that came from the
  // wrong call shows up in the checks after the loop.
  Status GetFileSize(const std::string& name, std::uint64_t* size) override {
    *size = 41;
    return Answer("GetFileSize " + name);
  }
  Status GetModificationTime(const std::string& name, std::int64_t* unix_seconds) override {
    *unix_seconds = 42;
    return Answer("GetModificationTime " + name);
  }
  Status ReadWholeFile(const std::string& name, std::uint64_t max_size, MemoryImage*) override {
    return Answer("ReadWholeFile " + name + " " + std::to_string(max_size));
  }
  Status NewSequentialFile(const std::string& name, std::unique_ptr<SequentialFile>*) override {
    return Answer("NewSequentialFile " + name);
  }
  Status NewWritableFile(const std::string& name, std::unique_ptr<WritableFile>*) override {
    return Answer("NewWritableFile " + name);
  }
  bool IsLink(const std::string& name) override { return Note("IsLink " + name); }
  // The two numbers differ so that the fields of LostOwner can be told apart: the test expects got
  // to be 8, the second one.
  Status CopyPermissions(const std::string& from, const std::string& to,
                         std::optional<LostOwner>* lost) override {
    *lost = LostOwner{7, 8};
    return Answer("CopyPermissions " + from + " " + to);
  }
  Status RenameFile(const std::string& from, const std::string& to) override {
    return Answer("RenameFile " + from + " " + to);
  }
  Status RemoveFile(const std::string& name) override { return Answer("RemoveFile " + name); }
  Status SyncFolder(const std::string& name) override { return Answer("SyncFolder " + name); }
  Status ListFolder(const std::string& name, std::vector<std::string>* names) override {
    *names = {"x"};
    return Answer("ListFolder " + name);
  }
  Status GetFileStamp(const std::string& name, FileStamp* stamp) override {
    stamp->size = 43;
    return Answer("GetFileStamp " + name);
  }
  Status LockFolder(const std::string& name, LockKind kind, std::unique_ptr<FolderLock>*) override {
    return Answer("LockFolder " + name + (kind == LockKind::kShared ? " shared" : " exclusive"));
  }

 private:
  // The answer is true, which the test turns into a busy status; a false coming back through the
  // wrapper therefore fails the same check as a wrong Status would.
  bool Note(std::string call) {
    last = std::move(call);
    return true;
  }
  Status Answer(std::string call) {
    // The text is copied here and moved only on the next line; in the other order last would
    // receive a moved-from string.
    last = call;
    return Status::Busy(Message::Plain(std::move(call)));
  }
};

TEST(FileSystemWrapperTest, PassesEveryCallOnWithItsArgumentsAndAnswer) {
  RecordingFileSystem target;
  FileSystemWrapper wrapper(target);
  FileSystem& fs = wrapper;
  std::uint64_t size = 0;
  std::int64_t time = 0;
  MemoryImage image;
  std::unique_ptr<SequentialFile> reader;
  std::unique_ptr<WritableFile> writer;
  std::vector<std::string> names;
  FileStamp stamp;
  std::optional<LostOwner> lost;
  std::unique_ptr<FolderLock> lock;
  struct Case {
    std::string call;
    std::function<Status()> run;
  };
  // Brings the bool operations under the same check as the Status ones: true becomes busy with an
  // empty message, false becomes Ok and fails the busy check.
  const auto yes = [](bool answer) {
    return answer ? Status::Busy(Message::Plain("")) : Status::Ok();
  };
  const Case cases[] = {
      {"FileExists a", [&] { return yes(fs.FileExists("a")); }},
      {"FolderExists b", [&] { return yes(fs.FolderExists("b")); }},
      {"SameFile a b", [&] { return yes(fs.SameFile("a", "b")); }},
      {"CreateFolder c", [&] { return fs.CreateFolder("c"); }},
      {"GetFileSize d", [&] { return fs.GetFileSize("d", &size); }},
      {"GetModificationTime e", [&] { return fs.GetModificationTime("e", &time); }},
      {"ReadWholeFile f 7", [&] { return fs.ReadWholeFile("f", 7, &image); }},
      {"NewSequentialFile g", [&] { return fs.NewSequentialFile("g", &reader); }},
      {"NewWritableFile h", [&] { return fs.NewWritableFile("h", &writer); }},
      {"IsLink i", [&] { return yes(fs.IsLink("i")); }},
      {"CopyPermissions j k", [&] { return fs.CopyPermissions("j", "k", &lost); }},
      {"RenameFile l m", [&] { return fs.RenameFile("l", "m"); }},
      {"RemoveFile n", [&] { return fs.RemoveFile("n"); }},
      {"SyncFolder o", [&] { return fs.SyncFolder("o"); }},
      {"ListFolder p", [&] { return fs.ListFolder("p", &names); }},
      {"GetFileStamp q", [&] { return fs.GetFileStamp("q", &stamp); }},
      {"LockFolder r shared", [&] { return fs.LockFolder("r", LockKind::kShared, &lock); }},
      {"LockFolder s exclusive", [&] { return fs.LockFolder("s", LockKind::kExclusive, &lock); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.call);
    // An empty note after the run means that the call did not reach the target at all.
    target.last.clear();
    const Status status = c.run();
    EXPECT_EQ(c.call, target.last);
    EXPECT_TRUE(status.busy());
    // The statuses made by yes carry no text, so only the operations that return a Status
    // themselves have a message to compare.
    if (!status.message().empty()) {
      EXPECT_EQ(c.call, status.message());
    }
  }
  EXPECT_EQ(41u, size);
  EXPECT_EQ(42, time);
  EXPECT_EQ(std::vector<std::string>{"x"}, names);
  EXPECT_EQ(43u, stamp.size);
  // Stops the test here if nothing was delivered, because reading got from an empty optional is
  // undefined.
  ASSERT_TRUE(lost.has_value());
  EXPECT_EQ(8u, lost->got);
}

// Code that shortens the wait for another program's lock does so on the
// file system it was given; behind a wrapper the shorter wait must hold too.
TEST(FileSystemWrapperTest, TheWrappersLockWaitHolds) {
  testing::TempFolder folder;
  PosixFileSystem other(folder.path());
  std::unique_ptr<FolderLock> held;
  // The lock lasts as long as held does, so held must outlive the request below; otherwise the
  // folder would be free and the request granted.
  ASSERT_TRUE(other.LockFolder("", LockKind::kExclusive, &held).ok());

  PosixFileSystem posix(folder.path());
  posix.set_lock_wait(std::chrono::milliseconds(20));
  FileSystemWrapper wrapper(posix);
  EXPECT_EQ(std::chrono::milliseconds(20), wrapper.lock_wait());  // taken over from the target
  wrapper.set_lock_wait(std::chrono::milliseconds(0));
  // Now the waits disagree: 0 ms in the wrapper, 30 s in its target. A request that used the
  // target's wait would end in busy too, but only after 30 seconds, which the 20 second limit
  // below catches.
  posix.set_lock_wait(std::chrono::seconds(30));
  const auto started = std::chrono::steady_clock::now();
  std::unique_ptr<FolderLock> asked;
  const Status status = wrapper.LockFolder("", LockKind::kShared, &asked);
  EXPECT_TRUE(status.busy()) << status.message();
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(20));
}

}  // namespace
}  // namespace dbe
