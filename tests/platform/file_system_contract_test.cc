// The same promises, kept by the real file system and by the one in memory
// that the fuzzers use, and by either behind a wrapper that passes calls on.
#include <gtest/gtest.h>

#include <functional>

#include "platform/file_system_wrapper.h"
#include "platform/posix_file_system.h"
#include "testing/fault_injecting_file_system.h"
#include "testing/memory_file_system.h"
#include "testing/temp_folder.h"

namespace dbe {
namespace {

using testing::Bytes;

// The parameter is matched by its text: "posix" anywhere in it picks the real file system,
// anything else the one in memory, and the prefix "wrapped" adds a wrapper. So "wrapped_posix"
// runs a FileSystemWrapper over a PosixFileSystem.
class FileSystemContractTest : public ::testing::TestWithParam<const char*> {
 protected:
  void SetUp() override {
    const std::string kind = GetParam();
    if (kind.find("posix") != std::string::npos) {
      fs_ = std::make_unique<PosixFileSystem>(folder_.path());
    } else {
      fs_ = std::make_unique<MemoryFileSystem>();
    }
    if (kind.starts_with("wrapped")) {
      // inner_ has to own the file system before fs_ is assigned again; otherwise that assignment
      // would destroy the object being wrapped.
      inner_ = std::move(fs_);
      fs_ = std::make_unique<FileSystemWrapper>(*inner_);
    }
  }

  // Gives the contents, or the error message in angle brackets, so that one string comparison can
  // check either outcome.
  std::string Read(const std::string& name) {
    MemoryImage image;
    Status status = fs_->ReadWholeFile(name, 1 << 20, &image);
    if (!status.ok()) return "<" + status.message() + ">";
    return std::string(reinterpret_cast<const char*>(image.Data()), image.Size());
  }

