#include "db/save_database.h"

#include <gtest/gtest.h>

#include "db/load_database.h"
#include "demo_database.h"
#include "platform/fault_injecting_file_system.h"
#include "platform/posix_file_system.h"
#include "small_database.h"

namespace dbe {
namespace {

using namespace dbe::testing;
using Fault = FaultInjectingFileSystem::Fault;

// Writes object `index` back with its first field's bytes replaced, as the
// editor's "write" does: a new record at the image's end.
void RewriteObject(DataBase& db, std::uint32_t index, const Bytes& first_value) {
  TGXObject object;
  const TRec& rec = db.Recs[index];
  ASSERT_TRUE(DecodeObject(object, *db.DatImage, rec.Offset, rec.Size).ok());
  ASSERT_FALSE(object.Fields.empty());
  object.Fields[0].Bytes = first_value;
  object.Fields[0].Size = static_cast<std::uint32_t>(first_value.size());
  std::uint32_t offset = 0, size = 0;
  ASSERT_TRUE(EncodeObject(object, *db.DatImage, &offset, &size).ok());
  db.Recs[index].Offset = offset;
  db.Recs[index].Size = size;
}

TEST(SaveDataBaseTest, UnchangedPackedDataBaseComesBackByteForByte) {
  TempFolder folder;
  PosixFileSystem fs(folder.path());
  ASSERT_TRUE(WriteDemoDataBase(fs, {.objects = 500, .seed = 3}).ok());
  const auto before = folder.Snapshot();
  DataBase db(fs);
  ASSERT_FALSE(LoadDataBase(db, "")) << db.LoadError;
  ASSERT_TRUE(SaveDataBase(db, "").ok());
  EXPECT_EQ(before, folder.Snapshot());
}

TEST(SaveDataBaseTest, SaveRepacksInIndexOrderAndDropsDeadBytes) {
  TempFolder folder;
  SmallDataBase files;
  files.WriteTo(folder);
  PosixFileSystem fs(folder.path());
  DataBase db(fs);
  ASSERT_FALSE(LoadDataBase(db, "")) << db.LoadError;
  ASSERT_TRUE(SaveDataBase(db, "").ok());

  // db.dat loses its two leading dead bytes; db.ind its two trailing bytes.
  EXPECT_EQ(Bytes(files.dat.begin() + 2, files.dat.end()), folder.Read("db.dat"));
  const Bytes ind = folder.Read("db.ind");
  ASSERT_EQ(4 + 3 * kRecSize, ind.size());
  const TRec laser = DecodeRec(ind.data() + 4);
  const TRec glider = DecodeRec(ind.data() + 4 + kRecSize);
  const TRec sound = DecodeRec(ind.data() + 4 + 2 * kRecSize);
  EXPECT_EQ(0u, laser.Offset);
  EXPECT_EQ(laser.Size, glider.Offset);
  EXPECT_EQ(laser.Size + glider.Size, sound.Offset);  // a record of size 0
  EXPECT_EQ(kLongName, NameText(glider.Name));
  EXPECT_EQ('d', sound.Name[8]);  // bytes after the NUL of a name survive
  EXPECT_EQ(db.Recs[1].Offset, glider.Offset);  // memory takes the new offsets

  // quest.dat: both index records named the same stretch; each gets a copy.
  EXPECT_EQ(Concat({files.quest_dat, Bytes(files.quest_dat.begin(), files.quest_dat.begin() + 8)}),
            folder.Read("quest.dat"));
}

TEST(SaveDataBaseTest, RecordsAreWrittenInIndexOrderNotFileOrder) {
  TempFolder folder;
  SmallDataBase files;
  const Bytes a = RecordBytes({{1, Text("a")}});
  const Bytes b = RecordBytes({{1, Text("bb")}});
  files.dat = Concat({a, b});
  files.ind = IndexBytes({MakeRec(9, "B", a.size(), b.size()), MakeRec(9, "A", 0, a.size())});
  files.WriteTo(folder);
  PosixFileSystem fs(folder.path());
  DataBase db(fs);
  ASSERT_FALSE(LoadDataBase(db, "")) << db.LoadError;
  ASSERT_TRUE(SaveDataBase(db, "").ok());
  EXPECT_EQ(Concat({b, a}), folder.Read("db.dat"));
}

TEST(SaveDataBaseTest, RewrittenObjectTakesItsPlaceAndTheOldCopyIsGone) {
  TempFolder folder;
  SmallDataBase files;
  files.WriteTo(folder);
  PosixFileSystem fs(folder.path());
  DataBase db(fs);
  ASSERT_FALSE(LoadDataBase(db, "")) << db.LoadError;
  RewriteObject(db, 0, Text("plasma-cannon.mdl"));
  ASSERT_TRUE(SaveDataBase(db, "").ok());
  ASSERT_FALSE(LoadDataBase(db, "")) << db.LoadError;
  const Bytes expected_laser = RecordBytes({{1, Text("plasma-cannon.mdl")}, {2, U32(42)}});
  const Bytes glider = RecordBytes({{3, U32(0x3FC00000)}});
  EXPECT_EQ(Concat({expected_laser, glider}), folder.Read("db.dat"));
}

TEST(SaveDataBaseTest, NothingLoadedIsAnError) {
  TempFolder folder;
  PosixFileSystem fs(folder.path());
  DataBase db(fs);
  EXPECT_FALSE(SaveDataBase(db, "").ok());
  EXPECT_TRUE(folder.Snapshot().empty());
}

// Every file operation of a save fails in turn: once, for good, and as if
// the process died there. Each time the caller gets an error, the next load
// finds all four old files or all four new ones and no temporary file, and
// the data in memory is still good enough for a second try to save it.
TEST(SaveDataBaseTest, EveryFailurePointLeavesAllOldOrAllNewFiles) {
  TempFolder reference;
  SmallDataBase files;
  files.WriteTo(reference);
  const auto old_files = reference.Snapshot();
  {
    PosixFileSystem fs(reference.path());
    DataBase db(fs);
    ASSERT_FALSE(LoadDataBase(db, ""));
    RewriteObject(db, 1, U32(0x40200000));
    ASSERT_TRUE(SaveDataBase(db, "").ok());
  }
  const auto new_files = reference.Snapshot();
  ASSERT_NE(old_files, new_files);

  const struct {
    Fault fault;
    bool for_good;
  } kFaults[] = {{Fault::kIoError, false},
                 {Fault::kIoError, true},
                 {Fault::kNoSpace, true},
                 {Fault::kCrash, true}};
  int points = 0;
  for (const auto& kind : kFaults) {
    for (int n = 1;; ++n) {
      TempFolder folder;
      files.WriteTo(folder);
      PosixFileSystem real(folder.path());
      FaultInjectingFileSystem faulty(real);
      DataBase db(faulty);
      ASSERT_FALSE(LoadDataBase(db, ""));
      RewriteObject(db, 1, U32(0x40200000));
      faulty.Reset();
      faulty.FailAt(n, kind.fault, kind.for_good);
      Status status = SaveDataBase(db, "");
      if (!faulty.fault_hit()) {
        ASSERT_TRUE(status.ok());
        EXPECT_EQ(new_files, folder.Snapshot());
        break;
      }
      ++points;
      const std::string step = faulty.log().back();
      ASSERT_FALSE(status.ok()) << "step " << n << " (" << step << ") failed silently";

      DataBase next(real);
      ASSERT_FALSE(LoadDataBase(next, "")) << step << ": " << next.LoadError;
      const auto after = folder.Snapshot();
      EXPECT_TRUE(after == old_files || after == new_files) << "step " << n << " (" << step
                                                            << ") left a mixed data base";

      // The user tries again on a healthy disk: the same data is saved.
      db.Files = &real;
      ASSERT_TRUE(SaveDataBase(db, "").ok()) << step;
      EXPECT_EQ(new_files, folder.Snapshot()) << step;
    }
  }
  std::printf("%d failure points of a save tried\n", points);
  EXPECT_GT(points, 30);
}

}  // namespace
}  // namespace dbe
