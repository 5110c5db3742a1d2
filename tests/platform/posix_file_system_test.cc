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
  EXPECT_FALSE(fs.FileExists("quest.dat"));
  EXPECT_NE(std::string::npos, ReadAll(fs, "quest.dat").find("quest.dat: cannot open"));
}

TEST(PosixFileSystemTest, SameFileFollowsLinksAndLetterCase) {
  TempFolder folder;
  folder.Write("QUEST.IND", std::string("index"));
  folder.Write("copy.ind", std::string("index"));
  ASSERT_EQ(::symlink("QUEST.IND", (folder.path() + "/soft.tab").c_str()), 0);
  ASSERT_EQ(::link((folder.path() + "/QUEST.IND").c_str(), (folder.path() + "/hard.tab").c_str()),
            0);
  PosixFileSystem fs(folder.path());
  EXPECT_TRUE(fs.SameFile("quest.ind", "QUEST.IND"));
  EXPECT_TRUE(fs.SameFile("soft.tab", "quest.ind"));
  EXPECT_TRUE(fs.SameFile("hard.tab", "quest.ind"));
  EXPECT_TRUE(fs.SameFile(folder.path() + "/QUEST.IND", "quest.ind"));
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
  EXPECT_NEAR(static_cast<double>(std::time(nullptr)), static_cast<double>(seconds), 600.0);
  EXPECT_FALSE(fs.GetModificationTime("Backup\\Backup2.stb", &seconds).ok());
}

}  // namespace
}  // namespace dbe
