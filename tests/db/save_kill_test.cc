// A real process saves a data base and is killed with SIGKILL at random
// moments; after each kill the next load must find all four old files or all
// four new ones, and no temporary file may be left in the folder.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <random>
#include <thread>

#include "db/load_database.h"
#include "db/save_database.h"
#include "demo_database.h"
#include "platform/posix_file_system.h"
#include "testing/temp_folder.h"

namespace dbe {
namespace {

using namespace dbe::testing;
using Files = std::map<std::string, Bytes>;

constexpr int kKills = 200;

// Loads the folder, changes every 50th object and saves: what the process
// under test does until it is killed.
bool LoadChangeAndSave(const std::string& path) {
  PosixFileSystem fs(path);
  DataBase db(fs);
  if (LoadDataBase(db, "")) return false;
  for (std::uint32_t i = 0; i < db.RecCount; i += 50) {
    TGXObject object;
    if (!DecodeObject(object, *db.DatImage, db.Recs[i].Offset, db.Recs[i].Size).ok()) return false;
    object.Fields.push_back(TData{7, 4, {1, 2, 3, 4}});
    object.Count++;
    std::uint32_t offset = 0, size = 0;
    if (!EncodeObject(object, *db.DatImage, &offset, &size).ok()) return false;
    db.Recs[i].Offset = offset;
    db.Recs[i].Size = size;
  }
  return SaveDataBase(db, "").ok();
}

Files DataBaseFiles(const TempFolder& folder) {
  Files files;
  for (const std::string& name : DataBaseFileNames()) files[name] = folder.Read(name);
  return files;
}

void PutFiles(const TempFolder& folder, const Files& files) {
  for (const auto& [name, bytes] : files) folder.Write(name, bytes);
}

TEST(SaveKillTest, KilledSavesLeaveAllOldOrAllNewFiles) {
  TempFolder folder;
  {
    PosixFileSystem fs(folder.path());
    ASSERT_TRUE(WriteDemoDataBase(fs, {.objects = 1500, .seed = 11}).ok());
  }
  const Files old_files = DataBaseFiles(folder);
  const auto started = std::chrono::steady_clock::now();
  ASSERT_TRUE(LoadChangeAndSave(folder.path()));
  const auto save_time = std::chrono::steady_clock::now() - started;
  const Files new_files = DataBaseFiles(folder);
  ASSERT_NE(old_files, new_files);
  const std::set<std::string> expected_names = [&] {
    std::set<std::string> names;
    for (const auto& [name, bytes] : folder.Snapshot()) names.insert(name);
    return names;
  }();

  std::mt19937 rng(2024);
  const auto window = std::chrono::duration_cast<std::chrono::microseconds>(save_time).count();
  std::uniform_int_distribution<long> delay(0, window + window / 4);
  int came_back_old = 0, came_back_new = 0, interrupted = 0;
  for (int kill_number = 0; kill_number < kKills; ++kill_number) {
    PutFiles(folder, old_files);
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) ::_exit(LoadChangeAndSave(folder.path()) ? 0 : 1);
    std::this_thread::sleep_for(std::chrono::microseconds(delay(rng)));
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (WIFSIGNALED(status)) ++interrupted;

    PosixFileSystem fs(folder.path());
    DataBase db(fs);
    ASSERT_FALSE(LoadDataBase(db, "")) << "kill " << kill_number << ": " << db.LoadError;
    const Files now = DataBaseFiles(folder);
    ASSERT_TRUE(now == old_files || now == new_files)
        << "kill " << kill_number << " left a mixed data base";
    (now == old_files ? came_back_old : came_back_new)++;
    std::set<std::string> names;
    for (const auto& [name, bytes] : folder.Snapshot()) names.insert(name);
    ASSERT_EQ(expected_names, names) << "kill " << kill_number << " left a stray file";
  }
  std::printf("%d kills, %d during the save: %d came back old, %d new\n", kKills, interrupted,
              came_back_old, came_back_new);
  EXPECT_GT(came_back_old, 0);
  EXPECT_GT(came_back_new, 0);
}

}  // namespace
}  // namespace dbe
