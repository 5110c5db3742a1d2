// Several dbtool processes changing one folder at once, as a user's script,
// a second terminal and the game's own tools may. Whatever order they run
// in, the folder must load whole afterwards, hold no unfinished file, and
// every process's exit status must say truly whether its change is on disk.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <sstream>

#include "catalogue/game_texts.h"
#include "catalogue/text_links.h"
#include "db/load_database.h"
#include "db/object_record.h"
#include "tool/database_access.h"
#include "tool/field_values.h"
#include "tool/set_command.h"
#include "tool_fixture.h"

extern char** environ;

namespace dbe::testing {
namespace {

constexpr const char* kBusyText = "being changed by another program";

// A dbtool process running on a folder, its output going to files.
class ToolProcess {
 public:
  ToolProcess(const TempFolder& scratch, const std::string& folder,
              const std::vector<std::string>& args)
      : out_(scratch / ("out" + std::to_string(++serial_))),
        err_(scratch / ("err" + std::to_string(serial_))) {
    std::vector<std::string> all = {DBTOOL_BINARY, "-C", folder};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& arg : all) argv.push_back(arg.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, out_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, err_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int spawned = posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    EXPECT_EQ(spawned, 0) << "cannot start " << argv[0];
    if (spawned != 0) pid_ = -1;
  }

  ToolRun Wait() {
    ToolRun run;
    int status = 0;
    if (pid_ > 0 && ::waitpid(pid_, &status, 0) == pid_ && WIFEXITED(status)) {
      run.status = WEXITSTATUS(status);
    }
    pid_ = -1;
    run.out = ReadText(out_);
    run.err = ReadText(err_);
    return run;
  }

  ~ToolProcess() {
    if (pid_ > 0) (void)Wait();
  }

 private:
  static std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  static inline int serial_ = 0;
  std::string out_, err_;
  pid_t pid_ = -1;
};

// Starts all at once, then waits for all.
std::vector<ToolRun> RunTogether(const TempFolder& scratch, const std::string& folder,
                                 const std::vector<std::vector<std::string>>& commands) {
  std::vector<std::unique_ptr<ToolProcess>> processes;
  for (const auto& args : commands) {
    processes.push_back(std::make_unique<ToolProcess>(scratch, folder, args));
  }
  std::vector<ToolRun> runs;
  for (auto& process : processes) runs.push_back(process->Wait());
  return runs;
}

// An object whose text field is edited, and the field's name and line.
struct Target {
  std::uint32_t record = 0;
  std::string field;  // UTF-8
  std::size_t line = 0;
};

// The first objects, from `from` on, with a game text record and a text field
// whose name occurs once among their fields.
std::vector<Target> FindTargets(DataBase& db, std::uint32_t from, std::size_t wanted) {
  std::vector<Target> targets;
  for (std::uint32_t i = from; i < db.RecCount() && targets.size() < wanted; ++i) {
    if (db.TextLink[i] == kNoRecord) continue;
    TGXObject object;
    if (!DecodeObject(object, *db.DatImage, db.Recs[i].Offset, db.Recs[i].Size).ok()) continue;
    std::map<std::string, int> seen;
    for (const TData& field : object.Fields) ++seen[FieldName(field, db.FieldList)];
    for (std::size_t k = 0; k < object.Fields.size(); ++k) {
      const std::string name = FieldName(object.Fields[k], db.FieldList);
      if (FormOf(object.Fields[k], db.FieldList) == ValueForm::kText && seen[name] == 1 &&
          name.find('=') == std::string::npos) {
        targets.push_back({i, Utf8(name), k});
        break;
      }
    }
  }
  return targets;
}

// What a test reads back of the folder after a round.
struct FolderState {
  bool loaded = false;
  std::string load_error;
  std::vector<std::string> strays;  // unfinished files left behind
  std::map<std::string, Bytes> files;
  std::unique_ptr<PosixFileSystem> fs;
  std::unique_ptr<DataBase> db;
};

FolderState ReadFolder(const TempFolder& folder) {
  FolderState state;
  // Looked for before anything loads the folder, since a load finishes or
  // throws away what an interrupted save left.
  for (const std::string& name : folder.FileNames()) {
    if (name.ends_with(".new") || name.ends_with(".tmp") || name.ends_with(".dbtool-part") ||
        name == "db.journal") {
      state.strays.push_back(name);
    }
  }
  for (const std::string& name : DataBaseFileNames()) state.files[name] = folder.Read(name);
  state.fs = std::make_unique<PosixFileSystem>(folder.path());
  state.db = std::make_unique<DataBase>(*state.fs);
  state.loaded = !LoadDataBase(*state.db, "");
  state.load_error = state.db->LoadError.English();
  if (state.loaded) BuildTextLinks(*state.db);
  return state;
}

// The value text of a target's field, and its game name.
std::string FieldText(DataBase& db, const Target& target) {
  TGXObject object;
  const TRec& rec = db.Recs[target.record];
  EXPECT_TRUE(DecodeObject(object, *db.DatImage, rec.Offset, rec.Size).ok());
  if (target.line >= object.Fields.size()) return "";
  return Utf8(FieldValueText(object.Fields[target.line], db.FieldList));
}

std::string GameName(DataBase& db, const Target& target) {
  const std::uint32_t link = db.TextLink[target.record];
  if (link == kNoRecord) return "";
  TGXObject text;
  const TRec& rec = db.QuestRecs[link];
  EXPECT_TRUE(DecodeObject(text, *db.QuestImage, rec.Offset, rec.Size).ok());
  return Utf8(ReadGameTexts(text).Name);
}

// A successful writer says so; a failed one says why, and the only reason
// two writers of a healthy folder may give is that the other one held it.
void ExpectTruthfulRun(const ToolRun& run, const std::string& what) {
  if (run.status == 0) {
    EXPECT_TRUE(run.err.empty()) << what << ": " << run.err;
  } else {
    EXPECT_EQ(run.status, 2) << what << ": " << run.err;
    EXPECT_NE(run.err.find(kBusyText), std::string::npos) << what << ": " << run.err;
  }
}

class ConcurrentWritersTest : public ::testing::Test {
 protected:
  void SetUp() override {
    targets_ = FindTargets(*demo_.Load(), 0, 3);
    ASSERT_EQ(targets_.size(), 3u);
    base_ = demo_.DataBaseFiles();
  }

