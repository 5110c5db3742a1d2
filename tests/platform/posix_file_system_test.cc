/*
 * Exercises PosixFileSystem on real temporary folders: finding names written with backslashes or
 * in other letter case, reading and writing whole files, links, permissions and folder locks. Most
 * tests plant entries directly in the folder and then look at them through the file system object,
 * or the other way round, so that the object is not checked against itself. The lock tests use two
 * objects on one folder where two programs are meant, and a single object for reentry. Several
 * tests need a host folder that tells upper from lower case, since they keep names side by side
 * that differ only in that.
 */
#include "platform/posix_file_system.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <ctime>

#include "testing/temp_folder.h"

namespace dbe {
namespace {

using testing::Bytes;
using testing::TempFolder;

// Returns the content, or the error text behind a prefix, so that a test can compare either with a
// single expectation. Files over 1 MiB come back as an error.
std::string ReadAll(FileSystem& fs, const std::string& name) {
  MemoryImage image;
  Status status = fs.ReadWholeFile(name, 1 << 20, &image);
  if (!status.ok()) return "error: " + status.message();
  return std::string(reinterpret_cast<const char*>(image.Data()), image.Size());
}

TEST(PosixFileSystemTest, BackslashSeparatesFolders) {
  TempFolder folder;
  folder.Write("Backup/Backup0000.stb", std::string("archive"));
  PosixFileSystem fs(folder.path());
  EXPECT_TRUE(fs.FileExists("Backup\\Backup0000.stb"));
  EXPECT_EQ("archive", ReadAll(fs, "Backup\\Backup0000.stb"));
  EXPECT_TRUE(fs.FolderExists("Backup"));
  // Each question is about one kind of entry: a folder does not count as a file, nor a file as a
  // folder.
  EXPECT_FALSE(fs.FileExists("Backup"));
  EXPECT_FALSE(fs.FolderExists("Backup\\Backup0000.stb"));
}

TEST(PosixFileSystemTest, MissingNameFallsBackToTheOneCaseInsensitiveMatch) {
  TempFolder folder;
  folder.Write("DB.DAT", std::string("upper"));
  folder.Write("BACKUP/Backup1.STB", std::string("one"));
  PosixFileSystem fs(folder.path());
  EXPECT_EQ("upper", ReadAll(fs, "db.dat"));
  EXPECT_EQ("one", ReadAll(fs, "Backup\\Backup1.stb"));

  // A save writes over the file that was read, not beside it.
  ASSERT_TRUE(WriteFileDurably(fs, "db.dat", Bytes{'n', 'e', 'w'}).ok());
  EXPECT_EQ(Bytes({'n', 'e', 'w'}), folder.Read("DB.DAT"));
  EXPECT_FALSE(folder.Exists("db.dat"));
}

TEST(PosixFileSystemTest, ExactNameWinsAndTwoMatchesAreNotGuessed) {
  TempFolder folder;
  folder.Write("db.ind", std::string("exact"));
  folder.Write("DB.IND", std::string("other"));
  folder.Write("Quest.Dat", std::string("a"));
  folder.Write("QUEST.DAT", std::string("b"));
  PosixFileSystem fs(folder.path());
  EXPECT_EQ("exact", ReadAll(fs, "db.ind"));
  // Quest.Dat and QUEST.DAT both match and neither is exact, so the name counts as missing.
  EXPECT_FALSE(fs.FileExists("quest.dat"));
  EXPECT_NE(std::string::npos, ReadAll(fs, "quest.dat").find("quest.dat: cannot open"));
}

TEST(PosixFileSystemTest, SameFileFollowsLinksAndLetterCase) {
  TempFolder folder;
  folder.Write("QUEST.IND", std::string("index"));
  folder.Write("copy.ind", std::string("index"));
  // The link text is relative, so it is resolved from the folder that holds the link.
  ASSERT_EQ(::symlink("QUEST.IND", (folder.path() + "/soft.tab").c_str()), 0);
  ASSERT_EQ(::link((folder.path() + "/QUEST.IND").c_str(), (folder.path() + "/hard.tab").c_str()),
            0);
  PosixFileSystem fs(folder.path());
  EXPECT_TRUE(fs.SameFile("quest.ind", "QUEST.IND"));
  EXPECT_TRUE(fs.SameFile("soft.tab", "quest.ind"));
  EXPECT_TRUE(fs.SameFile("hard.tab", "quest.ind"));
  // An absolute path is taken as it is, not appended to the folder the object was made with.
  EXPECT_TRUE(fs.SameFile(folder.path() + "/QUEST.IND", "quest.ind"));
  // The contents are equal, but it is another file: identity decides, not content.
  EXPECT_FALSE(fs.SameFile("copy.ind", "quest.ind"));
}

TEST(PosixFileSystemTest, ReadWholeFileRefusesFilesOverTheLimit) {
  TempFolder folder;
  folder.Write("big", Bytes(100, 7));
  PosixFileSystem fs(folder.path());
  MemoryImage image;
  Status status = fs.ReadWholeFile("big", 99, &image);
  ASSERT_FALSE(status.ok());
  EXPECT_NE(std::string::npos, status.message().find("big: 100 bytes"));
  // The limit is inclusive: 100 bytes pass a limit of 100 and fail one of 99.
  EXPECT_TRUE(fs.ReadWholeFile("big", 100, &image).ok());
  EXPECT_EQ(100u, image.Size());
}

TEST(PosixFileSystemTest, WritableFileTruncatesAndKeepsLargeAppendsInOrder) {
  TempFolder folder;
  folder.Write("f", Bytes(5000, 1));
  PosixFileSystem fs(folder.path());
  std::unique_ptr<WritableFile> file;
  ASSERT_TRUE(fs.NewWritableFile("f", &file).ok());
  Bytes small = {1, 2, 3};
  // A piece of 3 MiB between two pieces of 3 bytes: if small pieces are held back and large ones
  // written directly, the first three bytes must still go out before the large piece.
  Bytes large(3 << 20, 9);
  ASSERT_TRUE(file->Append(small).ok());
  ASSERT_TRUE(file->Append(large).ok());
  ASSERT_TRUE(file->Append(small).ok());
  ASSERT_TRUE(file->Sync().ok());
  ASSERT_TRUE(file->Close().ok());
  Bytes expected = small;
  expected.insert(expected.end(), large.begin(), large.end());
  expected.insert(expected.end(), small.begin(), small.end());
  EXPECT_EQ(expected, folder.Read("f"));
}

TEST(PosixFileSystemTest, ErrorsNameTheFile) {
  TempFolder folder;
  PosixFileSystem fs(folder.path());
  std::uint64_t size = 0;
  Status status = fs.GetFileSize("quest.ind", &size);
  ASSERT_FALSE(status.ok());
  // Position 0 means that the message begins with the file's name as the caller wrote it.
  EXPECT_EQ(0u, status.message().find("quest.ind: cannot open"));
  EXPECT_FALSE(fs.RenameFile("a", "b").ok());
}

}  // namespace
}  // namespace dbe

