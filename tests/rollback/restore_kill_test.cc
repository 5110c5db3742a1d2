// A real process restores a rollback and is killed with SIGKILL at random
// moments; after each kill the next load must find all four old files or all
// four restored ones, and no temporary file may be left in the folder.
#include <gtest/gtest.h>

#include "db/database.h"
#include "db/load_database.h"
#include "demo_database.h"
#include "platform/posix_file_system.h"
#include "rollback/rollback_archive.h"
#include "testing/kill_campaign.h"
#include "testing/temp_folder.h"

namespace dbe {
namespace {

using namespace dbe::testing;
using Files = std::map<std::string, Bytes>;

TEST(RestoreKillTest, KilledRestoresLeaveAllOldOrAllRestoredFiles) {
  TempFolder folder;
  PosixFileSystem fs(folder.path());
  // The archive holds one data base; the folder then gets another.
  ASSERT_TRUE(WriteDemoDataBase(fs, {.objects = 1500, .seed = 21}).ok());
  std::string archive;
  ASSERT_TRUE(CreateRollback(fs, "", &archive).ok());
  const Files restored_files = folder.ReadFiles(DataBaseFileNames());
  ASSERT_TRUE(WriteDemoDataBase(fs, {.objects = 1200, .seed = 22}).ok());
  const Files old_files = folder.ReadFiles(DataBaseFileNames());
  const std::set<std::string> expected_names = folder.FileNames();

  int came_back_old = 0, came_back_restored = 0;
  KillCampaign campaign;
  campaign.seed = 77;
  campaign.reset = [&] {
    for (const auto& [name, bytes] : old_files) folder.Write(name, bytes);
  };
  campaign.work = [&] {
    PosixFileSystem child_fs(folder.path());
    return RestoreRollback(child_fs, "", archive).ok();
  };
  campaign.check = [&](int kill_number) -> bool {
    DataBase db(fs);
    EXPECT_FALSE(LoadDataBase(db, "")) << "kill " << kill_number << ": " << db.LoadError;
    const Files now = folder.ReadFiles(DataBaseFileNames());
    EXPECT_TRUE(now == old_files || now == restored_files)
        << "kill " << kill_number << " left a mixed data base";
    (now == old_files ? came_back_old : came_back_restored)++;
    EXPECT_EQ(expected_names, folder.FileNames()) << "kill " << kill_number << " left a stray file";
    return now == restored_files;
  };
  const int interrupted = RunKillCampaign(campaign);
  std::printf("%d kills, %d during the restore: %d came back old, %d restored\n", campaign.kills,
              interrupted, came_back_old, came_back_restored);
  EXPECT_GT(came_back_old, 0);
  EXPECT_GT(came_back_restored, 0);
}

}  // namespace
}  // namespace dbe
