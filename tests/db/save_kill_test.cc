// A real process saves a data base and is killed with SIGKILL at random
// moments; after each kill the next load must find all four old files or all
// four new ones, and no temporary file may be left in the folder.
#include <gtest/gtest.h>

#include "db/load_database.h"
#include "db/save_database.h"
#include "demo_database.h"
#include "platform/posix_file_system.h"
#include "testing/kill_campaign.h"
#include "testing/temp_folder.h"

namespace dbe {
namespace {

using namespace dbe::testing;
using Files = std::map<std::string, Bytes>;

// Loads the folder, changes every 50th object and saves: what the process
// under test does until it is killed.
bool LoadChangeAndSave(const std::string& path) {
  PosixFileSystem fs(path);
  DataBase db(fs);
  if (LoadDataBase(db, "")) return false;
  for (std::uint32_t i = 0; i < db.RecCount(); i += 50) {
    TGXObject object;
    if (!DecodeObject(object, *db.DatImage, db.Recs[i].Offset, db.Recs[i].Size).ok()) return false;
    object.Fields.push_back(TData{7, 4, {1, 2, 3, 4}});
    std::uint32_t offset = 0, size = 0;
    if (!EncodeObject(object, *db.DatImage, &offset, &size).ok()) return false;
    db.Recs[i].Offset = offset;
    db.Recs[i].Size = size;
  }
  return SaveDataBase(db, "").ok();
}

TEST(SaveKillTest, KilledSavesLeaveAllOldOrAllNewFiles) {
  TempFolder folder;
  {
    PosixFileSystem fs(folder.path());
    ASSERT_TRUE(WriteDemoDataBase(fs, {.objects = 1500, .seed = 11}).ok());
  }
  const Files old_files = folder.ReadFiles(DataBaseFileNames());
  ASSERT_TRUE(LoadChangeAndSave(folder.path()));
  const Files new_files = folder.ReadFiles(DataBaseFileNames());
  ASSERT_NE(old_files, new_files);
  const std::set<std::string> expected_names = folder.FileNames();

  int came_back_old = 0, came_back_new = 0;
  KillCampaign campaign;
  campaign.reset = [&] {
    for (const auto& [name, bytes] : old_files) folder.Write(name, bytes);
  };
  campaign.work = [&] { return LoadChangeAndSave(folder.path()); };
  campaign.check = [&](int kill_number) -> bool {
    PosixFileSystem fs(folder.path());
    DataBase db(fs);
    EXPECT_FALSE(LoadDataBase(db, "")) << "kill " << kill_number << ": " << db.LoadError.English();
    const Files now = folder.ReadFiles(DataBaseFileNames());
    EXPECT_TRUE(now == old_files || now == new_files)
        << "kill " << kill_number << " left a mixed data base";
    (now == old_files ? came_back_old : came_back_new)++;
    EXPECT_EQ(expected_names, folder.FileNames()) << "kill " << kill_number << " left a stray file";
    return now == new_files;
  };
  const int interrupted = RunKillCampaign(campaign);
  std::printf("%d kills, %d during the save: %d came back old, %d new\n", campaign.kills,
              interrupted, came_back_old, came_back_new);
  EXPECT_GT(came_back_old, 0);
  EXPECT_GT(came_back_new, 0);
}

}  // namespace
}  // namespace dbe
