/*
 * Checks that the edit history takes changes of a data base back and makes them again, in order.
 * Two sorts of step are covered: a record write, noted before the records change, and an index
 * change, gathered in an IndexChange and noted after the tables have changed. The first tests work
 * on a small index in memory; the later ones load a folder, run the real object operations and
 * compare both the index and the saved files with their state before and after.
 */
#include "catalogue/edit_history.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "catalogue/object_edits.h"
#include "catalogue/text_links.h"
#include "db/load_database.h"
#include "db/object_record.h"
#include "db/save_database.h"
#include "small_folder.h"
#include "small_index.h"
#include "testing/db_bytes.h"
#include "testing/memory_file_system.h"

namespace dbe {
namespace {

using namespace dbe::testing;

constexpr std::uint32_t kLinked = 9;  // a kind whose objects have text records

// A write as the window makes it: the records point at new bytes.
void Write(DataBase& db, EditHistory& history, std::uint32_t record, std::uint32_t text,
           std::uint32_t offset) {
  // Noted first, while the records still hold the offsets that an undo has to bring back.
  history.NoteRecordWrite(db, record, text);
  db.Recs[record].Offset = offset;
  if (text != kNoRecord) db.QuestRecs[text].Offset = offset + 1;
}

// Record 0 goes to 100 and later 300, with a write of record 1 to 200 in between. The first undo
// must therefore give 100 and not 0, and the second must touch record 1 alone. With nothing to
// undo or redo, the history answers kNone.
TEST(EditHistoryTest, RecordWritesAreTakenBackAndMadeAgainInOrder) {
  SmallIndex index({{kLinked, "a"}, {kLinked, "b"}}, {"a"});
  DataBase& db = index.db();
  EditHistory history;
  EXPECT_EQ(history.Undo(db), HistoryStep::kNone);
  EXPECT_EQ(history.Redo(db), HistoryStep::kNone);

  Write(db, history, 0, 0, 100);
  Write(db, history, 1, kNoRecord, 200);
  Write(db, history, 0, 0, 300);
  EXPECT_EQ(history.Undo(db), HistoryStep::kRecords);
  EXPECT_EQ(db.Recs[0].Offset, 100u);
  EXPECT_EQ(db.QuestRecs[0].Offset, 101u);
  EXPECT_EQ(history.Undo(db), HistoryStep::kRecords);
  EXPECT_EQ(db.Recs[1].Offset, 0u);
  EXPECT_EQ(history.Redo(db), HistoryStep::kRecords);
  EXPECT_EQ(db.Recs[1].Offset, 200u);
  // These two undo the writes of 200 and 100, which brings the offsets back to the 0 they started
  // with.
  EXPECT_EQ(history.Undo(db), HistoryStep::kRecords);
  EXPECT_EQ(history.Undo(db), HistoryStep::kRecords);
  EXPECT_FALSE(history.CanUndo());
  EXPECT_EQ(db.Recs[0].Offset, 0u);
  EXPECT_EQ(db.QuestRecs[0].Offset, 0u);
  EXPECT_TRUE(history.CanRedo());

  // A new write forgets what was undone.
  Write(db, history, 1, kNoRecord, 400);
  EXPECT_FALSE(history.CanRedo());
  EXPECT_EQ(history.Redo(db), HistoryStep::kNone);
  EXPECT_EQ(db.Recs[1].Offset, 400u);
  // Clearing forgets the steps but leaves the data as it stands.
  history.Clear();
  EXPECT_FALSE(history.CanUndo());
  EXPECT_EQ(db.Recs[1].Offset, 400u);
}

TEST(EditHistoryTest, IndexChangesRestoreTheTablesAndTheirLinks) {
  SmallIndex index({{kLinked, "a"}, {kLinked, "b"}}, {"a", "b"});
  DataBase& db = index.db();
  BuildTextLinks(db);
  EditHistory history;

  // A rename of "a" to "c" with its text record, then a deleted object.
  IndexChange rename;
  // The change is given the old records, so this has to come before they are overwritten below.
  rename.Replaced(IndexEdit::Table::kTexts, 0, db.QuestRecs[0]);
  rename.Replaced(IndexEdit::Table::kObjects, 0, db.Recs[0]);
  db.Recs[0] = RecNamed(kLinked, "c");
  db.QuestRecs[0] = RecNamed(0, "c");
  BuildTextLinks(db);
  // Unlike a record write, an index change is noted once the tables hold the new state.
  history.NoteIndexChange(std::move(rename));
  IndexChange removal;
  // Given while the record is still in its table, with the place it is about to leave.
  removal.Erased(IndexEdit::Table::kObjects, 0, db.Recs[0]);
  removal.Erased(IndexEdit::Table::kTexts, 0, db.QuestRecs[0]);
  db.Recs.erase(db.Recs.begin());
  db.QuestRecs.erase(db.QuestRecs.begin());
  // One object is left, so the view has one row; the test edits the tables by hand and has to keep
  // this map in step itself.
  db.ViewIndex = {0};
  BuildTextLinks(db);
  history.NoteIndexChange(std::move(removal));

  EXPECT_EQ(history.Undo(db), HistoryStep::kIndex);
  ASSERT_EQ(db.RecCount(), 2u);
  EXPECT_EQ(db.QuestCount(), 2u);
  EXPECT_EQ(NameText(db.Recs[0].Name), "c");
  // The test does not rebuild the view or the links after an undo, so these show that the history
  // does it.
  EXPECT_EQ(db.ViewIndex, (std::vector<std::uint32_t>{0, 1}));
  EXPECT_EQ(db.TextLink, (std::vector<std::uint32_t>{0, 1}));
  EXPECT_EQ(history.Undo(db), HistoryStep::kIndex);
  EXPECT_EQ(NameText(db.Recs[0].Name), "a");
  EXPECT_EQ(NameText(db.QuestRecs[0].Name), "a");
  EXPECT_EQ(history.Redo(db), HistoryStep::kIndex);
  EXPECT_EQ(history.Redo(db), HistoryStep::kIndex);
  // With both steps made again only "b" is left, moved from place 1 to 0 in both tables, and its
  // link follows to text 0.
  ASSERT_EQ(db.RecCount(), 1u);
  EXPECT_EQ(NameText(db.Recs[0].Name), "b");
  EXPECT_EQ(db.ViewIndex, (std::vector<std::uint32_t>{0}));
  EXPECT_EQ(db.TextLink, (std::vector<std::uint32_t>{0}));
}

// The index of a data base as the history restores it: both tables, their
// counts, the row map and the text links.
struct IndexState {
  Bytes objects;
  Bytes texts;
  std::uint32_t rec_count;
  std::uint32_t quest_count;
  std::vector<std::uint32_t> view;
  std::vector<std::uint32_t> links;

