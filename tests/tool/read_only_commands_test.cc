// The commands that only read (list, show, check, export, diff) change no
// byte in any folder: not while another program holds the folder, and not
// when a save was cut short there, which they read as it will be once it is
// finished.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <sstream>

#include "db/load_database.h"
#include "testing/fault_injecting_file_system.h"
#include "tool/check_command.h"
#include "tool/diff_command.h"
#include "tool/export_command.h"
#include "tool/list_command.h"
#include "tool/object_commands.h"
#include "tool/show_command.h"
#include "tool_fixture.h"

namespace dbe::testing {
namespace {

struct ReadOnlyCommand {
  const char* name;
  // Runs the command in ctx; `other` is a second folder for diff.
  std::function<int(ToolContext&, const std::string& other)> run;
};

const ReadOnlyCommand kCommands[] = {
    {"list", [](ToolContext& ctx, const std::string&) { return ListCommand(ctx, {}); }},
    {"show", [](ToolContext& ctx, const std::string&) { return ShowCommand(ctx, {"0"}); }},
    {"check", [](ToolContext& ctx, const std::string&) { return CheckCommand(ctx); }},
    {"export", [](ToolContext& ctx, const std::string&) { return ExportCommand(ctx, {}); }},
    {"export csv",
     [](ToolContext& ctx, const std::string&) { return ExportCommand(ctx, {.Format = "csv"}); }},
    {"diff", [](ToolContext& ctx, const std::string& other) {
       return DiffCommand(ctx, {.Other = other});
     }}};

struct Outcome {
  int status = -1;
  std::string out, err;
};

Outcome RunIn(const std::string& folder, const ReadOnlyCommand& command, const std::string& other,
              std::chrono::milliseconds wait = kDefaultLockWait) {
  PosixFileSystem fs(folder);
  fs.set_lock_wait(wait);
  std::ostringstream out, err;
  ToolContext ctx{fs, folder, out, err};
  Outcome outcome;
  outcome.status = command.run(ctx, other);
  outcome.out = out.str();
  outcome.err = err.str();
  return outcome;
}

TEST(ReadOnlyCommandsTest, ABusyFolderIsAnErrorAfterTheWaitAndNothingIsWritten) {
  DemoFolder here(40, 2), there(40, 3);
  for (const DemoFolder* held_folder : {&here, &there}) {
    PosixFileSystem holder(held_folder->path());
    std::unique_ptr<FolderLock> held;
    ASSERT_TRUE(holder.LockFolder("", LockKind::kExclusive, &held).ok());
    for (const ReadOnlyCommand& command : kCommands) {
      // Only diff reads the other folder.
      if (held_folder == &there && std::string(command.name) != "diff") continue;
      SCOPED_TRACE(std::string(command.name) + (held_folder == &here ? " here" : " there"));
      const auto before_here = here.folder().Snapshot();
      const auto before_there = there.folder().Snapshot();
      const auto start = std::chrono::steady_clock::now();
      const Outcome run = RunIn(here.path(), command, there.path(), std::chrono::milliseconds(300));
      // It waits as the writers do before it gives up.
      EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(300));
      EXPECT_EQ(run.status, kExitError);
      EXPECT_EQ(run.out, "") << "a busy folder is no finding and no output";
      EXPECT_NE(run.err.find(kFolderBusyText), std::string::npos) << run.err;
      EXPECT_EQ(run.err.find("nothing was changed"), std::string::npos) << run.err;
      EXPECT_EQ(here.folder().Snapshot(), before_here);
      EXPECT_EQ(there.folder().Snapshot(), before_there);
    }
  }
  // A folder that is only being read is no obstacle to another reader.
  PosixFileSystem reader(here.path());
  std::unique_ptr<FolderLock> shared;
  ASSERT_TRUE(reader.LockFolder("", LockKind::kShared, &shared).ok());
  for (const ReadOnlyCommand& command : kCommands) {
    const Outcome run = RunIn(here.path(), command, there.path(), std::chrono::milliseconds(50));
    EXPECT_NE(run.status, kExitError) << command.name << ": " << run.err;
  }
}

TEST(ReadOnlyCommandsTest, MissingOrUnreadableFilesAreErrorsOfCheckNotFindings) {
  for (const char* removed : {"db.dat", "quest.ind", "db.tab"}) {
    SCOPED_TRACE(removed);
    DemoFolder demo(20);
    demo.folder().Remove(removed);
    const ToolRun run = demo.Run({"check"});
    EXPECT_EQ(run.status, kExitError);
    EXPECT_EQ(run.out, "");
    EXPECT_NE(run.err.find(std::string(removed) + ": cannot open"), std::string::npos) << run.err;
  }
}

// A folder copied file by file, so that each case starts from one state.
void CopyFolder(const std::map<std::string, Bytes>& files, const TempFolder& to) {
  for (const auto& [name, bytes] : files) to.Write(name, bytes);
}

// The states a rename leaves when the process dies at each step of its
// save: the last one after the commit point with a new file still under its
// temporary name (the others renamed already), and the first one before it
// with new files written.
struct InterruptedSaves {
  std::map<std::string, Bytes> committed;    // journal there, a new file pending
  std::map<std::string, Bytes> uncommitted;  // new files there, no journal
};

InterruptedSaves MakeInterruptedSaves(const DemoFolder& demo) {
  InterruptedSaves states;
  const auto clean = demo.folder().Snapshot();
  for (int n = 1; n < 400; ++n) {
    TempFolder scratch;
    CopyFolder(clean, scratch);
    PosixFileSystem disk(scratch.path());
    FaultInjectingFileSystem fs(disk);
    fs.FailAt(n, FaultInjectingFileSystem::Fault::kCrash, /*for_good=*/true);
    std::ostringstream out, err;
    ToolContext ctx{fs, scratch.path(), out, err};
    (void)RenameCommand(ctx, {.Record = "0", .Name = "Renamed by the cut-short save"});
    if (!fs.fault_hit()) break;
    const auto state = scratch.Snapshot();
    const bool journal = state.contains("db.journal");
    bool pending = false;
    for (const std::string& name : DataBaseFileNames()) pending |= state.contains(name + ".new");
    if (journal && pending) states.committed = state;
    if (!journal && pending && states.uncommitted.empty()) states.uncommitted = state;
  }
  return states;
}

// What a command prints on the folder once a writer has finished (or
// dropped) the interrupted save.
Outcome AfterRecovery(const std::map<std::string, Bytes>& state, const ReadOnlyCommand& command,
                      const std::string& other) {
  TempFolder copy;
  CopyFolder(state, copy);
  PosixFileSystem fs(copy.path());
  DataBase db(fs);
  EXPECT_FALSE(LoadDataBase(db, "", SaveRecovery::kFinish)) << db.LoadError.English();
  EXPECT_FALSE(copy.Exists("db.journal"));
  Outcome outcome = RunIn(copy.path(), command, other);
  return outcome;
}

TEST(ReadOnlyCommandsTest, AnInterruptedSaveIsReadAsFinishedAndLeftAsItIs) {
  DemoFolder demo(60, 9);
  const InterruptedSaves states = MakeInterruptedSaves(demo);
  ASSERT_FALSE(states.committed.empty());
  ASSERT_FALSE(states.uncommitted.empty());
  DemoFolder clean(60, 9);
  for (const auto* state : {&states.committed, &states.uncommitted}) {
    const bool committed = state == &states.committed;
    for (const ReadOnlyCommand& command : kCommands) {
      for (const bool state_is_other : {false, true}) {
        if (state_is_other && std::string(command.name) != "diff") continue;
        SCOPED_TRACE(std::string(command.name) + (committed ? ", committed" : ", uncommitted") +
                     (state_is_other ? ", in the other folder" : ""));
        TempFolder folder;
        CopyFolder(*state, folder);
        const std::string here = state_is_other ? clean.path() : folder.path();
        const std::string other = state_is_other ? folder.path() : clean.path();
        const auto before = folder.Snapshot();
        const auto before_clean = clean.folder().Snapshot();
        const Outcome run = RunIn(here, command, other);
        EXPECT_NE(run.status, kExitError) << run.err;
        EXPECT_EQ(folder.Snapshot(), before);
        EXPECT_EQ(clean.folder().Snapshot(), before_clean);
        if (!state_is_other) {
          const Outcome finished = AfterRecovery(*state, command, other);
          EXPECT_EQ(run.status, finished.status);
          EXPECT_EQ(run.out, finished.out);
        }
        // Read as finished, the rename is there exactly when it was
        // committed.
        if (std::string(command.name) == "list" || std::string(command.name) == "diff") {
          EXPECT_EQ(run.out.find("Renamed by the cut-short save") != std::string::npos, committed)
              << run.out;
        }
      }
    }
  }
  // A command that changes files finishes the save, as before.
  TempFolder folder;
  CopyFolder(states.committed, folder);
  EXPECT_EQ(RunTool(folder.path(), {"set", "0", "--game-name", "x"}).status, kExitOk);
  EXPECT_FALSE(folder.Exists("db.journal"));
}

// What the finished save would refuse, a read refuses too, and still
// changes nothing.
TEST(ReadOnlyCommandsTest, AnInterruptedSaveThatCannotBeFinishedIsAnError) {
  DemoFolder demo(30, 4);
  const InterruptedSaves states = MakeInterruptedSaves(demo);
  ASSERT_FALSE(states.committed.empty());
  auto damaged = states.committed;
  damaged["db.journal"][9] ^= 0xFF;
  TempFolder folder;
  CopyFolder(damaged, folder);
  const auto before = folder.Snapshot();
  for (const ReadOnlyCommand& command : kCommands) {
    SCOPED_TRACE(command.name);
    const Outcome run = RunIn(folder.path(), command, demo.path());
    EXPECT_EQ(run.status, command.name == std::string("check") ? kExitFindings : kExitError);
    const std::string& said = run.status == kExitFindings ? run.out : run.err;
    EXPECT_NE(said.find("a save was interrupted here, and what it left cannot be read as finished: "
                        "db.journal: the record of an interrupted save is damaged"),
              std::string::npos)
        << said;
    EXPECT_EQ(folder.Snapshot(), before);
  }
}

}  // namespace
}  // namespace dbe::testing
