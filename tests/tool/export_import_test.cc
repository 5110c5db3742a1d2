#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>
#include <sstream>

#include "catalogue/float_text.h"
#include "db/load_database.h"
#include "db/save_database.h"
#include "platform/fault_injecting_file_system.h"
#include "tool/field_values.h"
#include "tool/import_command.h"
#include "tool_fixture.h"

namespace dbe::testing {
namespace {

using nlohmann::json;

std::string AsString(const Bytes& bytes) { return std::string(bytes.begin(), bytes.end()); }

// What a save of the folder's data base, unchanged, writes.
std::map<std::string, Bytes> SavedFiles(const TempFolder& folder) {
  TempFolder copy;
  for (const char* name : {"db.dat", "db.ind", "quest.dat", "quest.ind", "db.tab"}) {
    copy.Write(name, folder.Read(name));
  }
  PosixFileSystem fs(copy.path());
  DataBase db(fs);
  EXPECT_FALSE(LoadDataBase(db, "")) << db.LoadError;
  EXPECT_TRUE(SaveDataBase(db, "").ok());
  std::map<std::string, Bytes> files;
  for (const std::string& name : DataBaseFileNames()) files[name] = copy.Read(name);
  return files;
}

// Exports the folder, imports the file into a folder with the same
// dictionary and no data base, and gives that folder's files.
std::map<std::string, Bytes> RoundTrip(const TempFolder& folder, std::string* exported = nullptr) {
  const ToolRun out = RunTool(folder.path(), {"export", "--output", "db.json"});
  EXPECT_EQ(out.status, 0) << out.err;
  EXPECT_EQ(out.out, "");
  if (exported != nullptr) *exported = AsString(folder.Read("db.json"));
  TempFolder target;
  target.Write("db.tab", folder.Read("db.tab"));
  const ToolRun in = RunTool(target.path(), {"import", folder / "db.json"});
  EXPECT_EQ(in.status, 0) << in.err;
  std::map<std::string, Bytes> files;
  for (const std::string& name : DataBaseFileNames()) files[name] = target.Read(name);
  return files;
}

TEST(ExportImportTest, ImportOfTheExportGivesTheFilesBackByteForByte) {
  // The larger data base is written in many pieces, by two threads where
  // there are two cores; the pieces must come out in order.
  for (const std::uint32_t objects : {400u, 9000u}) {
    SCOPED_TRACE(objects);
    DemoFolder demo(objects, 21);
    const auto files = demo.DataBaseFiles();
    // The generated data base is packed: a save writes it unchanged.
    ASSERT_EQ(SavedFiles(demo.folder()), files);
    EXPECT_EQ(RoundTrip(demo.folder()), files);
    // Over the same folder, too.
    ASSERT_EQ(demo.Run({"export", "--output", "again.json"}).status, 0);
    ASSERT_EQ(demo.Run({"import", "again.json"}).status, 0);
    EXPECT_EQ(demo.DataBaseFiles(), files);
  }
}

TEST(ExportImportTest, EverythingASaveKeepsSurvivesTheRoundTrip) {
  TempFolder folder;
  Bytes name_with_tail(kNameSize, 0);
  for (std::size_t i = 0; i < 4; ++i) name_with_tail[i] = "Tail"[i];
  name_with_tail[10] = 0x77;
  WriteSmallDataBase(
      folder, {{"Name", 0}, {"Count", 1}, {"Rate", 2}, {"Blob", 3}, {"Name", 0}},
      {{9,
        "Floats",
        {{3, U32(0x3F800000)},               // 1.0
         {3, U32(0x3089705F)},               // 1e-9, no 8-decimal text for it
         {3, U32(0x7FC00000)},               // a not-a-number
         {3, U32(0x80000000)},               // -0.0
         {3, U32(0x7F7FFFFF)},               // the largest float
         {3, Bytes{1, 2}},                   // too short to be a float
         {3, Bytes{0, 0, 0x80, 0x3F, 9}}}},  // longer than 4
       {9,
        "Texts\xC0\x98",
        {{1, Text("")},
         {1, Bytes{}},
         {1, Text("no nul", false)},
         {5, Bytes{'a', 0, 'b'}},
         {1, Text("\"quoted\" \\ \t\r\n\x01\x7F\x98\xFF")}}},
       {9, "Ints", {{2, U32(0xFFFFFFFF)}, {2, Bytes{1}}, {2, Bytes(8, 0xAB)}, {4, Bytes(100, 7)}}},
       {9, "Unknown", {{0, Bytes{1}}, {99, Bytes{}}}},
       {9, "", {}},
       {9, std::string(32, 'F'), {{1, Text("full name")}}}},
      {{0, "Floats", {{2, Text(Cp1251("Имя"))}, {3, Text(Cp1251("Описание\r\nвторая строка"))}}},
       {7, "Texts\xC0\x98", {{2, Text("x", false)}, {3, Bytes{'y', 0, 'z'}}, {9, Bytes{0xFF}}}}});
  // A name with bytes after its NUL, and a record that is not whole fields.
  Bytes index = folder.Read("db.ind");
  std::copy(name_with_tail.begin(), name_with_tail.end(), index.begin() + 4 + 2 * kRecSize + 4);
  const std::uint32_t size = DecodeFixed32(&index[4 + 5 * kRecSize + 40]);
  EncodeFixed32(&index[4 + 5 * kRecSize + 40], size - 3);
  folder.Write("db.ind", index);

  std::string exported;
  EXPECT_EQ(RoundTrip(folder, &exported), SavedFiles(folder));
  const json doc = json::parse(exported);
  EXPECT_EQ(doc["objects"][2]["name"], "Tail");
  EXPECT_EQ(doc["objects"][2]["name_bytes"],
            "5461696C" + std::string(12, '0') + "77" + std::string(42, '0'));
  EXPECT_TRUE(doc["objects"][5].contains("bytes"));
  EXPECT_EQ(doc["objects"][0]["fields"][0], json::parse(R"([2,"Rate",2,"1.00000000"])"));
  EXPECT_EQ(doc["objects"][0]["fields"][1], json::parse(R"([2,"Rate",2,"0.00000000","5F708930"])"));
  EXPECT_EQ(doc["objects"][1]["name"], "TextsА\u0098");
  EXPECT_EQ(doc["objects"][3]["fields"][1], json::parse(R"([98,null,null,"<hex>",""])"));
  EXPECT_EQ(doc["texts"][1]["fields"][0], json::parse(R"([1,"x","78"])"));
}

TEST(ExportImportTest, NumbersAreWrittenInFullAndRepeatedFloatsAlike) {
  // Integers at every change in their count of digits; floats that come
  // back again and again, among others, each written from its own bits.
  const std::vector<std::uint32_t> ints = {
      0,      9,       10,       99,       100,       999,       1000,       99999,
      100000, 9999999, 10000000, 99999999, 100000000, 999999999, 1000000000, 4294967295};
  const std::vector<std::uint32_t> floats = {0x3F800000, 0x41480000, 0x3F800000, 0x3089705F,
                                             0x41480000, 0x3F800001, 0x3F800000, 0x3089705F};
  std::vector<FieldBytes> fields;
  for (const std::uint32_t value : ints) fields.push_back({2, U32(value)});
  for (const std::uint32_t bits : floats) fields.push_back({3, U32(bits)});
  TempFolder folder;
  WriteSmallDataBase(folder, {{"Name", 0}, {"Count", 1}, {"Rate", 2}},
                     {{9, "Numbers", fields}, {9, "Again", fields}}, {});

  std::string exported;
  EXPECT_EQ(RoundTrip(folder, &exported), SavedFiles(folder));
  const json doc = json::parse(exported);
  for (const std::size_t object : {0u, 1u}) {
    const json& written = doc["objects"][object]["fields"];
    ASSERT_EQ(written.size(), ints.size() + floats.size());
    for (std::size_t i = 0; i < ints.size(); ++i) {
      EXPECT_EQ(written[i], json::array({1, "Count", 1, std::to_string(ints[i])}));
    }
    for (std::size_t i = 0; i < floats.size(); ++i) {
      const float value = std::bit_cast<float>(floats[i]);
      json expected = json::array({2, "Rate", 2, FormatFloatValue(value)});
      if (!FloatTextIsExact(value)) {
        std::string hex;
        AppendHex(U32(floats[i]), &hex);
        expected.push_back(hex);
      }
      EXPECT_EQ(written[ints.size() + i], expected) << i;
    }
  }
}

TEST(ExportImportTest, ImportReadsAnyWellFormedJsonOfTheSameContent) {
  DemoFolder demo(150, 4);
  std::string exported;
  const auto files = RoundTrip(demo.folder(), &exported);
  // Another writer's layout: white space everywhere, \u escapes for every
  // character outside ASCII, members in another order.
  json doc = json::parse(exported);
  json reordered = json::object();
  for (const char* key : {"texts", "objects", "dictionary", "version", "format"}) {
    reordered[key] = doc[key];
  }
  demo.folder().Write("pretty.json", reordered.dump(2, ' ', /*ensure_ascii=*/true));
  TempFolder target;
  target.Write("db.tab", demo.folder().Read("db.tab"));
  const ToolRun run = RunTool(target.path(), {"import", demo.folder() / "pretty.json"});
  ASSERT_EQ(run.status, 0) << run.err;
  for (const auto& [name, bytes] : files) EXPECT_EQ(target.Read(name), bytes) << name;
}

TEST(ExportImportTest, EditedValuesAreStoredAsTheWindowStoresThem) {
  DemoFolder demo(30, 2);
  ASSERT_EQ(demo.Run({"export", "--output", "db.json"}).status, 0);
  json doc = json::parse(AsString(demo.folder().Read("db.json")));
  json& object = doc["objects"][1];
  object["name"] = "Новое имя";
  object["fields"] = json::parse(R"([[0,"Название",0,"Лазер №2"],[3,"Урон",1,"4294967295"],
                                     [4,"Скорострельность",2,"2.5"],[18,"Служебные данные",3,null,"0102"]])");
  demo.folder().Write("db.json", doc.dump());
  const ToolRun run = demo.Run({"import", "db.json"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_TRUE(
      demo.Run({"show", "1"})
          .out.starts_with("Название: Лазер №2\nУрон: 4294967295\nСкорострельность: 2.50000000\n"
                           "Служебные данные: <hex> 01 02\n\n"));
  EXPECT_NE(demo.Run({"list"}).out.find("1\t9\tНовое имя\n"), std::string::npos);
}

TEST(ExportImportTest, BadFilesAreRefusedAndNothingOnDiskChanges) {
  DemoFolder demo(30, 2);
  ASSERT_EQ(demo.Run({"export", "--output", "db.json"}).status, 0);
  const std::string good = AsString(demo.folder().Read("db.json"));
  const auto edit = [&](const std::function<void(json&)>& change) {
    json doc = json::parse(good);
    change(doc);
    return doc.dump();
  };
  const struct {
    const char* what;
    std::string text;
    const char* message;
  } kCases[] = {
      {"cut short", good.substr(0, good.size() / 2), "(at the end of the file)"},
      {"not JSON", "<xml/>", "line 1, column 1: expected an object"},
      {"another format", edit([](json& d) { d["format"] = "other"; }),
       "is not a data base written"},
      {"later version", edit([](json& d) { d["version"] = 2; }), "version 2 of the format"},
      {"no texts", edit([](json& d) { d.erase("texts"); }), "the file has no \"texts\""},
      {"unknown member", edit([](json& d) { d["objects"][0]["colour"] = 1; }),
       "objects[0]: unknown member \"colour\""},
      {"another dictionary", edit([](json& d) { d["dictionary"][3][1] = "Damage"; }),
       "written with another dictionary: its field 3 is \"Damage\""},
      {"field of another type", edit([](json& d) { d["objects"][1]["fields"][0][2] = 7; }),
       "objects[1]: field 0: its type is not the dictionary's"},
      {"value beyond Windows-1251",
       edit([](json& d) { d["objects"][1]["fields"] = json::parse(R"([[0,"Название",0,"中"]])"); }),
       "cannot be written in Windows-1251"},
      {"integer out of range", edit([](json& d) {
         d["objects"][1]["fields"] = json::parse(R"([[3,"Урон",1,"4294967296"]])");
       }),
       "\"4294967296\" is not an integer from 0 to 4294967295"},
      {"float that is no number", edit([](json& d) {
         d["objects"][1]["fields"] = json::parse(R"([[4,"Скорострельность",2,"1,5"]])");
       }),
       "\"1,5\" is not a number a float can hold"},
      {"value and bytes disagree", edit([](json& d) {
         d["objects"][1]["fields"] = json::parse(R"([[3,"Урон",1,"7","08000000"]])");
       }),
       "the value is not the one its bytes show"},
      {"bad hex", edit([](json& d) {
         d["objects"][1]["fields"] = json::parse(R"([[3,"Урон",1,null,"0G"]])");
       }),
       "its bytes must be hexadecimal digits"},
      {"bytes needed", edit([](json& d) {
         d["objects"][1]["fields"] = json::parse(R"([[18,"Служебные данные",3,"x"]])");
       }),
       "has no value form, so it needs its bytes"},
      {"name too long", edit([](json& d) { d["objects"][0]["name"] = std::string(33, 'n'); }),
       "the name is 33 bytes long"},
      {"fields and bytes", edit([](json& d) { d["objects"][0]["bytes"] = ""; }),
       "needs either \"fields\" or \"bytes\""},
      {"NUL in a text",
       edit([](json& d) { d["texts"][0]["fields"][0][1] = std::string("a\0b", 3); }),
       "cannot hold U+0000"},
  };
  const auto before = demo.folder().Snapshot();
  for (const auto& c : kCases) {
    demo.folder().Write("bad.json", c.text);
    const ToolRun run = demo.Run({"import", "bad.json"});
    EXPECT_EQ(run.status, 2) << c.what;
    EXPECT_EQ(run.out, "") << c.what;
    EXPECT_NE(run.err.find(c.message), std::string::npos) << c.what << ": " << run.err;
    demo.folder().Remove("bad.json");
    EXPECT_EQ(demo.folder().Snapshot(), before) << c.what;
  }
  const ToolRun missing = demo.Run({"import", "missing.json"});
  EXPECT_EQ(missing.status, 2);
  EXPECT_NE(missing.err.find("missing.json"), std::string::npos);

  // Without its dictionary a folder cannot take values of any type.
  demo.folder().Remove("db.tab");
  const auto without_dictionary = demo.folder().Snapshot();
  const ToolRun no_types = demo.Run({"import", "db.json"});
  EXPECT_EQ(no_types.status, 2);
  EXPECT_NE(no_types.err.find("the field dictionary cannot be read: db.tab"), std::string::npos)
      << no_types.err;
  EXPECT_EQ(demo.folder().Snapshot(), without_dictionary);

  // Nor one whose dictionary is a file that the save would overwrite.
  demo.folder().Write("Options.ini", std::string("quest.ind"));
  const auto dictionary_overwritten = demo.folder().Snapshot();
  const ToolRun overwritten = demo.Run({"import", "db.json"});
  EXPECT_EQ(overwritten.status, 2);
  EXPECT_NE(
      overwritten.err.find("the field dictionary cannot be read: quest.ind: the field dictionary "
                           "is a file of the data base itself (quest.ind)"),
      std::string::npos)
      << overwritten.err;
  EXPECT_EQ(demo.folder().Snapshot(), dictionary_overwritten);
}

// Records in the layout export writes are read by a shortcut straight into
// the record files. What it takes must be stored exactly as the same JSON in
// any other layout is; what it refuses must get the general reader's message
// at the general reader's place.
TEST(ExportImportTest, RecordsInTheExportLayoutReadAsInAnyOther) {
  DemoFolder demo(30, 2);
  ASSERT_EQ(demo.Run({"export", "--output", "db.json"}).status, 0);
  const std::string good = AsString(demo.folder().Read("db.json"));
  // The export with one record's line replaced, and that line's number.
  const auto with_line = [&](const std::string& list, std::uint32_t record,
                             const std::string& line) {
    std::string text = good;
    const std::string head = "\n{\"record\":" + std::to_string(record) + ",";
    const std::size_t at = text.find(head, text.find("\n\"" + list + "\":[")) + 1;
    std::size_t end = text.find('\n', at);
    if (text[end - 1] == ',') --end;  // the comma before the next record stays
    text.replace(at, end - at, line);
    const auto number =
        std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(at), '\n') + 1;
    return std::pair{text, number};
  };
  const auto import_into = [&](const std::string& text, TempFolder& target) {
    target.Write("db.tab", demo.folder().Read("db.tab"));
    target.Write("in.json", Bytes(text.begin(), text.end()));
    return RunTool(target.path(), {"import", "in.json"});
  };
  const std::string tail_bytes = "5461696C" + std::string(12, '0') + "77" + std::string(42, '0');
  const struct {
    const char* list;
    std::string line;
  } kAccepted[] = {
      {"objects",
       R"({"record":1,"kind":9,"name":"Лазер","fields":[[3,"Урон",1,"007"],)"
       R"([3,"Урон",1,"1234567"],[3,"Урон",1,"12345678"],[3,"Урон",1,"0"],)"
       R"([4,"Скорострельность",2," 1.5 "],[4,"Скорострельность",2,"1e3"],)"
       R"([4,"Скорострельность",2,"-0"],[0,"Название",0,"Ёж №1 €"],[0,"Название",0,""]]})"},
      {"objects", R"({"record":1,"kind":0,"name":"","fields":[]})"},
      {"objects", R"({"record":1,"kind":4294967295,"name":"Tail","name_bytes":")" + tail_bytes +
                      R"(","fields":[[18,"Служебные данные",3,"<hex> 01 02","0102"]]})"},
      // Forms the shortcut leaves to the general reader, amid ones it takes.
      {"objects", R"({"record":1,"kind":1,"name":"\u0098","fields":[[3,"Урон",1,"1"],)"
                  R"([3,"Урон",1,null,"0800"],[40,null,null,null,"AB"],[0,"Название",0,"\n"]]})"},
      {"texts", R"({"record":1,"kind":0,"name":"Имя","fields":[[1,"Имя"],[2,""],[3,"a","6100"]]})"},
  };
  for (const auto& c : kAccepted) {
    SCOPED_TRACE(c.line);
    const std::string compact = with_line(c.list, 1, c.line).first;
    TempFolder by_export_layout, by_other_layout;
    const ToolRun run = import_into(compact, by_export_layout);
    ASSERT_EQ(run.status, 0) << run.err;
    ASSERT_EQ(import_into(json::parse(compact).dump(), by_other_layout).status, 0);
    for (const std::string& name : DataBaseFileNames()) {
      EXPECT_EQ(by_export_layout.Read(name), by_other_layout.Read(name)) << name;
    }
  }