  explicit IndexState(const DataBase& db)
      : objects(IndexBytes(db.Recs)),
        texts(IndexBytes(db.QuestRecs)),
        rec_count(db.RecCount()),
        quest_count(db.QuestCount()),
        view(db.ViewIndex),
        links(db.TextLink) {}
  // Compares every member, so a member added to the struct is compared as well.
  bool operator==(const IndexState&) const = default;
};

// On the folder of WriteLinkedFolder.
class IndexHistoryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    WriteLinkedFolder(fs_);
    // Taken before anything is saved, as the state that undone changes must save again.
    loaded_ = Files();
    Load();
  }

  // Drops any earlier data base and reads the files as they now stand in fs_. LoadDataBase returns
  // true on failure, hence the ASSERT_FALSE.
  void Load() {
    db_ = std::make_unique<DataBase>(fs_);
    ASSERT_FALSE(LoadDataBase(*db_, "")) << db_->LoadError.English();
    db_->TextLink.assign(db_->RecCount(), kNoRecord);
    BuildTextLinks(*db_);
  }

  MemoryFileSystem::Files Files() {
    MemoryFileSystem::Files files = fs_.files();
    // Erased from the copy only. Leaving db.tab out keeps the dictionary out of every comparison
    // of files.
    files.erase("db.tab");
    return files;
  }

  // Saving overwrites the files in fs_, so a test that needs the first state again has to call
  // Reset.
  MemoryFileSystem::Files Saved() {
    EXPECT_TRUE(SaveDataBase(*db_, "").ok());
    return Files();
  }

  // The folder and the data base as loaded at first.
  void Reset() {
    // loaded_ holds no db.tab, and assigning it would lose the dictionary that Load needs, so the
    // file is carried over.
    const Bytes dictionary = fs_.files()["db.tab"];
    fs_.files() = loaded_;
    fs_.files()["db.tab"] = dictionary;
    Load();
  }

