#include "platform/file_set_commit.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/posix_file_system.h"
#include "testing/fault_injecting_file_system.h"
#include "testing/temp_folder.h"

namespace dbe {
namespace {

using testing::Bytes;
using testing::TempFolder;
using Fault = FaultInjectingFileSystem::Fault;

FileSetPlan Plan() {
  return FileSetPlan{"set.journal", {{"a.dat", "a.dat.new"}, {"b.dat", "b.dat.new"}}};
}

const Bytes kOldA = {'o', 'l', 'd', 'A'};
const Bytes kOldB = {'o', 'l', 'd', 'B', 'B'};
const Bytes kNewA = {'n', 'e', 'w', 'A', 'A', 'A'};
const Bytes kNewB = {'n', 'B'};

void Prepare(const TempFolder& folder) {
  folder.Write("a.dat", kOldA);
  folder.Write("b.dat", kOldB);
  folder.Write("a.dat.new", kNewA);
  folder.Write("b.dat.new", kNewB);
}

std::map<std::string, Bytes> Old() { return {{"a.dat", kOldA}, {"b.dat", kOldB}}; }
std::map<std::string, Bytes> New() { return {{"a.dat", kNewA}, {"b.dat", kNewB}}; }

TEST(FileSetCommitTest, CommitReplacesEveryFileAndLeavesNothingBehind) {
  TempFolder folder;
  Prepare(folder);
  PosixFileSystem fs(folder.path());
  ASSERT_TRUE(CommitFileSet(fs, Plan()).ok());
  EXPECT_EQ(New(), folder.Snapshot());
}

// Every operation of a commit fails in turn: once, for good, or as if the
// process died there. Whatever happened, once the folder has been recovered
// it holds all old files or all new ones and nothing else; an old set is
// only allowed when the commit reported an error.
TEST(FileSetCommitTest, EveryFailurePointLeavesAllOldOrAllNew) {
  const struct {
    Fault fault;
    bool for_good;
  } kFaults[] = {{Fault::kIoError, false}, {Fault::kNoSpace, true}, {Fault::kCrash, true}};
  for (const auto& kind : kFaults) {
    for (int n = 1;; ++n) {
      TempFolder folder;
      Prepare(folder);
      PosixFileSystem real(folder.path());
      FaultInjectingFileSystem faulty(real);
      faulty.FailAt(n, kind.fault, kind.for_good);
      Status status = CommitFileSet(faulty, Plan());
      if (!faulty.fault_hit()) {
        EXPECT_TRUE(status.ok());
        EXPECT_GT(n, 5);
        break;
      }
      EXPECT_FALSE(status.ok()) << "step " << n << " failed silently";
      ASSERT_TRUE(RecoverFileSet(real, Plan()).ok()) << n;
      auto files = folder.Snapshot();
      EXPECT_TRUE(files == Old() || files == New())
          << "step " << n << " (" << faulty.log().back() << ") left a mixed folder";
    }
  }
}

TEST(FileSetCommitTest, RecoveryWithoutJournalDropsUncommittedFiles) {
  TempFolder folder;
  Prepare(folder);
  folder.Write("set.journal.tmp", Bytes{1, 2, 3});
  PosixFileSystem fs(folder.path());
  ASSERT_TRUE(RecoverFileSet(fs, Plan()).ok());
  EXPECT_EQ(Old(), folder.Snapshot());
}

TEST(FileSetCommitTest, DamagedJournalIsRefusedAndNothingChanges) {
  const Bytes kJournals[] = {
      {},                                   // empty
      {'D', 'B', 'E', 'J', 'R', 'N', 'L'},  // cut inside the magic
      Bytes(64, 0xAB),                      // foreign bytes
  };
  for (const Bytes& journal : kJournals) {
    TempFolder folder;
    Prepare(folder);
    folder.Write("set.journal", journal);
    auto before = folder.Snapshot();
    PosixFileSystem fs(folder.path());
    Status status = RecoverFileSet(fs, Plan());
    ASSERT_FALSE(status.ok());
    EXPECT_NE(std::string::npos, status.message().find("set.journal"));
    EXPECT_EQ(before, folder.Snapshot());
  }
}

TEST(FileSetCommitTest, JournalWhoseSizesDisagreeWithTheNewFilesIsRefused) {
  TempFolder folder;
  Prepare(folder);
  PosixFileSystem real(folder.path());
  FaultInjectingFileSystem faulty(real);
  // Stop right after the journal is in place, then change a new file behind
  // the journal's back: recovery must not put it in place.
  for (int n = 1;; ++n) {
    Prepare(folder);
    faulty.Reset();
    faulty.FailAt(n, Fault::kCrash, true);
    (void)CommitFileSet(faulty, Plan());
    if (faulty.log().back().rfind("rename set.journal.tmp", 0) == 0 ||
        faulty.log().back().rfind("sync folder", 0) == 0) {
      if (!folder.Exists("set.journal")) continue;
      folder.Write("b.dat.new", Bytes{'x'});
      Status status = RecoverFileSet(real, Plan());
      ASSERT_FALSE(status.ok());
      EXPECT_NE(std::string::npos, status.message().find("b.dat.new"));
      EXPECT_EQ(kOldB, folder.Read("b.dat"));
      return;
    }
    ASSERT_LT(n, 50);
  }
}

// Runs a commit that dies right after its journal is in place, leaving the
// new files under their temporary names for recovery to put in place.
void LeaveCommittedJournal(const TempFolder& folder) {
  PosixFileSystem real(folder.path());
  FaultInjectingFileSystem faulty(real);
  for (int n = 1; n < 50; ++n) {
    Prepare(folder);
    faulty.Reset();
    faulty.FailAt(n, Fault::kCrash, true);
    (void)CommitFileSet(faulty, Plan());
    if (folder.Exists("set.journal") && folder.Exists("b.dat.new")) return;
  }
  FAIL() << "no crash point left a journal";
}

// A link planted at a temporary name is never renamed into place: with a
// journal, recovery refuses and changes nothing; without one, the link goes
// as a stray name. The file it leads to is left alone either way.
TEST(FileSetCommitTest, RecoveryNeverPutsALinkInPlace) {
  for (bool journal : {true, false}) {
    TempFolder folder;
    TempFolder outside;
    outside.Write("planted", kNewB);  // the size the journal expects
    if (journal) {
      LeaveCommittedJournal(folder);
    } else {
      Prepare(folder);
    }
    folder.Remove("b.dat.new");
    ASSERT_EQ(0, ::symlink((outside / "planted").c_str(), (folder / "b.dat.new").c_str()));
    PosixFileSystem fs(folder.path());
    Status status = RecoverFileSet(fs, Plan());
    EXPECT_EQ(!journal, status.ok()) << status.message();
    if (journal)
      EXPECT_EQ(0u, status.message().find("b.dat.new: a symbolic link")) << status.message();
    struct stat st;
    ASSERT_EQ(0, ::lstat((folder / "b.dat").c_str(), &st));
    EXPECT_TRUE(S_ISREG(st.st_mode));
    EXPECT_EQ(kOldB, folder.Read("b.dat"));
    EXPECT_EQ(journal, ::lstat((folder / "b.dat.new").c_str(), &st) == 0);
    EXPECT_EQ((std::map<std::string, Bytes>{{"planted", kNewB}}), outside.Snapshot());
  }
}

// The commit puts nothing over a target that is a link, and while another
// program holds the folder it touches nothing at all, its files included.
TEST(FileSetCommitTest, LinkedTargetOrBusyFolderChangesNothing) {
  {
    TempFolder folder;
    Prepare(folder);
    folder.Remove("b.dat");
    ASSERT_EQ(0, ::symlink("a.dat", (folder / "b.dat").c_str()));
    PosixFileSystem fs(folder.path());
    Status status = CommitFileSet(fs, Plan());
    EXPECT_EQ(0u, status.message().find("b.dat is a symbolic link; nothing was replaced"))
        << status.message();
    EXPECT_EQ((std::map<std::string, Bytes>{{"a.dat", kOldA}}),
              folder.Snapshot());  // links left out
    struct stat st;
    ASSERT_EQ(0, ::lstat((folder / "b.dat").c_str(), &st));
    EXPECT_TRUE(S_ISLNK(st.st_mode));
  }
  {
    TempFolder folder;
    Prepare(folder);
    const auto before = folder.Snapshot();
    PosixFileSystem other(folder.path());
    std::unique_ptr<FolderLock> held;
    ASSERT_TRUE(other.LockFolder("", LockKind::kExclusive, &held).ok());
    PosixFileSystem fs(folder.path());
    fs.set_lock_wait(std::chrono::milliseconds(0));
    EXPECT_TRUE(CommitFileSet(fs, Plan()).busy());
    EXPECT_TRUE(RecoverFileSet(fs, Plan()).busy());
    EXPECT_EQ(before, folder.Snapshot());
  }
}

// Each new file takes the permission bits of the file it replaces.
TEST(FileSetCommitTest, NewFilesTakeTheModesOfTheOldOnes) {
  TempFolder folder;
  Prepare(folder);
  ASSERT_EQ(0, ::chmod((folder / "a.dat").c_str(), 0600));
  ASSERT_EQ(0, ::chmod((folder / "b.dat").c_str(), 0664));
  PosixFileSystem fs(folder.path());
  ASSERT_TRUE(CommitFileSet(fs, Plan()).ok());
  EXPECT_EQ(New(), folder.Snapshot());
  struct stat a, b;
  ASSERT_EQ(0, ::stat((folder / "a.dat").c_str(), &a));
  ASSERT_EQ(0, ::stat((folder / "b.dat").c_str(), &b));
  EXPECT_EQ(0600u, a.st_mode & 07777);
  EXPECT_EQ(0664u, b.st_mode & 07777);
}

}  // namespace
}  // namespace dbe
