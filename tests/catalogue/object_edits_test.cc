/*
 * Exercises copying, adding, renaming and deleting objects in a data base loaded from files in
 * memory. Each test edits the loaded tables, then checks the names, the decoded records and
 * TextLink, which gives each object the number of its text record or kNoRecord. New records go to
 * the end and a deletion moves later ones down, so the links have to follow. Some tests also save
 * and load again, because links are then rebuilt from names alone.
 */
#include "catalogue/object_edits.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "catalogue/game_texts.h"
#include "catalogue/text_links.h"
#include "db/load_database.h"
#include "db/save_database.h"
#include "platform/cp1251.h"
#include "small_folder.h"
#include "testing/db_bytes.h"
#include "testing/memory_file_system.h"

namespace dbe {
namespace {

using namespace dbe::testing;

// The record numbers in the tests are positions in WriteLinkedFolder: objects 0 Лазер, 1 Пушка, 2
// Текстура, 3 and 4 Близнец; text records 0 Лазер, 1 Близнец, 2 Сирота. TextLink therefore starts
// as 0, none, none, 1, 1.
class ObjectEditsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    WriteLinkedFolder(fs_);
    Load();
  }

  // Replaces the data base with a new one read from fs_, so edits not yet saved are lost.
  // LoadDataBase gives a value that tests true on failure, hence ASSERT_FALSE.
  void Load() {
    db_ = std::make_unique<DataBase>(fs_);
    ASSERT_FALSE(LoadDataBase(*db_, "")) << db_->LoadError.English();
    db_->TextLink.assign(db_->RecCount(), kNoRecord);
    BuildTextLinks(*db_);
  }

  std::string NameOf(std::uint32_t record) const {
    return std::string(NameText(db_->Recs[record].Name));
  }
  std::string TextNameOf(std::uint32_t text) const {
    return std::string(NameText(db_->QuestRecs[text].Name));
  }
  // Gives empty texts for an object without a text record too, so a test that must tell the two
  // apart also checks TextLink.
  GameTexts TextsOf(std::uint32_t record) const {
    const std::uint32_t text = db_->TextLink[record];
    if (text == kNoRecord) return {};
    TGXObject object;
    const TRec& rec = db_->QuestRecs[text];
    EXPECT_TRUE(DecodeObject(object, *db_->QuestImage, rec.Offset, rec.Size).ok());
    return ReadGameTexts(object);
  }
  std::vector<TData> FieldsOf(std::uint32_t record) const {
    TGXObject object;
    const TRec& rec = db_->Recs[record];
    EXPECT_TRUE(DecodeObject(object, *db_->DatImage, rec.Offset, rec.Size).ok());
    return object.Fields;
  }
  // Writes the edits into fs_, where the next Load finds them, and returns a copy of the files
  // without db.tab for comparison.
  MemoryFileSystem::Files Saved() {
    EXPECT_TRUE(SaveDataBase(*db_, "").ok());
    MemoryFileSystem::Files files = fs_.files();
    files.erase("db.tab");
    return files;
  }

  // Declared before db_, which refers to it, so that it is destroyed after it.
  MemoryFileSystem fs_;
  std::unique_ptr<DataBase> db_;
};

// The order of the fields counts; Size is not compared.
bool SameFields(const std::vector<TData>& a, const std::vector<TData>& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (a[i].Id != b[i].Id || a[i].Bytes != b[i].Bytes) return false;
  }
  return true;
}

TEST_F(ObjectEditsTest, CopyTakesKindFieldsAndGameTexts) {
  std::uint32_t copy = 0;
  ASSERT_TRUE(CopyObject(*db_, 0, W("Лазер 2"), std::nullopt, &copy).ok());
  EXPECT_EQ(5u, copy);
  ASSERT_EQ(6u, db_->RecCount());
  EXPECT_EQ(W("Лазер 2"), NameOf(copy));
  EXPECT_EQ(9u, db_->Recs[copy].Kind);
  EXPECT_TRUE(SameFields(FieldsOf(0), FieldsOf(copy)));
  ASSERT_EQ(4u, db_->QuestCount());
  // The copy gets a text record of its own, appended as number 3, rather than a link to record 0.
  EXPECT_EQ(3u, db_->TextLink[copy]);
  EXPECT_EQ(W("Лазер 2"), TextNameOf(3));
  EXPECT_EQ(W("Лазер игровой"), TextsOf(copy).Name);
  EXPECT_EQ(0u, db_->TextLink[0]);
  EXPECT_EQ(6u, db_->ViewIndex.size());
}

