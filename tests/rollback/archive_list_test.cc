/*
 * Checks how the rollback archives in the Backup folder are listed and how the name in Backup.ini
 * is reported with them. The archives and that name are independent: a Backup.ini without a usable
 * name is noted in last_problem while the call succeeds and the list is filled. Having neither is
 * a normal, empty result.
 */
#include "rollback/archive_list.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/posix_file_system.h"
#include "rollback_fixtures.h"

namespace dbe {
namespace {

using testing::Bytes;
using testing::TempFolder;

TEST(ListRollbackArchivesTest, ListsArchivesInNumberOrderWithSizes) {
  TempFolder folder;
  folder.Write("Backup/Backup10.stb", Bytes(10, 0));
  folder.Write("Backup/Backup2.stb", Bytes(2, 0));
  folder.Write("Backup/BACKUP1.STB", Bytes(1, 0));
  folder.Write("Backup/Backup0000.stb", Bytes(5, 0));
  folder.Write("Backup/old copy.stb", Bytes(7, 0));
  folder.Write("Backup/Backup.stb.tmp", Bytes(3, 0));
  folder.Write("Backup/notes.txt", Bytes(4, 0));
  // A folder with an archive's name; it must be left out, like the .tmp and .txt files above.
  std::filesystem::create_directory(folder / "Backup/Backup3.stb");
  folder.Write("Backup.ini", "Backup\\Backup2.stb\r\n");
  PosixFileSystem fs(folder.path());

  RollbackList list;
  ASSERT_TRUE(ListRollbackArchives(fs, &list).ok());
  EXPECT_EQ(list.last, "Backup\\Backup2.stb");
  std::vector<std::pair<std::string, std::uint64_t>> got;
  for (const RollbackArchiveInfo& info : list.archives) got.emplace_back(info.name, info.size);
  const std::vector<std::pair<std::string, std::uint64_t>> expected = {
      {"Backup\\Backup0000.stb", 5},
      {"Backup\\BACKUP1.STB", 1},
      {"Backup\\Backup2.stb", 2},
      {"Backup\\Backup10.stb", 10},
      {"Backup\\old copy.stb", 7}};
  // The order is by number, 0, 1, 2, 10, where plain text order would put 10 before 2. Names
  // without a number follow, and the letter case found on disk is kept.
  EXPECT_EQ(got, expected);
}

TEST(ListRollbackArchivesTest, ABadBackupIniStillListsTheArchives) {
  TempFolder folder;
  folder.Write("Backup/Backup0000.stb", Bytes(5, 0));
  // The file exists but its only line is empty, so there is no name to take from it.
  folder.Write("Backup.ini", "\r\n");
  PosixFileSystem fs(folder.path());
  RollbackList list;
  ASSERT_TRUE(ListRollbackArchives(fs, &list).ok());
  EXPECT_EQ(list.archives.size(), 1u);
  EXPECT_EQ(list.last, "");
  EXPECT_NE(list.last_problem.English().find("Backup.ini"), std::string::npos);
}

TEST(ListRollbackArchivesTest, NoRollbacksYet) {
  TempFolder folder;
  PosixFileSystem fs(folder.path());
  RollbackList list;
  // Left over from an earlier use; the call must clear it even when it finds nothing.
  list.last = "stale";
  ASSERT_TRUE(ListRollbackArchives(fs, &list).ok());
  EXPECT_TRUE(list.archives.empty());
  EXPECT_EQ(list.last, "");
  EXPECT_TRUE(list.last_problem.empty());
}

}  // namespace
}  // namespace dbe
