// A patch made from two data bases and applied through the editing session:
// one undo step that gives the other data base, and undoes to this one.
#include "catalogue/patch_apply.h"

#include <gtest/gtest.h>

#include "catalogue/database_diff.h"
#include "catalogue/editing_session.h"
#include "catalogue/make_patch.h"
#include "catalogue/object_draft.h"
#include "small_folder.h"
#include "testing/memory_file_system.h"

namespace dbe {
namespace {

using namespace dbe::testing;

std::unique_ptr<EditingSession> Loaded(MemoryFileSystem& fs) {
  auto session = std::make_unique<EditingSession>(fs);
  SessionChange change;
  const Status status = session->Load(LoadMode::kEdit, &change);
  EXPECT_TRUE(status.ok()) << status.message();
  return session;
}

// The tables and the record bytes they name, which a save writes.
struct Tables {
  std::vector<std::pair<TRec, std::vector<std::uint8_t>>> objects, texts;
  bool operator==(const Tables& other) const {
    const auto same = [](const auto& a, const auto& b) {
      if (a.size() != b.size()) return false;
      for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i].first.Kind != b[i].first.Kind || a[i].first.Name != b[i].first.Name ||
            a[i].second != b[i].second) {
          return false;
        }
      }
      return true;
    };
    return same(objects, other.objects) && same(texts, other.texts);
  }
};

Tables TablesOf(const DataBase& db) {
  Tables tables;
  for (const TRec& rec : db.Recs) {
    const auto bytes = RecordStretch(*db.DatImage, rec);
    tables.objects.push_back({rec, {bytes.begin(), bytes.end()}});
  }
  for (const TRec& rec : db.QuestRecs) {
    const auto bytes = RecordStretch(*db.QuestImage, rec);
    tables.texts.push_back({rec, {bytes.begin(), bytes.end()}});
  }
  return tables;
}

TEST(PatchApplyTest, APatchIsOneUndoStepOfTheSession) {
  MemoryFileSystem base_fs, other_fs;
  WriteLinkedFolder(base_fs);
  WriteLinkedFolder(other_fs);
  // The other data base: edited through a session of its own, and saved.
  {
    auto other = Loaded(other_fs);
    SessionChange change;
    ObjectDraft draft;
    ASSERT_TRUE(other->Show(0, &draft).ok());
    ASSERT_TRUE(SetLineValue(draft, other->Db().FieldList, 0, "175").ok());
    draft.GameName = W("Новое имя");
    ASSERT_TRUE(other->Write(draft, &change).ok());
    ASSERT_TRUE(other->Rename(1, W("Пушка новая"), &change).ok());
    ASSERT_TRUE(other->Delete(3, &change).ok());
    ASSERT_TRUE(other->Copy(0, W("Копия"), std::nullopt, &change).ok());
    SaveOutcome saved;
    ASSERT_TRUE(other->Save(std::nullopt, &saved, &change).ok());
  }
  auto base = Loaded(base_fs);
  auto other = Loaded(other_fs);
  const Tables before = TablesOf(base->Db());
  const Tables wanted = TablesOf(other->Db());

  const Patch patch = MakePatch(base->Db(), other->Db(), CompareDataBases(base->Db(), other->Db()));
  PatchOutcome outcome;
  ASSERT_TRUE(PlanPatches(base->Db(), {patch}, PreferSide::kNone, &outcome).ok());
  EXPECT_TRUE(outcome.Conflicts.empty());
  ASSERT_TRUE(outcome.Changed);
  SessionChange change;
  ASSERT_TRUE(base->ReplaceRecords(outcome.Plan, &change).ok());
  EXPECT_TRUE(change.Index);
  EXPECT_TRUE(base->Dirty());
  EXPECT_TRUE(TablesOf(base->Db()) == wanted);
  EXPECT_EQ(base->Db().TextLink, other->Db().TextLink);

  ASSERT_TRUE(base->Undo(&change).ok());
  EXPECT_TRUE(TablesOf(base->Db()) == before);
  EXPECT_FALSE(base->CanUndo());
  ASSERT_TRUE(base->Redo(&change).ok());
  EXPECT_TRUE(TablesOf(base->Db()) == wanted);

  // Saved, the files are the other data base's.
  SaveOutcome saved;
  ASSERT_TRUE(base->Save(std::nullopt, &saved, &change).ok());
  for (const char* name : {"db.dat", "db.ind", "quest.dat", "quest.ind"}) {
    EXPECT_EQ(base_fs.files()[name], other_fs.files()[name]) << name;
  }

  // Planned again, the patch changes nothing and the session takes no step.
  ASSERT_TRUE(PlanPatches(base->Db(), {patch}, PreferSide::kNone, &outcome).ok());
  EXPECT_FALSE(outcome.Changed);
  EXPECT_TRUE(outcome.Effects.empty());
  ASSERT_TRUE(base->ReplaceRecords(outcome.Plan, &change).ok());
  EXPECT_FALSE(base->CanUndo());
}

}  // namespace
}  // namespace dbe