  const auto record = [](const std::string& name, const std::string& fields) {
    return R"({"record":1,"kind":9,"name":")" + name + R"(","fields":[)" + fields + "]}";
  };
  const struct {
    std::string line;
    const char* message;
  } kRefused[] = {
      {record("L", R"([3,"Урон",1,"4294967296"])"),
       "field 0: \"4294967296\" is not an integer from 0 to 4294967295"},
      {record("L", R"([3,"Урон",1,"7"],[3,"Урон",1,"-1"])"), "field 1: \"-1\" is not an integer"},
      {record("L", R"([3,"Урон",1,"12:4"])"), "field 0: \"12:4\" is not an integer"},
      {record("L", R"([3,"Урон",1,"/234567"])"), "field 0: \"/234567\" is not an integer"},
      {record("L", R"([4,"Скорострельность",2,"1,5"])"), "\"1,5\" is not a number a float can"},
      {record("L", R"([4,"Скорострельность",2,"1e99"])"), "\"1e99\" is not a number a float"},
      {record("L", R"([0,"Название",0,"中"])"), "cannot be written in Windows-1251"},
      {record("L", R"([3,"Урон",1,"7","08000000"])"), "the value is not the one its bytes show"},
      {record("L", R"([3,"Урон",1,"7","0G"])"), "its bytes must be hexadecimal digits"},
      {record("L", R"([18,"Служебные данные",3,"x"])"), "has no value form, so it needs its bytes"},
      {record("L", R"([3,"Damage",1,"7"])"), "field 0: its name is not the dictionary's"},
      // One letter off in the middle of a long name.
      {record("L", R"([4,"Скоростлельность",2,"1.5"])"),
       "field 0: its name is not the dictionary's"},
      {record("L", R"([3,"Урон",2,"7"])"), "field 0: its type is not the dictionary's"},
      {record("L", R"([99,"Урон",1,"7"])"), "field 0: its name is not the dictionary's"},
      {record(std::string(33, 'n'), ""), "the name is 33 bytes long"},
      {record("中", ""), "the name: \"中\" cannot be written in Windows-1251"},
      {R"({"record":1,"kind":9,"name":"Tall","name_bytes":")" + tail_bytes + R"(","fields":[]})",
       "\"name\" is not the name that \"name_bytes\" hold"},
      {R"({"record":1,"kind":9,"name":"Tail","name_bytes":"5461","fields":[]})",
       "\"name_bytes\" must be 64 hexadecimal digits"},
      {R"({"record":1,"kind":4294967296,"name":"L","fields":[]})", "4294967295"},
  };
  const auto before = demo.folder().Snapshot();
  for (const auto& c : kRefused) {
    SCOPED_TRACE(c.line);
    const auto [text, line] = with_line("objects", 1, c.line);
    demo.folder().Write("bad.json", Bytes(text.begin(), text.end()));
    const ToolRun run = demo.Run({"import", "bad.json"});
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find("line " + std::to_string(line) + ","), std::string::npos) << run.err;
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    demo.folder().Remove("bad.json");
    EXPECT_EQ(demo.folder().Snapshot(), before);
  }
}