  // A write of object `record` as the window makes it: its new bytes are
  // appended to the image and its index record points at them.
  void WriteDamage(EditHistory& history, std::uint32_t record, std::uint32_t damage) {
    TGXObject object;
    const TRec rec = db_->Recs[record];
    ASSERT_TRUE(DecodeObject(object, *db_->DatImage, rec.Offset, rec.Size).ok());
    ASSERT_FALSE(object.Fields.empty());
    object.Fields[0].Bytes = U32(damage);
    std::uint32_t offset = 0;
    std::uint32_t size = 0;
    ASSERT_TRUE(EncodeObject(object, *db_->DatImage, &offset, &size).ok());
    // Has to come before the record is pointed at the new bytes. The old bytes stay in the image,
    // so bringing back the old offset and size is enough to undo the write.
    history.NoteRecordWrite(*db_, record, kNoRecord);
    db_->Recs[record].Offset = offset;
    db_->Recs[record].Size = size;
  }

  // Declared before db_, which is built on it, so that it is destroyed after it.
  MemoryFileSystem fs_;
  MemoryFileSystem::Files loaded_;
  std::unique_ptr<DataBase> db_;
};

struct IndexOperation {
  const char* label;
  // The IndexChange may be null, for running the operation without recording it.
  std::function<Status(DataBase&, IndexChange*)> run;
};

// GoogleTest makes test names of these, so a label must be unique and hold only letters, digits
// and underscores.
std::string LabelOf(const ::testing::TestParamInfo<IndexOperation>& info) {
  return info.param.label;
}

class IndexOperationHistoryTest : public IndexHistoryTest,
                                  public ::testing::WithParamInterface<IndexOperation> {};

// Runs the operation three times, each from the loaded state: unrecorded for reference, then
// recorded for undo and redo, then recorded and undone before saving.
TEST_P(IndexOperationHistoryTest, UndoGivesTheIndexAndFilesBackAndRedoMakesTheChangeAgain) {
  // What the operation alone gives, to compare the redone change with.
  ASSERT_TRUE(GetParam().run(*db_, nullptr).ok());
  const IndexState changed(*db_);
  const MemoryFileSystem::Files changed_files = Saved();
  // An operation that changed nothing would let the comparisons below pass without proving
  // anything.
  ASSERT_NE(changed_files, loaded_);
  Reset();

  const IndexState before(*db_);
  EditHistory history;
  IndexChange made;
  ASSERT_TRUE(GetParam().run(*db_, &made).ok());
  EXPECT_FALSE(made.Edits.empty());
  EXPECT_LE(made.Edits.size(), 2u);  // the records touched, not the tables
  history.NoteIndexChange(std::move(made));
  // Recording the change must not alter what the operation does.
  ASSERT_TRUE(IndexState(*db_) == changed);

  EXPECT_EQ(history.Undo(*db_), HistoryStep::kIndex);
  EXPECT_TRUE(IndexState(*db_) == before);
  EXPECT_EQ(history.Redo(*db_), HistoryStep::kIndex);
  EXPECT_TRUE(IndexState(*db_) == changed);
  EXPECT_EQ(Saved(), changed_files);

  // Taken back, the change saves the files as they were loaded.
  Reset();
  IndexChange again;
  ASSERT_TRUE(GetParam().run(*db_, &again).ok());
  // The step still held belongs to the data base that Reset has replaced.
  history.Clear();
  history.NoteIndexChange(std::move(again));
  EXPECT_EQ(history.Undo(*db_), HistoryStep::kIndex);
  EXPECT_TRUE(IndexState(*db_) == before);
  EXPECT_EQ(Saved(), loaded_);
}