  // The order of these members matters: they are destroyed from the last to the first, so a
  // wrapper goes before the file system it passes calls to, and the folder goes last.
  testing::TempFolder folder_;
  std::unique_ptr<FileSystem> inner_;  // what a wrapper passes calls on to
  std::unique_ptr<FileSystem> fs_;
};

TEST_P(FileSystemContractTest, WriteRenameRemoveAndList) {
  FileSystem& fs = *fs_;
  EXPECT_TRUE(fs.FolderExists(""));
  EXPECT_FALSE(fs.FolderExists("Backup"));
  ASSERT_TRUE(fs.CreateFolder("Backup").ok());
  EXPECT_TRUE(fs.FolderExists("Backup"));
  EXPECT_FALSE(fs.FileExists("Backup"));

  ASSERT_TRUE(WriteFileDurably(fs, "Backup\\a.stb", Bytes{'a', 'b'}).ok());
  // Written with a backslash and found with a slash: both must separate folders.
  EXPECT_TRUE(fs.FileExists("Backup/a.stb"));
  EXPECT_EQ("ab", Read("Backup\\a.stb"));
  std::uint64_t size = 0;
  ASSERT_TRUE(fs.GetFileSize("Backup\\a.stb", &size).ok());
  EXPECT_EQ(2u, size);

  // A rename takes the place of the file at the new name.
  ASSERT_TRUE(WriteFileDurably(fs, "Backup.ini", Bytes{'x'}).ok());
  ASSERT_TRUE(WriteFileDurably(fs, "Backup.ini.tmp", Bytes{'y', 'z'}).ok());
  ASSERT_TRUE(fs.RenameFile("Backup.ini.tmp", "Backup.ini").ok());
  EXPECT_EQ("yz", Read("Backup.ini"));

  ASSERT_TRUE(fs.RenameFile("Backup\\a.stb", "Backup\\b.stb").ok());
  EXPECT_FALSE(fs.FileExists("Backup\\a.stb"));
  std::vector<std::string> names;
  ASSERT_TRUE(fs.ListFolder("", &names).ok());
  EXPECT_EQ(std::vector<std::string>({"Backup", "Backup.ini"}), names);
  // names still holds the two entries of the listing before; expecting just one now means that
  // ListFolder replaces the list instead of adding to it.
  ASSERT_TRUE(fs.ListFolder("Backup", &names).ok());
  EXPECT_EQ(std::vector<std::string>({"b.stb"}), names);

  ASSERT_TRUE(fs.RemoveFile("Backup\\b.stb").ok());
  EXPECT_FALSE(fs.RemoveFile("Backup\\b.stb").ok());
  // Position 0 means that the text starts this way; the "<" comes from Read, the rest from the
  // status.
  EXPECT_EQ(0u, Read("missing").find("<missing: cannot open"));
}

TEST_P(FileSystemContractTest, SameFileLooksThroughTheSpellingOfANameOnly) {
  FileSystem& fs = *fs_;
  ASSERT_TRUE(fs.CreateFolder("Backup").ok());
  ASSERT_TRUE(WriteFileDurably(fs, "Backup\\a.stb", Bytes{'a'}).ok());
  ASSERT_TRUE(WriteFileDurably(fs, "Backup\\b.stb", Bytes{'a'}).ok());
  EXPECT_TRUE(fs.SameFile("Backup\\a.stb", "Backup/./a.stb"));
  EXPECT_FALSE(fs.SameFile("Backup\\a.stb", "Backup\\b.stb"));  // equal bytes, other file
  // Equal spelling is not enough: the name must lead to an existing file.
  EXPECT_FALSE(fs.SameFile("missing", "missing"));
  EXPECT_FALSE(fs.SameFile("Backup", "Backup"));  // a folder is no file
}

TEST_P(FileSystemContractTest, SequentialReadDeliversTheWholeFileInPieces) {
  // 10000 is no multiple of 777 (12 full buffers leave 676 bytes), so a short last piece is
  // covered too.
  Bytes bytes(10000);
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<std::uint8_t>(i * 31);
  ASSERT_TRUE(WriteFileDurably(*fs_, "f", bytes).ok());
  std::unique_ptr<SequentialFile> file;
  ASSERT_TRUE(fs_->NewSequentialFile("f", &file).ok());
  Bytes read;
  std::uint8_t buffer[777];
  for (;;) {
    std::size_t got = 0;
    ASSERT_TRUE(file->Read(sizeof(buffer), buffer, &got).ok());
    // The end of the file is a successful read of zero bytes, not an error.
    if (got == 0) break;
    read.insert(read.end(), buffer, buffer + got);
  }
  EXPECT_EQ(bytes, read);
}

// Skipping goes on from the right place, whether the file system skips by
// itself or by reading (as a wrapper does), and past the end gives the end.
TEST_P(FileSystemContractTest, SequentialReadSkipsForward) {
  Bytes bytes(50000);
  // i * 7 alone repeats every 256 bytes; adding i / 256 makes each block differ, so a skip that
  // lands whole blocks off is noticed.
  for (std::size_t i = 0; i < bytes.size(); ++i)
    bytes[i] = static_cast<std::uint8_t>(i * 7 + i / 256);
  ASSERT_TRUE(WriteFileDurably(*fs_, "f", bytes).ok());
  // No fault is set, so this only adds a layer that passes calls on.
  FaultInjectingFileSystem wrapper(*fs_);
  for (FileSystem* fs : {fs_.get(), static_cast<FileSystem*>(&wrapper)}) {
    std::unique_ptr<SequentialFile> file;
    ASSERT_TRUE(fs->NewSequentialFile("f", &file).ok());
    std::uint8_t buffer[10];
    std::size_t got = 0;
    ASSERT_TRUE(file->Skip(0).ok());
    ASSERT_TRUE(file->Read(3, buffer, &got).ok());
    ASSERT_TRUE(file->Skip(40000).ok());
    ASSERT_TRUE(file->Read(sizeof buffer, buffer, &got).ok());
    ASSERT_EQ(sizeof buffer, got);
    // 3 bytes read and 40000 skipped put the start at 40003.
    EXPECT_EQ(Bytes(buffer, buffer + got), Bytes(bytes.begin() + 40003, bytes.begin() + 40013));
    // From 40013 this leads to 60013, beyond the 50000 bytes: the skip still succeeds, and the
    // read after it gets nothing.
    ASSERT_TRUE(file->Skip(20000).ok());
    ASSERT_TRUE(file->Read(sizeof buffer, buffer, &got).ok());
    EXPECT_EQ(0u, got);
  }
}

INSTANTIATE_TEST_SUITE_P(Kinds, FileSystemContractTest,
                         ::testing::Values("posix", "memory", "wrapped_posix", "wrapped_memory"));

}  // namespace
}  // namespace dbe
