// Messages of the core are UTF-8 even where they quote a Windows-1251 name
// of the data base or a line of a file.
#include <gtest/gtest.h>

#include <functional>

#include "catalogue/field_conditions.h"
#include "catalogue/object_edits.h"
#include "catalogue/text_links.h"
#include "db/load_database.h"
#include "platform/cp1251.h"
#include "platform/posix_file_system.h"
#include "testing/db_bytes.h"
#include "testing/temp_folder.h"

namespace dbe {
namespace {

using namespace dbe::testing;

const std::string kLaserCp1251 = "\xCB\xE0\xE7\xE5\xF0";  // "Лазер"

// A data base whose first object is named "Лазер" in Windows-1251.
void WriteDataBase(const TempFolder& folder) {
  const Bytes record = RecordBytes({{1, U32(42)}});
  folder.Write("db.dat", record);
  folder.Write("db.ind",
               IndexBytes({MakeRec(9, kLaserCp1251, 0, static_cast<std::uint32_t>(record.size())),
                           MakeRec(9, "Glider", 0, 0)}));
  folder.Write("quest.dat", Bytes{});
  folder.Write("quest.ind", IndexBytes({}));
  folder.Write("db.tab", DictionaryBytes(0, {{"Damage", 1}}));
}

// The message of a load of the folder once `change` was made to it.
std::string LoadMessage(const std::function<void(const TempFolder&)>& change) {
  TempFolder folder;
  WriteDataBase(folder);
  change(folder);
  PosixFileSystem fs(folder.path());
  DataBase db(fs);
  if (!LoadDataBase(db, "")) return "the load worked";
  return db.LoadError.English();
}

// The message of the operation on the loaded data base, as the window
// holds it: with its text links.
std::string EditMessage(const std::function<Status(DataBase&)>& operation) {
  TempFolder folder;
  WriteDataBase(folder);
  PosixFileSystem fs(folder.path());
  DataBase db(fs);
  if (LoadDataBase(db, "")) return "the fixture did not load: " + db.LoadError.English();
  BuildTextLinks(db);
  const Status status = operation(db);
  return status.ok() ? "the operation worked" : status.message();
}

TEST(Utf8MessagesTest, QuotedNamesAndLinesAreConverted) {
  const struct {
    const char* what;
    std::function<std::string()> run;
    const char* expected;
  } kCases[] = {
      {"a damaged index names its record",
       [] {
         return LoadMessage(
             [](auto& f) { f.Write("db.ind", IndexBytes({MakeRec(9, kLaserCp1251, 40, 30)})); });
       },
       "db.ind: record 0 \"Лазер\" names bytes 40 to 70"},
      {"a dictionary that Options.ini names but is missing",
       [] {
         return LoadMessage([](auto& f) { f.Write("Options.ini", kLaserCp1251 + ".tab\r\n"); });
       },
       "Лазер.tab: cannot open"},
      {"a damaged dictionary that Options.ini names",
       [] {
         return LoadMessage([](auto& f) {
           f.Write("Options.ini", kLaserCp1251 + ".tab");
           f.Write(kLaserCp1251 + ".tab", Bytes{1, 2});
         });
       },
       "Лазер.tab: too short for a field dictionary"},
      {"a rename to a name that is taken",
       [] { return EditMessage([](DataBase& db) { return RenameObject(db, 1, kLaserCp1251); }); },
       "the name \"Лазер\" is taken by record 0"},
      {"a copy with a game name of a record that has no text",
       [] {
         return EditMessage([](DataBase& db) {
           std::uint32_t copy = 0;
           return CopyObject(db, 0, "Copy", std::string("x"), &copy);
         });
       },
       "record 0 \"Лазер\" has no text record"},
      {"a condition on a field that is not there",
       [] {
         return EditMessage([](DataBase& db) {
           FieldCondition condition;
           return ParseFieldCondition(kLaserCp1251 + ">3", db.FieldList, &condition);
         });
       },
       "no field named \"Лазер\""},
  };
  for (const auto& c : kCases) {
    const std::string message = c.run();
    EXPECT_TRUE(IsValidUtf8(message)) << c.what << ": " << message;
    EXPECT_NE(std::string::npos, message.find(c.expected)) << c.what << ": " << message;
  }
}

}  // namespace
}  // namespace dbe
