// A real process restores a rollback and is killed with SIGKILL at random
// moments; after each kill the next load must find all four old files or all
// four restored ones. The files a restore replaces are first kept in a
// safety archive: it exists whenever the restored files do, and always holds
// the old ones. Nothing else may be left in the folder once a start has
// cleared what a cut rollback leaves, and "Backup.ini" never changes.
#include <gtest/gtest.h>

#include <filesystem>

#include "db/database.h"
#include "db/load_database.h"
#include "demo_database.h"
#include "platform/posix_file_system.h"
#include "rollback/archive_names.h"
#include "rollback/rollback_archive.h"
#include "rollback_fixtures.h"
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
  ASSERT_TRUE(WriteDemoDataBase(fs, {.objects = 100, .seed = 21}).ok());
  std::string archive;
  ASSERT_TRUE(CreateRollback(fs, "", &archive).ok());
  const Files restored_files = folder.ReadFiles(DataBaseFileNames());
  ASSERT_TRUE(WriteDemoDataBase(fs, {.objects = 80, .seed = 22}).ok());
  const Files old_files = folder.ReadFiles(DataBaseFileNames());
  const Bytes ini = folder.Read("Backup.ini");
  const std::set<std::string> expected_names = folder.FileNames();
  const std::string safety_file = "Backup/Backup1.stb";
  DataBaseFiles old_in_order;
  for (std::size_t i = 0; i < old_in_order.size(); ++i)
    old_in_order[i] = old_files.at(kFileNames[i]);
  const Bytes old_content = ArchiveContent(old_in_order);

  int came_back_old = 0, came_back_restored = 0, kept_before_commit = 0;
  KillCampaign campaign;
  campaign.seed = 77;
  campaign.reset = [&] {
    for (const auto& [name, bytes] : old_files) folder.Write(name, bytes);
    std::filesystem::remove(folder / safety_file);
  };
  campaign.work = [&] {
    PosixFileSystem child_fs(folder.path());
    return RestoreRollback(child_fs, "", archive).ok();
  };
  campaign.check = [&](int kill_number) -> bool {
    DataBase db(fs);
    EXPECT_FALSE(LoadDataBase(db, "")) << "kill " << kill_number << ": " << db.LoadError.English();
    RemoveRollbackLeftovers(fs);
    const Files now = folder.ReadFiles(DataBaseFileNames());
    EXPECT_TRUE(now == old_files || now == restored_files)
        << "kill " << kill_number << " left a mixed data base";
    (now == old_files ? came_back_old : came_back_restored)++;

    std::set<std::string> names = folder.FileNames();
    const bool kept = names.erase(safety_file) == 1;
    EXPECT_EQ(expected_names, names) << "kill " << kill_number << " left a stray file";
    EXPECT_EQ(folder.Read("Backup.ini"), ini) << "kill " << kill_number;
    if (now == restored_files) EXPECT_TRUE(kept) << "kill " << kill_number;
    if (kept) {
      Bytes content;
      EXPECT_TRUE(Uncompress(folder.Read(safety_file), old_content.size(), &content) &&
                  content == old_content)
          << "kill " << kill_number << ": the safety archive does not hold the old files";
      if (now == old_files) ++kept_before_commit;
    }
    return now == restored_files;
  };
  const int interrupted = RunKillCampaign(campaign);
  std::printf(
      "%d kills, %d during the restore: %d came back old (%d with their safety archive), "
      "%d restored\n",
      campaign.kills, interrupted, came_back_old, kept_before_commit, came_back_restored);
  EXPECT_GT(came_back_old, 0);
  EXPECT_GT(came_back_restored, 0);
}

}  // namespace
}  // namespace dbe