// A large file is read by two threads, the second from a record in the
// middle of the objects. A fault before that record, in it, after it or in
// the texts must be reported as reading from the start reports it: the
// record's number counted from the first one, its line, nothing changed.
TEST(ExportImportTest, LargeFilesReportFaultsWhereverTheyAre) {
  DemoFolder demo(9000, 23);
  ASSERT_EQ(demo.Run({"export", "--output", "db.json"}).status, 0);
  const std::string good = AsString(demo.folder().Read("db.json"));
  ASSERT_GT(good.size(), 4u << 20);  // large enough to be read by two threads
  // The record gets a member that is not in the format.
  const auto spoil = [&](const std::string& list, std::uint32_t record) {
    std::string text = good;
    const std::string head = "\n{\"record\":" + std::to_string(record) + ",";
    const std::size_t at = text.find(head, text.find("\n" + list + ":[")) + head.size();
    text.insert(at, "\"colour\":1,");
    const auto line =
        std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(at), '\n') + 1;
    return std::pair{text, "line " + std::to_string(line) + ","};
  };
  const auto before = demo.folder().Snapshot();
  for (const auto& [list, record] :
       std::vector<std::pair<std::string, std::uint32_t>>{{"\"objects\"", 1},
                                                          {"\"objects\"", 4500},
                                                          {"\"objects\"", 6000},
                                                          {"\"objects\"", 8999},
                                                          {"\"texts\"", 100}}) {
    const auto [text, line] = spoil(list, record);
    const std::string where = list.substr(1, list.size() - 2) + "[" + std::to_string(record) + "]";
    SCOPED_TRACE(where);
    demo.folder().Write("bad.json", text);
    const ToolRun run = demo.Run({"import", "bad.json"});
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find(line), std::string::npos) << run.err;
    EXPECT_NE(run.err.find(where + ": unknown member \"colour\""), std::string::npos) << run.err;
    demo.folder().Remove("bad.json");
    EXPECT_EQ(demo.folder().Snapshot(), before);
  }
}