namespace dbe {
namespace {

// A named pipe where a data-base file should be must be refused at once,
// not waited on for a writer that never comes.
TEST(PosixFileSystemTest, NamedPipeIsRefusedWithoutBlocking) {
  testing::TempFolder folder;
  // A plain open of a pipe for reading blocks until somebody opens it for writing, which nobody
  // does here; a regression would hang the test instead of failing it.
  ASSERT_EQ(0, ::mkfifo((folder / "db.dat").c_str(), 0644));
  PosixFileSystem fs(folder.path());
  MemoryImage image;
  Status status = fs.ReadWholeFile("db.dat", 1 << 20, &image);
  ASSERT_FALSE(status.ok());
  EXPECT_EQ("db.dat: not a file", status.message());
  std::unique_ptr<SequentialFile> file;
  EXPECT_FALSE(fs.NewSequentialFile("db.dat", &file).ok());
  EXPECT_FALSE(fs.FileExists("db.dat"));
}

TEST(PosixFileSystemTest, ModificationTimeIsTheFilesOwn) {
  testing::TempFolder folder;
  folder.Write("Backup/Backup1.stb", std::string("x"));
  PosixFileSystem fs(folder.path());
  std::int64_t seconds = 0;
  ASSERT_TRUE(fs.GetModificationTime("Backup\\Backup1.stb", &seconds).ok());
  // The file was written a moment ago, so its time must be close to now. Ten minutes of slack
  // allow for clocks that disagree, while a wrong unit or epoch would be off by far more.
  EXPECT_NEAR(static_cast<double>(std::time(nullptr)), static_cast<double>(seconds), 600.0);
  EXPECT_FALSE(fs.GetModificationTime("Backup\\Backup2.stb", &seconds).ok());
}

}  // namespace
}  // namespace dbe

