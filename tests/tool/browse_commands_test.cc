// `list` and `show` against the catalogue operations the window calls on
// the same data base.
#include <gtest/gtest.h>

#include "catalogue/category_table.h"
#include "catalogue/entry_filters.h"
#include "catalogue/game_texts.h"
#include "catalogue/value_forms.h"
#include "platform/cp1251.h"
#include "tool_fixture.h"

namespace dbe::testing {
namespace {

// The rows the window's entry list shows for the first `rows` of ViewIndex.
std::string WindowRows(const DataBase& db, std::uint32_t rows) {
  // Expects ViewIndex to be filled already: `rows` is the count that FilterByCategory or
  // SearchByName returned for this same db, so another filter call in between would make the count
  // and the index disagree.
  std::string text;
  for (std::uint32_t r = 0; r < rows; ++r) {
    // A row number is only a position in the list. The number printed is the record number found
    // through ViewIndex, so a filtered list can begin with, say, 7.
    const std::uint32_t i = db.ViewIndex[r];
    text += std::to_string(i) + "\t" + std::to_string(db.Recs[i].Kind) + "\t" +
            Utf8(NameText(db.Recs[i].Name)) + "\n";
  }
  return text;
}

TEST(BrowseCommandsTest, ListShowsTheRowsOfTheWindowsEntryList) {
  DemoFolder demo(300, 11);
  auto db = demo.Load();

  ToolRun all = demo.Run({"list"});
  EXPECT_EQ(all.status, 0) << all.err;
  // The filter call is an argument, so it has finished, and ViewIndex is set, before WindowRows
  // reads the first row.
  EXPECT_EQ(all.out, WindowRows(*db, FilterByCategory(*db, kAllCategories)));

  for (const CategoryRow& row : CategoryTable) {
    // One filter call serves both comparisons below, because the tool runs on the folder and
    // leaves this test's ViewIndex alone. The category may be given by code or by caption, and
    // both must select the same rows.
    const std::uint32_t rows = FilterByCategory(*db, row.Code);
    EXPECT_EQ(demo.Run({"list", "--category", std::to_string(row.Code)}).out,
              WindowRows(*db, rows));
    EXPECT_EQ(demo.Run({"list", "--category", Utf8(row.Caption)}).out, WindowRows(*db, rows));
  }
  // A code that no row of the box names lists its objects all the same.
  EXPECT_EQ(demo.Run({"list", "--category", "27"}).out, WindowRows(*db, FilterByCategory(*db, 27)));

  for (const char* text : {"Лазер", "Laser", " 1", "лёгкий", "", "нет такого"}) {
    // SearchByName takes Windows-1251 bytes while the tool is given UTF-8, so equal rows also show
    // that the tool converts its argument.
    const std::uint32_t rows = SearchByName(*db, Cp1251(text));
    const ToolRun found = demo.Run({"list", "--search", text});
    // The status is 0 however many rows match: a search without a hit is an empty list, not an
    // error.
    EXPECT_EQ(found.status, 0);
    EXPECT_EQ(found.out, WindowRows(*db, rows)) << text;
  }
}

TEST(BrowseCommandsTest, ListRefusesWhatTheWindowCannotChoose) {
  DemoFolder demo(20);
  // Each message is a part of the expected error text. In "Урон >> 5" the operator is the first
  // ">" alone, which leaves "> 5" as the value, and that is what the message quotes.
  const struct {
    std::vector<std::string> args;
    const char* message;
  } kCases[] = {
      {{"list", "--category", "Пушки"}, "unknown category \"Пушки\""},
      {{"list", "--category", "-1"}, "unknown category"},
      {{"list", "--search", "中"}, "cannot be written in Windows-1251"},
      {{"list", "--where", "Урон >> 5"}, "\"> 5\" is not a whole number"},
      {{"list", "--where", "Нет поля = 1"}, "no field named \"Нет поля\""},
      {{"list", "--where", "Название < б"}, "compare only by =, != and ~"},
      {{"list", "--where", "Урон = 中"}, "cannot be written in Windows-1251"},
  };
  for (const auto& c : kCases) {
    const ToolRun run = demo.Run(c.args);
    EXPECT_EQ(run.status, 2);
    // A refused filter must not print even part of a list, since a script reading the output could
    // take it for a result.
    EXPECT_EQ(run.out, "");
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
  }
}

// What the window shows after a double-click on entry i.
std::string WindowView(DataBase& db, std::uint32_t i) {
  TGXObject object;
  // EXPECT is used because ASSERT returns without a value, which a function returning a string
  // does not allow.
  EXPECT_TRUE(DecodeObject(object, *db.DatImage, db.Recs[i].Offset, db.Recs[i].Size).ok());
  std::string text;
  for (const TData& field : object.Fields) text += Utf8(FieldLine(field, db.FieldList)) + "\n";
  text += "\n";
  // kNoRecord is a marker and not a position, so it has to be caught before TextLink is used to
  // index QuestRecs.
  if (db.TextLink[i] == kNoRecord) return text + "Нет игрового имени\nНет игрового описания\n";
  TGXObject texts;
  const TRec& rec = db.QuestRecs[db.TextLink[i]];
  EXPECT_TRUE(DecodeObject(texts, *db.QuestImage, rec.Offset, rec.Size).ok());
  const GameTexts game = ReadGameTexts(texts);
  return text + Utf8(game.Name) + "\n" + Utf8(game.Description) + "\n";
}

TEST(BrowseCommandsTest, ShowPrintsWhatTheWindowShows) {
  DemoFolder demo(120, 3);
  auto db = demo.Load();
  // Counts the kinds of object met, so that the loop cannot pass without having compared objects
  // with texts, without texts and of size 0.
  int with_texts = 0, without = 0, empty = 0;
  for (std::uint32_t i = 0; i < db->RecCount(); ++i) {
    const ToolRun run = demo.Run({"show", std::to_string(i)});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, WindowView(*db, i)) << "record " << i;
    (db->TextLink[i] == kNoRecord ? without : with_texts)++;
    empty += db->Recs[i].Size == 0;
  }
  // The generated data base has every kind of object.
  EXPECT_GT(with_texts, 0);
  EXPECT_GT(without, 0);
  EXPECT_GT(empty, 0);
}

TEST(BrowseCommandsTest, AnObjectIsNamedByNumberOrByItsExactName) {
  TempFolder folder;
  const std::vector<FieldBytes> fields = {{1, Text("x")}};
  // Record 0 has the name "12" in a data base of four, records 1 and 2 share a name, and record 3
  // has a field value that differs from its name only in case. The lookups below depend on this
  // order.
  WriteSmallDataBase(folder, {{"Name", 0}},
                     {{9, "12", fields},
                      {9, Cp1251("Щит"), fields},
                      {9, Cp1251("Щит"), fields},
                      {9, Cp1251("Лазер"), {{1, Text(Cp1251("лазер"))}}}},
                     {});
  const auto show = [&](const std::string& record) {
    return RunTool(folder.path(), {"show", record});
  };
  EXPECT_EQ(show("Лазер").out, show("3").out);
  // Two failed runs would also give equal, empty output, so this makes sure that record 3 was
  // really printed.
  EXPECT_NE(show("3").out.find("Name: лазер\n"), std::string::npos) << show("3").out;
  // Digits name a record when there is one of that number, else a name.
  EXPECT_EQ(show("12").out, show("0").out);

  // "Лазе" and "лазер" fail because a name must match whole and in the same case. "4" is one past
  // the last record, 3, and no object has that name, so the message speaks of the number.
  const struct {
    std::string record;
    const char* message;
  } kCases[] = {
      {"Щит", "2 objects are named \"Щит\" (records 1, 2); give the record number"},
      {"4", "there is no record 4: the data base has 4 objects"},
      {"Лазе", "no object is named \"Лазе\""},
      {"лазер", "no object is named"},
      {"", "no object is named \"\""},
      {"中", "no object is named \"中\""},
  };
  for (const auto& c : kCases) {
    const ToolRun run = show(c.record);
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
  }
}

TEST(BrowseCommandsTest, AMissingOrDamagedDataBaseIsAnError) {
  TempFolder empty;
  empty.Write("Options.ini", std::string("default"));
  const auto before = empty.Snapshot();
  for (const char* command : {"list", "show", "export", "diff"}) {
    std::vector<std::string> args = {command};
    // show and diff each need an argument. Without it the command line would be refused before any
    // attempt to load the folder.
    if (std::string(command) == "show") args.push_back("0");
    if (std::string(command) == "diff") args.push_back(".");
    const ToolRun run = RunTool(empty.path(), args);
    EXPECT_EQ(run.status, 2) << command;
    EXPECT_EQ(run.out, "") << command;
    EXPECT_NE(run.err.find("dbtool: the data base was not loaded: db.dat: "), std::string::npos)
        << run.err;
    // A failed load must leave the folder as it was, with no file added or changed.
    EXPECT_EQ(empty.Snapshot(), before) << command;
  }

  DemoFolder demo(10);
  Bytes index = demo.folder().Read("db.ind");
  // The count at the head still says 10, but the tenth record is now one byte short, which leaves
  // 9 whole ones.
  index.resize(index.size() - 1);
  demo.folder().Write("db.ind", index);
  const ToolRun run = demo.Run({"list"});
  EXPECT_EQ(run.status, 2);
  EXPECT_NE(run.err.find("db.ind: count 10 but only 9 records in the file"), std::string::npos)
      << run.err;
}

// A reason that quotes a Windows-1251 name of the data base reaches the
// terminal in UTF-8, as the name reads.
TEST(BrowseCommandsTest, AReasonQuotingANameShowsItInUtf8) {
  DemoFolder demo(10);
  // The offset 0xFFFFFF00 lies far beyond the end of db.dat, so the load has to refuse the record
  // and name it in the reason.
  demo.folder().Write("db.ind", IndexBytes({MakeRec(9, Cp1251("Лазер"), 0xFFFFFF00u, 1)}));
  const ToolRun run = demo.Run({"list"});
  EXPECT_EQ(run.status, 2);
  // The Windows-1251 bytes of this name are not valid UTF-8, so passing them through unconverted
  // would fail here.
  EXPECT_TRUE(IsValidUtf8(run.err)) << run.err;
  EXPECT_NE(run.err.find("db.ind: record 0 \"Лазер\" names bytes"), std::string::npos) << run.err;
}

}  // namespace
}  // namespace dbe::testing