// A large file is read in runs, each from a guessed record line to the next
// one. Where the records of a run do not end exactly where the next run
// starts (white space before a comma here), the runs from there on are read
// again from the start of that run, and the data base comes out the same.
TEST(ExportImportTest, RunsThatDoNotJoinAreReadAgain) {
  DemoFolder demo(9000, 23);
  ASSERT_EQ(demo.Run({"export", "--output", "db.json"}).status, 0);
  const std::string good = AsString(demo.folder().Read("db.json"));
  const std::string next = ",\n{\"record\":";
  const struct {
    std::size_t first, every;  // the records whose comma gets a space
  } kCases[] = {{0, 1}, {5000, 1}, {0, 3}};
  for (const auto& c : kCases) {
    SCOPED_TRACE("a space before every " + std::to_string(c.every) + "th comma from record " +
                 std::to_string(c.first));
    std::string text;
    std::size_t from = 0, count = 0;
    for (std::size_t at; (at = good.find(next, from)) != std::string::npos; from = at) {
      text.append(good, from, at - from);
      if (count >= c.first && count % c.every == 0) text += ' ';
      ++count;
      text += ',';
      at += 1;
    }
    text.append(good, from);
    TempFolder target;
    target.Write("db.tab", demo.folder().Read("db.tab"));
    target.Write("in.json", Bytes(text.begin(), text.end()));
    const ToolRun run = RunTool(target.path(), {"import", "in.json"});
    ASSERT_EQ(run.status, 0) << run.err;
    for (const std::string& name : DataBaseFileNames()) {
      EXPECT_EQ(target.Read(name), demo.folder().Read(name)) << name;
    }
  }
}

