/*
 * Checks how the next rollback archive gets its name, how "Backup.ini" is read and written, and
 * how temporary files of an unfinished rollback are cleared away. The tests work on real temporary
 * folders: each lays out files, folders or links first, then opens a PosixFileSystem on that
 * folder, calls one function, and looks at the result on disk. Names passed to and returned by the
 * functions use a backslash, while the set-up reaches the same places with a forward slash, so the
 * tests also rely on the file system mapping one to the other.
 */
#include "rollback/archive_names.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/posix_file_system.h"
#include "rollback_fixtures.h"

namespace dbe {
namespace {

using testing::Bytes;
using testing::TempFolder;

// One row of the naming table. A row with `folder` false has to leave its lists empty, because the
// loop creates folders and links directly under "Backup" and that fails when the parent is
// missing.
struct NamingCase {
  const char* what;
  bool folder;
  std::vector<const char*> files;    // already in Backup/
  std::vector<const char*> folders;  // folders in Backup/
  const char* expected;
  // Last and with a default, so that rows without links can leave it out.
  std::vector<const char*> links = {};  // links in Backup/ that lead nowhere
};

TEST(ChooseArchiveNameTest, TakesTheFirstFreeName) {
  // The expected rule: number 0 is spelled "0000", later numbers carry no padding, and the lowest
  // free one wins. With "Backup0000.stb" and "Backup2.stb" present, 0 is taken and 1 is free, so
  // the answer is "Backup1.stb", not 3. "Backup0001.stb" is not the spelling of 1 and so does not
  // occupy it.
  const NamingCase cases[] = {
      {"no Backup folder", false, {}, {}, "Backup\\Backup0000.stb"},
      {"empty folder", true, {}, {}, "Backup\\Backup0000.stb"},
      {"second archive", true, {"Backup0000.stb"}, {}, "Backup\\Backup1.stb"},
      {"gap is filled", true, {"Backup0000.stb", "Backup2.stb"}, {}, "Backup\\Backup1.stb"},
      {"after the gap",
       true,
       {"Backup0000.stb", "Backup1.stb", "Backup2.stb"},
       {},
       "Backup\\Backup3.stb"},
      {"deleted first archive", true, {"Backup1.stb", "Backup2.stb"}, {}, "Backup\\Backup0000.stb"},
      {"zero-padded names are not numbers",
       true,
       {"Backup0000.stb", "Backup0001.stb"},
       {},
       "Backup\\Backup1.stb"},
      // An archive cannot replace a folder or a link, so they take their names.
      {"a folder takes a name", true, {"Backup0000.stb"}, {"Backup1.stb"}, "Backup\\Backup2.stb"},
      {"a folder takes the first name", true, {}, {"Backup0000.stb"}, "Backup\\Backup1.stb"},
      {"a link takes a name", true, {}, {}, "Backup\\Backup1.stb", {"Backup0000.stb"}},
      {"other files do not count",
       true,
       {"Backup0000.stb", "Backup1.stb.tmp", "Backup1"},
       {},
       "Backup\\Backup1.stb"},
  };
  for (const NamingCase& c : cases) {
    SCOPED_TRACE(c.what);
    TempFolder folder;
    if (c.folder) std::filesystem::create_directory(folder / "Backup");
    for (const char* name : c.files) folder.Write(std::string("Backup/") + name, "x");
    for (const char* name : c.folders) {
      std::filesystem::create_directory(folder / (std::string("Backup/") + name));
    }
    for (const char* name : c.links) {
      // The target "nowhere" is not created, so the link dangles. A check that followed links
      // would report the name as free, yet the row expects it to be taken.
      std::filesystem::create_symlink(folder / "nowhere", folder / (std::string("Backup/") + name));
    }
    PosixFileSystem fs(folder.path());
    EXPECT_EQ(ChooseArchiveName(fs), c.expected);
  }
}

TEST(ChooseArchiveNameTest, NumbersGrowPast9999) {
  TempFolder folder;
  std::filesystem::create_directory(folder / "Backup");
  // ASSERT_GE returns from the lambda, not from the test, and compiles here because the lambda
  // returns void.
  auto touch = [&](const std::string& name) {
    const int fd = ::open((folder / ("Backup/" + name)).c_str(), O_CREAT | O_WRONLY, 0644);
    ASSERT_GE(fd, 0);
    ::close(fd);
  };
  touch("Backup0000.stb");
  // Number 0 is touched separately above, since to_string(0) would give "Backup0.stb". Together
  // that makes 10000 taken names, 0 to 9999, and the next one needs a fifth digit.
  for (int n = 1; n <= 9999; ++n) touch("Backup" + std::to_string(n) + ".stb");
  PosixFileSystem fs(folder.path());
  EXPECT_EQ(ChooseArchiveName(fs), "Backup\\Backup10000.stb");
}

struct IniCase {
  const char* what;
  // A std::string rather than a char pointer, because one row holds a NUL inside its content.
  std::string content;
  const char* expected;  // nullptr: an error
};

TEST(ReadBackupIniTest, TakesTheFirstLine) {
  // The NUL row passes its length by hand: 18 characters of name, the NUL and the "x" make 20.
  // Without the length the string would stop at the NUL and the row would test nothing beyond the
  // bare name.
  const IniCase cases[] = {
      {"bare name", "Backup\\Backup3.stb", "Backup\\Backup3.stb"},
      {"CR LF and more text", "Backup\\Backup3.stb\r\nBackup\\Backup9.stb\r\n",
       "Backup\\Backup3.stb"},
      {"LF", "Backup\\Backup3.stb\nx", "Backup\\Backup3.stb"},
      {"CR", "Backup\\Backup3.stb\rx", "Backup\\Backup3.stb"},
      {"NUL", std::string("Backup\\Backup3.stb\0x", 20), "Backup\\Backup3.stb"},
      {"Windows-1251 bytes kept", "Backup\\\xCE\xF2\xEA\xE0\xF2.stb",
       "Backup\\\xCE\xF2\xEA\xE0\xF2.stb"},
      {"any path", "../elsewhere/old.stb", "../elsewhere/old.stb"},
      {"empty", "", nullptr},
      {"starts with a line end", "\r\nBackup\\Backup3.stb", nullptr},
      {"one long line", std::string(kMaxBackupIniLine + 1, 'a'), nullptr},
  };
  for (const IniCase& c : cases) {
    SCOPED_TRACE(c.what);
    TempFolder folder;
    folder.Write("Backup.ini", c.content);
    PosixFileSystem fs(folder.path());
    // Starts out non-empty so that the error rows can show that a failed read clears the output.
    std::string name = "stale";
    const Status status = ReadBackupIni(fs, &name);
    if (c.expected == nullptr) {
      EXPECT_FALSE(status.ok());
      EXPECT_NE(status.message().find("Backup.ini"), std::string::npos) << status.message();
      EXPECT_EQ(name, "");
    } else {
      ASSERT_TRUE(status.ok()) << status.message();
      EXPECT_EQ(name, c.expected);
    }
  }
}

TEST(ReadBackupIniTest, MissingFileSaysNoRollbackWasMade) {
  TempFolder folder;
  PosixFileSystem fs(folder.path());
  std::string name;
  const Status status = ReadBackupIni(fs, &name);
  ASSERT_FALSE(status.ok());
  EXPECT_NE(status.message().find("no rollback has been made"), std::string::npos);
}

TEST(WriteBackupIniTest, HoldsExactlyTheNameAndReplacesALongerOne) {
  TempFolder folder;
  // Longer than the 18 bytes written next, so that an overwrite in place without cutting the file
  // would leave a tail for the comparison below to find.
  folder.Write("Backup.ini", "Backup\\Backup0000.stb\r\nold second line");
  PosixFileSystem fs(folder.path());
  bool replaced = false;
  ASSERT_TRUE(WriteBackupIni(fs, "Backup\\Backup1.stb", &replaced).ok());
  EXPECT_TRUE(replaced);
  // Compares the whole file, which also shows that no line end is added after the name.
  EXPECT_EQ(testing::ToString(folder.Read("Backup.ini")), "Backup\\Backup1.stb");
  EXPECT_FALSE(folder.Exists("Backup.ini.tmp"));
}

TEST(RemoveRollbackLeftoversTest, RemovesOnlyTheTemporaryFiles) {
  TempFolder folder;
  folder.Write("Backup/Backup.stb.tmp", "partial");
  folder.Write("Backup/Backup0000.stb", "archive");
  folder.Write("Backup.ini.tmp", "Backup\\Backup7.stb");
  folder.Write("Backup.ini", "Backup\\Backup0000.stb");
  PosixFileSystem fs(folder.path());
  RemoveRollbackLeftovers(fs);
  const auto files = folder.Snapshot();
  // A count of two plus the two names below leaves no room for either temporary file.
  EXPECT_EQ(files.size(), 2u);
  EXPECT_TRUE(files.count("Backup/Backup0000.stb"));
  EXPECT_TRUE(files.count("Backup.ini"));
}

// The leftovers may be another program's rollback being written, so they are
// removed only under the folder's lock; and they are removed as names, never
// through a link.
TEST(RemoveRollbackLeftoversTest, OnlyUnderTheLockAndNeverThroughALink) {
  struct Case {
    const char* what;
    bool held_by_another;
    bool linked_names;   // the leftover names are links to files elsewhere
    bool linked_backup;  // "Backup" is a link to a folder elsewhere
    // Which of the two temporary names are still there after the call.
    std::set<std::string> left;
  };
  // In the last row the plain "Backup.ini.tmp" goes, but the file reached through the linked
  // "Backup" stays, since it belongs to another folder.
  const Case cases[] = {
      {"another program holds the folder",
       true,
       false,
       false,
       {"Backup/Backup.stb.tmp", "Backup.ini.tmp"}},
      {"links at the names", false, true, false, {}},
      {"Backup is a link", false, false, true, {"Backup/Backup.stb.tmp"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempFolder folder;
    TempFolder elsewhere;
    if (c.linked_backup) {
      elsewhere.Write("Backup.stb.tmp", "a file of another folder");
      std::filesystem::create_directory_symlink(elsewhere.path(), folder / "Backup");
    } else if (c.linked_names) {
      elsewhere.Write("a", "kept");
      elsewhere.Write("b", "kept");
      std::filesystem::create_directory(folder / "Backup");
      std::filesystem::create_symlink(elsewhere / "a", folder / "Backup/Backup.stb.tmp");
      std::filesystem::create_symlink(elsewhere / "b", folder / "Backup.ini.tmp");
    } else {
      folder.Write("Backup/Backup.stb.tmp", "partial");
    }
    // In the linked case this name is already a link into `elsewhere`, so writing here would
    // disturb what the case has set up.
    if (!c.linked_names) folder.Write("Backup.ini.tmp", "Backup\\Backup7.stb");
    const auto elsewhere_before = elsewhere.Snapshot();
    PosixFileSystem other(folder.path());
    std::unique_ptr<FolderLock> lock;
    // A second file system object stands in for the other program. The lock lives until the end of
    // this round, so it is still held while the leftovers are cleared.
    if (c.held_by_another) ASSERT_TRUE(other.LockFolder("", LockKind::kExclusive, &lock).ok());

    PosixFileSystem fs(folder.path());
    RemoveRollbackLeftovers(fs);
    std::set<std::string> left;
    for (const char* name : {"Backup/Backup.stb.tmp", "Backup.ini.tmp"}) {
      // symlink_status() looks at the last name itself, so a link left behind counts even when its
      // target is gone. Links earlier in the path are followed, which is how the file behind a
      // linked "Backup" is seen.
      if (std::filesystem::symlink_status(folder / name).type() !=
          std::filesystem::file_type::not_found) {
        left.insert(name);
      }
    }
    EXPECT_EQ(left, c.left);
    EXPECT_EQ(elsewhere.Snapshot(), elsewhere_before);
    EXPECT_EQ(fs.lock_wait(), kDefaultLockWait);  // the short wait was only for this
  }
}

}  // namespace
}  // namespace dbe
