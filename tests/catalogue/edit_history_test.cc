#include "catalogue/edit_history.h"

#include <gtest/gtest.h>

#include "catalogue/text_links.h"
#include "small_index.h"

namespace dbe {
namespace {

using dbe::testing::RecNamed;
using dbe::testing::SmallIndex;

constexpr std::uint32_t kLinked = 9;  // a kind whose objects have text records

TRec At(std::uint32_t offset, std::uint32_t size) {
  TRec rec = RecNamed(kLinked, "x");
  rec.Offset = offset;
  rec.Size = size;
  return rec;
}

// A write as the window makes it: the records point at new bytes.
void Write(DataBase& db, EditHistory& history, std::uint32_t record, std::uint32_t text,
           std::uint32_t offset) {
  history.NoteRecordWrite(db, record, text);
  db.Recs[record].Offset = offset;
  if (text != kNoRecord) db.QuestRecs[text].Offset = offset + 1;
}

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
  history.NoteIndexChange(db);
  db.Recs[0] = RecNamed(kLinked, "c");
  db.QuestRecs[0] = RecNamed(0, "c");
  BuildTextLinks(db);
  history.NoteIndexChange(db);
  db.Recs.erase(db.Recs.begin());
  db.QuestRecs.erase(db.QuestRecs.begin());
  db.ViewIndex = {0};
  BuildTextLinks(db);

  EXPECT_EQ(history.Undo(db), HistoryStep::kIndex);
  ASSERT_EQ(db.RecCount(), 2u);
  EXPECT_EQ(db.QuestCount(), 2u);
  EXPECT_EQ(NameText(db.Recs[0].Name), "c");
  EXPECT_EQ(db.ViewIndex, (std::vector<std::uint32_t>{0, 1}));
  EXPECT_EQ(db.TextLink, (std::vector<std::uint32_t>{0, 1}));
  EXPECT_EQ(history.Undo(db), HistoryStep::kIndex);
  EXPECT_EQ(NameText(db.Recs[0].Name), "a");
  EXPECT_EQ(NameText(db.QuestRecs[0].Name), "a");
  EXPECT_EQ(history.Redo(db), HistoryStep::kIndex);
  EXPECT_EQ(history.Redo(db), HistoryStep::kIndex);
  ASSERT_EQ(db.RecCount(), 1u);
  EXPECT_EQ(NameText(db.Recs[0].Name), "b");
  EXPECT_EQ(db.ViewIndex, (std::vector<std::uint32_t>{0}));
  EXPECT_EQ(db.TextLink, (std::vector<std::uint32_t>{0}));

  // A change that failed after its note leaves nothing to undo.
  history.NoteIndexChange(db);
  history.DropLastNote();
  EXPECT_EQ(history.Undo(db), HistoryStep::kIndex);
  EXPECT_EQ(db.RecCount(), 2u);
}

}  // namespace
}  // namespace dbe