// The file is read a piece at a time, by two threads. A read that fails
// anywhere fails the import with the file's error and leaves the data base
// as it was; a failed read that only the guess of where to share out the
// work (or the second thread) met may still give the right data base.
TEST(ExportImportTest, AFailedReadOfTheFileChangesNothing) {
  DemoFolder demo(4000, 23);
  ASSERT_EQ(demo.Run({"export", "--output", "db.json"}).status, 0);
  std::string text = AsString(demo.folder().Read("db.json"));
  ASSERT_GT(text.size(), 4u << 20);
  const std::string first = "{\"record\":0,\"kind\":";
  const std::size_t kind = text.find(first) + first.size();
  text.replace(kind, text.find(',', kind) - kind, "77");
  demo.folder().Write("db.json", text);
  const auto old_files = demo.DataBaseFiles();
  std::map<std::string, Bytes> new_files;
  {
    DemoFolder copy(4000, 23);
    copy.folder().Write("db.json", text);
    ASSERT_EQ(copy.Run({"import", "db.json"}).status, 0);
    new_files = copy.DataBaseFiles();
  }
  ASSERT_NE(old_files, new_files);

  PosixFileSystem disk(demo.path());
  bool done = false;
  int failed = 0;
  for (int n = 1; !done && n < 200; ++n) {
    SCOPED_TRACE("operation " + std::to_string(n));
    FaultInjectingFileSystem fs(disk);
    fs.FailAt(n, FaultInjectingFileSystem::Fault::kIoError, /*for_good=*/false);
    std::ostringstream out, err;
    ToolContext ctx{fs, demo.path(), out, err};
    const int status = ImportCommand(ctx, {"db.json"});
    ASSERT_EQ(demo.Run({"list"}).status, 0);
    const auto files = demo.DataBaseFiles();
    if (!fs.fault_hit()) {
      EXPECT_EQ(status, 0);
      EXPECT_EQ(files, new_files);
      done = true;
    } else if (status == 0) {
      EXPECT_EQ(files, new_files);
    } else {
      ++failed;
      EXPECT_NE(err.str().find("Input/output error"), std::string::npos) << err.str();
      EXPECT_TRUE(files == old_files || files == new_files);
    }
    if (files == new_files) {
      for (const auto& [name, bytes] : old_files) demo.folder().Write(name, bytes);
    }
  }
  EXPECT_TRUE(done);
  EXPECT_GT(failed, 10);
}

