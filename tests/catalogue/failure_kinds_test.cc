// The main failures of the core carry the kind a caller acts on, whatever
// layer they arise in: a missing file, a damaged file, a full disk, a bad
// argument.
#include <gtest/gtest.h>

#include <functional>

#include "catalogue/field_conditions.h"
#include "catalogue/object_edits.h"
#include "catalogue/text_links.h"
#include "db/load_database.h"
#include "db/save_database.h"
#include "platform/posix_file_system.h"
#include "testing/db_bytes.h"
#include "testing/fault_injecting_file_system.h"
#include "testing/memory_file_system.h"
#include "testing/temp_folder.h"

namespace dbe {
namespace {

using namespace dbe::testing;
using Kind = Status::Kind;

// A data base of two objects, written into the folder.
void WriteDataBase(const TempFolder& folder) {
  const Bytes laser = RecordBytes({{1, U32(42)}});
  folder.Write("db.dat", laser);
  // Laser owns the whole of db.dat, while Glider has size 0 and so no fields. Both are in category
  // 9, and the rename case below relies on Glider's name being taken.
  folder.Write("db.ind",
               IndexBytes({MakeRec(9, "Laser", 0, static_cast<std::uint32_t>(laser.size())),
                           MakeRec(9, "Glider", 0, 0)}));
  folder.Write("quest.dat", Bytes{});
  folder.Write("quest.ind", IndexBytes({}));
  folder.Write("db.tab", DictionaryBytes(0, {{"Damage", 1}}));
}

// The status of the operation on a freshly loaded data base in `folder`.
Status OnLoaded(const TempFolder& folder, const std::function<Status(DataBase&)>& operation) {
  PosixFileSystem fs(folder.path());
  DataBase db(fs);
  // LoadDataBase returns true on failure. The fixture's own failure gets a message of its own, so
  // that it is not mistaken for a result of the operation.
  if (LoadDataBase(db, ""))
    return Status::Error(Message::Plain("the fixture did not load: " + db.LoadError.English()));
  BuildTextLinks(db);
  return operation(db);
}

// The status of a load of the folder once `change` was made to it.
Status LoadAfter(const std::function<void(const TempFolder&)>& change) {
  TempFolder folder;
  WriteDataBase(folder);
  change(folder);
  PosixFileSystem fs(folder.path());
  DataBase db(fs);
  // A change that does no harm gives Ok, which the test then reports, since each case has to fail.
  if (!LoadDataBase(db, "")) return Status::Ok();
  return Status::OfKind(db.LoadErrorKind, db.LoadError);
}

// The status of a save whose first write of a file meets the fault.
Status SaveFailingAtFirstWrite(FaultInjectingFileSystem::Fault fault) {
  // Finds the first write by trial: the fault is put on operation 1, then 2, and so on, until the
  // operation it struck is an append. If a save did two other things before writing, n = 1 and n =
  // 2 would be passed over and n = 3 would give the result. Each round takes a fresh folder,
  // because a save that failed halfway may have changed the files.
  for (int n = 1; n < 100; ++n) {
    TempFolder folder;
    WriteDataBase(folder);
    PosixFileSystem real(folder.path());
    FaultInjectingFileSystem faulty(real);
    DataBase db(faulty);
    if (LoadDataBase(db, ""))
      return Status::Error(Message::Plain("the fixture did not load: " + db.LoadError.English()));
    // Comes after the load, so that n counts the operations of the save alone and log()[n - 1] is
    // the one that failed.
    faulty.Reset();
    faulty.FailAt(n, fault, true);
    const Status status = SaveDataBase(db, "");
    // A fault not hit means the save ended in fewer than n operations. This has to be asked before
    // the log is read, or the index n - 1 could lie past its end.
    if (!faulty.fault_hit()) return Status::Error(Message::Plain("the save wrote nothing"));
    if (faulty.log()[n - 1].starts_with("append ")) return status;
  }
  // Reached when none of the first 99 operations was an append.
  return Status::Error(Message::Plain("the save wrote nothing"));
}

TEST(FailureKindsTest, MainFailuresCarryTheirKind) {
  const struct {
    const char* what;
    std::function<Status()> run;
    Kind expected;
  } kCases[] = {
      {"a missing index", [] { return LoadAfter([](auto& f) { f.Remove("db.ind"); }); },
       Kind::kNotFound},
      {"a missing dictionary named by Options.ini",
       [] { return LoadAfter([](auto& f) { f.Write("Options.ini", std::string("gone.tab")); }); },
       Kind::kNotFound},
      {"a missing file in memory",
       [] {
         // Needs no folder: the file system is empty, and the same kind must come from it as from
         // the one on disk.
         MemoryFileSystem fs;
         MemoryImage image;
         return fs.ReadWholeFile("db.dat", 100, &image);
       },
       Kind::kNotFound},
      {"a damaged index",
       [] { return LoadAfter([](auto& f) {
              // Leaves five bytes in all, too few for the two entries written before.
              f.Write("db.ind", Concat({U32(7), Bytes{1}}));
            }); },
       Kind::kDamaged},
      {"a damaged dictionary",
       [] { return LoadAfter([](auto& f) {
              f.Write("db.tab", Bytes{1, 2});
            }); }, Kind::kDamaged},
      {"an empty name",
       [] {
         TempFolder folder;
         WriteDataBase(folder);
         return OnLoaded(folder, [](DataBase& db) { return RenameObject(db, 0, ""); });
       },
       Kind::kBadArgument},
      {"a name that is taken",
       [] {
         TempFolder folder;
         WriteDataBase(folder);
         return OnLoaded(folder, [](DataBase& db) { return RenameObject(db, 0, "Glider"); });
       },
       Kind::kBadArgument},
      {"a condition on no field",
       [] {
         TempFolder folder;
         WriteDataBase(folder);
         return OnLoaded(folder, [](DataBase& db) {
           FieldCondition condition;
           // The dictionary of the fixture knows only "Damage", so "Speed" names nothing although
           // the condition is well formed.
           return ParseFieldCondition("Speed>3", db.FieldList, &condition);
         });
       },
       Kind::kBadArgument},
      {"a full disk while saving",
       [] { return SaveFailingAtFirstWrite(FaultInjectingFileSystem::Fault::kNoSpace); },
       Kind::kNoSpace},
      {"a failing disk while saving",
       [] { return SaveFailingAtFirstWrite(FaultInjectingFileSystem::Fault::kIoError); },
       Kind::kIo},
  };
  for (const auto& c : kCases) {
    const Status status = c.run();
    EXPECT_FALSE(status.ok()) << c.what;
    // Compared as int so that a mismatch prints as two plain numbers.
    EXPECT_EQ(static_cast<int>(c.expected), static_cast<int>(status.kind()))
        << c.what << ": " << status.message();
  }
}

}  // namespace
}  // namespace dbe