TEST_F(ObjectEditsTest, CopyWithAGameNameKeepsTheDescription) {
  std::uint32_t copy = 0;
  ASSERT_TRUE(CopyObject(*db_, 0, W("Лазер 2"), W("Новый"), &copy).ok());
  EXPECT_EQ(W("Новый"), TextsOf(copy).Name);
  EXPECT_EQ(W("Описание"), TextsOf(copy).Description);
  // Had the two objects shared one text record, the new game name would show here as well.
  EXPECT_EQ(W("Лазер игровой"), TextsOf(0).Name);
}

TEST_F(ObjectEditsTest, CopyOfAnObjectWithoutTextRecord) {
  std::uint32_t copy = 0;
  ASSERT_TRUE(CopyObject(*db_, 1, W("Пушка 2"), std::nullopt, &copy).ok());
  EXPECT_EQ(3u, db_->QuestCount());
  EXPECT_EQ(kNoRecord, db_->TextLink[copy]);
  // A game name has nowhere to go.
  const Status status = CopyObject(*db_, 1, W("Пушка 3"), W("Имя"), &copy);
  ASSERT_FALSE(status.ok());
  EXPECT_NE(status.message().find("has no text record"), std::string::npos) << status.message();
  // Five objects and the first copy: the refused one added nothing.
  EXPECT_EQ(6u, db_->RecCount());
}

TEST_F(ObjectEditsTest, NewNamesAreChecked) {
  // Each name must be refused by copy, add and rename alike, with this fragment in the message.
  // Сирота is refused although no object bears it, since a text record's name counts as taken too.
  const struct {
    std::string name;
    const char* message;
  } kCases[] = {
      {"", "cannot be empty"},
      {std::string(33, 'a'), "at most 32"},
      {W("Пушка"), "taken by record 1"},
      {W("Сирота"), "taken by text record 2"},
      {std::string("a\0b", 3), "U+0000"},
  };
  const MemoryFileSystem::Files before = Saved();
  Load();
  for (const auto& c : kCases) {
    std::uint32_t made = 0;
    for (const Status& status :
         {CopyObject(*db_, 0, c.name, std::nullopt, &made), AddObject(*db_, 9, c.name, &made),
          RenameObject(*db_, 0, c.name)}) {
      ASSERT_FALSE(status.ok()) << c.name;
      EXPECT_NE(status.message().find(c.message), std::string::npos) << status.message();
    }
  }
  // Exactly 32 bytes fit.
  std::uint32_t made = 0;
  EXPECT_TRUE(AddObject(*db_, 9, std::string(32, 'b'), &made).ok());
  // Deleting the one object that was added should bring back the first files, which also shows
  // that the refused edits left nothing behind.
  DeletedObject deleted;
  ASSERT_TRUE(DeleteObject(*db_, made, &deleted).ok());
  EXPECT_EQ(before, Saved());
}

TEST_F(ObjectEditsTest, AddMakesAnEmptyObject) {
  std::uint32_t added = 0;
  ASSERT_TRUE(AddObject(*db_, 1, W("Щит"), &added).ok());
  EXPECT_EQ(5u, added);
  EXPECT_EQ(1u, db_->Recs[added].Kind);
  EXPECT_TRUE(FieldsOf(added).empty());
  EXPECT_EQ(kNoRecord, db_->TextLink[added]);  // textures have no game texts
  EXPECT_EQ(3u, db_->QuestCount());
  Saved();
  Load();
  EXPECT_EQ(W("Щит"), NameOf(5));
}

TEST_F(ObjectEditsTest, AddGivesAnObjectOfALinkedKindEmptyGameTexts) {
  std::uint32_t added = 0;
  ASSERT_TRUE(AddObject(*db_, 14, W("Щит"), &added).ok());
  ASSERT_EQ(4u, db_->QuestCount());
  EXPECT_EQ(3u, db_->TextLink[added]);
  EXPECT_EQ(W("Щит"), TextNameOf(3));
  const GameTexts texts = TextsOf(added);
  EXPECT_EQ("", texts.Name);
  EXPECT_EQ("", texts.Description);
  // Both fields are there to be filled in.
  TGXObject record;
  const TRec& rec = db_->QuestRecs[3];
  ASSERT_TRUE(DecodeObject(record, *db_->QuestImage, rec.Offset, rec.Size).ok());
  // Checked on the decoded record, because ReadGameTexts gives empty texts for missing fields as
  // well. WriteGameTexts adds no field, so without these two a text typed later would be lost.
  ASSERT_EQ(2u, record.Fields.size());
  EXPECT_EQ(kGameNameId, record.Fields[0].Id);
  EXPECT_EQ(kGameDescriptionId, record.Fields[1].Id);
}