  // Puts the data base back as it was before the rounds, rollbacks gone.
  void Reset() {
    for (const auto& [name, bytes] : base_) demo_.folder().Write(name, bytes);
    for (const std::string& name : demo_.folder().FileNames()) {
      if (name.starts_with("Backup")) demo_.folder().Remove(name);
    }
  }

  std::vector<std::string> Set(const Target& target, const std::string& value) {
    return {"set", std::to_string(target.record), target.field + "=" + value};
  }

  DemoFolder demo_{1000, 41};
  TempFolder scratch_;
  std::vector<Target> targets_;
  std::map<std::string, Bytes> base_;
};

// A writer that finds the folder held by another program waits a while, then
// gives up without reading or writing anything.
TEST(FolderHeldTest, AWriterThatFindsTheFolderHeldChangesNothing) {
  DemoFolder demo(30);
  PosixFileSystem other(demo.path());
  std::unique_ptr<FolderLock> held;
  ASSERT_TRUE(other.LockFolder("", LockKind::kExclusive, &held).ok());

  PosixFileSystem fs(demo.path());
  fs.set_lock_wait(std::chrono::milliseconds(50));
  std::ostringstream out, err;
  ToolContext ctx{fs, demo.path(), out, err};
  const auto before = demo.folder().Snapshot();
  bool ran = false;
  const auto command = [&] {
    ran = true;
    return SetCommand(ctx, {.Record = "0", .Assignments = {"#0=7"}});
  };
  EXPECT_EQ(WithFolderHeld(ctx, command), kExitError);
  EXPECT_FALSE(ran);
  EXPECT_NE(err.str().find(kBusyText), std::string::npos) << err.str();
  EXPECT_EQ(out.str(), "");
  EXPECT_EQ(demo.folder().Snapshot(), before);

  held.reset();
  EXPECT_EQ(WithFolderHeld(ctx, command), kExitOk) << err.str();
  EXPECT_TRUE(ran);
  EXPECT_NE(demo.folder().Snapshot(), before);
}

TEST_F(ConcurrentWritersTest, TwoSetsBothLandOrTheBusyOneChangesNothing) {
  for (int round = 0; round < 4; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    // Values of other lengths each round, so that every save moves records.
    const std::string a = "A" + std::string(static_cast<std::size_t>(round) * 7 + 1, 'a');
    const std::string b = "B" + std::string(static_cast<std::size_t>(round) * 5 + 3, 'b');
    const auto runs =
        RunTogether(scratch_, demo_.path(), {Set(targets_[0], a), Set(targets_[1], b)});
    const FolderState state = ReadFolder(demo_.folder());
    ASSERT_TRUE(state.loaded) << state.load_error;
    EXPECT_TRUE(state.strays.empty()) << state.strays.front();
    ExpectTruthfulRun(runs[0], "set A");
    ExpectTruthfulRun(runs[1], "set B");
    EXPECT_EQ(FieldText(*state.db, targets_[0]) == a, runs[0].status == 0);
    EXPECT_EQ(FieldText(*state.db, targets_[1]) == b, runs[1].status == 0);
  }
}

// A table import holds the folder from its load to its save, so a set that
// comes between them waits and is not overwritten by the import's save.
TEST_F(ConcurrentWritersTest, TableImportBesideSetLosesNeitherChange) {
  auto db = demo_.Load();
  const std::string name = NameUtf8(db->Recs[targets_[1].record]);
  ASSERT_EQ(name.find_first_of(",\"\r\n"), std::string::npos);
  const std::string table = scratch_ / "table.csv";
  for (int round = 0; round < 4; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    const std::string a = "A" + std::string(static_cast<std::size_t>(round) * 7 + 1, 'a');
    const std::string b = "B" + std::string(static_cast<std::size_t>(round) * 5 + 3, 'b');
    scratch_.Write("table.csv", "record,name," + targets_[1].field + "\n" +
                                    std::to_string(targets_[1].record) + "," + name + "," + b +
                                    "\n");
    const auto runs = RunTogether(scratch_, demo_.path(),
                                  {Set(targets_[0], a), {"import", "--format", "csv", table}});
    const FolderState state = ReadFolder(demo_.folder());
    ASSERT_TRUE(state.loaded) << state.load_error;
    EXPECT_TRUE(state.strays.empty()) << state.strays.front();
    ExpectTruthfulRun(runs[0], "set");
    ExpectTruthfulRun(runs[1], "import");
    EXPECT_EQ(FieldText(*state.db, targets_[0]) == a, runs[0].status == 0);
    EXPECT_EQ(FieldText(*state.db, targets_[1]) == b, runs[1].status == 0);
  }
}

TEST_F(ConcurrentWritersTest, SetBesideImportLeavesOneWholeDataBaseOrTheOther) {
  // The file to import: the data base with one object's field and game name
  // changed, and the four files its import writes.
  const std::string json = scratch_ / "import.json";
  std::map<std::string, Bytes> imported;
  {
    DemoFolder copy(1000, 41);
    ASSERT_EQ(copy.Run(Set(targets_[2], "imported")).status, 0);
    ASSERT_EQ(copy.Run({"set", std::to_string(targets_[2].record), "--game-name", "Импорт"}).status,
              0);
    ASSERT_EQ(copy.Run({"export", "--output", json}).status, 0);
    ASSERT_EQ(copy.Run({"import", json}).status, 0);
    imported = copy.DataBaseFiles();
  }
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    Reset();
    const std::string value = "set" + std::string(static_cast<std::size_t>(round) * 9, 's');
    const auto runs =
        RunTogether(scratch_, demo_.path(), {Set(targets_[0], value), {"import", json}});
    const FolderState state = ReadFolder(demo_.folder());
    ASSERT_TRUE(state.loaded) << state.load_error;
    EXPECT_TRUE(state.strays.empty()) << state.strays.front();
    ExpectTruthfulRun(runs[0], "set");
    ExpectTruthfulRun(runs[1], "import");
    // The import's change is in both record files or in neither.
    const bool import_landed = FieldText(*state.db, targets_[2]) == "imported";
    EXPECT_EQ(GameName(*state.db, targets_[2]) == "Импорт", import_landed);
    EXPECT_EQ(import_landed, runs[1].status == 0);
    const bool set_landed = FieldText(*state.db, targets_[0]) == value;
    if (runs[0].status != 0) EXPECT_FALSE(set_landed);
    // A set that worked is on disk, unless the import came after it and
    // replaced everything, which leaves exactly the imported files.
    if (runs[0].status == 0 && !set_landed) {
      EXPECT_TRUE(import_landed);
      EXPECT_EQ(state.files, imported);
    }
  }
}

TEST_F(ConcurrentWritersTest, RollbackBesideSetArchivesOneWholeDataBase) {
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    Reset();
    const std::string value = "R" + std::string(static_cast<std::size_t>(round) * 11 + 2, 'r');
    const auto runs =
        RunTogether(scratch_, demo_.path(), {{"rollback", "create"}, Set(targets_[0], value)});
    const FolderState state = ReadFolder(demo_.folder());
    ASSERT_TRUE(state.loaded) << state.load_error;
    EXPECT_TRUE(state.strays.empty()) << state.strays.front();
    ExpectTruthfulRun(runs[0], "rollback create");
    ExpectTruthfulRun(runs[1], "set");
    EXPECT_EQ(FieldText(*state.db, targets_[0]) == value, runs[1].status == 0);
    if (runs[0].status != 0) {
      EXPECT_FALSE(demo_.folder().Exists("Backup.ini"));
      continue;
    }
    // The archive holds the data base as it was before the set or after it,
    // never a mixture: restored elsewhere, it gives one of the two.
    TempFolder elsewhere;
    for (const auto& [name, bytes] : base_) elsewhere.Write(name, bytes);
    elsewhere.Write("db.tab", demo_.folder().Read("db.tab"));
    const Bytes ini = demo_.folder().Read("Backup.ini");
    std::string archive(ini.begin(), ini.end());
    std::replace(archive.begin(), archive.end(), '\\', '/');
    const ToolRun restored =
        RunTool(elsewhere.path(), {"rollback", "restore", demo_.folder() / archive});
    ASSERT_EQ(restored.status, 0) << restored.err;
    std::map<std::string, Bytes> archived;
    for (const std::string& name : DataBaseFileNames()) archived[name] = elsewhere.Read(name);
    EXPECT_TRUE(archived == base_ || archived == state.files);
  }
}

}  // namespace
}  // namespace dbe::testing