TEST(ExportImportTest, ExportToAFileWritesNothingWhenItFails) {
  DemoFolder demo(10);
  demo.folder().Write("db.ind", Bytes{9, 9});
  const auto before = demo.folder().Snapshot();
  const ToolRun run = demo.Run({"export", "--output", "out.json"});
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(demo.folder().Snapshot(), before);
  EXPECT_EQ(demo.Run({"export", "--format", "xml"}).status, 2);
}

TEST(ExportImportTest, CsvHasARowAnObjectAndAColumnAFieldName) {
  TempFolder folder;
  WriteSmallDataBase(folder, {{"Name", 0}, {"Count", 1}, {"Note, with comma", 0}},
                     {{9, "First", {{1, Text("a")}, {2, U32(7)}, {1, Text("b \"c\"")}}},
                      {19, "Second", {{3, Text("line\nbreak")}, {9, Bytes{0xAB}}}}},
                     {{0, "First", {{2, Text(Cp1251("Первый"))}, {3, Text("x, y")}}}});
  const ToolRun run = RunTool(folder.path(), {"export", "--format", "csv"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out,
            "record,category,name,game name,game description,Name,Name (2),Count,"
            "\"Note, with comma\",#8\n"
            "0,9,First,Первый,\"x, y\",a,\"b \"\"c\"\"\",7,,\n"
            "1,19,Second,,,,,,\"line\nbreak\",<hex> AB\n");
}

TEST(ExportImportTest, CsvLeavesOutTheValuesOfARecordThatIsNotWholeFields) {
  TempFolder folder;
  WriteSmallDataBase(folder, {{"Name", 0}, {"Count", 1}},
                     {{9, "Whole", {{2, U32(7)}}}, {9, "Cut", {{2, U32(5)}, {1, Text("x")}}}}, {});
  // Its last field runs past its end, into bytes that are no part of it.
  Bytes index = folder.Read("db.ind");
  EncodeFixed32(&index[4 + kRecSize + 40], 14);
  folder.Write("db.ind", index);
  const ToolRun run = RunTool(folder.path(), {"export", "--format", "csv"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out,
            "record,category,name,game name,game description,Count,problem\n"
            "0,9,Whole,,,7,\n"
            "1,9,Cut,,,,\"db.dat: record 1 \"\"Cut\"\": its last field runs past the end of "
            "the record (the fields take 22 bytes, the index gives 14)\"\n");
}

}  // namespace
}  // namespace dbe::testing