namespace dbe {
namespace {

using testing::Bytes;
using testing::TempFolder;

// Two PosixFileSystem objects on one folder stand for two programs: each
// has a descriptor of its own, and flock(2) sets them against each other.
TEST(PosixFolderLockTest, HoldersAndRequestsOfTwoPrograms) {
  // Only shared with shared goes together; each of the other three pairs must be refused.
  const struct {
    LockKind held;
    LockKind asked;
    bool granted;
  } kCases[] = {
      {LockKind::kExclusive, LockKind::kExclusive, false},
      {LockKind::kExclusive, LockKind::kShared, false},
      {LockKind::kShared, LockKind::kExclusive, false},
      {LockKind::kShared, LockKind::kShared, true},
  };
  for (const auto& c : kCases) {
    TempFolder folder;
    PosixFileSystem first(folder.path());
    PosixFileSystem second(folder.path());
    // With no wait a refused request returns at once, which keeps the refused cases quick.
    second.set_lock_wait(std::chrono::milliseconds(0));
    std::unique_ptr<FolderLock> held;
    ASSERT_TRUE(first.LockFolder("", c.held, &held).ok());
    std::unique_ptr<FolderLock> asked;
    Status status = second.LockFolder("", c.asked, &asked);
    EXPECT_EQ(c.granted, status.ok()) << status.message();
    if (!c.granted) {
      EXPECT_EQ(Status::Kind::kBusy, status.kind());
      EXPECT_EQ(0u, status.message().find("the data base is being changed by another program"));
      EXPECT_EQ(nullptr, asked);
      // Letting go of the holder must be enough for the same request to succeed, which shows that
      // the refusal came from the held lock and left nothing behind.
      held.reset();
      EXPECT_TRUE(second.LockFolder("", c.asked, &asked).ok()) << "the lock outlived its holder";
    }
  }
}

// The wait is bounded: it ends in kBusy after lock_wait(), not before, and
// a holder that lets go within the wait lets the waiter in.
TEST(PosixFolderLockTest, WaitEndsInBusyOrInTheLock) {
  TempFolder folder;
  PosixFileSystem first(folder.path());
  PosixFileSystem second(folder.path());
  std::unique_ptr<FolderLock> held;
  ASSERT_TRUE(first.LockFolder("", LockKind::kExclusive, &held).ok());

  second.set_lock_wait(std::chrono::milliseconds(150));
  // Taken before the request, so the measured time covers the whole wait and cannot come out
  // shorter than it.
  const auto started = std::chrono::steady_clock::now();
  std::unique_ptr<FolderLock> asked;
  Status status = second.LockFolder("", LockKind::kShared, &asked);
  EXPECT_TRUE(status.busy()) << status.message();
  // Only a lower bound is checked, because a loaded machine may take any amount longer.
  EXPECT_GE(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(150));

  // Far longer than the 100 ms the holder sleeps, so even a slow machine lets go well within the
  // wait.
  second.set_lock_wait(std::chrono::seconds(60));
  // The lock is released from a second thread because this one is blocked inside LockFolder. From
  // here until join only that thread touches held.
  std::thread holder([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    held.reset();
  });
  status = second.LockFolder("", LockKind::kExclusive, &asked);
  // Joined before the result is checked: destroying a thread that is still joinable ends the
  // process.
  holder.join();
  EXPECT_TRUE(status.ok()) << status.message();
}

// An operation may lock what its caller has locked already; the folder is
// free only when the last of them lets go.
TEST(PosixFolderLockTest, ReentryWithinOneProgram) {
  TempFolder folder;
  ASSERT_EQ(0, ::mkdir((folder / "Backup").c_str(), 0755));
  PosixFileSystem fs(folder.path());
  PosixFileSystem other(folder.path());
  other.set_lock_wait(std::chrono::milliseconds(0));

  std::unique_ptr<FolderLock> outer, inner, reader, by_other;
  ASSERT_TRUE(fs.LockFolder("", LockKind::kExclusive, &outer).ok());
  // The absolute path and the empty name mean the same folder. If locks were kept by spelling,
  // this request would run into the object's own first lock.
  ASSERT_TRUE(fs.LockFolder(folder.path(), LockKind::kExclusive, &inner).ok());  // other spelling
  ASSERT_TRUE(fs.LockFolder(".", LockKind::kShared, &reader).ok());  // covered by exclusive
  // Another folder is another lock.
  EXPECT_TRUE(other.LockFolder("Backup", LockKind::kExclusive, &by_other).ok());
  // The two exclusive holds go first and the shared one stays. The next check asks for a shared
  // lock and is still refused, so the folder remains exclusively locked until reader goes too.
  outer.reset();
  inner.reset();
  EXPECT_TRUE(other.LockFolder("", LockKind::kShared, &by_other).busy());
  reader.reset();
  EXPECT_TRUE(other.LockFolder("", LockKind::kShared, &by_other).ok());
}

TEST(PosixFolderLockTest, ExclusiveWhileOnlySharedIsHeldIsAnError) {
  TempFolder folder;
  PosixFileSystem fs(folder.path());
  fs.set_lock_wait(std::chrono::seconds(60));  // must fail at once, not wait on itself
  std::unique_ptr<FolderLock> reader, writer;
  ASSERT_TRUE(fs.LockFolder("", LockKind::kShared, &reader).ok());
  Status status = fs.LockFolder("", LockKind::kExclusive, &writer);
  EXPECT_FALSE(status.ok());
  // The kind is kFailed and not kBusy: the shared lock in the way is the object's own, so waiting
  // or trying again could not help.
  EXPECT_EQ(Status::Kind::kFailed, status.kind());
  EXPECT_EQ(nullptr, writer);
}

// A new file is created fresh at its name: whatever stood there is removed
// as a name, so a link planted there is never written through.
TEST(PosixFileSystemTest, NewWritableFileReplacesWhatStoodAtTheNameWithoutFollowingIt) {
  // Each case puts something else at f.new before the save. The second folder stands for a place
  // outside, whose content must be the same afterwards.
  const struct {
    const char* what;
    std::function<void(const TempFolder&, const TempFolder&)> plant;
  } kCases[] = {
      {"nothing", [](const TempFolder&, const TempFolder&) {}},
      {"a file",
       [](const TempFolder& f, const TempFolder&) {
         f.Write("f.new", Bytes{1, 2});
       }},
      {"a link to a file outside",
       [](const TempFolder& f, const TempFolder& outside) {
         ASSERT_EQ(0, ::symlink((outside / "planted.bin").c_str(), (f / "f.new").c_str()));
       }},
      {"a link to a missing file outside",
       [](const TempFolder& f, const TempFolder& outside) {
         // The target does not exist, so a write that followed the link would create absent.bin
         // outside.
         ASSERT_EQ(0, ::symlink((outside / "absent.bin").c_str(), (f / "f.new").c_str()));
       }},
      {"a hard link to a file outside",
       [](const TempFolder& f, const TempFolder& outside) {
         // A hard link is an ordinary file to lstat. Truncating and rewriting it would change
         // planted.bin too, so the old name has to be removed first.
         ASSERT_EQ(0, ::link((outside / "planted.bin").c_str(), (f / "f.new").c_str()));
       }},
  };
  for (const auto& c : kCases) {
    TempFolder folder;
    TempFolder outside;
    outside.Write("planted.bin", std::string("outside"));
    c.plant(folder, outside);
    PosixFileSystem fs(folder.path());
    ASSERT_TRUE(WriteFileDurably(fs, "f.new", Bytes{'n', 'e', 'w'}).ok()) << c.what;
    struct stat st;
    // lstat does not follow links, so a link left at the name shows up as a link and not as the
    // file behind it.
    ASSERT_EQ(0, ::lstat((folder / "f.new").c_str(), &st)) << c.what;
    EXPECT_TRUE(S_ISREG(st.st_mode)) << c.what;
    // One link means that the new file shares nothing with planted.bin; in the hard link case a
    // file written in place would count 2.
    EXPECT_EQ(1u, st.st_nlink) << c.what;
    EXPECT_EQ(Bytes({'n', 'e', 'w'}), folder.Read("f.new")) << c.what;
    // Comparing the whole folder catches an added file as well as a changed one.
    EXPECT_EQ(
        (std::map<std::string, Bytes>{{"planted.bin", Bytes{'o', 'u', 't', 's', 'i', 'd', 'e'}}}),
        outside.Snapshot())
        << c.what;
  }
}

TEST(PosixFileSystemTest, NewWritableFileDoesNotReplaceAFolder) {
  TempFolder folder;
  // The folder has something in it, so the test can also see that the refusal came without loss.
  folder.Write("f.new/inside", std::string("kept"));
  PosixFileSystem fs(folder.path());
  std::unique_ptr<WritableFile> file;
  Status status = fs.NewWritableFile("f.new", &file);
  ASSERT_FALSE(status.ok());
  EXPECT_EQ(0u, status.message().find("f.new: cannot create")) << status.message();
  EXPECT_EQ(Bytes({'k', 'e', 'p', 't'}), folder.Read("f.new/inside"));
}

TEST(PosixFileSystemTest, IsLinkLooksAtTheEntryItself) {
  TempFolder folder;
  folder.Write("DB.DAT", std::string("data"));
  ASSERT_EQ(0, ::symlink("DB.DAT", (folder / "QUEST.DAT").c_str()));
  // The target is missing, so a check that followed the link would find nothing and answer false.
  ASSERT_EQ(0, ::symlink("absent", (folder / "db.ind").c_str()));
  PosixFileSystem fs(folder.path());
  EXPECT_FALSE(fs.IsLink("db.dat"));
  EXPECT_TRUE(fs.IsLink("quest.dat"));  // found in other letter case
  EXPECT_TRUE(fs.IsLink("db.ind"));     // dangling
  // No entry matches this name in any letter case, and a missing entry is not a link.
  EXPECT_FALSE(fs.IsLink("quest.ind"));
}

// A replaced file keeps the permission bits its owner chose, not the
// umask's, and its group.
TEST(PosixFileSystemTest, CopyPermissionsGivesTheModeAndGroupOfTheOldFile) {
  // The modes are set with chmod, which the umask does not touch. 0664 has a group write bit that
  // a common umask of 022 would take away, and 0444 is a file its owner cannot write.
  for (mode_t mode : {0600, 0664, 0640, 0444}) {
    TempFolder folder;
    folder.Write("f", std::string("old"));
    folder.Write("f.new", std::string("new"));
    ASSERT_EQ(0, ::chmod((folder / "f").c_str(), mode));
    PosixFileSystem fs(folder.path());
    // Starts out filled, so the check below passes only if the call empties it.
    std::optional<LostOwner> lost = LostOwner{};
    ASSERT_TRUE(fs.CopyPermissions("f", "f.new", &lost).ok());
    EXPECT_FALSE(lost.has_value());  // one owner: nothing lost
    struct stat old_st, new_st;
    ASSERT_EQ(0, ::stat((folder / "f").c_str(), &old_st));
    ASSERT_EQ(0, ::stat((folder / "f.new").c_str(), &new_st));
    // The mask 07777 drops the file type and keeps the permission bits together with the setuid,
    // setgid and sticky bits.
    EXPECT_EQ(mode, new_st.st_mode & 07777) << std::oct << mode;
    EXPECT_EQ(old_st.st_gid, new_st.st_gid);
  }
  TempFolder folder;
  folder.Write("f.new", std::string("new"));
  // An unusual mode, unlikely to come about by default, so finding it again shows that the call
  // left the file alone.
  ASSERT_EQ(0, ::chmod((folder / "f.new").c_str(), 0612));
  PosixFileSystem fs(folder.path());
  std::optional<LostOwner> lost = LostOwner{};
  ASSERT_TRUE(fs.CopyPermissions("missing", "f.new", &lost).ok());  // a first save: nothing to copy
  EXPECT_FALSE(lost.has_value());
  struct stat st;
  ASSERT_EQ(0, ::stat((folder / "f.new").c_str(), &st));
  EXPECT_EQ(0612u, st.st_mode & 07777);
}

}  // namespace
}  // namespace dbe
