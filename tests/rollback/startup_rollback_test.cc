/*
 * Checks StartupRollback against real temporary folders. Each test lays out files, opens a
 * PosixFileSystem and a DataBase on them, makes the call, then looks at the status, the `made`
 * flag and what is left on disk. `made` starts as the opposite of the expected value, so a call
 * that left it unset would fail the test.
 */
#include "rollback/startup_rollback.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>

#include "platform/posix_file_system.h"
#include "rollback_fixtures.h"

namespace dbe {
namespace {

using testing::Bytes;
using testing::TempFolder;
using testing::Uncompress;

TEST(StartupRollbackTest, FirstStartMakesARollbackEvenWithoutADataBase) {
  TempFolder folder;
  PosixFileSystem fs(folder.path());
  DataBase db(fs);
  db.DbPath = "stale\\";
  bool made = false;
  ASSERT_TRUE(StartupRollback(db, fs, &made).ok());
  EXPECT_TRUE(made);
  EXPECT_EQ(db.DbPath, "");
  EXPECT_EQ(testing::ToString(folder.Read("Backup.ini")), "Backup\\Backup0000.stb");
  Bytes content;
  ASSERT_TRUE(Uncompress(folder.Read("Backup/Backup0000.stb"), 100, &content));
  // The folder holds no data-base files, yet the archive still unpacks to 16 zero bytes.
  EXPECT_EQ(content, Bytes(16, 0));
}

TEST(StartupRollbackTest, LaterStartsMakeNothingButClearLeftovers) {
  TempFolder folder;
  testing::WriteFiles(folder, testing::SampleFiles(41));
  folder.Write("Backup.ini", "Backup\\Backup0000.stb");
  folder.Write("Backup/Backup0000.stb", "archive");
  // Taken before the two .tmp files are written, so the final comparison demands that both are
  // gone and that every other file kept its bytes.
  const auto before = folder.Snapshot();
  folder.Write("Backup/Backup.stb.tmp", "part of an archive");
  folder.Write("Backup.ini.tmp", "Backup\\Backup1.stb");
  PosixFileSystem fs(folder.path());
  DataBase db(fs);
  db.DbPath = "stale\\";
  bool made = true;
  ASSERT_TRUE(StartupRollback(db, fs, &made).ok());
  EXPECT_FALSE(made);
  EXPECT_EQ(db.DbPath, "");
  EXPECT_EQ(folder.Snapshot(), before);
}

TEST(StartupRollbackTest, AFailedRollbackIsReported) {
  TempFolder folder;
  // A plain file takes the name the archive's folder needs, so no archive can be written; a
  // Backup.ini would then name one that does not exist.
  folder.Write("Backup", "a file where the folder should be");
  PosixFileSystem fs(folder.path());
  DataBase db(fs);
  bool made = true;
  const Status status = StartupRollback(db, fs, &made);
  EXPECT_FALSE(status.ok());
  EXPECT_FALSE(made);
  EXPECT_FALSE(folder.Exists("Backup.ini"));
}

// While another program holds the folder, a start neither clears what may
// be that program's rollback being written nor makes a second first
// rollback beside it.
TEST(StartupRollbackTest, AnotherProgramHoldingTheFolder) {
  for (const bool has_ini : {true, false}) {
    SCOPED_TRACE(has_ini ? "Backup.ini exists" : "no Backup.ini");
    TempFolder folder;
    testing::WriteFiles(folder, testing::SampleFiles(42));
    if (has_ini) folder.Write("Backup.ini", "Backup\\Backup0000.stb");
    folder.Write("Backup/Backup.stb.tmp", "another program's archive being written");
    const auto before = folder.Snapshot();
    // A second PosixFileSystem on the same folder plays the other program; `lock` stays in scope
    // until the last check of the pass.
    PosixFileSystem other(folder.path());
    std::unique_ptr<FolderLock> lock;
    ASSERT_TRUE(other.LockFolder("", LockKind::kExclusive, &lock).ok());

    PosixFileSystem fs(folder.path());
    fs.set_lock_wait(std::chrono::milliseconds(50));
    DataBase db(fs);
    bool made = true;
    const Status status = StartupRollback(db, fs, &made);
    EXPECT_FALSE(made);
    // With Backup.ini present there is no rollback to make, so the held lock is no failure;
    // without it the start must report busy.
    EXPECT_EQ(status.ok(), has_ini);
    if (!has_ini) EXPECT_TRUE(status.busy()) << status.message();
    EXPECT_EQ(folder.Snapshot(), before);
  }
}

}  // namespace
}  // namespace dbe