// The numbers passed as objects are places in the folder that SetUp writes, so reordering that
// folder changes which case a label covers. Together the cases copy, add, rename and delete, both
// where a text record is touched and where it is not.
INSTANTIATE_TEST_SUITE_P(
    EachOperation, IndexOperationHistoryTest,
    ::testing::Values(IndexOperation{"CopyWithText",
                                     [](DataBase& db, IndexChange* made) {
                                       std::uint32_t copy = 0;
                                       return CopyObject(db, 0, W("Лазер 2"), W("Новый"), &copy,
                                                         made);
                                     }},
                      IndexOperation{"CopyWithoutText",
                                     [](DataBase& db, IndexChange* made) {
                                       std::uint32_t copy = 0;
                                       return CopyObject(db, 2, W("Текстура 2"), std::nullopt,
                                                         &copy, made);
                                     }},
                      IndexOperation{"AddWithText",
                                     [](DataBase& db, IndexChange* made) {
                                       std::uint32_t added = 0;
                                       return AddObject(db, 14, W("Щит"), &added, made);
                                     }},
                      IndexOperation{"AddWithoutText",
                                     [](DataBase& db, IndexChange* made) {
                                       std::uint32_t added = 0;
                                       return AddObject(db, 1, W("Щит"), &added, made);
                                     }},
                      IndexOperation{"RenameWithOwnText",
                                     [](DataBase& db, IndexChange* made) {
                                       return RenameObject(db, 0, W("Лучемёт"), made);
                                     }},
                      IndexOperation{"RenameCopiesSharedText",
                                     [](DataBase& db, IndexChange* made) {
                                       return RenameObject(db, 4, W("Двойник"), made);
                                     }},
                      IndexOperation{"DeleteFirstWithItsText",
                                     [](DataBase& db, IndexChange* made) {
                                       DeletedObject deleted;
                                       return DeleteObject(db, 0, &deleted, made);
                                     }},
                      IndexOperation{"DeleteKeepsSharedText",
                                     [](DataBase& db, IndexChange* made) {
                                       DeletedObject deleted;
                                       return DeleteObject(db, 3, &deleted, made);
                                     }},
                      IndexOperation{"DeleteWithoutText",
                                     [](DataBase& db, IndexChange* made) {
                                       DeletedObject deleted;
                                       return DeleteObject(db, 1, &deleted, made);
                                     }}),
    LabelOf);

// Mixes both sorts of step so that places shift between them: a step recorded for place 0 before
// the deletion means another object than one recorded after it. Undoing gives the right result
// only in strict reverse order.
TEST_F(IndexHistoryTest, MixedWritesAndIndexChangesUndoneToTheStartSaveTheLoadedFiles) {
  EditHistory history;
  const IndexState before(*db_);
  // The assertion leaves only this lambda when the operation fails, not the test.
  const auto change = [&](const std::function<Status(IndexChange*)>& run) {
    IndexChange made;
    ASSERT_TRUE(run(&made).ok());
    history.NoteIndexChange(std::move(made));
  };
  WriteDamage(history, 0, 151);
  change([&](IndexChange* made) {
    std::uint32_t copy = 0;
    return CopyObject(*db_, 0, W("Лазер 2"), std::nullopt, &copy, made);
  });
  WriteDamage(history, 5, 152);  // the copy
  change([&](IndexChange* made) {
    DeletedObject deleted;
    return DeleteObject(*db_, 0, &deleted, made);  // the first object, from the middle on
  });
  WriteDamage(history, 3, 153);  // the second Близнец, moved down by one
  // Place 2 was 3 before the deletion, just as the copy has moved from 5 to 4.
  change([&](IndexChange* made) { return RenameObject(*db_, 2, W("Одинокий"), made); });
  change([&](IndexChange* made) {
    std::uint32_t added = 0;
    return AddObject(*db_, 14, W("Щит"), &added, made);
  });
  WriteDamage(history, 0, 154);
  const IndexState after(*db_);

  int steps = 0;
  while (history.CanUndo()) {
    // Also ends the test if CanUndo stays true while nothing is taken back, which would loop
    // forever.
    ASSERT_NE(history.Undo(*db_), HistoryStep::kNone);
    ++steps;
  }
  // Four record writes and four index changes, each a step of its own.
  EXPECT_EQ(steps, 8);
  EXPECT_TRUE(IndexState(*db_) == before);
  while (history.CanRedo()) ASSERT_NE(history.Redo(*db_), HistoryStep::kNone);
  EXPECT_TRUE(IndexState(*db_) == after);
  while (history.CanUndo()) ASSERT_NE(history.Undo(*db_), HistoryStep::kNone);
  // The four writes appended bytes to the image, yet with each step undone the saved files must
  // equal the loaded ones, with no trace of them.
  EXPECT_EQ(Saved(), loaded_);
}
}  // namespace
}  // namespace dbe
