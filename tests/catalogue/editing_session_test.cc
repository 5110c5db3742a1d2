#include "catalogue/editing_session.h"

#include <gtest/gtest.h>

#include <bit>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "catalogue/object_draft.h"
#include "db/save_database.h"
#include "platform/cp1251.h"
#include "platform/file_system_wrapper.h"
#include "small_folder.h"
#include "testing/db_bytes.h"
#include "testing/memory_file_system.h"

namespace dbe {
namespace {

using namespace dbe::testing;

constexpr std::uint32_t kLinked = 9;  // a kind whose objects have text records

// The folder of WriteLinkedFolder (0 Лазер, 1 Пушка, 2 Текстура, 3 and 4
// Близнец; texts 0 Лазер, 1 Близнец, 2 Сирота) with a dictionary that also
// has a float field and a field of a value type without a form.
void WriteSessionFolder(MemoryFileSystem& fs) {
  WriteLinkedFolder(fs);
  fs.files()["db.tab"] =
      DictionaryBytes(0, {{W("Название"), 0}, {W("Урон"), 1}, {W("Вес"), 2}, {W("Иное"), 7}});
}

// One object as a fresh load shows it, in UTF-8.
struct Shown {
  std::uint32_t kind = 0;
  std::string name;
  std::vector<std::string> lines;
  bool has_text = false;
  std::string game_name;
  std::string description;
  bool operator==(const Shown&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Shown& shown) {
  out << shown.kind << " " << shown.name << " [";
  for (const std::string& line : shown.lines) out << line << "; ";
  out << "]";
  if (shown.has_text) out << " {" << shown.game_name << " | " << shown.description << "}";
  return out;
}

using Snapshot = std::vector<Shown>;

Snapshot SnapshotOf(const EditingSession& session) {
  Snapshot snapshot;
  for (std::uint32_t i = 0; i < session.Db().RecCount(); ++i) {
    ObjectDraft draft;
    EXPECT_TRUE(session.Show(i, &draft).ok());
    Shown shown;
    shown.kind = session.Db().Recs[i].Kind;
    shown.name = Cp1251ToUtf8(NameText(session.Db().Recs[i].Name));
    for (const std::string& line : draft.Lines) shown.lines.push_back(Cp1251ToUtf8(line));
    shown.has_text = draft.TextRecord != kNoRecord;
    shown.game_name = Cp1251ToUtf8(draft.GameName);
    shown.description = Cp1251ToUtf8(draft.GameDescription);
    snapshot.push_back(shown);
  }
  return snapshot;
}

// What a second program loading the folder sees.
Snapshot SecondLoad(FileSystem& fs) {
  EditingSession other(fs);
  SessionChange change;
  const Status loaded = other.Load(LoadMode::kRead, &change);
  EXPECT_TRUE(loaded.ok()) << loaded.message();
  if (!loaded.ok()) return {};
  return SnapshotOf(other);
}

const Snapshot kOriginal = {
    {kLinked, "Лазер", {"Урон: 150"}, true, "Лазер игровой", "Описание"},
    {kLinked, "Пушка", {"Урон: 7"}, false, "", ""},
    {1, "Текстура", {}, false, "", ""},
    {kLinked, "Близнец", {"Урон: 1"}, true, "Б", "Д"},
    {6, "Близнец", {"Урон: 2"}, true, "Б", "Д"},
};

// Shows the record, sets line 0 to the value and the game name, as the
// window's edit box and name box do.
ObjectDraft Edited(const EditingSession& session, std::uint32_t record, const char* value,
                   const char* game_name = nullptr) {
  ObjectDraft draft;
  EXPECT_TRUE(session.Show(record, &draft).ok());
  EXPECT_TRUE(SetLineValue(draft, session.Db().FieldList, 0, W(value)).ok());
  if (game_name != nullptr) draft.GameName = W(game_name);
  return draft;
}

class EditingSessionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    WriteSessionFolder(fs_);
    SessionChange change;
    const Status loaded = session_.Load(LoadMode::kEdit, &change);
    ASSERT_TRUE(loaded.ok()) << loaded.message();
    EXPECT_TRUE(change.Reloaded);
  }

  // Saves and checks that the save worked and started the session over.
  void Save() {
    SaveOutcome outcome;
    SessionChange change;
    const Status saved = session_.Save(std::nullopt, &outcome, &change);
    ASSERT_TRUE(saved.ok()) << saved.message();
    ASSERT_FALSE(outcome.ChangedOutside);
    EXPECT_TRUE(change.Reloaded);
    EXPECT_FALSE(session_.Dirty());
    EXPECT_FALSE(session_.CanUndo());
  }

