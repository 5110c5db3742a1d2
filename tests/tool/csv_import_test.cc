// `import --format csv`: a table of `export --format csv`, edited and saved
// the ways spreadsheets save it, changes exactly the cells that differ, and
// nothing else; bad tables are refused and leave the files as they were.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "db/load_database.h"
#include "platform/posix_file_system.h"
#include "tool/csv_reader.h"
#include "tool/field_values.h"
#include "tool_fixture.h"

namespace dbe::testing {
namespace {

// The float's bit pattern is carried over, not its value: 1.5f becomes 0x3FC00000, where a plain
// conversion to an integer would give 1.
Bytes F32(float value) { return U32(std::bit_cast<std::uint32_t>(value)); }

// Takes a view with its own length, so a NUL may stand inside the bytes and none is added at the
// end.
Bytes Raw(std::string_view bytes) { return Bytes(bytes.begin(), bytes.end()); }

// A weapon that repeats two fields, holds a float the export shows as
// 0.00000000, a text with bytes after its NUL and a field shown as bytes;
// another with a text record without a description field; an object of a
// category without game texts.
struct Armoury {
  // Each entry is a name and a type. The export shows type 0 as text, 1 as a whole number, 2 as a
  // float and 7 as hex bytes.
  std::vector<FieldDescSpec> dictionary;
  // In the text records, field 2 is exported as the game name and field 3 as the game description.
  std::vector<SmallRecord> objects, texts;
};

// Builds a new armoury on each call, so that a test can edit its copy as a model of the expected
// result without touching what another test writes.
Armoury MakeArmoury() {
  Armoury a;
  // The fields below refer to these entries by position counted from one: a field numbered 2 is an
  // \"Урон\" line.
  a.dictionary = {
      {Cp1251("Имя"), 0}, {Cp1251("Урон"), 1}, {Cp1251("Скорость"), 2}, {Cp1251("Странное"), 7}};
  // The tests edit these fields by index, so their order matters. In the first object fields[1] is
  // \"Урон\" (150) and fields[3] is \"Урон (2)\" (20); fields[4] is the 1e-9 and fields[5] the
  // text with bytes after its NUL. The second object holds its number before its text, against the
  // order of the columns, so a lookup by column position would be caught.
  a.objects = {
      {9,
       Cp1251("Лазер"),
       {{1, Text(Cp1251("Лазер, \"тяжёлый\""))},
        {2, U32(150)},
        {3, F32(1.5f)},
        {2, U32(20)},
        {3, F32(1e-9f)},
        {1, Raw(std::string_view("abc\0old", 7))},
        {4, Bytes{1, 2, 3}}}},
      {9, Cp1251("Ракета"), {{2, U32(7)}, {1, Text("x")}}},
      {3, Cp1251("Пустой"), {}},
  };
  a.texts = {
      {0, Cp1251("Лазер"), {{2, Text(Cp1251("Лазер"))}, {3, Text(Cp1251("Строка 1\r\nСтрока 2"))}}},
      {0, Cp1251("Ракета"), {{2, Text(Cp1251("Ракета"))}}},
  };
  return a;
}

void WriteArmoury(const TempFolder& folder) {
  const Armoury a = MakeArmoury();
  WriteSmallDataBase(folder, a.dictionary, a.objects, a.texts);
}

// What export --format csv writes for it.
const std::string kExported =
    "record,category,name,game name,game description,Имя,Имя (2),Урон,Урон (2),Скорость,"
    "Скорость (2),Странное\n"
    "0,9,Лазер,Лазер,\"Строка 1\r\nСтрока 2\",\"Лазер, \"\"тяжёлый\"\"\",abc,150,20,1.50000000,"
    "0.00000000,<hex> 01 02 03\n"
    "1,9,Ракета,Ракета,,x,,7,,,,\n"
    "2,3,Пустой,,,,,,,,,\n";

// The bytes of each record of a saved data base, objects and text records.
struct Records {
  std::vector<Bytes> objects, texts;
};

// Loads the saved files with the program's own loader and copies out the bytes of every record.
// Offsets are left out of the result, so a record that only moved because an earlier one grew
// still compares equal. The bytes are copied because the data base they come from is local to this
// function.
Records RecordsOnDisk(const TempFolder& folder) {
  PosixFileSystem fs(folder.path());
  DataBase db(fs);
  EXPECT_FALSE(LoadDataBase(db, "")) << db.LoadError.English();
  Records records;
  const auto take = [](const TRecs& recs, const MemoryImage& image, std::vector<Bytes>* out) {
    for (const TRec& rec : recs) {
      const std::uint8_t* at = image.Data() + rec.Offset;
      out->emplace_back(at, at + rec.Size);
    }
  };
  take(db.Recs, *db.DatImage, &records.objects);
  take(db.QuestRecs, *db.QuestImage, &records.texts);
  return records;
}

// The expected side of the comparison with RecordsOnDisk: the edit is made on a fresh armoury in
// memory and each record is encoded from its fields, without any import taking part. An edit that
// names one field therefore also demands that all other fields keep their bytes.
Records ArmouryRecords(const std::function<void(Armoury&)>& edit) {
  Armoury a = MakeArmoury();
  edit(a);
  Records records;
  for (const SmallRecord& r : a.objects) records.objects.push_back(RecordBytes(r.fields));
  for (const SmallRecord& r : a.texts) records.texts.push_back(RecordBytes(r.fields));
  return records;
}

// The table lies in the data base's own folder, so tests take their snapshots after writing it.
void WriteTable(const TempFolder& folder, const std::string& text) {
  folder.Write("table.csv", text);
}

// Each file's stamp: a file written again, even with the same bytes, gets
// a new one.
std::map<std::string, FileStamp> Stamps(const TempFolder& folder) {
  PosixFileSystem fs(folder.path());
  std::map<std::string, FileStamp> stamps;
  for (const std::string& name : folder.FileNames()) {
    EXPECT_TRUE(fs.GetFileStamp(name, &stamps[name]).ok());
  }
  return stamps;
}

// This is the whole output of an import that finds no difference; one that writes ends its output
// with \"saved\" instead.
const std::string kNothingToChange =
    "nothing to change: the table holds what the data base holds\n";

// The other tests use kExported as their starting table, so this one ties that literal to what the
// tool really writes. Should the export's form change, this test fails first and shows the new
// text.
TEST(CsvImportTest, TheExportIsTheTableThatImportReads) {
  TempFolder folder;
  WriteArmoury(folder);
  const ToolRun run = RunTool(folder.path(), {"export", "--format", "csv"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, kExported);
}

TEST(CsvImportTest, TablesSavedAsSpreadsheetsSaveThemChangeNothing) {
  const struct {
    const char* dialect;
    std::string table;
  } kCases[] = {
      {"as exported", kExported},
      {"a byte-order mark and CRLF line ends",
       "\xEF\xBB\xBFrecord,category,name,game name,game description,Имя,Имя (2),Урон,Урон (2),"
       "Скорость,Скорость (2),Странное\r\n"
       "0,9,Лазер,Лазер,\"Строка 1\r\nСтрока 2\",\"Лазер, \"\"тяжёлый\"\"\",abc,150,20,"
       "1.50000000,0.00000000,<hex> 01 02 03\r\n"
       "1,9,Ракета,Ракета,,x,,7,,,,\r\n"
       "2,3,Пустой,,,,,,,,,\r\n"},
      {"semicolons, every cell quoted, numbers shortened",
       "\"record\";\"category\";\"name\";\"game name\";\"game description\";\"Имя\";\"Имя (2)\";"
       "\"Урон\";\"Урон (2)\";\"Скорость\";\"Скорость (2)\";\"Странное\"\n"
       "\"0\";\"9\";\"Лазер\";\"Лазер\";\"Строка 1\r\nСтрока 2\";\"Лазер, \"\"тяжёлый\"\"\";"
       "\"abc\";\"150\";\"20\";\"1.5\";\"0\";\"<hex> 01 02 03\"\n"
       "\"1\";\"9\";\"Ракета\";\"Ракета\";\"\";\"x\";\"\";\"7\";\"\";\"\";\"\";\"\"\n"
       "\"2\";\"3\";\"Пустой\";\"\";\"\";\"\";\"\";\"\";\"\";\"\";\"\";\"\"\n"},
      {"a line break kept as LF, columns moved and left out, rows cut short, empty lines",
       "name,record,game description,Скорость (2),Урон (2)\n\n"
       "Лазер,0,\"Строка 1\nСтрока 2\",0.0,20\n"
       "Ракета,1\n\n"
       "Пустой,2,,\n"},
      {"lone CR line ends, runs of empty cells",
       "record;name;Имя;Имя (2);Урон;Урон (2);Скорость;Скорость (2);Странное;game name\r"
       "2;Пустой;;;;;;;;\r1;Ракета;x;;7;;;;;Ракета\r"},
      {"numbers in other forms: exponents, signs, spaces",
       "record;name;Урон;Скорость;Скорость (2)\r\n0;Лазер; +150;15E-1;0e0\r\n"},
  };
  // A cell counts as unchanged when it means what the export shows, not when its text or bits are
  // the same. \"1.5\" stands for 1.50000000, and \"0\" for the 1e-9 that is shown as 0.00000000,
  // although the stored bits are not those of zero. In the same way a lone LF in a cell matches
  // the stored CRLF. Columns and records left out of a table are not touched.
  for (const auto& c : kCases) {
    TempFolder folder;
    WriteArmoury(folder);
    WriteTable(folder, c.table);
    const auto before = folder.Snapshot();
    // Equal bytes alone would not tell a file left alone from one written again with the same
    // content; the stamps do.
    const auto stamps = Stamps(folder);
    const ToolRun run = RunTool(folder.path(), {"import", "--format", "csv", "table.csv"});
    EXPECT_EQ(run.status, 0) << c.dialect << ": " << run.err;
    EXPECT_EQ(run.out, kNothingToChange) << c.dialect;
    EXPECT_EQ(folder.Snapshot(), before) << c.dialect;
    EXPECT_EQ(Stamps(folder), stamps) << c.dialect;
  }
}

TEST(CsvImportTest, OnlyTheChangedCellsChangeTheirFieldsBytes) {
  using T = Armoury;
  // Some megabytes of quotes, separators and line breaks in one cell.
  std::string kLongCell, kLongValue;
  // The cell is the value in its quoted form, with each quote doubled: 9 bytes a round against 8,
  // so 2,700,000 bytes in the table stand for 2,400,000 in the field.
  for (int i = 0; i < 300000; ++i) {
    kLongCell += "a\"\"b,c;\r\n";
    kLongValue += "a\"b,c;\r\n";
  }
  const struct {
    const char* what;
    std::string table;
    std::vector<std::string> options;
    // The edit describes the records expected on disk, and out the lines printed for the changes,
    // without the closing \"saved\". The two are stated separately, so a correct report cannot
    // hide a wrong write.
    std::function<void(T&)> edit;
    std::string out;
  } kCases[] = {
      {"the second line of a repeated name",
       "record,name,Урон (2)\n0,Лазер,25\n",
       {},
       [](T& a) { a.objects[0].fields[3].value = U32(25); },
       "0\tУрон (2)\t20\t25\n"},
      {"semicolons, quotes, a byte-order mark and CRLF",
       "\xEF\xBB\xBF\"record\";\"name\";\"Скорость\"\r\n\"0\";\"Лазер\";\"2.25\"\r\n",
       {},
       [](T& a) { a.objects[0].fields[2].value = F32(2.25f); },
       "0\tСкорость\t1.50000000\t2.25000000\n"},
      {"a text holding separators, quotes and a line break",
       "record,name,Имя\n0,Лазер,\"a;b,\"\"c\"\"\r\nd\"\n",
       {},
       [](T& a) { a.objects[0].fields[0].value = Text("a;b,\"c\"\r\nd"); },
       "0\tИмя\tЛазер, \"тяжёлый\"\ta;b,\"c\"\r\nd\n"},
      {"game texts of two objects",
       "record,name,game name,game description\n0,Лазер,Лазер,Новое «описание»\n"
       "1,Ракета,Ракета 2\n",
       {},
       [](T& a) {
         // The first row also carries its game name, \"Лазер\", which is what the record holds
         // already, so only the description is reported for it.
         a.texts[0].fields[1].value = Text(Cp1251("Новое «описание»"));
         a.texts[1].fields[0].value = Text(Cp1251("Ракета 2"));
       },
       "0\tgame description\tСтрока 1\r\nСтрока 2\tНовое «описание»\n"
       "1\tgame name\tРакета\tРакета 2\n"},
      {"a number by the window's rule",
       "record,name,Урон,Имя\n1,Ракета,12x,y\n0,Лазер,-1\n",
       {"--as-window"},
       [](T& a) {
         // With --as-window \"12x\" gives 12, and -1 is stored as 0xFFFFFFFF and printed as
         // 4294967295. The rows name record 1 before record 0, and the report follows the order of
         // the table, not that of the records.
         a.objects[1].fields[0].value = U32(12);
         a.objects[1].fields[1].value = Text("y");
         a.objects[0].fields[1].value = U32(0xFFFFFFFF);
       },
       "1\tУрон\t7\t12\n1\tИмя\tx\ty\n0\tУрон\t150\t4294967295\n"},
      {"a cell longer than the pieces the file is read in",
       "record,name,Имя\n0,Лазер,\"" + kLongCell + "\"\n",
       {},
       [&](T& a) { a.objects[0].fields[0].value = Text(kLongValue); },
       "0\tИмя\tЛазер, \"тяжёлый\"\t" + kLongValue + "\n"},
      {"a field's bytes left after its NUL go only when its cell changes",
       "record,name,Имя (2),Скорость (2)\n0,Лазер,abd,0.5\n",
       {},
       [](T& a) {
         // The field held \"abc\", a NUL and \"old\"; the new value replaces all of it, tail
         // included. In the other cases the model keeps the tail, so an import that trimmed a text
         // whose cell did not change would fail there.
         a.objects[0].fields[5].value = Text("abd");
         a.objects[0].fields[4].value = F32(0.5f);
       },
       "0\tИмя (2)\tabc\tabd\n0\tСкорость (2)\t0.00000000\t0.50000000\n"},
  };
  for (const auto& c : kCases) {
    TempFolder folder;
    WriteArmoury(folder);
    WriteTable(folder, c.table);
    std::vector<std::string> args = {"import", "--format", "csv", "table.csv"};
    args.insert(args.end(), c.options.begin(), c.options.end());

    // A dry run prints the same changes and writes nothing.
    const auto before = folder.Snapshot();
    // The dry run has to come first: after the real import the same table would hold no changes,
    // and there would be nothing left to preview.
    std::vector<std::string> dry = args;
    dry.push_back("--dry-run");
    const ToolRun preview = RunTool(folder.path(), dry);
    EXPECT_EQ(preview.status, 0) << c.what << ": " << preview.err;
    EXPECT_EQ(preview.out, c.out) << c.what;
    EXPECT_EQ(folder.Snapshot(), before) << c.what;

    const ToolRun run = RunTool(folder.path(), args);
    EXPECT_EQ(run.status, 0) << c.what << ": " << run.err;
    EXPECT_EQ(run.out, c.out + "saved\n") << c.what;
    // Whole records are compared, not only the edited fields, so a stray change to a neighbouring
    // field or to another record shows up as well.
    const Records on_disk = RecordsOnDisk(folder), expected = ArmouryRecords(c.edit);
    EXPECT_EQ(on_disk.objects, expected.objects) << c.what;
    EXPECT_EQ(on_disk.texts, expected.texts) << c.what;
  }
}

TEST(CsvImportTest, BadTablesAreRefusedNamingTheLineAndColumn) {
  // Messages count columns from one, in the order of this head line: 3 is the name, 4 the game
  // name, 7 \"Урон (2)\" and 8 \"Странное\". In the row \"0,9,Лазер,,,,abc\" the seventh cell is
  // \"abc\", hence \"column 7\" in its message.
  const std::string head =
      "record,category,name,game name,game description,Имя,Урон (2),Странное\n";
  const struct {
    std::string table;
    std::vector<std::string> options;
    // Only a part of the error output, looked up with find; the text around it is free to change.
    const char* message;
  } kCases[] = {
      {"record,name,Броня\n0,Лазер,5\n", {}, "line 1, column 3 (Броня): unknown column \"Броня\""},
      {"record,name,Урон,Урон\n", {}, "line 1, column 4 (Урон): the column is there twice"},
      {"record,Урон\n0,5\n", {}, "line 1: the table has no column \"name\""},
      {head + "0,9,Лазер,,,,abc\n",
       {},
       "line 2, column 7 (Урон (2)): \"abc\" is not a whole number (the window would store 0"},
      {"record,name,Скорость\n0,Лазер,\"1,5\"\n",
       {},
       "line 2, column 3 (Скорость): \"1,5\" is not a number a float can hold"},
      {head + "0,9,Ракета\n",
       {},
       "line 2, column 3 (name): record 0 \"Лазер\" is not named \"Ракета\": a row's record "
       "number and name must agree"},
      {head + "1,9,Ракета,Ракета,,x,,,extra\n",
       {},
       "line 2, column 9: the row has 9 cells, the head line 8"},
      {head + "1,9,Ракета,Ракета,,x,5\n",
       {},
       "line 2, column 7 (Урон (2)): record 1 \"Ракета\" has no such line to take \"5\""},
      {head + "2,3,Пустой,Пустой\n",
       {},
       "line 2, column 4 (game name): record 2 \"Пустой\" has no text record, so it has no game "
       "name"},
      {head + "1,9,Ракета,Ракета,Описание\n",
       {},
       "line 2, column 5 (game description): the text record of record 1 \"Ракета\" has no field "
       "2 to hold the game description"},
      {head + "0,9,Лазер,,,,,<hex> 01 02 04\n",
       {"--as-window"},
       "line 2, column 8 (Странное): the field has no value form that can be edited"},
      {head + "0,11,Лазер\n",
       {},
       "line 2, column 2 (category): record 0 \"Лазер\" is of category 9, not \"11\"; import does "
       "not change categories"},
      {"record,name\n0,Лазер\n1,Ракета\n\"0\",Лазер\n",
       {},
       "line 4, column 1 (record): record 0 \"Лазер\" is on line 2 too"},
      {"record,name\n3,Лазер\n",
       {},
       "line 2, column 1 (record): \"3\" is not a record number: the data base has 3 objects"},
      {"record,name,Имя\n0,Лазер,\"open\n1,Ракета,x\n",
       {},
       "line 2, column 3: a quoted cell is not closed by the end of the file"},
      {"record,name,Имя\n0,Лазер,\"a\"b\n",
       {},
       "line 2, column 3: a quoted cell goes on after its closing quote"},
      {"record,name,Имя\n0,Лазер,中\n", {}, "line 2, column 3 (Имя): \"中\""},
      {"record,name,Имя\n1,Ракета,ok\n0,Лазер,\"a\"\"\n", {}, "line 3, column 3: a quoted cell"},
      // Rows as exported before it, one of them over two lines.
      {kExported + "0,9,Лазер\n",
       {},
       "line 6, column 1 (record): record 0 \"Лазер\" is on line 2 too"},
      // The bytes of the row as the export would write it, but for the
      // quotes its text needs: more cells than the head line.
      {"record,name,Имя,Урон\n0,Лазер,Лазер, \"тяжёлый\",150\n",
       {},
       "line 2, column 5: the row has 5 cells, the head line 4"},
      {"record,name\n0," + Cp1251("Лазер") + "\n",
       {},
       "line 2, column 2 (name): the cell is not UTF-8 text: save the table as CSV in UTF-8"},
      {"", {}, "the file holds no table"},
      {"record,name\n0,Лазер\n",
       {"--format", "json", "--dry-run"},
       "--dry-run and --as-window go with --format csv"},
  };
  for (const auto& c : kCases) {
    TempFolder folder;
    WriteArmoury(folder);
    WriteTable(folder, c.table);
    std::vector<std::string> args = {"import", "table.csv"};
    // The case that brings its own --format must not get a second one, since it tests --dry-run
    // together with json.
    if (c.options.empty() || c.options[0] != "--format") {
      args.insert(args.end(), {"--format", "csv"});
    }
    args.insert(args.end(), c.options.begin(), c.options.end());
    const auto before = folder.Snapshot();
    const ToolRun run = RunTool(folder.path(), args);
    EXPECT_EQ(run.status, 2) << c.message;
    EXPECT_EQ(run.out, "") << c.message;
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    EXPECT_EQ(folder.Snapshot(), before) << c.message;
  }
}

// A name the export shows with escapes ("\t" for a tab byte) is the
// object's name in the table too, so its unedited export changes nothing.
TEST(CsvImportTest, ANameWithControlBytesIsMatchedAsTheExportShowsIt) {
  TempFolder folder;
  // The name holds a real tab byte here, while the table written further down holds a backslash
  // and a \"t\", the form in which the export shows it.
  WriteSmallDataBase(folder, {{"Count", 1}}, {{9, "Tab\tbed", {{1, U32(7)}}}}, {});
  ASSERT_EQ(RunTool(folder.path(), {"export", "--format", "csv", "--output", "table.csv"}).status,
            0);
  // Taken after the export, which has just added table.csv to the folder.
  const auto before = folder.Snapshot();
  ToolRun run = RunTool(folder.path(), {"import", "--format", "csv", "table.csv"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, kNothingToChange);
  EXPECT_EQ(folder.Snapshot(), before);

  WriteTable(folder, "record,name,Count\n0,Tab\\tbed,8\n");
  run = RunTool(folder.path(), {"import", "--format", "csv", "table.csv"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "0\tCount\t7\t8\nsaved\n");
}

// The export leaves the cells of a record that is not whole fields empty
// and says why in its last column; that table imports as no change, and a
// value for such a record is refused.
TEST(CsvImportTest, ARecordThatCannotBeDecodedTakesNoValue) {
  TempFolder folder;
  WriteSmallDataBase(folder, {{"Name", 0}, {"Count", 1}},
                     {{9, "Whole", {{2, U32(7)}}}, {9, "Cut", {{2, U32(5)}, {1, Text("x")}}}}, {});
  Bytes index = folder.Read("db.ind");
  // The step of kRecSize leads past the first record's index entry to that of \"Cut\", which now
  // ends inside its last field, as the refusal below reports. \"Whole\" keeps its entry and can
  // still be decoded.
  EncodeFixed32(&index[4 + kRecSize + 40], 14);
  folder.Write("db.ind", index);
  // One record that cannot be decoded does not make the export fail; the status is still 0.
  ASSERT_EQ(RunTool(folder.path(), {"export", "--format", "csv", "--output", "table.csv"}).status,
            0);
  const auto before = folder.Snapshot();
  ToolRun run = RunTool(folder.path(), {"import", "--format", "csv", "table.csv"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, kNothingToChange);
  EXPECT_EQ(folder.Snapshot(), before);

  WriteTable(folder, "record,name,Count\n1,Cut,6\n");
  // A new snapshot is needed because WriteTable has just replaced table.csv, so the one taken
  // before no longer describes the folder.
  const auto edited = folder.Snapshot();
  run = RunTool(folder.path(), {"import", "--format", "csv", "table.csv"});
  EXPECT_EQ(run.status, 2);
  EXPECT_NE(run.err.find("line 2, column 3 (Count): record 1 \"Cut\" cannot be decoded (its last "
                         "field runs past the end of the record"),
            std::string::npos)
      << run.err;
  EXPECT_EQ(folder.Snapshot(), edited);
}

// Calc's own output, kept as a file: LibreOffice Calc 7.4 opened the
// export of the armoury above and saved it as
//   soffice --headless --infilter=CSV:44,34,76,1 --convert-to
//     'csv:Text - txt - csv (StarCalc):59,34,76,1,,0,true,true' armoury.csv
// (semicolons, every text cell quoted, numbers as Calc shows them: 1.5,
// 0). calc_edited.csv is the same after 150 became 175 in the export.
TEST(CsvImportTest, ATableThatCalcSavedImportsAsItsEdits) {
  // Reads in binary mode so that the line ends arrive as they were saved. A file that cannot be
  // opened gives an empty text, which the check reports by name instead of leaving the import to
  // fail on an empty table.
  const auto fixture = [](const char* name) {
    std::ifstream in(std::string(DBE_TEST_DATA) + "/calc/" + name, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_FALSE(text.str().empty()) << name;
    return text.str();
  };
  {
    TempFolder folder;
    WriteArmoury(folder);
    WriteTable(folder, fixture("calc_unedited.csv"));
    const auto before = folder.Snapshot();
    const auto stamps = Stamps(folder);
    const ToolRun run = RunTool(folder.path(), {"import", "--format", "csv", "table.csv"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, kNothingToChange);
    EXPECT_EQ(folder.Snapshot(), before);
    EXPECT_EQ(Stamps(folder), stamps);
  }
  TempFolder folder;
  WriteArmoury(folder);
  WriteTable(folder, fixture("calc_edited.csv"));
  const ToolRun run = RunTool(folder.path(), {"import", "--format", "csv", "table.csv"});
  EXPECT_EQ(run.status, 0) << run.err;
  // One line only: the cells that were saved in another form, such as 1.5 for 1.50000000, must not
  // be reported beside the real edit.
  EXPECT_EQ(run.out, "0\tУрон\t150\t175\nsaved\n");
  const Records on_disk = RecordsOnDisk(folder),
                expected =
                    ArmouryRecords([](Armoury&a) { a.objects[0].fields[1].value = U32(175); });
  EXPECT_EQ(on_disk.objects, expected.objects);
  EXPECT_EQ(on_disk.texts, expected.texts);
}

// A cell as the export quotes it.
std::string CsvCell(const std::string& utf8) {
  // Quotes only a text that holds a comma, a quote or a line break, and doubles the quotes inside:
  // a\"b becomes \"a\"\"b\". The rule must stay the same as the export's, because a later test
  // compares a table built with it to the export as a whole.
  if (utf8.find_first_of(",\"\r\n") == std::string::npos) return utf8;
  std::string cell = "\"";
  for (const char c : utf8) cell += c == '"' ? std::string("\"\"") : std::string(1, c);
  return cell + "\"";
}

// On the demo data base: the round trip changes nothing, and a column of
// new values changes those lines and no other byte of any record.
TEST(CsvImportTest, OnTheDemoDataBaseOnlyTheEditedLinesChange) {
  DemoFolder demo(400, 7);
  ASSERT_EQ(demo.Run({"export", "--format", "csv", "--output", "table.csv"}).status, 0);
  const auto untouched = demo.folder().Snapshot();
  const auto stamps = Stamps(demo.folder());
  ToolRun run = demo.Run({"import", "--format", "csv", "table.csv"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, kNothingToChange);
  EXPECT_EQ(demo.folder().Snapshot(), untouched);
  EXPECT_EQ(Stamps(demo.folder()), stamps);

  // Every object with a first "Цена" line gets a new price.
  auto before = demo.Load();
  // Field names in the data base are in Windows-1251 and the table is in UTF-8, so the name is
  // converted for the lookup but written as it is in the head line.
  const std::string price = Cp1251("Цена");
  std::string table = "record,name,Цена\n";
  std::map<std::uint32_t, std::size_t> changed;  // record -> line
  for (std::uint32_t i = 0; i < before->RecCount(); ++i) {
    TGXObject object;
    const TRec& rec = before->Recs[i];
    // A record that cannot be decoded gets no row. It is then missing from changed, so the loop at
    // the end demands that its bytes stay the same.
    if (!DecodeObject(object, *before->DatImage, rec.Offset, rec.Size).ok()) continue;
    for (std::size_t k = 0; k < object.Fields.size(); ++k) {
      if (FieldName(object.Fields[k], before->FieldList) != price) continue;
      // A price that is 777 already would print no change and upset the count of lines below. The
      // search stops here instead of going on, because a later line of that name belongs to the
      // column \"Цена (2)\", not to this one.
      if (DecodeFixed32(object.Fields[k].Bytes.data()) == 777) break;
      changed[i] = k;
      // The name goes with the number because a row is accepted only if the two agree; it is
      // quoted in case it holds a comma.
      table += std::to_string(i) + "," + CsvCell(Utf8(NameText(rec.Name))) + ",777\n";
      break;
    }
  }
  // Guards against a test that passes because hardly any record had a price to change.
  ASSERT_GT(changed.size(), 50u);
  demo.folder().Write("prices.csv", table);
  run = demo.Run({"import", "--format", "csv", "prices.csv"});
  ASSERT_EQ(run.status, 0) << run.err;
  // One line for each change and the closing \"saved\".
  EXPECT_EQ(Lines(run.out).size(), changed.size() + 1);

  auto after = demo.Load();
  ASSERT_EQ(after->RecCount(), before->RecCount());
  for (std::uint32_t i = 0; i < before->RecCount(); ++i) {
    const TRec& a = before->Recs[i];
    const TRec& b = after->Recs[i];
    Bytes old_bytes(before->DatImage->Data() + a.Offset,
                    before->DatImage->Data() + a.Offset + a.Size);
    Bytes new_bytes(after->DatImage->Data() + b.Offset,
                    after->DatImage->Data() + b.Offset + b.Size);
    const auto it = changed.find(i);
    // Records without a row are compared as raw bytes, which also works for those that cannot be
    // decoded.
    if (it == changed.end()) {
      EXPECT_EQ(new_bytes, old_bytes) << "record " << i;
      continue;
    }
    TGXObject old_object, new_object;
    ASSERT_TRUE(DecodeObject(old_object, *before->DatImage, a.Offset, a.Size).ok());
    ASSERT_TRUE(DecodeObject(new_object, *after->DatImage, b.Offset, b.Size).ok());
    // The expected value is put into the old object, so one loop checks both that the price became
    // 777 and that every other line kept its bytes.
    old_object.Fields[it->second].Bytes = U32(777);
    ASSERT_EQ(new_object.Fields.size(), old_object.Fields.size());
    for (std::size_t k = 0; k < old_object.Fields.size(); ++k) {
      EXPECT_EQ(new_object.Fields[k].Bytes, old_object.Fields[k].Bytes) << i << " line " << k;
    }
  }
  // The text records are those of before.
  for (std::uint32_t t = 0; t < before->QuestCount(); ++t) {
    const TRec& a = before->QuestRecs[t];
    const TRec& b = after->QuestRecs[t];
    EXPECT_EQ(
        Bytes(before->QuestImage->Data() + a.Offset,
              before->QuestImage->Data() + a.Offset + a.Size),
        Bytes(after->QuestImage->Data() + b.Offset, after->QuestImage->Data() + b.Offset + b.Size));
  }
}

// The whole export of a demo data base larger than the pieces the table is
// read in, with cells changed in some rows: exactly those cells change, and
// the export afterwards is the edited table.
TEST(CsvImportTest, AnEditedExportChangesItsEditedCells) {
  DemoFolder demo(2500, 7);
  ASSERT_EQ(demo.Run({"export", "--format", "csv", "--output", "table.csv"}).status, 0);
  const Bytes exported = demo.folder().Read("table.csv");
  const std::string text(exported.begin(), exported.end());
  // 1 << 20 is 1,048,576 bytes. A smaller table could fit into one piece, and the joins between
  // pieces would go untested.
  ASSERT_GT(text.size(), std::size_t{1} << 20);

  CsvReader reader(text);
  // The dbe:: is needed, as the function CsvCell above hides the type of the same name.
  std::vector<dbe::CsvCell> filled;
  std::vector<std::string> cells;
  std::string edited, expected_out;
  std::size_t price = 0;
  bool got = true;
  for (std::size_t row = 0;; ++row) {
    std::size_t count = 0;
    ASSERT_TRUE(reader.Next(&filled, &count, &got).ok());
    if (!got) break;
    // The reader gives the filled cells with their column numbers and the width of the row apart
    // from them, so the row starts as count empty cells and the filled ones are put in their
    // places.
    cells.assign(count, std::string());
    for (const dbe::CsvCell& cell : filled) cells[cell.column] = std::string(cell.text);
    // Without such a column, find gives the end and price becomes the width of the head line. No
    // row of that width is then edited, and the check on expected_out after the loop fails.
    if (row == 0) price = std::find(cells.begin(), cells.end(), "Цена") - cells.begin();
    // Takes every third row after the head line. An empty cell is passed over because the record
    // may have no such line to take a value, and a cell of 777 because it would not be a change.
    if (row > 0 && row % 3 == 0 && price < cells.size() && !cells[price].empty() &&
        cells[price] != "777") {
      // Built row by row with the old text of the cell, since the import reports its changes in
      // the order of the table.
      expected_out += cells[0] + "\tЦена\t" + cells[price] + "\t777\n";
      cells[price] = "777";
    }
    for (std::size_t c = 0; c < cells.size(); ++c) edited += (c > 0 ? "," : "") + CsvCell(cells[c]);
    edited += "\n";
  }
  ASSERT_GT(expected_out.size(), 100u);
  demo.folder().Write("edited.csv", edited);

  // The dry run and the real import must print the same changes; only the second adds \"saved\".
  ToolRun run = demo.Run({"import", "--format", "csv", "edited.csv", "--dry-run"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, expected_out);
  run = demo.Run({"import", "--format", "csv", "edited.csv"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, expected_out + "saved\n");
  run = demo.Run({"export", "--format", "csv"});
  ASSERT_EQ(run.status, 0) << run.err;
  // Compared inside EXPECT_TRUE, so a failure does not print two texts of more than a million
  // bytes each.
  EXPECT_TRUE(run.out == edited);
}

}  // namespace
}  // namespace dbe::testing