namespace dbe::testing {
namespace {

// Export never takes the place of a file that the data base, its saves or
// its rollbacks use, however the name is spelt, and writes nothing then.
TEST(ExportImportTest, ExportRefusesEveryFileOfTheDataBase) {
  DemoFolder demo(20, 3);
  ASSERT_EQ(demo.Run({"rollback", "create"}).status, 0);
  // The dictionary in use is the one Options.ini names.
  demo.folder().Write("dict.bin", demo.folder().Read("db.tab"));
  demo.folder().Write("Options.ini", std::string("dict.bin\r\n"));
  demo.folder().Write("sub/note.txt", std::string("a folder beside the data base"));
  std::filesystem::create_symlink(demo.folder() / "db.ind", demo.folder() / "link.json");
  std::filesystem::create_directory_symlink(demo.path(), demo.folder() / "sub/game");
  const std::string targets[] = {
      "db.dat",
      "DB.IND",
      "./quest.dat",
      demo.folder() / "quest.ind",
      "sub/../db.dat",
      "sub/game/quest.dat",
      "link.json",
      "db.dat.new",
      "Quest.Ind.New",
      "db.journal",
      "./DB.JOURNAL.TMP",
      "dict.bin",
      "DICT.BIN",
      "options.ini",
      "Backup.ini",
      "BACKUP.INI.TMP",
      "Backup/Backup0000.stb",
      "backup\\BACKUP0000.STB",
      "sub/game/Backup/Backup0000.stb",
      "Backup/Backup.stb.tmp",
  };
  const auto before = demo.folder().Snapshot();
  for (const std::string& target : targets) {
    SCOPED_TRACE(target);
    const ToolRun run = demo.Run({"export", "--output", target});
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find("a file of the data base"), std::string::npos) << run.err;
    EXPECT_EQ(demo.folder().Snapshot(), before);
  }
  // Any other name will do, db.tab too while Options.ini chooses another.
  for (const std::string target : {"out.json", "db.tab", "Backup/export.json"}) {
    const ToolRun run = demo.Run({"export", "--output", target});
    EXPECT_EQ(run.status, 0) << target << ": " << run.err;
  }
}

// The unfinished export is written fresh, never through a link that stands
// at its name, and takes its own name only when it is complete.
TEST(ExportImportTest, ExportIsNotWrittenThroughALinkAtItsTemporaryName) {
  DemoFolder demo(20, 3);
  TempFolder elsewhere;
  elsewhere.Write("victim", std::string("not to be touched"));
  const std::string temp = "out.json." + std::to_string(::getpid()) + ".dbtool-part";
  std::filesystem::create_symlink(elsewhere / "victim", demo.folder() / temp);
  const ToolRun run = demo.Run({"export", "--output", "out.json"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(AsString(elsewhere.Read("victim")), "not to be touched");
  EXPECT_FALSE(std::filesystem::is_symlink(demo.folder() / "out.json"));
  EXPECT_NO_THROW((void)json::parse(AsString(demo.folder().Read("out.json"))));
  EXPECT_FALSE(demo.folder().Exists(temp));
}

// Index entries may all name one large record: the export writes each of
// them in full, in index order, and gives the same data base back.
TEST(ExportImportTest, IndexEntriesSharingALargeRecordAreEachWrittenInFull) {
  TempFolder folder;
  folder.Write("db.tab", DictionaryBytes(0, {{"Name", 0}, {"Count", 1}, {"Blob", 3}}));
  std::vector<FieldBytes> large;
  for (std::uint32_t k = 0; k < 12; ++k) {
    large.push_back({1, Text(std::string(100000, static_cast<char>('a' + k)))});
    large.push_back({2, U32(k)});
    large.push_back({3, Bytes(1000, static_cast<std::uint8_t>(k))});
  }
  const Bytes big = RecordBytes(large);
  const Bytes small = RecordBytes({{1, Text("small")}, {2, U32(7)}});
  ASSERT_GT(big.size(), 1u << 20);
  folder.Write("db.dat", Concat({big, small}));
  const auto size = [](const Bytes& b) { return static_cast<std::uint32_t>(b.size()); };
  const auto big_rec = [&](const char* name) { return MakeRec(9, name, 0, size(big)); };
  const auto small_rec = [&](const char* name) { return MakeRec(9, name, size(big), size(small)); };
  folder.Write("db.ind", IndexBytes({big_rec("b0"), small_rec("s1"), small_rec("s2"), big_rec("b3"),
                                     big_rec("b4"), small_rec("s5"), big_rec("b6")}));
  folder.Write("quest.dat", Bytes{});
  folder.Write("quest.ind", IndexBytes({}));
  std::string exported;
  EXPECT_EQ(RoundTrip(folder, &exported), SavedFiles(folder));
  const json doc = json::parse(exported);
  ASSERT_EQ(doc["objects"].size(), 7u);
  for (std::size_t i = 0; i < 7; ++i) EXPECT_EQ(doc["objects"][i]["record"], i);
}

// A file that cannot go on as JSON fails at its first bad byte, without the
// rest of it being read, however long it is.
TEST(ExportImportTest, ImportStopsAtTheFirstByteThatCannotBeJson) {
  const std::string head =
      "{\"format\":\"dbeditor-database\",\"version\":1,\"dictionary\":[],\n\"objects\":[";
  const struct {
    const char* what;
    std::string start;
    const char* message;
  } kCases[] = {
      {"a brace, then NULs", "{", "line 1, column 2"},
      {"a valid start, then NULs", head, "line 2, column 12"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    DemoFolder demo(10);
    demo.folder().Write("bad.json", c.start);
    std::filesystem::resize_file(demo.folder() / "bad.json", std::uint64_t{64} << 20);
    const auto before = demo.DataBaseFiles();
    PosixFileSystem disk(demo.path());
    FaultInjectingFileSystem fs(disk);
    std::ostringstream out, err;
    ToolContext ctx{fs, demo.path(), out, err};
    EXPECT_EQ(ImportCommand(ctx, {"bad.json"}), 2);
    EXPECT_NE(err.str().find(c.message), std::string::npos) << err.str();
    const auto reads = std::count_if(fs.log().begin(), fs.log().end(), [](const std::string& op) {
      return op.starts_with("read bad.json");
    });
    // A read takes a megabyte at most: a few of them, not the 64.
    EXPECT_LE(reads, 4);
    EXPECT_EQ(demo.DataBaseFiles(), before);
  }
}

}  // namespace
}  // namespace dbe::testing