  MemoryFileSystem fs_;
  EditingSession session_{fs_};
};

// One operation of the table: what it does to the session, what a second
// load of the saved files then shows, and what it says it changed.
struct Operation {
  const char* label;
  std::function<Status(EditingSession&, SessionChange*)> run;
  std::function<void(Snapshot&)> expect;  // applied to kOriginal
  std::vector<std::uint32_t> objects;     // SessionChange::Objects
  std::vector<std::uint32_t> texts;
  bool index = false;
  std::uint32_t focus = kNoRecord;
};

// A write of Лазер, made before the operation under test.
Status WriteLaser(EditingSession& session) {
  SessionChange change;
  return session.Write(Edited(session, 0, "200", "Новый лазер"), &change);
}

const Operation kOperations[] = {
    {"Write",
     [](EditingSession& s, SessionChange* c) {
       return s.Write(Edited(s, 0, "200", "Новый лазер"), c);
     },
     [](Snapshot& x) {
       x[0].lines = {"Урон: 200"};
       x[0].game_name = "Новый лазер";
     },
     {0},
     {0},
     false,
     0},
    {"WriteOfAnObjectWithoutTexts",
     [](EditingSession& s, SessionChange* c) {
       return s.Write(Edited(s, 1, "-1", "не хранится"), c);
     },
     [](Snapshot& x) { x[1].lines = {"Урон: 4294967295"}; },
     {1},
     {},
     false,
     1},
    {"WriteAll",
     [](EditingSession& s, SessionChange* c) {
       // Both Близнец share one text record: the later draft's texts win.
       std::vector<ObjectDraft> drafts = {Edited(s, 0, "1"), Edited(s, 3, "30", "Первый"),
                                          Edited(s, 4, "40", "Второй")};
       return s.WriteAll(drafts, c);
     },
     [](Snapshot& x) {
       x[0].lines = {"Урон: 1"};
       x[3].lines = {"Урон: 30"};
       x[4].lines = {"Урон: 40"};
       x[3].game_name = x[4].game_name = "Второй";
     },
     {0, 3, 4},
     {0, 1},
     false,
     kNoRecord},
    {"WriteAllIntoItsDrafts",
     [](EditingSession& s, SessionChange* c) {
       // A first write, then the same drafts shown into again for a second.
       std::vector<ObjectDraft> drafts = {Edited(s, 1, "77"), Edited(s, 0, "66", "Не тот"),
                                          Edited(s, 3, "55", "Не тот")};
       DBE_RETURN_IF_ERROR(s.WriteAll(&drafts, c));
       const struct {
         std::uint32_t record;
         const char* value;
         const char* game_name;
       } again[] = {{0, "1", nullptr}, {3, "30", "Первый"}, {4, "40", "Второй"}};
       for (std::size_t i = 0; i < drafts.size(); ++i) {
         DBE_RETURN_IF_ERROR(s.Show(again[i].record, &drafts[i]));
         DBE_RETURN_IF_ERROR(SetLineValue(drafts[i], s.Db().FieldList, 0, W(again[i].value)));
         if (again[i].game_name != nullptr) drafts[i].GameName = W(again[i].game_name);
       }
       return s.WriteAll(&drafts, c);
     },
     [](Snapshot& x) {
       x[0].lines = {"Урон: 1"};
       x[0].game_name = "Не тот";
       x[1].lines = {"Урон: 77"};
       x[3].lines = {"Урон: 30"};
       x[4].lines = {"Урон: 40"};
       x[3].game_name = x[4].game_name = "Второй";
     },
     {0, 3, 4},
     {0, 1},
     false,
     kNoRecord},
    {"WriteLineValues",
     [](EditingSession& s, SessionChange* c) {
       // A line given twice takes the last value; Близнец's shared text
       // record is written back as it was.
       std::vector<ObjectValues> values(2);
       values[0].Record = 0;
       values[0].Lines = {{0, "9"}, {0, "200"}};
       values[0].GameName = W("Новый лазер");
       values[1].Record = 4;
       values[1].Lines = {{0, "40"}};
       return s.WriteLineValues(values, c);
     },
     [](Snapshot& x) {
       x[0].lines = {"Урон: 200"};
       x[0].game_name = "Новый лазер";
       x[4].lines = {"Урон: 40"};
     },
     {0, 4},
     {0, 1},
     false,
     kNoRecord},
    {"Copy",
     [](EditingSession& s, SessionChange* c) {
       return s.Copy(0, W("Лазер 2"), W("Копия лазера"), c);
     },
     [](Snapshot& x) {
       Shown copy = x[0];
       copy.name = "Лазер 2";
       copy.game_name = "Копия лазера";
       x.push_back(copy);
     },
     {},
     {},
     true,
     5},
    {"Add",
     [](EditingSession& s, SessionChange* c) { return s.Add(kLinked, W("Новый"), c); },
     [](Snapshot& x) {
       x.push_back({kLinked, "Новый", {}, true, "", ""});
     },
     {},
     {},
     true,
     5},
    {"RenameWithItsTextRecord",
     [](EditingSession& s, SessionChange* c) { return s.Rename(0, W("Бластер"), c); },
     [](Snapshot& x) { x[0].name = "Бластер"; },
     {},
     {},
     true,
     0},
    {"RenameOfASharedTextRecord",
     [](EditingSession& s, SessionChange* c) { return s.Rename(4, W("Тройник"), c); },
     [](Snapshot& x) { x[4].name = "Тройник"; },
     {},
     {},
     true,
     4},
    {"Delete",
     [](EditingSession& s, SessionChange* c) { return s.Delete(0, c); },
     [](Snapshot& x) { x.erase(x.begin()); },
     {},
     {},
     true,
     kNoRecord},
    {"AddFieldLine",
     [](EditingSession& s, SessionChange* c) { return s.AddFieldLine(1, 2, "2.5", 0, c); },
     [](Snapshot& x) {
       x[1].lines = {"Вес: 2.50000000", "Урон: 7"};
     },
     {1},
     {},
     false,
     1},
    {"AddTextFieldLineAtTheEnd",
     [](EditingSession& s, SessionChange* c) { return s.AddFieldLine(3, 0, W("Двойной"), 1, c); },
     [](Snapshot& x) {
       x[3].lines = {"Урон: 1", "Название: Двойной"};
     },
     {3},
     {},
     false,
     3},
    {"RemoveFieldLine",
     [](EditingSession& s, SessionChange* c) { return s.RemoveFieldLine(0, 0, c); },
     [](Snapshot& x) { x[0].lines = {}; },
     {0},
     {},
     false,
     0},
    {"UndoOfAWrite",
     [](EditingSession& s, SessionChange* c) {
       DBE_RETURN_IF_ERROR(WriteLaser(s));
       return s.Undo(c);
     },
     [](Snapshot&) {},
     {0},
     {0},
     false,
     0},
    {"RedoOfAWrite",
     [](EditingSession& s, SessionChange* c) {
       DBE_RETURN_IF_ERROR(WriteLaser(s));
       DBE_RETURN_IF_ERROR(s.Undo(c));
       return s.Redo(c);
     },
     [](Snapshot& x) {
       x[0].lines = {"Урон: 200"};
       x[0].game_name = "Новый лазер";
     },
     {0},
     {0},
     false,
     0},
    {"UndoOfWriteAllIsOneStep",
     [](EditingSession& s, SessionChange* c) {
       DBE_RETURN_IF_ERROR(WriteLaser(s));
       std::vector<ObjectDraft> drafts = {Edited(s, 0, "5"), Edited(s, 1, "6")};
       DBE_RETURN_IF_ERROR(s.WriteAll(drafts, c));
       return s.Undo(c);
     },
     [](Snapshot& x) {
       x[0].lines = {"Урон: 200"};
       x[0].game_name = "Новый лазер";
     },
     {0, 1},
     {0},
     false,
     kNoRecord},
    {"UndoOfWriteAllWithASharedTextRecord",
     [](EditingSession& s, SessionChange* c) {
       std::vector<ObjectDraft> drafts = {Edited(s, 3, "30", "Первый"),
                                          Edited(s, 4, "40", "Второй")};
       DBE_RETURN_IF_ERROR(s.WriteAll(drafts, c));
       return s.Undo(c);
     },
     [](Snapshot&) {},
     {3, 4},
     {1},
     false,
     kNoRecord},
    {"UndoOfACopy",
     [](EditingSession& s, SessionChange* c) {
       DBE_RETURN_IF_ERROR(s.Copy(0, W("Лазер 2"), std::nullopt, c));
       return s.Undo(c);
     },
     [](Snapshot&) {},
     {},
     {},
     true,
     kNoRecord},
    {"UndoOfADelete",
     [](EditingSession& s, SessionChange* c) {
       DBE_RETURN_IF_ERROR(s.Delete(3, c));
       return s.Undo(c);
     },
     [](Snapshot&) {},
     {},
     {},
     true,
     3},
    {"RedoOfAnAdd",
     [](EditingSession& s, SessionChange* c) {
       DBE_RETURN_IF_ERROR(s.Add(1, W("Текстура 2"), c));
       DBE_RETURN_IF_ERROR(s.Undo(c));
       return s.Redo(c);
     },
     [](Snapshot& x) {
       x.push_back({1, "Текстура 2", {}, false, "", ""});
     },
     {},
     {},
     true,
     5},
    {"UndoOfAnAddedFieldLine",
     [](EditingSession& s, SessionChange* c) {
       DBE_RETURN_IF_ERROR(s.AddFieldLine(0, 2, "1", 1, c));
       return s.Undo(c);
     },
     [](Snapshot&) {},
     {0},
     {},
     false,
     0},
};

class SessionOperationTest : public EditingSessionTest,
                             public ::testing::WithParamInterface<Operation> {};

TEST_P(SessionOperationTest, SavedFilesShowTheChangeAndTheChangeIsReported) {
  const Operation& op = GetParam();
  ASSERT_EQ(SnapshotOf(session_), kOriginal);
  SessionChange change;
  const Status status = op.run(session_, &change);
  ASSERT_TRUE(status.ok()) << status.message();
  EXPECT_EQ(change.Objects, op.objects);
  EXPECT_EQ(change.Texts, op.texts);
  EXPECT_EQ(change.Index, op.index);
  EXPECT_EQ(change.Focus, op.focus);
  EXPECT_FALSE(change.Reloaded);

  Snapshot expected = kOriginal;
  op.expect(expected);
  // The session shows the change before the save, a second program after it.
  EXPECT_EQ(SnapshotOf(session_), expected);
  EXPECT_EQ(session_.Dirty(), session_.CanUndo());
  Save();
  EXPECT_EQ(SecondLoad(fs_), expected);
  EXPECT_EQ(SnapshotOf(session_), expected);
}

INSTANTIATE_TEST_SUITE_P(Operations, SessionOperationTest, ::testing::ValuesIn(kOperations),
                         [](const ::testing::TestParamInfo<Operation>& info) {
                           return std::string(info.param.label);
                         });

TEST_F(EditingSessionTest, AFailedWriteChangesNothing) {
  const std::uint64_t dat_size = session_.Db().DatImage->Size();
  const std::uint64_t quest_size = session_.Db().QuestImage->Size();
  const Bytes index = IndexBytes(session_.Db().Recs);
  const Bytes texts = IndexBytes(session_.Db().QuestRecs);

  ObjectDraft out_of_step = Edited(session_, 1, "9");
  out_of_step.Lines.push_back(W("Урон: 10"));
  ObjectDraft no_such = Edited(session_, 1, "9");
  no_such.Record = 99;
  ObjectDraft stale = Edited(session_, 0, "9");
  stale.TextRecord = kNoRecord;  // shown before its text record was linked

  struct Case {
    const char* label;
    std::vector<ObjectDraft> drafts;
    const char* message;
  };
  const Case cases[] = {
      {"lines out of step, after a good draft",
       {Edited(session_, 0, "1"), out_of_step},
       "do not belong to its fields"},
      {"no such record", {Edited(session_, 0, "1"), no_such}, "there is no record 99"},
      {"text record changed since shown", {stale}, "show it again"},
  };
  for (const Case& c : cases) {
    SessionChange change;
    change.Focus = 7;
    const Status status = session_.WriteAll(c.drafts, &change);
    ASSERT_FALSE(status.ok()) << c.label;
    EXPECT_NE(status.message().find(c.message), std::string::npos) << status.message();
    EXPECT_TRUE(change.Objects.empty()) << c.label;
    EXPECT_EQ(change.Focus, kNoRecord) << c.label;
    EXPECT_EQ(session_.Db().DatImage->Size(), dat_size) << c.label;
    EXPECT_EQ(session_.Db().QuestImage->Size(), quest_size) << c.label;
    EXPECT_EQ(IndexBytes(session_.Db().Recs), index) << c.label;
    EXPECT_EQ(IndexBytes(session_.Db().QuestRecs), texts) << c.label;
    EXPECT_FALSE(session_.Dirty()) << c.label;
  }

  // Field lines that cannot be added or removed change nothing either.
  SessionChange change;
  EXPECT_EQ(session_.AddFieldLine(0, 17, "1", 0, &change).kind(), Status::Kind::kBadArgument);
  EXPECT_EQ(session_.AddFieldLine(0, 1, "1", 2, &change).kind(), Status::Kind::kBadArgument);
  EXPECT_EQ(session_.RemoveFieldLine(2, 0, &change).kind(), Status::Kind::kBadArgument);
  EXPECT_EQ(session_.Rename(0, W("Пушка"), &change).kind(), Status::Kind::kBadArgument);
  EXPECT_EQ(session_.Db().DatImage->Size(), dat_size);
  EXPECT_EQ(IndexBytes(session_.Db().Recs), index);
  EXPECT_FALSE(session_.Dirty());
  Save();
  EXPECT_EQ(SecondLoad(fs_), kOriginal);
}

TEST_F(EditingSessionTest, AWriteThatDoesNotFitTakesBackWhatItAppended) {
  // Лазер's and Пушка's records take 12 bytes each, and db.dat is grown (in
  // address space only) until only the first of them fits below 4 GiB: the
  // first is appended, with its text record, before the second fails.
  const std::vector<ObjectDraft> drafts = {Edited(session_, 0, "1", "Новый"),
                                           Edited(session_, 1, "2")};
  MemoryImage& dat = *session_.Db().DatImage;
  const std::uint64_t last_room = std::uint64_t{UINT32_MAX} - 12;
  dat.Extend(static_cast<std::size_t>(last_room - dat.Size()));
  const std::uint64_t quest_size = session_.Db().QuestImage->Size();
  const Bytes index = IndexBytes(session_.Db().Recs);
  const Bytes texts = IndexBytes(session_.Db().QuestRecs);

  SessionChange change;
  const Status status = session_.WriteAll(drafts, &change);
  ASSERT_FALSE(status.ok());
  EXPECT_EQ(status.message(),
            "nothing was written: db.dat: record 1 \"Пушка\": the record does not fit: the file "
            "would grow past 4 GiB");
  EXPECT_EQ(dat.Size(), last_room);
  EXPECT_EQ(session_.Db().QuestImage->Size(), quest_size);
  EXPECT_EQ(IndexBytes(session_.Db().Recs), index);
  EXPECT_EQ(IndexBytes(session_.Db().QuestRecs), texts);
  EXPECT_FALSE(session_.CanUndo());
  EXPECT_TRUE(change.Objects.empty());
  // One of them alone still fits.
  ASSERT_TRUE(session_.Write(drafts[0], &change).ok());
  EXPECT_EQ(dat.Size(), std::uint64_t{UINT32_MAX});
}

TEST_F(EditingSessionTest, AnUnchangedRenameIsNoStep) {
  SessionChange change;
  ASSERT_TRUE(session_.Rename(0, W("Лазер"), &change).ok());
  EXPECT_FALSE(change.Index);
  EXPECT_EQ(change.Focus, 0u);
  EXPECT_FALSE(session_.CanUndo());
}

TEST_F(EditingSessionTest, UndoAndRedoFollowTheHistoryAndTheDirtyState) {
  SessionChange change;
  EXPECT_TRUE(session_.Undo(&change).ok());  // nothing to undo: nothing happens
  EXPECT_EQ(change.Focus, kNoRecord);
  EXPECT_TRUE(change.Objects.empty());
  ASSERT_TRUE(WriteLaser(session_).ok());
  ASSERT_TRUE(session_.Copy(1, W("Пушка 2"), std::nullopt, &change).ok());
  EXPECT_TRUE(session_.Dirty());
  ASSERT_TRUE(session_.Undo(&change).ok());
  ASSERT_TRUE(session_.Undo(&change).ok());
  EXPECT_FALSE(session_.Dirty());
  EXPECT_TRUE(session_.CanRedo());
  EXPECT_EQ(SnapshotOf(session_), kOriginal);
  ASSERT_TRUE(session_.Redo(&change).ok());
  EXPECT_EQ(change.Focus, 0u);
  ASSERT_TRUE(session_.Redo(&change).ok());
  EXPECT_EQ(change.Focus, 5u);
  EXPECT_TRUE(change.Index);
  EXPECT_FALSE(session_.CanRedo());
  // A new step forgets what was undone.
  ASSERT_TRUE(session_.Undo(&change).ok());
  ASSERT_TRUE(session_.Delete(2, &change).ok());
  EXPECT_FALSE(session_.CanRedo());
}

TEST_F(EditingSessionTest, SaveIsRefusedWhenTheFilesChangedOutside) {
  ASSERT_TRUE(WriteLaser(session_).ok());
  // Another program saves a data base of its own meanwhile.
  MemoryFileSystem::Files theirs = fs_.files();
  theirs["db.ind"] = IndexBytes({MakeRec(kLinked, W("Чужой"), 0, 0)});
  fs_.files() = theirs;

  SaveOutcome outcome;
  SessionChange change;
  ASSERT_TRUE(session_.Save(std::nullopt, &outcome, &change).ok());
  EXPECT_TRUE(outcome.ChangedOutside);
  EXPECT_EQ(outcome.Found.size(), 4u);
  EXPECT_FALSE(change.Reloaded);
  EXPECT_EQ(fs_.files(), theirs);  // nothing was written
  EXPECT_TRUE(session_.Dirty());   // the write is still there to save

  // The caller agreed to overwrite what it found.
  const std::vector<FileStamp> agreed = outcome.Found;
  ASSERT_TRUE(session_.Save(agreed, &outcome, &change).ok());
  EXPECT_FALSE(outcome.ChangedOutside);
  EXPECT_TRUE(change.Reloaded);
  Snapshot expected = kOriginal;
  expected[0].lines = {"Урон: 200"};
  expected[0].game_name = "Новый лазер";
  EXPECT_EQ(SecondLoad(fs_), expected);

  // Stamps agreed to once do not stand for files changed again since.
  fs_.files()["quest.ind"] = IndexBytes({});
  ASSERT_TRUE(session_.Save(agreed, &outcome, &change).ok());
  EXPECT_TRUE(outcome.ChangedOutside);
}

// Reads of db.dat fail while `refuse` is set, as on a disk that went away.
class RefusingReads : public FileSystemWrapper {
 public:
  using FileSystemWrapper::FileSystemWrapper;
  Status ReadWholeFile(const std::string& name, std::uint64_t max_size,
                       MemoryImage* image) override {
    if (refuse && name == "db.dat") return Status::Io(Message::Plain("db.dat: the disk went away"));
    return FileSystemWrapper::ReadWholeFile(name, max_size, image);
  }
  bool refuse = false;
};

TEST_F(EditingSessionTest, SavingFilesLeavesTheDataBaseInUseAsItWas) {
  ASSERT_TRUE(WriteLaser(session_).ok());
  const Bytes index = IndexBytes(session_.Db().Recs);
  const Snapshot before = SnapshotOf(session_);
  SaveOutcome outcome;
  ReadDataBase saved;
  ASSERT_TRUE(session_.SaveFiles(std::nullopt, &outcome, &saved).ok());
  ASSERT_TRUE(saved.Result.ok()) << saved.Result.message();
  // Until the saved data base is swapped in, the one in use still names its
  // own images: it shows and writes what it did.
  EXPECT_EQ(IndexBytes(session_.Db().Recs), index);
  EXPECT_FALSE(session_.Db().Spent);
  EXPECT_EQ(SnapshotOf(session_), before);
  EXPECT_TRUE(session_.CanUndo());
  SessionChange change;
  ASSERT_TRUE(session_.FinishSave(std::move(saved), &change).ok());
  EXPECT_TRUE(change.Reloaded);
  EXPECT_FALSE(session_.Dirty());
  EXPECT_EQ(SnapshotOf(session_), before);
  // The stamps are those of the saved files: saving again is no outside change.
  ASSERT_TRUE(session_.Save(std::nullopt, &outcome, &change).ok());
  EXPECT_FALSE(outcome.ChangedOutside);
}

TEST_F(EditingSessionTest, ADataBaseSavedBehindTheSessionsBackIsRefused) {
  ASSERT_TRUE(WriteLaser(session_).ok());
  const ObjectDraft edited = Edited(session_, 0, "1");
  // A caller saves the session's data base by itself: its index now names
  // the saved files, while the images keep the old layout.
  ASSERT_TRUE(SaveDataBase(session_.Db(), "").ok());
  EXPECT_TRUE(session_.Db().Spent);
  EXPECT_FALSE(session_.Loaded());
  EXPECT_FALSE(session_.Dirty());
  ObjectDraft draft;
  SessionChange change;
  SaveOutcome outcome;
  const std::vector<Status> refused = {
      session_.Show(0, &draft),
      session_.Write(edited, &change),
      session_.Copy(0, W("Лазер 2"), std::nullopt, &change),
      session_.Undo(&change),
      session_.Save(std::nullopt, &outcome, &change),
      WriteDataBaseFiles(session_.Db(), ""),
  };
  for (const Status& status : refused) {
    ASSERT_FALSE(status.ok());
    EXPECT_NE(status.message().find("load"), std::string::npos) << status.message();
  }
  // A load makes it usable again, with what was saved.
  ASSERT_TRUE(session_.Load(LoadMode::kEdit, &change).ok());
  EXPECT_FALSE(session_.Db().Spent);
  Snapshot expected = kOriginal;
  expected[0].lines = {"Урон: 200"};
  expected[0].game_name = "Новый лазер";
  EXPECT_EQ(SnapshotOf(session_), expected);
}

TEST_F(EditingSessionTest, ASaveThatCannotBeReadBackLeavesTheSessionSpent) {
  RefusingReads files(fs_);
  EditingSession session(files);
  SessionChange change;
  ASSERT_TRUE(session.Load(LoadMode::kEdit, &change).ok());
  ASSERT_TRUE(WriteLaser(session).ok());
  files.refuse = true;
  SaveOutcome outcome;
  const Status saved = session.Save(std::nullopt, &outcome, &change);
  ASSERT_FALSE(saved.ok());
  EXPECT_EQ(saved.kind(), Status::Kind::kIo);
  EXPECT_EQ(saved.message(),
            "the data base was saved, but loading it again failed: db.dat: the disk went away");
  EXPECT_TRUE(change.Reloaded);
  EXPECT_FALSE(session.Loaded());
  EXPECT_FALSE(session.Dirty());
  ObjectDraft draft;
  const Status shown = session.Show(0, &draft);
  ASSERT_FALSE(shown.ok());
  EXPECT_NE(shown.message().find("load the data base again"), std::string::npos);
  EXPECT_FALSE(session.Undo(&change).ok());
  EXPECT_FALSE(session.Save(std::nullopt, &outcome, &change).ok());

  files.refuse = false;
  ASSERT_TRUE(session.Load(LoadMode::kEdit, &change).ok());
  EXPECT_TRUE(session.Loaded());
  EXPECT_EQ(SnapshotOf(session), SecondLoad(fs_));
  EXPECT_EQ(SnapshotOf(session)[0].lines, (std::vector<std::string>{"Урон: 200"}));
}

TEST_F(EditingSessionTest, AFailedLoadLeavesNoDataBase) {
  SessionChange change;
  fs_.files()["db.ind"] = Bytes{1, 0};
  const Status loaded = session_.Load(LoadMode::kEdit, &change);
  ASSERT_FALSE(loaded.ok());
  EXPECT_EQ(loaded.kind(), Status::Kind::kDamaged);
  EXPECT_NE(loaded.message().find("db.ind"), std::string::npos);
  EXPECT_TRUE(change.Reloaded);
  EXPECT_FALSE(session_.Loaded());
  ObjectDraft draft;
  EXPECT_EQ(session_.Show(0, &draft).message(), "no data base is loaded");
}

TEST_F(EditingSessionTest, ALoadFinishesASaveLeftUnfinished) {
  // A save that wrote a new file and stopped before its journal: the new
  // file is thrown away and the old files are loaded.
  fs_.files()["quest.ind.new"] = Text("cut short");
  SessionChange change;
  ASSERT_TRUE(session_.Load(LoadMode::kEdit, &change).ok());
  EXPECT_FALSE(fs_.FileExists("quest.ind.new"));
  EXPECT_EQ(SnapshotOf(session_), kOriginal);
  EXPECT_EQ(session_.Stamps().size(), 4u);
}

void ExpectSameDraft(const ObjectDraft& a, const ObjectDraft& b) {
  const auto same_object = [](const TGXObject& x, const TGXObject& y) {
    EXPECT_EQ(x.RecIndex, y.RecIndex);
    ASSERT_EQ(x.Fields.size(), y.Fields.size());
    for (std::size_t i = 0; i < x.Fields.size(); ++i) {
      EXPECT_EQ(x.Fields[i].Id, y.Fields[i].Id);
      EXPECT_EQ(x.Fields[i].Size, y.Fields[i].Size);
      EXPECT_EQ(x.Fields[i].Bytes, y.Fields[i].Bytes);
    }
  };
  EXPECT_EQ(a.Record, b.Record);
  same_object(a.Object, b.Object);
  EXPECT_EQ(a.Lines, b.Lines);
  EXPECT_EQ(a.TextRecord, b.TextRecord);
  same_object(a.Text, b.Text);
  EXPECT_EQ(a.GameName, b.GameName);
  EXPECT_EQ(a.GameDescription, b.GameDescription);
  EXPECT_EQ(a.OnlyChangedLines, b.OnlyChangedLines);
}

TEST_F(EditingSessionTest, ShowTellsARecordThatCannotBeDecoded) {
  // Лазер's only field claims more bytes than db.dat holds.
  Bytes& dat = fs_.files()["db.dat"];
  dat[4] = 0xFF;
  SessionChange change;
  ASSERT_TRUE(session_.Load(LoadMode::kEdit, &change).ok());
  ObjectDraft draft;
  const Status shown = session_.Show(0, &draft);
  ASSERT_FALSE(shown.ok());
  EXPECT_EQ(shown.message().rfind("db.dat: record 0 \"Лазер\": ", 0), 0u) << shown.message();
  EXPECT_EQ(session_.Show(5, &draft).kind(), Status::Kind::kBadArgument);
  // Shown into a draft that held another object, it is left as a new one.
  ObjectDraft fresh;
  ASSERT_FALSE(session_.Show(0, &fresh).ok());
  ASSERT_TRUE(session_.Show(3, &draft).ok());
  ASSERT_FALSE(session_.Show(0, &draft).ok());
  ExpectSameDraft(draft, fresh);
}

// A draft shown into again (as bulk changes do) ends as a new draft would,
// whatever it held, when the show succeeds and when it fails.
TEST_F(EditingSessionTest, ADraftShownIntoAgainIsAsANewOne) {
  // Лазер has one field more than the others, and a long line.
  SessionChange change;
  ASSERT_TRUE(
      session_.AddFieldLine(0, 0, W("длинное название, длиннее буфера строки"), 0, &change).ok());
  ObjectDraft used;
  // Records with and without text records and fields, Лазер's fields after
  // fewer and before fewer, and records that cannot be shown.
  for (const std::uint32_t record : {0u, 2u, 0u, 1u, 3u, 5u, 0u, 4u, 99u, 1u}) {
    ObjectDraft fresh;
    const Status fresh_shown = session_.Show(record, &fresh);
    used.OnlyChangedLines = true;
    if (!used.Lines.empty()) used.Lines[0] = "edited";
    const Status shown = session_.Show(record, &used);
    EXPECT_EQ(shown.message(), fresh_shown.message()) << record;
    ExpectSameDraft(used, fresh);
  }
}

// Objects whose fields the window's rule rewrites when it stores them
// again: texts with bytes after their NUL or none, floats whose text reads
// back as another value or none, numbers with bytes past their 4, and fields
// shown as bytes. Text record 0 has a name with bytes after its NUL and two
// name fields.
void WriteOddFolder(MemoryFileSystem& fs) {
  const Bytes junk_text = {'A', 'b', 0, 'j', 'u', 'n', 'k'};
  WriteFolder(fs,
              {{kLinked,
                "Странный",
                {{1, junk_text},
                 {1, Text("Abc", false)},
                 {2, {1, 2, 3, 4, 5}},
                 {3, U32(0x7FC00001u)},
                 {3, U32(std::bit_cast<std::uint32_t>(1e-9f))},
                 {3, U32(std::bit_cast<std::uint32_t>(0.1f))},
                 {3, U32(0x00000001u)},
                 {3, Concat({U32(std::bit_cast<std::uint32_t>(2.5f)), {7, 7}})},
                 {2, {1, 2}},
                 {4, {9, 8, 7}},
                 {18, {6, 5}},
                 {2, U32(150)}}},
               {kLinked, "Простой", {{2, U32(7)}, {1, Text(W("Щит"))}}},
               {1, "Пустой", {}}},
              {{0, "Странный", {{2, {'N', 0, 'x'}}, {3, Text(W("Описание"))}, {2, Text("M")}}},
               {0, "Простой", {{2, Text(W("Щит"))}}}});
  fs.files()["db.tab"] =
      DictionaryBytes(0, {{W("Название"), 0}, {W("Урон"), 1}, {W("Вес"), 2}, {W("Иное"), 7}});
}

struct LineValuesCase {
  const char* label;
  std::uint32_t record;
  std::vector<std::pair<std::size_t, std::string>> lines;  // Windows-1251
  std::optional<std::string> game_name;
};

// Writes the case into two copies of the folder, by the window's Show,
// SetLineValue and Write in one and by WriteLineValues in the other, and
// expects the same files of both once saved.
void ExpectWrittenAlike(const std::function<void(MemoryFileSystem&)>& folder,
                        const LineValuesCase& c) {
  MemoryFileSystem window_fs, bulk_fs;
  folder(window_fs);
  folder(bulk_fs);
  EditingSession window(window_fs), bulk(bulk_fs);
  SessionChange change;
  ASSERT_TRUE(window.Load(LoadMode::kEdit, &change).ok());
  ASSERT_TRUE(bulk.Load(LoadMode::kEdit, &change).ok());

  ObjectDraft draft;
  ASSERT_TRUE(window.Show(c.record, &draft).ok()) << c.label;
  std::vector<ObjectValues> values(1);
  values[0].Record = c.record;
  for (const auto& [line, value] : c.lines) {
    ASSERT_TRUE(SetLineValue(draft, window.Db().FieldList, line, value).ok()) << c.label;
    values[0].Lines.push_back({line, value});
  }
  if (c.game_name) draft.GameName = *c.game_name;
  values[0].GameName = c.game_name;
  ASSERT_TRUE(window.Write(draft, &change).ok()) << c.label;
  const Status written = bulk.WriteLineValues(values, &change);
  ASSERT_TRUE(written.ok()) << c.label << ": " << written.message();
  EXPECT_EQ(change.Objects, std::vector<std::uint32_t>{c.record}) << c.label;
  EXPECT_EQ(change.Focus, c.record) << c.label;

  SaveOutcome outcome;
  ASSERT_TRUE(window.Save(std::nullopt, &outcome, &change).ok()) << c.label;
  ASSERT_TRUE(bulk.Save(std::nullopt, &outcome, &change).ok()) << c.label;
  for (const std::string& name : DataBaseFileNames()) {
    EXPECT_EQ(window_fs.files()[name], bulk_fs.files()[name]) << c.label << ": " << name;
  }
}

// WriteLineValues writes what the window writes once it has shown the
// object and its lines were given those values, for every form of field.
TEST(WriteLineValuesTest, WritesWhatTheWindowWrites) {
  const LineValuesCase cases[] = {
      {"nothing given: every line stored again", 0, {}, std::nullopt},
      {"a text, an integer and a float", 0, {{0, W("Новый")}, {2, "-1"}, {4, "0.5"}}, std::nullopt},
      {"the last of a line given twice", 0, {{11, "1"}, {11, "2"}}, std::nullopt},
      {"a long text where a short one was", 0, {{1, std::string(300, 'z')}}, W("Имя")},
      {"a field shown as bytes keeps them", 0, {{8, "5"}, {10, "5"}}, std::nullopt},
      {"an empty text", 1, {{1, ""}}, std::string()},
      {"an object whose sizes all stay", 1, {{0, "8"}, {1, W("Меч")}}, std::nullopt},
      {"an object without fields", 2, {}, std::nullopt},
  };
  for (const LineValuesCase& c : cases) ExpectWrittenAlike(WriteOddFolder, c);
}

// Records whose last field runs past their end are read whole, and so
// written back longer, text records included.
TEST(WriteLineValuesTest, ARecordWhoseLastFieldRunsPastItsEndIsWrittenWhole) {
  const auto cut = [](MemoryFileSystem& fs) {
    WriteOddFolder(fs);
    // The size of object 1 and of text record 1, at the end of their index
    // records, one byte short.
    for (const char* index : {"db.ind", "quest.ind"}) {
      std::uint8_t* size = fs.files()[index].data() + 4 + kRecSize + kRecSize - 4;
      EncodeFixed32(size, DecodeFixed32(size) - 1);
    }
  };
  ExpectWrittenAlike(cut, {"nothing given", 1, {}, std::nullopt});
  ExpectWrittenAlike(cut, {"a value given", 1, {{0, "9"}}, std::nullopt});
}

TEST(WriteLineValuesTest, UndoGivesTheOldBytesBackAndAFailureChangesNothing) {
  MemoryFileSystem fs;
  WriteOddFolder(fs);
  EditingSession session(fs);
  SessionChange change;
  ASSERT_TRUE(session.Load(LoadMode::kEdit, &change).ok());
  const DataBase& db = session.Db();
  const auto record_bytes = [&](std::uint32_t record) {
    const TRec& rec = db.Recs[record];
    const auto bytes = db.DatImage->Bytes().subspan(rec.Offset, rec.Size);
    return Bytes(bytes.begin(), bytes.end());
  };
  const Bytes before = record_bytes(0);
  const Bytes index = IndexBytes(db.Recs);
  const Bytes texts = IndexBytes(db.QuestRecs);
  const std::uint64_t dat_size = db.DatImage->Size();
  const std::uint64_t quest_size = db.QuestImage->Size();

  // A line past the object's last, after an object that was fine: nothing
  // of either is written. So is a record past the last.
  for (const std::uint32_t bad_record : {1u, 7u}) {
    std::vector<ObjectValues> values(2);
    values[0].Record = 0;
    values[0].Lines = {{0, "x"}};
    values[0].GameName = "y";
    values[1].Record = bad_record;
    values[1].Lines = {{2, "1"}};
    const Status failed = session.WriteLineValues(values, &change);
    ASSERT_FALSE(failed.ok());
    EXPECT_EQ(failed.kind(), Status::Kind::kBadArgument) << failed.message();
    EXPECT_TRUE(change.Objects.empty());
    EXPECT_EQ(db.DatImage->Size(), dat_size);
    EXPECT_EQ(db.QuestImage->Size(), quest_size);
    EXPECT_EQ(IndexBytes(db.Recs), index);
    EXPECT_EQ(IndexBytes(db.QuestRecs), texts);
    EXPECT_FALSE(session.Dirty());
  }

  std::vector<ObjectValues> values(2);
  values[0].Record = 0;
  values[0].Lines = {{11, "151"}};
  values[1].Record = 1;  // written back as it was: its record keeps its place
  ASSERT_TRUE(session.WriteLineValues(values, &change).ok());
  const Bytes after = record_bytes(0);
  EXPECT_NE(after, before);
  EXPECT_EQ(db.Recs[1].Offset, 0u + before.size());
  EXPECT_TRUE(session.Dirty());
  ASSERT_TRUE(session.Undo(&change).ok());
  EXPECT_EQ(record_bytes(0), before);
  EXPECT_EQ(IndexBytes(db.Recs), index);
  EXPECT_EQ(IndexBytes(db.QuestRecs), texts);
  EXPECT_FALSE(session.Dirty());
  ASSERT_TRUE(session.Redo(&change).ok());
  EXPECT_EQ(record_bytes(0), after);
}

TEST_F(EditingSessionTest, ViewObjectFailsAsShowFails) {
  // Лазер's only field claims more bytes than db.dat holds.
  fs_.files()["db.dat"][4] = 0xFF;
  SessionChange change;
  ASSERT_TRUE(session_.Load(LoadMode::kEdit, &change).ok());
  for (const std::uint32_t record : {0u, 5u}) {
    ObjectDraft draft;
    ObjectView view;
    const Status shown = session_.Show(record, &draft);
    const Status viewed = session_.ViewObject(record, &view);
    ASSERT_FALSE(viewed.ok());
    EXPECT_EQ(viewed.kind(), shown.kind());
    EXPECT_EQ(viewed.message(), shown.message());
  }
  ObjectView view;
  ASSERT_TRUE(session_.ViewObject(3, &view).ok());
  ASSERT_EQ(view.Fields.size(), 1u);
  EXPECT_EQ(view.TextRecord, 1u);
  EXPECT_EQ(view.TextFields.size(), 2u);
  ASSERT_TRUE(session_.ViewObject(1, &view).ok());
  EXPECT_EQ(view.TextRecord, kNoRecord);
  EXPECT_TRUE(view.TextFields.empty());
}

TEST_F(EditingSessionTest, ReplaceAllSavesADataBaseBuiltElsewhere) {
  // Built as an import builds it: records of its own, no text links yet.
  ReadDataBase read = EditingSession::ReadFolder(fs_, LoadMode::kRead, TextLinks::kSkip);
  ASSERT_TRUE(read.Result.ok());
  std::unique_ptr<DataBase> built = std::move(read.Db);
  built->Recs.erase(built->Recs.begin() + 1);  // Пушка
  built->Recs[1].Name = MakeRec(0, W("Плитка"), 0, 0).Name;

  EditingSession session(fs_);
  SessionChange change;
  MemoryFileSystem elsewhere;
  EXPECT_EQ(session.ReplaceAll(std::make_unique<DataBase>(elsewhere), &change).kind(),
            Status::Kind::kBadArgument);
  ASSERT_TRUE(session.ReplaceAll(std::move(built), &change).ok());
  EXPECT_TRUE(change.Reloaded);
  EXPECT_TRUE(session.Loaded());
  EXPECT_FALSE(session.Dirty());
  Snapshot expected = kOriginal;
  expected.erase(expected.begin() + 1);
  expected[1].name = "Плитка";
  EXPECT_EQ(SnapshotOf(session), expected);
  EXPECT_EQ(SecondLoad(fs_), expected);
  // Its stamps are those of the files it wrote.
  ASSERT_TRUE(WriteLaser(session).ok());
  SaveOutcome outcome;
  ASSERT_TRUE(session.Save(std::nullopt, &outcome, &change).ok());
  EXPECT_FALSE(outcome.ChangedOutside);
}

TEST_F(EditingSessionTest, ALoadWithoutTextLinksLinksBeforeItsFirstChange) {
  SessionChange change;
  ASSERT_TRUE(session_.Load(LoadMode::kRead, &change, TextLinks::kSkip).ok());
  ObjectDraft draft;
  const Status shown = session_.Show(0, &draft);
  ASSERT_FALSE(shown.ok());
  EXPECT_NE(shown.message().find("without the links"), std::string::npos);
  ASSERT_TRUE(session_.Rename(0, W("Бластер"), &change).ok());
  Snapshot expected = kOriginal;
  expected[0].name = "Бластер";
  EXPECT_EQ(SnapshotOf(session_), expected);  // the text record was renamed with it
}

// The draft's own edits, without a session.
class ObjectDraftTest : public EditingSessionTest {
 protected:
  const TGXFieldList& Fields() { return session_.Db().FieldList; }
};

TEST_F(ObjectDraftTest, ANewFieldTakesTheBytesOfItsType) {
  struct Case {
    std::uint32_t id;
    const char* value;
    const char* line;
    Bytes bytes;
  };
  const Case cases[] = {
      {0, "Синий", "Название: Синий", Text(W("Синий"))},
      {0, "", "Название: ", Text("")},
      {1, "42", "Урон: 42", U32(42)},
      {1, "", "Урон: 0", U32(0)},
      {1, "-1", "Урон: 4294967295", U32(0xFFFFFFFFu)},
      {2, "1.5", "Вес: 1.50000000", U32(0x3FC00000u)},
  };
  for (const Case& c : cases) {
    ObjectDraft draft;
    ASSERT_TRUE(session_.Show(2, &draft).ok());
    ASSERT_TRUE(InsertFieldLine(draft, Fields(), 0, c.id, W(c.value)).ok()) << c.line;
    ASSERT_EQ(draft.Object.Fields.size(), 1u);
    EXPECT_EQ(draft.Object.Fields[0].Id, c.id);
    EXPECT_EQ(draft.Object.Fields[0].Bytes, c.bytes) << c.line;
    EXPECT_EQ(draft.Object.Fields[0].Size, c.bytes.size()) << c.line;
    EXPECT_EQ(draft.Lines, (std::vector<std::string>{W(c.line)}));
  }
}

TEST_F(ObjectDraftTest, FieldLinesThatCannotBeMadeAreRefused) {
  ObjectDraft draft;
  ASSERT_TRUE(session_.Show(0, &draft).ok());
  const ObjectDraft before = draft;
  EXPECT_EQ(InsertFieldLine(draft, Fields(), 0, 4, "1").kind(), Status::Kind::kBadArgument);
  EXPECT_NE(InsertFieldLine(draft, Fields(), 0, 3, "1").message().find("value type 7"),
            std::string::npos);
  EXPECT_FALSE(InsertFieldLine(draft, Fields(), 2, 1, "1").ok());
  EXPECT_FALSE(RemoveFieldLine(draft, 1).ok());
  EXPECT_FALSE(SetLineValue(draft, Fields(), 1, "1").ok());
  draft.Lines.push_back("x: 1");  // lines out of step with the fields
  EXPECT_FALSE(RemoveFieldLine(draft, 0).ok());
  draft.Lines.pop_back();
  EXPECT_EQ(draft.Lines, before.Lines);
  EXPECT_EQ(draft.Object.Fields.size(), before.Object.Fields.size());
}

TEST_F(ObjectDraftTest, AddingAndRemovingALineGivesTheBytesBack) {
  // A float that the window's rule would round (0.000000004 comes back as
  // 0) shows that nothing else of the object is stored again.
  Bytes tiny(4);
  EncodeFixed32(tiny.data(), 0x3189705Fu);
  fs_.files()["db.dat"] = RecordBytes({{3, tiny}, {2, U32(5)}, {1, Bytes{'a', 0, 'b'}}});
  fs_.files()["db.ind"] = IndexBytes({MakeRec(kLinked, W("Лазер"), 0, 8 * 3 + 4 + 4 + 3)});
  SessionChange change;
  ASSERT_TRUE(session_.Load(LoadMode::kEdit, &change).ok());
  const Bytes original = fs_.files()["db.dat"];

  for (std::size_t at = 0; at <= 3; ++at) {
    ObjectDraft draft;
    ASSERT_TRUE(session_.Show(0, &draft).ok());
    const ObjectDraft shown = draft;
    ASSERT_TRUE(InsertFieldLine(draft, Fields(), at, 2, "7.25").ok());
    EXPECT_EQ(draft.Lines[at], W("Вес: 7.25000000"));
    ASSERT_TRUE(RemoveFieldLine(draft, at).ok());
    EXPECT_EQ(draft.Lines, shown.Lines);
    ASSERT_EQ(draft.Object.Fields.size(), shown.Object.Fields.size());
    for (std::size_t i = 0; i < draft.Object.Fields.size(); ++i) {
      EXPECT_EQ(draft.Object.Fields[i].Bytes, shown.Object.Fields[i].Bytes);
    }
    ASSERT_TRUE(session_.AddFieldLine(0, 2, "7.25", at, &change).ok());
    ASSERT_TRUE(session_.RemoveFieldLine(0, at, &change).ok());
  }
  Save();
  EXPECT_EQ(fs_.files()["db.dat"], original);
}

TEST_F(ObjectDraftTest, SetLineValueKeepsTheFieldsHead) {
  // A field name holding ": " keeps all of it in front of the new value.
  fs_.files()["db.tab"] = DictionaryBytes(0, {{"a: b", 0}, {W("Урон"), 1}});
  SessionChange change;
  ASSERT_TRUE(session_.Load(LoadMode::kEdit, &change).ok());
  ObjectDraft draft;
  ASSERT_TRUE(session_.Show(0, &draft).ok());
  ASSERT_TRUE(InsertFieldLine(draft, Fields(), 0, 0, "x: y").ok());
  EXPECT_EQ(draft.Lines[0], "a: b: x: y");
  ASSERT_TRUE(SetLineValue(draft, Fields(), 0, "z").ok());
  EXPECT_EQ(draft.Lines[0], "a: b: z");
  ASSERT_TRUE(SetLineValue(draft, Fields(), 1, "").ok());
  EXPECT_EQ(draft.Lines[1], W("Урон: "));
  ASSERT_TRUE(session_.Write(draft, &change).ok());
  ASSERT_TRUE(session_.Show(0, &draft).ok());
  EXPECT_EQ(draft.Lines, (std::vector<std::string>{"a: b: z", W("Урон: 0")}));
}

}  // namespace
}  // namespace dbe