TEST_F(ObjectEditsTest, RenameTakesTheTextRecordAlong) {
  ASSERT_TRUE(RenameObject(*db_, 0, W("Лучемёт")).ok());
  EXPECT_EQ(W("Лучемёт"), NameOf(0));
  EXPECT_EQ(W("Лучемёт"), TextNameOf(0));
  // Object 0 is the only one linked to text record 0, so the record is renamed in place and the
  // count stays 3.
  EXPECT_EQ(0u, db_->TextLink[0]);
  EXPECT_EQ(3u, db_->QuestCount());
  // And it holds after a save and a load.
  Saved();
  Load();
  EXPECT_EQ(W("Лазер игровой"), TextsOf(0).Name);
}

TEST_F(ObjectEditsTest, RenameLeavesASharedTextRecordToTheOthers) {
  // Objects 3 and 4 share text record 1. Object 3 leaves with a copy of it, number 3, under the
  // new name; renaming the shared record would cost object 4 its match by name at the next load.
  ASSERT_TRUE(RenameObject(*db_, 3, W("Третий")).ok());
  ASSERT_EQ(4u, db_->QuestCount());
  EXPECT_EQ(W("Близнец"), TextNameOf(1));
  EXPECT_EQ(W("Третий"), TextNameOf(3));
  EXPECT_EQ(3u, db_->TextLink[3]);
  EXPECT_EQ(1u, db_->TextLink[4]);
  EXPECT_EQ(W("Б"), TextsOf(3).Name);
}

TEST_F(ObjectEditsTest, DeleteRemovesTheObjectAndItsOwnTextRecord) {
  DeletedObject deleted;
  ASSERT_TRUE(PlanDeleteObject(*db_, 0, &deleted).ok());
  EXPECT_EQ(0u, deleted.text_record);
  EXPECT_EQ(5u, db_->RecCount());  // a plan changes nothing
  ASSERT_TRUE(DeleteObject(*db_, 0, &deleted).ok());
  ASSERT_EQ(4u, db_->RecCount());
  EXPECT_EQ(W("Пушка"), NameOf(0));
  ASSERT_EQ(2u, db_->QuestCount());
  EXPECT_EQ(W("Близнец"), TextNameOf(0));
  // The two Близнец moved from 3 and 4 to 2 and 3, and their text record from 1 to 0, so both
  // links had to drop by one.
  EXPECT_EQ(0u, db_->TextLink[2]);
  EXPECT_EQ(0u, db_->TextLink[3]);
}

TEST_F(ObjectEditsTest, DeleteKeepsATextRecordOthersLinkTo) {
  DeletedObject deleted;
  ASSERT_TRUE(DeleteObject(*db_, 3, &deleted).ok());
  EXPECT_EQ(kNoRecord, deleted.text_record);
  EXPECT_EQ(3u, db_->QuestCount());
  EXPECT_EQ(1u, db_->TextLink[3]);  // the other Близнец, now record 3
  // Of an object without a text record nothing else goes.
  ASSERT_TRUE(DeleteObject(*db_, 1, &deleted).ok());
  EXPECT_EQ(kNoRecord, deleted.text_record);
  EXPECT_EQ(3u, db_->QuestCount());
  // Two of the five objects are gone, so the last record is 2 and number 3 is out of range.
  const Status status = DeleteObject(*db_, 3, &deleted);
  ASSERT_FALSE(status.ok());
  EXPECT_NE(status.message().find("there is no record 3"), std::string::npos);
}

TEST_F(ObjectEditsTest, CopyThenDeleteGivesTheFilesBackByteForByte) {
  const MemoryFileSystem::Files before = Saved();
  for (std::uint32_t record = 0; record < 5; ++record) {
    // Starts each round from the files the previous one saved, which equal the first ones as long
    // as the rounds pass. The five objects cover an own, a shared and no text record.
    Load();
    std::uint32_t copy = 0;
    ASSERT_TRUE(CopyObject(*db_, record, W("Копия"), std::nullopt, &copy).ok());
    DeletedObject deleted;
    ASSERT_TRUE(DeleteObject(*db_, copy, &deleted).ok());
    EXPECT_EQ(before, Saved()) << "record " << record;
  }
}

}  // namespace
}  // namespace dbe
