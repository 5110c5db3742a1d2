// Every file operation of making and of restoring a rollback is made to fail
// in turn: once, for good (a full disk), and as a crash. Whatever the step,
// the caller gets an error, and the folder holds what it held before or,
// past the point where the operation commits, what it was meant to hold.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <map>
#include <string>

#include "platform/posix_file_system.h"
#include "rollback/rollback_archive.h"
#include "rollback_fixtures.h"
#include "testing/fault_injecting_file_system.h"

namespace dbe {
namespace {

using testing::ArchiveContent;
using testing::Bytes;
using testing::Compress;
using testing::RecoverAsAtStart;
using testing::SampleFiles;
using testing::TempFolder;
using testing::WriteFiles;
using Fault = FaultInjectingFileSystem::Fault;
using Snapshot = std::map<std::string, Bytes>;

struct FaultCase {
  const char* what;
  Fault fault;
  bool for_good;
};
constexpr FaultCase kFaultCases[] = {
    {"I/O error once", Fault::kIoError, false},
    {"disk full for good", Fault::kNoSpace, true},
    {"crash", Fault::kCrash, false},
};

// The 1-based number of the first logged operation that starts with `what`.
int StepOf(const std::vector<std::string>& log, const std::string& what) {
  for (std::size_t i = 0; i < log.size(); ++i) {
    if (log[i].rfind(what, 0) == 0) return static_cast<int>(i) + 1;
  }
  ADD_FAILURE() << "no step " << what;
  return 0;
}

using FolderSetup = std::function<void(const TempFolder&)>;
using Operation = std::function<Status(FileSystem&)>;

struct Outcome {
  Snapshot before;
  Snapshot after;
  std::vector<std::string> log;
};

Outcome RunHealthy(const FolderSetup& setup, const Operation& operation) {
  Outcome outcome;
  TempFolder folder;
  setup(folder);
  outcome.before = folder.Snapshot();
  PosixFileSystem real(folder.path());
  FaultInjectingFileSystem fs(real);
  const Status status = operation(fs);
  EXPECT_TRUE(status.ok()) << status.message();
  outcome.after = folder.Snapshot();
  outcome.log = fs.log();
  return outcome;
}

// Runs the operation with a fault at step 1, 2, ... until it gets through
// without meeting the fault; `expect` checks the folder after each failure.
void ForEveryStep(const FaultCase& c, const FolderSetup& setup, const Operation& operation,
                  const Snapshot& after,
                  const std::function<void(int step, const TempFolder&)>& expect) {
  for (int n = 1; n < 1000; ++n) {
    SCOPED_TRACE(std::string(c.what) + " at step " + std::to_string(n));
    TempFolder folder;
    setup(folder);
    PosixFileSystem real(folder.path());
    FaultInjectingFileSystem fs(real);
    fs.FailAt(n, c.fault, c.for_good);
    const Status status = operation(fs);
    if (!fs.fault_hit()) {
      ASSERT_TRUE(status.ok()) << status.message();
      EXPECT_EQ(folder.Snapshot(), after);
      std::printf("%s: %d failure points tried\n", c.what, n - 1);
      return;
    }
    // "Options.ini" is optional: one that cannot be read counts as absent.
    if (status.ok() && fs.log()[n - 1].rfind("open Options.ini", 0) == 0) {
      EXPECT_EQ(folder.Snapshot(), after);
      continue;
    }
    ASSERT_FALSE(status.ok()) << "step " << fs.log()[n - 1] << " failed unreported";
    expect(n, folder);
  }
  FAIL() << "the operation never got through";
}

TEST(CreateRollbackFaultTest, EveryStepFailsCleanly) {
  const FolderSetup setup = [](const TempFolder& folder) {
    WriteFiles(folder, SampleFiles(21, 20));
    folder.Write("Backup/Backup0000.stb", Compress(ArchiveContent(SampleFiles(22))));
    folder.Write("Backup.ini", "Backup\\Backup0000.stb");
  };
  const Operation create = [](FileSystem& fs) {
    std::string name;
    return CreateRollback(fs, "", &name);
  };
  const Outcome healthy = RunHealthy(setup, create);
  ASSERT_EQ(healthy.after.size(), healthy.before.size() + 1);
  const int archive_named = StepOf(healthy.log, "rename Backup\\Backup.stb.tmp");
  const int committed = StepOf(healthy.log, "rename Backup.ini.tmp to Backup.ini");
  ASSERT_LT(archive_named, committed);
  // Past the archive's rename a failed clean-up can leave the complete new
  // archive behind, with "Backup.ini" still naming the old one.
  Snapshot orphan = healthy.before;
  orphan["Backup/Backup1.stb"] = healthy.after.at("Backup/Backup1.stb");

  for (const FaultCase& c : kFaultCases) {
    ForEveryStep(c, setup, create, healthy.after, [&](int n, const TempFolder& folder) {
      if (c.fault == Fault::kIoError) {
        // One failure, then a working disk: the operation cleans up itself.
        EXPECT_EQ(folder.Snapshot(), n <= committed ? healthy.before : healthy.after);
        return;
      }
      RecoverAsAtStart(folder);
      if (n <= archive_named) {
        EXPECT_EQ(folder.Snapshot(), healthy.before);
      } else if (n <= committed) {
        EXPECT_EQ(folder.Snapshot(), orphan);
      } else {
        EXPECT_EQ(folder.Snapshot(), healthy.after);
      }
    });
  }
}

TEST(RestoreRollbackFaultTest, EveryStepLeavesAllOldOrAllNewFiles) {
  const Bytes archive = Compress(ArchiveContent(SampleFiles(31, 20)));
  const FolderSetup setup = [&](const TempFolder& folder) {
    WriteFiles(folder, SampleFiles(32, 10));
    folder.Write("Backup/Backup0000.stb", archive);
    folder.Write("Backup.ini", "Backup\\Backup0000.stb");
  };
  const Operation restore = [](FileSystem& fs) {
    std::string name;
    return RestoreLastRollback(fs, "", &name);
  };
  const Outcome healthy = RunHealthy(setup, restore);
  ASSERT_NE(healthy.after, healthy.before);
  // The files the restore replaced are kept in an archive of their own,
  // which "Backup.ini" does not name.
  ASSERT_EQ(healthy.after.size(), healthy.before.size() + 1);
  const Bytes& safety = healthy.after.at("Backup/Backup1.stb");
  Bytes content;
  ASSERT_TRUE(testing::Uncompress(safety, 100000, &content));
  EXPECT_EQ(content, ArchiveContent(SampleFiles(32, 10)));
  EXPECT_EQ(healthy.after.at("Backup.ini"), healthy.before.at("Backup.ini"));
  const int safety_named = StepOf(healthy.log, "rename Backup\\Backup.stb.tmp to Backup\\Backup1");
  const int committed = StepOf(healthy.log, "rename db.journal.tmp to db.journal");
  ASSERT_LT(safety_named, committed);
  // A crash between the two leaves the old files and their safety archive.
  Snapshot kept = healthy.before;
  kept["Backup/Backup1.stb"] = safety;

  for (const FaultCase& c : kFaultCases) {
    ForEveryStep(c, setup, restore, healthy.after, [&](int n, const TempFolder& folder) {
      if (c.fault == Fault::kIoError && n <= committed) {
        // One failure, then a working disk: the restore takes its safety archive back.
        EXPECT_EQ(folder.Snapshot(), healthy.before);
        return;
      }
      RecoverAsAtStart(folder);
      if (n <= safety_named) {
        EXPECT_EQ(folder.Snapshot(), healthy.before);
      } else if (n <= committed) {
        EXPECT_EQ(folder.Snapshot(), kept);
      } else {
        EXPECT_EQ(folder.Snapshot(), healthy.after);
      }
    });
  }
}

}  // namespace
}  // namespace dbe
