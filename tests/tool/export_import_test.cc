/*
 * Checks that dbtool's export and import carry a data base through JSON without losing a byte,
 * that import refuses faulty input at the right line with the folder unchanged, and that CSV
 * export and the choice of output file follow their rules. Helper functions run the round trip,
 * split an export into a document by kind of line, and write such a document back in the current
 * layout or that of version 1. Tests export, alter the document or its text, import it and compare
 * files. A changed data base is compared with what a plain save writes, because a save may lay
 * records out anew.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <nlohmann/json.hpp>
#include <sstream>

#include "catalogue/float_text.h"
#include "db/load_database.h"
#include "db/save_database.h"
#include "testing/fault_injecting_file_system.h"
#include "tool/field_values.h"
#include "tool/import_command.h"
#include "tool_fixture.h"

namespace dbe::testing {
namespace {

using nlohmann::json;

// Built from a range and not from a C string, so NUL bytes in the data are kept.
std::string AsString(const Bytes& bytes) { return std::string(bytes.begin(), bytes.end()); }

// What a save of the folder's data base, unchanged, writes.
std::map<std::string, Bytes> SavedFiles(const TempFolder& folder) {
  // Works on a copy, because the save would otherwise rewrite the folder under test. db.tab is
  // copied for the load but is not among the files returned.
  TempFolder copy;
  for (const char* name : {"db.dat", "db.ind", "quest.dat", "quest.ind", "db.tab"}) {
    copy.Write(name, folder.Read(name));
  }
  PosixFileSystem fs(copy.path());
  DataBase db(fs);
  // LoadDataBase gives a true value on failure, the opposite of the status that SaveDataBase
  // returns, hence the two different expectations.
  EXPECT_FALSE(LoadDataBase(db, "")) << db.LoadError.English();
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
  // Import takes the types of the fields from the folder's own dictionary, so the target needs
  // db.tab although it has no data base yet.
  target.Write("db.tab", folder.Read("db.tab"));
  const ToolRun in = RunTool(target.path(), {"import", folder / "db.json"});
  EXPECT_EQ(in.status, 0) << in.err;
  std::map<std::string, Bytes> files;
  for (const std::string& name : DataBaseFileNames()) files[name] = target.Read(name);
  return files;
}

// The lines of an export gathered into one document: "head", "dictionary",
// "objects", "texts" (the lines of each kind, in order) and "end".
json ParseExport(const std::string& text) {
  json doc = {{"dictionary", json::array()}, {"objects", json::array()}, {"texts", json::array()}};
  // The kind of a line is told by a member that the other kinds lack. The test is for the exact
  // key: an object line has "fields" but not "field", and the end line has "objects" and "texts"
  // but not "object" or "text", so it falls through to the last branch.
  for (const std::string& line : Lines(text)) {
    const json value = json::parse(line);
    if (value.contains("format")) {
      doc["head"] = value;
    } else if (value.contains("field")) {
      doc["dictionary"].push_back(value);
    } else if (value.contains("object")) {
      doc["objects"].push_back(value);
    } else if (value.contains("text")) {
      doc["texts"].push_back(value);
    } else {
      // A line of no known kind would land here too, and the last such line wins.
      doc["end"] = value;
    }
  }
  return doc;
}

// Such a document as the lines of an export, each line written by `dump`.
std::string WriteExport(
    const json& doc, const std::function<std::string(const json&)>& dump = [](const json& line) {
      return line.dump();
    }) {
  // The document must have "head" and "end", since reading a missing key of a constant nlohmann
  // object is not defined. Members come out sorted by key, which for the head gives "format" and
  // then "version".
  std::string text = dump(doc["head"]) + "\n";
  // Import demands this order of kinds, so the order of the names here is part of the format.
  for (const char* kind : {"dictionary", "objects", "texts"}) {
    for (const json& line : doc[kind]) text += dump(line) + "\n";
  }
  return text + dump(doc["end"]) + "\n";
}

// Such a document in the layout of version 1 as export wrote it: one
// document, an entry a line, each object field naming its dictionary entry.
std::string WriteVersion1(const json& doc) {
  std::map<std::uint64_t, json> entries;
  // Indexed by field number, so that the record lines below can look up the name and type that
  // version 1 repeats in each object field.
  for (const json& entry : doc["dictionary"]) entries[entry["field"]] = entry;
  std::string text = "{\"format\":\"dbeditor-database\",\"version\":1,\n\"dictionary\":[";
  const auto list = [&](const json& items, const std::function<json(const json&)>& element) {
    for (std::size_t i = 0; i < items.size(); ++i) {
      // The comma goes at the end of the previous line, so each entry has a line to itself. A
      // later test finds the end of an entry by looking for a comma and a line feed.
      text += (i == 0 ? "\n" : ",\n") + element(items[i]).dump();
    }
  };
  list(doc["dictionary"], [](const json& e) {
    return json::array({e["field"], e["name"], e["type"]});
  });
  // Gives a function that turns a line into an entry of version 1. The member called "object" or
  // "text" becomes "record", and for objects the field [3,"7"] becomes [3,"Урон",1,"7"]. Text
  // records keep their fields as they are.
  const auto record = [&](const char* number, bool named) {
    return [number, named, &entries](const json& line) {
      json out = line;
      out.erase(number);
      out["record"] = line[number];
      if (named && out.contains("fields")) {
        for (json& field : out["fields"]) {
          const auto entry = entries.find(field[0]);
          // A field the dictionary does not list gets null for its name and type, so the value
          // still stands at the same place in the array.
          const json name = entry == entries.end() ? json() : entry->second["name"];
          const json type = entry == entries.end() ? json() : entry->second["type"];
          field.insert(field.begin() + 1, {name, type});
        }
      }
      return out;
    };
  };
  text += "\n],\n\"objects\":[";
  list(doc["objects"], record("object", true));
  text += "\n],\n\"texts\":[";
  list(doc["texts"], record("text", false));
  return text + "\n]}\n";
}

// Compares raw file bytes, first through an empty folder and then over the data base itself, since
// the second import also has old files to replace.
TEST(ExportImportTest, ImportOfTheExportGivesTheFilesBackByteForByte) {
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

// The data base an import replaces only sizes its tables and images at
// first: whatever its files say, the import's own records are what is
// written.
TEST(ExportImportTest, TheDataBaseBeingReplacedDoesNotChangeWhatIsImported) {
  // The target's old files are replaced by ones whose sizes or counts mislead. The import must
  // still succeed and give the bytes of the demo data base, so nothing of the old content may show
  // through.
  DemoFolder demo(400, 21);
  const auto files = demo.DataBaseFiles();
  ASSERT_EQ(demo.Run({"export", "--output", "db.json"}).status, 0);
  // An index file of `records` records of `fill` bytes under the count.
  const auto index = [](std::uint32_t count, std::size_t records, std::uint8_t fill) {
    // The count and the number of records are separate, so the index can claim more than it holds:
    // index(0xFFFFFFFFu, 3, 0x41) states 4294967295 records and has three.
    Bytes bytes = U32(count);
    bytes.resize(4 + records * kRecSize, fill);
    return bytes;
  };
  const struct {
    const char* what;
    Bytes index;
    // The same bytes go into both data files, as the same index goes into both index files, so
    // objects and texts meet the same conditions.
    Bytes records;  // of db.dat and quest.dat
  } kCases[] = {
      {"a count far above what the file holds", index(0xFFFFFFFFu, 3, 0x41), Bytes(3, 1)},
      {"more records and bytes than the import brings", index(5000, 5000, 0), Bytes(4 << 20, 0x5A)},
      {"one record", index(1, 1, 0), Bytes{}},
      {"too short for a count", Bytes{7, 0}, Bytes(1000, 0)},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    TempFolder target;
    target.Write("db.tab", demo.folder().Read("db.tab"));
    target.Write("db.ind", c.index);
    target.Write("quest.ind", c.index);
    target.Write("db.dat", c.records);
    target.Write("quest.dat", c.records);
    const ToolRun run = RunTool(target.path(), {"import", demo.folder() / "db.json"});
    ASSERT_EQ(run.status, 0) << run.err;
    for (const std::string& name : DataBaseFileNames()) {
      EXPECT_EQ(target.Read(name), files.at(name)) << name;
    }
  }
}

TEST(ExportImportTest, EverythingASaveKeepsSurvivesTheRoundTrip) {
  TempFolder folder;
  // A name field of 32 bytes with "Tail" at its start, NULs after it and the byte 0x77 at place
  // 10. The name reads as "Tail", yet the export must also keep the byte behind the NUL.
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
  // Overwrites the name of object 2, written above as Ints: four bytes of count, two whole
  // entries, then four bytes of category. The checks below therefore look for "Tail" there.
  std::copy(name_with_tail.begin(), name_with_tail.end(), index.begin() + 4 + 2 * kRecSize + 4);
  const std::uint32_t size = DecodeFixed32(&index[4 + 5 * kRecSize + 40]);
  // Object 5 has one field, an eight-byte header and the ten bytes of "full name" with its NUL.
  // Its size drops from 18 to 15, so the field runs past the end of the record.
  EncodeFixed32(&index[4 + 5 * kRecSize + 40], size - 3);
  folder.Write("db.ind", index);

  std::string exported;
  // Compared with a save and not with the files as written, since the index was altered by hand
  // and a save may store the same records in another form.
  EXPECT_EQ(RoundTrip(folder, &exported), SavedFiles(folder));
  const json doc = ParseExport(exported);
  EXPECT_EQ(doc["objects"][2]["name"], "Tail");
  // 5461696C is "Tail", twelve zeros are the six bytes up to place 9, 77 is byte 10, and 42 zeros
  // are the last 21 bytes: 4 + 6 + 1 + 21 = 32.
  EXPECT_EQ(doc["objects"][2]["name_bytes"],
            "5461696C" + std::string(12, '0') + "77" + std::string(42, '0'));
  // The shortened record cannot be split into fields, so it is exported whole as bytes.
  EXPECT_TRUE(doc["objects"][5].contains("bytes"));
  // Exported field numbers are one below the stored Ids, so stored Id 3 appears as 2.
  EXPECT_EQ(doc["objects"][0]["fields"][0], json::parse(R"([2,"1.00000000"])"));
  // The text of 1e-9 has no digit other than zero in eight decimals and would be read back as 0,
  // so the four bytes follow it, low byte first.
  EXPECT_EQ(doc["objects"][0]["fields"][1], json::parse(R"([2,"0.00000000","5F708930"])"));
  // Byte C0 is the Cyrillic letter А in Windows-1251. Byte 98 has no character there and is
  // carried as U+0098, so that it can be turned back into the same byte.
  EXPECT_EQ(doc["objects"][1]["name"], "TextsА\u0098");
  // Stored Id 99 is not in the dictionary, so it has no type. Its value is the mark <hex>, and its
  // data, empty here, stands in the third place.
  EXPECT_EQ(doc["objects"][3]["fields"][1], json::parse(R"([98,"<hex>",""])"));
  // Two dictionary entries share the name "Name", so the number is what tells them apart.
  EXPECT_EQ(doc["dictionary"][4], json::parse(R"({"field":4,"name":"Name","type":0})"));
  EXPECT_EQ(doc["end"], json::parse(R"({"end":true,"objects":6,"texts":2})"));
  // The stored text lacks its closing NUL. The value "x" alone would be stored with one, so the
  // byte 78 is added to the field.
  EXPECT_EQ(doc["texts"][1]["fields"][0], json::parse(R"([1,"x","78"])"));
}

TEST(ExportImportTest, NumbersAreWrittenInFullAndRepeatedFloatsAlike) {
  // Integers at every change in their count of digits; floats that come
  // back again and again, among others, each written from its own bits.
  const std::vector<std::uint32_t> ints = {
      0,      9,       10,       99,       100,       999,       1000,       99999,
      100000, 9999999, 10000000, 99999999, 100000000, 999999999, 1000000000, 4294967295};
  // 1.0 and 12.5 come back several times, and 0x3F800001 differs from 1.0 in its lowest bit alone.
  // A value taken from an earlier float by mistake would show up in the comparison by position
  // below.
  const std::vector<std::uint32_t> floats = {0x3F800000, 0x41480000, 0x3F800000, 0x3089705F,
                                             0x41480000, 0x3F800001, 0x3F800000, 0x3089705F};
  std::vector<FieldBytes> fields;
  for (const std::uint32_t value : ints) fields.push_back({2, U32(value)});
  for (const std::uint32_t bits : floats) fields.push_back({3, U32(bits)});
  TempFolder folder;
  // The second object repeats the first one's fields, so by then every value has been written
  // before.
  WriteSmallDataBase(folder, {{"Name", 0}, {"Count", 1}, {"Rate", 2}},
                     {{9, "Numbers", fields}, {9, "Again", fields}}, {});

  std::string exported;
  EXPECT_EQ(RoundTrip(folder, &exported), SavedFiles(folder));
  const json doc = ParseExport(exported);
  for (const std::size_t object : {0u, 1u}) {
    const json& written = doc["objects"][object]["fields"];
    ASSERT_EQ(written.size(), ints.size() + floats.size());
    for (std::size_t i = 0; i < ints.size(); ++i) {
      EXPECT_EQ(written[i], json::array({1, std::to_string(ints[i])}));
    }
    for (std::size_t i = 0; i < floats.size(); ++i) {
      const float value = std::bit_cast<float>(floats[i]);
      // The expected field has two elements when the text reads back to the same float and three
      // when it does not. For 0x3089705F it is [2,"0.00000000","5F708930"], with the bytes low one
      // first.
      json expected = json::array({2, FormatFloatValue(value)});
      if (!FloatTextIsExact(value)) {
        std::string hex;
        AppendHex(U32(floats[i]), &hex);
        expected.push_back(hex);
      }
      // The floats follow the 16 integers in the same record, hence the offset.
      EXPECT_EQ(written[ints.size() + i], expected) << i;
    }
  }
}

TEST(ExportImportTest, ImportReadsAnyWellFormedJsonOfTheSameContent) {
  DemoFolder demo(150, 4);
  std::string exported;
  const auto files = RoundTrip(demo.folder(), &exported);
  // Another writer's layout: members in another order (nlohmann sorts
  // them), white space, \u escapes for every character outside ASCII, blank
  // lines and CR LF line ends.
  const std::string other = WriteExport(ParseExport(exported), [](const json& line) {
    // WriteExport adds a line feed after this text, so what follows a line is its own CR LF and
    // then an empty line that also ends in CR LF. The two spaces in front test white space before
    // the value.
    return "  " + line.dump(-1, ' ', /*ensure_ascii=*/true) + " \r\n\r";
  });
  // Makes sure the rewritten text still has records with fields; without them the import would
  // prove little.
  ASSERT_NE(other.find("\"fields\":[["), std::string::npos);
  demo.folder().Write("pretty.json", other);
  TempFolder target;
  target.Write("db.tab", demo.folder().Read("db.tab"));
  const ToolRun run = RunTool(target.path(), {"import", demo.folder() / "pretty.json"});
  ASSERT_EQ(run.status, 0) << run.err;
  for (const auto& [name, bytes] : files) EXPECT_EQ(target.Read(name), bytes) << name;
}

// Files that dbtool wrote before lines of their own: the whole data base as
// one document, an entry a line.
TEST(ExportImportTest, FilesOfTheFirstVersionImportToTheSameBytes) {
  // One that an earlier dbtool exported, beside the files it exported.
  {
    const std::string data = std::string(DBE_TEST_DATA) + "/version1/";
    // A file that cannot be opened gives empty bytes and no error, so the loop below checks that
    // each expected file has content before comparing it.
    const auto file = [&](const std::string& name) {
      std::ifstream in(data + name, std::ios::binary);
      return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    };
    TempFolder target;
    target.Write("db.tab", file("db.tab"));
    // The path is absolute or relative to the test data and not to the target folder, which holds
    // nothing but the dictionary before the import.
    const ToolRun run = RunTool(target.path(), {"import", data + "export.json"});
    ASSERT_EQ(run.status, 0) << run.err;
    for (const std::string& name : DataBaseFileNames()) {
      ASSERT_FALSE(file(name).empty()) << name;
      EXPECT_EQ(target.Read(name), file(name)) << name;
    }
  }
  // And everything a save keeps, in that layout.
  DemoFolder larger(300, 8);
  std::string exported;
  const auto files = RoundTrip(larger.folder(), &exported);
  // The current export is turned into version 1 by the helper, so this part covers many generated
  // records, where the stored sample above is a fixed one.
  larger.folder().Write("v1.json", WriteVersion1(ParseExport(exported)));
  TempFolder target;
  target.Write("db.tab", larger.folder().Read("db.tab"));
  const ToolRun run = RunTool(target.path(), {"import", larger.folder() / "v1.json"});
  ASSERT_EQ(run.status, 0) << run.err;
  for (const auto& [name, bytes] : files) EXPECT_EQ(target.Read(name), bytes) << name;
}

// A document of the first version is read as any JSON document is, in
// whatever layout of lines and white space another program gives it.
TEST(ExportImportTest, DocumentsOfTheFirstVersionImportInAnyLayout) {
  DemoFolder demo(300, 8);
  std::string exported;
  const auto files = RoundTrip(demo.folder(), &exported);
  const std::string as_written = WriteVersion1(ParseExport(exported));
  // Parsing drops the original layout and sorts the members, so the texts made from this have
  // "dictionary" first and "version" last. The reader cannot count on knowing the version before
  // it meets the records.
  const json whole = json::parse(as_written);
  const auto replace_all = [](std::string text, const std::string& from, const std::string& to) {
    // Moves on by the length of the new text, so what was just inserted is not searched. Replacing
    // a line feed by CR LF would otherwise find the same line feed again without end.
    for (std::size_t at = 0; (at = text.find(from, at)) != std::string::npos; at += to.size()) {
      text.replace(at, from.size(), to);
    }
    return text;
  };
  const struct {
    const char* what;
    std::string text;
  } kLayouts[] = {
      {"the whole document on one line", whole.dump()},
      {"one line without a line feed at its end", whole.dump() + "  "},
      {"a member a line, keys sorted (\"version\" last)", whole.dump(1)},
      {"indented by tabs, \\u escapes", whole.dump(1, '\t', /*ensure_ascii=*/true)},
      {"CR LF line ends and blank lines around",
       "\r\n\n" + replace_all(whole.dump(2), "\n", "\r\n") + "\r\n\r\n"},
      {"white space around every comma and colon",
       replace_all(replace_all(as_written, ",", " \t,\n "), "\":", "\"\n :  ")},
      {"the head split over lines", "{\n\"format\":\"dbeditor-database\",\n\"version\":1," +
                                        as_written.substr(as_written.find('\n'))},
  };
  for (const auto& c : kLayouts) {
    SCOPED_TRACE(c.what);
    demo.folder().Write("layout.json", c.text);
    // A new target each time, so that files left by an earlier layout cannot make a failed import
    // look right.
    TempFolder target;
    target.Write("db.tab", demo.folder().Read("db.tab"));
    const ToolRun run = RunTool(target.path(), {"import", demo.folder() / "layout.json"});
    ASSERT_EQ(run.status, 0) << run.err;
    for (const auto& [name, bytes] : files) EXPECT_EQ(target.Read(name), bytes) << name;
  }
}

// Faults in a document of the first version laid out on many lines are
// reported at their line, and nothing changes.
TEST(ExportImportTest, DocumentsOfTheFirstVersionAreRefusedWhereTheFaultIs) {
  DemoFolder demo(30, 2);
  ASSERT_EQ(demo.Run({"export", "--output", "db.json"}).status, 0);
  const json good =
      json::parse(WriteVersion1(ParseExport(AsString(demo.folder().Read("db.json")))));
  // The document changed, laid out a member a line; the line of `mark`
  // (its first place) in it, or of the bracket that opens before it.
  const auto pretty = [&](const std::function<void(json&)>& change) {
    // Changes a copy, so the cases do not affect one another. An indent of 1 puts each member and
    // each array element on its own line, which makes the line number in a message worth checking.
    json doc = good;
    change(doc);
    return doc.dump(1);
  };
  const auto replace_first = [](std::string text, const std::string& from, const std::string& to) {
    // The text searched for must occur, since replace throws when given the position of a failed
    // search.
    return text.replace(text.find(from), from.size(), to);
  };
  const auto line_of = [](const std::string& text, std::size_t at) {
    // Counts the line feeds before the position and adds one, because messages number lines from
    // 1.
    return std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(at), '\n') + 1;
  };
  const struct {
    const char* what;
    std::string text;
    // The fault's line holds it; "[" before the rest when it starts with
    // "[<"; "$": the last line.
    const char* mark;
    const char* message;
  } kCases[] = {
      {"a value that is no integer",
       pretty([](json& d) { d["objects"][1]["fields"] = json::parse(R"([[3,"Урон",1,"7x"]])"); }),
       "[<\"7x\"", "objects[1]: field 0: \"7x\" is not an integer from 0 to 4294967295"},
      {"a name not the dictionary's",
       pretty([](json& d) { d["objects"][2]["fields"] = json::parse(R"([[3,"Damage",1,"7"]])"); }),
       "[<\"Damage\"", "objects[2]: field 0: its name is not the dictionary's"},
      {"an unknown member of a record", pretty([](json& d) { d["texts"][0]["colour"] = 1; }),
       "\"colour\"", "texts[0]: unknown member \"colour\""},
      {"an unknown member of the document", pretty([](json& d) { d["extra"] = 1; }), "\"extra\"",
       "unknown member \"extra\""},
      {"another dictionary", pretty([](json& d) { d["dictionary"][3][1] = "Damage"; }),
       "[<\"Damage\"", "the file was written with another dictionary: its field 3 is \"Damage\""},
      {"a later version", pretty([](json& d) { d["version"] = 3; }), "\"version\"",
       "version 3 of the format is not known"},
      {"another format", pretty([](json& d) { d["format"] = "other"; }), "\"format\"",
       "is not a data base written by dbtool export"},
      {"no texts", pretty([](json& d) { d.erase("texts"); }), "{", "the document has no \"texts\""},
      {"not JSON", replace_first(good.dump(1), "\"kind\": ", "\"kind\" "), "\"kind\" ",
       "the document is not valid JSON"},
      {"something after the document", good.dump(1) + "\n{}\n", "\n{}",
       "nothing may follow the end of the document"},
      {"version 2 in several lines", pretty([](json& d) { d["version"] = 2; }), "\"version\"",
       "a file of version 2 holds one whole JSON value on each line"},
      {"a quote missing", replace_first(good.dump(1), "\"kind\"", "\"kind"), "$",
       "(at the end of the file): a string runs on to the end of the file"},
  };
  const auto before = demo.folder().Snapshot();
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    std::string mark = c.mark;
    std::size_t at = std::string::npos;
    if (mark.starts_with("[<")) {
      // A faulty field is reported where its array opens, not at the bad value. With an element on
      // each line, the bracket before "7x" stands several lines above it, so the search goes back
      // from the value to the nearest bracket.
      at = c.text.rfind('[', c.text.find(mark.substr(2)));
    } else if (mark == "$") {
      at = c.text.size();
    } else if (mark.starts_with("\n")) {
      // The mark starts with the line feed that ends the previous line; one is added so that the
      // line counted is the one after it. The search runs from the back, since the addition stands
      // at the end.
      at = c.text.rfind(mark) + 1;
    } else {
      at = c.text.find(mark);
    }
    ASSERT_NE(at, std::string::npos);
    demo.folder().Write("bad.json", c.text);
    const ToolRun run = demo.Run({"import", "bad.json"});
    EXPECT_EQ(run.status, 2);
    // A fault inside the text gives a line and column, while one found by running out of text
    // gives the last line and a note about the end of the file.
    EXPECT_NE(run.err.find("line " + std::to_string(line_of(c.text, at)) +
                           (mark == "$" ? " (at the end of the file)" : ", column ")),
              std::string::npos)
        << run.err;
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    // The bad file has to go before the snapshot is compared, because the first snapshot was taken
    // without it.
    demo.folder().Remove("bad.json");
    EXPECT_EQ(demo.folder().Snapshot(), before);
  }
  // Cut short anywhere, it says so.
  const std::string text = good.dump(1);
  // The indented text ends in a line feed and a closing brace, so a cut two short of the end loses
  // no more than the document's last bracket.
  for (const std::size_t cut : {text.size() / 3, text.size() - 2}) {
    demo.folder().Write("bad.json", text.substr(0, cut));
    const ToolRun run = demo.Run({"import", "bad.json"});
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find("(at the end of the file)"), std::string::npos) << run.err;
    demo.folder().Remove("bad.json");
    EXPECT_EQ(demo.folder().Snapshot(), before);
  }
}

// The help describes the layout that export writes: its head line as it
// stands, and the start of every kind of line an export holds.
TEST(ExportImportTest, ExportHelpDescribesTheLinesExportWrites) {
  DemoFolder demo(30, 2);
  const ToolRun help = demo.Run({"export", "--help"});
  ASSERT_EQ(help.status, 0) << help.err;
  EXPECT_NE(help.out.find("version 2, JSON Lines"), std::string::npos) << help.out;
  const ToolRun run = demo.Run({"export"});
  ASSERT_EQ(run.status, 0) << run.err;
  const std::vector<std::string> lines = Lines(run.out);
  ASSERT_GT(lines.size(), 2u);
  // The head line must stand in the help word for word, so a change of format version has to be
  // made in both places.
  EXPECT_NE(help.out.find(lines.front()), std::string::npos) << lines.front();
  const std::string starts[] = {"{\"field\":", "{\"object\":", "{\"text\":", "{\"end\":"};
  for (const std::string& start : starts) {
    EXPECT_NE(help.out.find(start), std::string::npos) << start;
  }
  // Starts at 1 because the head is not among the listed kinds. Each further line must begin with
  // one of the four starts, so a new kind of line fails here until the list, and with it the help,
  // names it.
  for (std::size_t i = 1; i < lines.size(); ++i) {
    EXPECT_TRUE(std::any_of(std::begin(starts), std::end(starts), [&](const std::string& start) {
      return lines[i].starts_with(start);
    })) << lines[i];
  }
}

TEST(ExportImportTest, EditedValuesAreStoredAsTheWindowStoresThem) {
  DemoFolder demo(30, 2);
  ASSERT_EQ(demo.Run({"export", "--output", "db.json"}).status, 0);
  json doc = ParseExport(AsString(demo.folder().Read("db.json")));
  json& object = doc["objects"][1];
  object["name"] = "Новое имя";
  // Covers the types in one record: a text, the largest 32-bit integer, a float written short, and
  // a field given by its bytes with null for its value.
  object["fields"] = json::parse(R"([[0,"Лазер №2"],[3,"4294967295"],[4,"2.5"],[18,null,"0102"]])");
  demo.folder().Write("db.json", WriteExport(doc));
  const ToolRun run = demo.Run({"import", "db.json"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_TRUE(
      demo.Run({"show", "1"})
          .out.starts_with("Название: Лазер №2\nУрон: 4294967295\nСкорострельность: 2.50000000\n"
                           "Служебные данные: <hex> 01 02\n\n"));
  EXPECT_NE(demo.Run({"list"}).out.find("1\t9\tНовое имя\n"), std::string::npos);
}

// One table of whole files, each with a single fault, and a part of the message it must give. The
// import has to fail with status 2, print nothing on the output stream and leave the folder as the
// snapshot has it.
TEST(ExportImportTest, BadFilesAreRefusedAndNothingOnDiskChanges) {
  DemoFolder demo(30, 2);
  ASSERT_EQ(demo.Run({"export", "--output", "db.json"}).status, 0);
  const std::string good = AsString(demo.folder().Read("db.json"));
  const auto edit = [&](const std::function<void(json&)>& change) {
    // Parses the good export anew, so that a change made for one case is not in the next.
    json doc = ParseExport(good);
    change(doc);
    return WriteExport(doc);
  };
  const auto fields = [&](const char* list) {
    return edit([list](json& d) { d["objects"][1]["fields"] = json::parse(list); });
  };
  // The export with the line of objects[1] last, where it does not belong.
  const auto moved = [&] {
    std::vector<std::string> lines = Lines(good);
    const auto at = std::find_if(lines.begin(), lines.end(), [](const std::string& line) {
      // The comma after the number keeps the search from stopping at records such as 10 or 11.
      return line.starts_with("{\"object\":1,");
    });
    // Moves the line of record 1 to just before the end line and the lines between up by one. The
    // count of objects is still right, so the fault has to be found by the record number: record 2
    // comes where 1 is due.
    std::rotate(at, at + 1, lines.end() - 1);
    std::string text;
    for (const std::string& line : lines) text += line + "\n";
    return text;
  };
  // The export ends in a line feed, so the search starts before it and finds the one that ends the
  // line above. Adding one gives the start of the end line.
  const std::size_t last_line = good.rfind('\n', good.size() - 2) + 1;
  const struct {
    const char* what;
    std::string text;
    // Part of the error text. Where it has a column, the head can be counted:
    // {"format":"dbeditor-database","version": takes 40 characters, so a bad version stands at
    // column 41. The whole head is 42 long, and a second value after a space begins at column 44.
    const char* message;
  } kCases[] = {
      {"cut short in a line", good.substr(0, good.size() / 2), "(at the end of the file)"},
      {"cut short after a line", good.substr(0, last_line),
       "(at the end of the file): the file ends before its end line"},
      {"empty", "", "the file is empty"},
      {"not JSON", "<xml/>\n", "line 1, column 1: "},
      {"not an object", "[1]\n", "line 1, column 1: expected an object"},
      {"not text", "{" + std::string(1 << 20, '\0'), "line 1, column 2: the byte 0x00"},
      {"another format", edit([](json& d) { d["head"]["format"] = "other"; }),
       "is not a data base written"},
      {"later version", edit([](json& d) { d["head"]["version"] = 3; }),
       "version 3 of the format is not known"},
      {"version as text", edit([](json& d) { d["head"]["version"] = "2"; }),
       "line 1, column 41: \"version\" must be a whole number"},
      {"no version", edit([](json& d) { d["head"].erase("version"); }),
       "the file has no \"version\""},
      {"a second value", std::string(good).insert(good.find('\n'), " {}"),
       "line 1, column 44: only one JSON value may stand on a line"},
      {"nothing after the end", good + "{\"end\":true}\n", "nothing may follow the end line"},
      {"end miscounts", edit([](json& d) { d["end"]["objects"] = 29; }),
       "the file holds 30 objects but its end line says 29: lines are missing or doubled"},
      {"line lost", edit([](json& d) { d["objects"].erase(d["objects"].begin() + 3); }),
       "objects[3]: the line is that of record 4, where record 3 comes"},
      {"line out of order", moved(), "objects[1]: the line is that of record 2"},
      {"dictionary after objects",
       edit([](json& d) { d["objects"].push_back(d["dictionary"][0]); }),
       "the lines are out of order"},
      {"unknown member", edit([](json& d) { d["objects"][0]["colour"] = 1; }),
       "objects[0]: unknown member \"colour\""},
      {"line of no kind", edit([](json& d) { d["texts"][0].erase("text"); }),
       "the line has none of \"field\", \"object\", \"text\" and \"end\""},
      {"another dictionary", edit([](json& d) { d["dictionary"][3]["name"] = "Damage"; }),
       "written with another dictionary: its field 3 is \"Damage\""},
      {"field of another type", edit([](json& d) { d["dictionary"][3]["type"] = 2; }),
       "written with another dictionary: its field 3 is \"Урон\" of type 2, here it is \"Урон\" "
       "of type 1"},
      {"field not listed", edit([](json& d) {
         // The dictionary line for field 3 is taken out while a record still uses that field. The
         // message names position 1 in the record's list, where field 3 stands, and not the
         // field's own number.
         d["dictionary"].erase(d["dictionary"].begin() + 3);
         d["objects"][0]["fields"] = json::parse(R"([[0,"a"],[3,"7"]])");
       }),
       "objects[0]: field 1: the file's dictionary lines do not list field 3"},
      {"value beyond Windows-1251", fields(R"([[0,"中"]])"), "cannot be written in Windows-1251"},
      {"integer out of range", fields(R"([[3,"4294967296"]])"),
       "objects[1]: field 0: \"4294967296\" is not an integer from 0 to 4294967295"},
      {"float that is no number", fields(R"([[4,"1,5"]])"),
       "\"1,5\" is not a number a float can hold"},
      {"value and bytes disagree", fields(R"([[3,"7","08000000"]])"),
       "the value is not the one its bytes show"},
      {"bad hex", fields(R"([[3,null,"0G"]])"), "its bytes must be hexadecimal digits"},
      {"bytes needed", fields(R"([[18,"x"]])"), "has no value form, so it needs its bytes"},
      {"field of the wrong shape", fields(R"([[18,"x","00","00"]])"),
       "field 0: a field is [ID, VALUE] or [ID, VALUE, HEX]"},
      {"value of the wrong type", fields(R"([[0,"a"],[3,7]])"),
       "field 1: its value must be a string or null"},
      {"name too long", edit([](json& d) { d["objects"][0]["name"] = std::string(33, 'n'); }),
       "the name is 33 bytes long"},
      {"fields and bytes", edit([](json& d) { d["objects"][0]["bytes"] = ""; }),
       "needs either \"fields\" or \"bytes\""},
      {"NUL in a text",
       edit([](json& d) { d["texts"][0]["fields"][0][1] = std::string("a\0b", 3); }),
       "cannot hold U+0000"},
      {"not UTF-8", std::string(good).replace(good.find("Лазер"), 2, "\xD0\x28"),
       "the text is not valid UTF-8 here"},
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
  // A new snapshot is needed, because removing the dictionary has itself changed the folder.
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

// Record lines in every form a field may take: what is accepted is stored
// as the same line in any other layout is, what is refused names its line,
// record and field.
TEST(ExportImportTest, RecordLinesAreStoredAndRefusedByWhatTheyHold) {
  DemoFolder demo(30, 2);
  ASSERT_EQ(demo.Run({"export", "--output", "db.json"}).status, 0);
  const std::string good = AsString(demo.folder().Read("db.json"));
  // The export with the line that starts with `head` replaced, and that
  // line's number.
  const auto with_line = [&](const std::string& head, const std::string& line) {
    std::string text = good;
    // The line feed in front ties the match to the start of a line; one is added to step over it.
    // The old line is then replaced up to, but not including, its own line feed.
    const std::size_t at = text.find("\n" + head) + 1;
    text.replace(at, text.find('\n', at) - at, line);
    const auto number =
        std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(at), '\n') + 1;
    return std::pair{text, number};
  };
  const auto import_into = [&](const std::string& text, TempFolder& target) {
    // Import needs no more than the dictionary in the target. The function may be called twice on
    // one folder, and the second call writes in.json afresh.
    target.Write("db.tab", demo.folder().Read("db.tab"));
    target.Write("in.json", Bytes(text.begin(), text.end()));
    return RunTool(target.path(), {"import", "in.json"});
  };
  const std::string tail_bytes = "5461696C" + std::string(12, '0') + "77" + std::string(42, '0');
  const struct {
    const char* head;
    // The accepted lines cover leading zeros, spaces around a float, escapes, members in another
    // order and a null value with bytes. A record given as "bytes" need not hold whole fields:
    // 0100000004000000FF states four bytes of data and has one.
    std::string line;
  } kAccepted[] = {
      {"{\"object\":1,",
       R"({"object":1,"kind":9,"name":"Лазер","fields":[[3,"007"],[3,"00000000004294967295"],)"
       R"([3,"1234567"],)"
       R"([3,"12345678"],[3,"0"],[4," 1.5 "],[4,"1e3"],[4,"-0"],[0,"Ёж №1 €"],[0,""]]})"},
      {"{\"object\":1,", R"({"object":1,"kind":0,"name":"","fields":[]})"},
      {"{\"object\":1,", R"({"object":1,"kind":4294967295,"name":"Tail","name_bytes":")" +
                             tail_bytes + R"(","fields":[[18,"<hex> 01 02","0102"]]})"},
      {"{\"object\":1,",
       R"({"object":1,"kind":1,"name":"\u0098","fields":[[3,"1"],)"
       R"([3,null,"0800"],[40,null,"AB"],[0,"\n"],[4,"0.00000000","5F708930"]]})"},
      {"{\"object\":1,", R"({"fields":[[3,"5"]],"name":"Ли\"с\\т","kind":2,"object":1})"},
      {"{\"object\":1,", R"({"object":1,"kind":9,"name":"B","bytes":"0100000004000000FF"})"},
      {"{\"text\":1,",
       R"({"text":1,"kind":0,"name":"Имя","fields":[[1,"Имя"],[2,""],[3,"a","6100"]]})"},
  };
  for (const auto& c : kAccepted) {
    SCOPED_TRACE(c.line);
    const std::string text = with_line(c.head, c.line).first;
    TempFolder as_written, relaid;
    const ToolRun run = import_into(text, as_written);
    ASSERT_EQ(run.status, 0) << run.err;
    // Indented output spreads one value over several lines, which the current format does not
    // allow. The refusal must leave the folder fit for the next import into it.
    ASSERT_EQ(import_into(WriteExport(ParseExport(text),
                                      [](const json& line) { return line.dump(1, '\t', true); }),
                          relaid)
                  .status,
              2);  // a line that breaks is refused
    // The same content on single lines with sorted members and escaped letters goes into the
    // folder that just refused it. Its files must match those made from the line as it was
    // written.
    ASSERT_EQ(import_into(WriteExport(ParseExport(text),
                                      [](const json& line) { return line.dump(-1, ' ', true); }),
                          relaid)
                  .status,
              0);
    for (const std::string& name : DataBaseFileNames()) {
      EXPECT_EQ(as_written.Read(name), relaid.Read(name)) << name;
    }
  }

  const auto record = [](const std::string& name, const std::string& fields) {
    // Builds the line of object 1 around a name and a list of fields, so most cases below show
    // nothing but the part at fault.
    return R"({"object":1,"kind":9,"name":")" + name + R"(","fields":[)" + fields + "]}";
  };
  const struct {
    std::string line;
    // Part of the expected message. Columns count from 1:
    // {"object":1,"kind":9,"name":"L","fields":[]} is 44 characters, a space follows, and a second
    // value therefore begins at column 46.
    const char* message;
  } kRefused[] = {
      {record("L", R"([3,"4294967296"])"),
       "objects[1]: field 0: \"4294967296\" is not an integer from 0 to 4294967295"},
      {record("L", R"([3,"7"],[3,"-1"])"), "field 1: \"-1\" is not an integer"},
      {record("L", R"([3,"0x10"])"), "field 0: \"0x10\" is not an integer"},
      {record("L", R"([3,"+7"])"), "field 0: \"+7\" is not an integer"},
      {record("L", R"([3," 7"])"), "field 0: \" 7\" is not an integer"},
      {record("L", R"([3,"7 "])"), "field 0: \"7 \" is not an integer"},
      {record("L", R"([3,"12:4"])"), "field 0: \"12:4\" is not an integer"},
      {record("L", R"([3,""])"), "field 0: \"\" is not an integer"},
      {record("L", R"([4,"1,5"])"), "\"1,5\" is not a number a float can"},
      {record("L", R"([4,"1e99"])"), "\"1e99\" is not a number a float"},
      {record("L", R"([4,"Nan"])"), "\"Nan\" is not a number a float"},
      {record("L", R"([0,"中"])"), "cannot be written in Windows-1251"},
      {record("L", std::string("[0,\"a\0b\"]", 9)), "the byte 0x00, a control character"},
      {record("L", R"([0,"a\u0000b"])"), "field 0: a text value cannot hold U+0000"},
      {record("L", R"([3,"7","08000000"])"), "the value is not the one its bytes show"},
      {record("L", R"([3,"7","0G"])"), "its bytes must be hexadecimal digits"},
      {record("L", R"([3,"7","080"])"), "its bytes must be hexadecimal digits"},
      {record("L", R"([18,"x"])"), "has no value form, so it needs its bytes"},
      {record("L", R"([99,"7"])"), "the dictionary has no such field, so it needs its bytes"},
      {record("L", "[0,\"a\tb\"]"), "the line is not valid JSON"},  // a tab unescaped
      {record("L", R"([0,"a\qb"])"), "the line is not valid JSON"},
      {record("L", R"([3])"), "field 0: a field is [ID, VALUE] or [ID, VALUE, HEX]"},
      {record("L", R"(3)"), "field 0: a field is [ID, VALUE]"},
      {record("L", R"([-3,"7"])"), "field 0: its Id must be a whole number"},
      {record("L", R"([3,"7"],)"), "column"},
      {record(std::string(33, 'n'), ""), "the name is 33 bytes long"},
      {record("中", ""), "the name: \"中\" cannot be written in Windows-1251"},
      {R"({"object":1,"kind":9,"name":"Tall","name_bytes":")" + tail_bytes + R"(","fields":[]})",
       "\"name\" is not the name that \"name_bytes\" hold"},
      {R"({"object":1,"kind":9,"name":"Tail","name_bytes":"5461","fields":[]})",
       "\"name_bytes\" must be 64 hexadecimal digits"},
      {R"({"object":1,"kind":4294967296,"name":"L","fields":[]})", "4294967295"},
      {R"({"object":1,"kind":9,"name":"L","fields":[],"kind":9})", "\"kind\" is given twice"},
      {R"({"object":1,"kind":9,"name":"L","bytes":"010"})", "\"bytes\" must be hexadecimal"},
      {R"({"object":1,"name":"L","fields":[]})", "objects[1]: the record has no \"kind\""},
      {R"({"object":1,"kind":9,"fields":[]})", "objects[1]: the record has no \"name\""},
      {R"({"object":1,"kind":9,"name":"L","fields":[],"text":1})", "unknown member \"text\""},
      {R"({"object":1,"kind":9,"name":"L","fields":[]} x)", "column"},
      {R"({"object":1,"kind":9,"name":"L","fields":[]} {})", "column 46: only one JSON value"},
      {R"({"object":1,"kind":9,"name":"L","fields":[])", "column"},
      {R"({"object":1,"kind":9,"name":"L,"fields":[]})", "column 1: the line is not valid JSON"},
  };
  const auto before = demo.folder().Snapshot();
  for (const auto& c : kRefused) {
    SCOPED_TRACE(c.line);
    const auto [text, line] = with_line("{\"object\":1,", c.line);
    // Passed as bytes with a known length, because one case holds a NUL in the middle of a text.
    demo.folder().Write("bad.json", Bytes(text.begin(), text.end()));
    const ToolRun run = demo.Run({"import", "bad.json"});
    EXPECT_EQ(run.status, 2);
    // The line number comes from with_line and not from the table, so the cases stay right if the
    // demo's dictionary grows.
    EXPECT_NE(run.err.find("line " + std::to_string(line) + ", column "), std::string::npos)
        << run.err;
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    demo.folder().Remove("bad.json");
    EXPECT_EQ(demo.folder().Snapshot(), before);
  }
}

// The refusals that only version 1 can meet: its fields name their
// dictionary entry.
TEST(ExportImportTest, FieldsOfTheFirstVersionMustNameTheDictionarysEntry) {
  DemoFolder demo(30, 2);
  ASSERT_EQ(demo.Run({"export", "--output", "db.json"}).status, 0);
  const json doc = ParseExport(AsString(demo.folder().Read("db.json")));
  const struct {
    // The fields for object 1 in the form [ID, NAME, TYPE, VALUE]. Name and type must both agree
    // with the dictionary even when the value itself would be accepted, and a field the dictionary
    // does not list cannot have a name that agrees.
    const char* fields;
    const char* message;
  } kCases[] = {
      {R"([[3,"Damage",1,"7"]])", "objects[1]: field 0: its name is not the dictionary's"},
      // One letter off in the middle of a long name.
      {R"([[4,"Скоростлельность",2,"1.5"]])", "field 0: its name is not the dictionary's"},
      {R"([[3,"Урон",2,"7"]])", "field 0: its type is not the dictionary's"},
      {R"([[99,"Урон",1,"7"]])", "field 0: its name is not the dictionary's"},
      {R"([[3,"Урон",1,"7"],[3,"Урон","1","7"]])", "field 1: its type must be a whole number"},
      {R"([[3,"Урон",1]])", "field 0: a field is [ID, NAME, TYPE, VALUE]"},
  };
  const auto before = demo.folder().Snapshot();
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.fields);
    std::string text = WriteVersion1(doc);
    // The second object's line, with other fields.
    const std::size_t at = text.find("\n{", text.find("\"objects\":[") + 12) + 1;
    const std::size_t end = text.find(",\n", at);
    json object = json::parse(text.substr(at, end - at));
    // The rest of the object is kept and the whole is written back on one line, so the line number
    // counted below is that of the fault.
    object["fields"] = json::parse(c.fields);
    text.replace(at, end - at, object.dump());
    const auto line =
        std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(at), '\n') + 1;
    demo.folder().Write("bad.json", text);
    const ToolRun run = demo.Run({"import", "bad.json"});
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find("line " + std::to_string(line) + ", column "), std::string::npos)
        << run.err;
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    demo.folder().Remove("bad.json");
    EXPECT_EQ(demo.folder().Snapshot(), before);
  }
}

// A fault anywhere in a large file is reported with its line, the record's
// number counted from the first one, and nothing changed.
TEST(ExportImportTest, LargeFilesReportFaultsWhereverTheyAre) {
  DemoFolder demo(9000, 23);
  ASSERT_EQ(demo.Run({"export", "--output", "db.json"}).status, 0);
  const std::string good = AsString(demo.folder().Read("db.json"));
  // Guards the purpose of the test: a smaller export would fit into fewer reads and would not show
  // whether line and record numbers carry on from one block to the next.
  ASSERT_GT(good.size(), 2u << 20);  // lines in more than one block of reading
  // The record gets a member that is not in the format.
  const auto spoil = [&](const std::string& kind, std::uint32_t record) {
    std::string text = good;
    // The line feed in front and the comma behind make the match exact, so record 1 is not taken
    // for record 10, nor a member inside a line for its start.
    const std::string head = "\n{\"" + kind + "\":" + std::to_string(record) + ",";
    const std::size_t at = text.find(head) + head.size();
    text.insert(at, "\"colour\":1,");
    // The position is inside the changed line, past its head, so the line feeds before it still
    // count that line correctly.
    const auto line =
        std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(at), '\n') + 1;
    return std::pair{text, "line " + std::to_string(line) + ","};
  };
  const auto before = demo.folder().Snapshot();
  // An early object, one in the middle, the last of the 9000 and a text record, so that faults
  // fall in different parts of the file and in both kinds of record.
  for (const auto& [kind, record] : std::vector<std::pair<std::string, std::uint32_t>>{
           {"object", 1}, {"object", 4500}, {"object", 8999}, {"text", 100}}) {
    const auto [text, line] = spoil(kind, record);
    const std::string where = kind + "s[" + std::to_string(record) + "]";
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

// Export holds one record's text at a time, however many index entries name
// the same large record, and each entry comes back as a record of its own.
TEST(ExportImportTest, ManyEntriesNamingOneRecordExportEachInTurn) {
  TempFolder folder;
  WriteSmallDataBase(folder, {{"Name", 0}, {"Blob", 3}},
                     {{9, "Large", {{1, Bytes(16 << 10, 0xA5)}, {0, Text("big")}}}}, {});
  // 1,000 index entries, all naming the one record.
  Bytes index = folder.Read("db.ind");
  // The entry is copied out first, because inserting into the index can move its storage and would
  // leave iterators into it invalid.
  const Bytes entry(index.begin() + 4, index.begin() + 4 + kRecSize);
  // The count must agree with the 999 copies added below and the entry already there, or the index
  // would not load as 1,000 records.
  EncodeFixed32(index.data(), 1000);
  for (int i = 1; i < 1000; ++i) index.insert(index.end(), entry.begin(), entry.end());
  folder.Write("db.ind", index);

  std::string exported;
  const auto files = RoundTrip(folder, &exported);
  EXPECT_EQ(files, SavedFiles(folder));
  const json doc = ParseExport(exported);
  ASSERT_EQ(doc["objects"].size(), 1000u);
  json last = doc["objects"][0];
  // Apart from its record number the last object must equal the first, so the number is set before
  // the comparison.
  last["object"] = 999;
  EXPECT_EQ(doc["objects"][999], last);
  // Each record has two headers of eight bytes, 16,384 bytes of data and the four bytes of "big"
  // with its NUL, 16,404 in all. The shared record thus becomes 16,404,000 bytes of separate ones.
  EXPECT_EQ(files.at("db.dat").size(), 1000 * (2 * kFieldHeaderSize + (16 << 10) + 4));
}

// A read of the file that fails anywhere fails the import with the file's
// error and leaves the data base as it was.
TEST(ExportImportTest, AFailedReadOfTheFileChangesNothing) {
  // Fails one file operation at a time, the first, then the second and so on, until an import runs
  // through without meeting the fault. After each attempt the folder must hold the old data base
  // or the new one, whole.
  DemoFolder demo(4000, 23);
  ASSERT_EQ(demo.Run({"export", "--output", "db.json"}).status, 0);
  std::string text = AsString(demo.folder().Read("db.json"));
  ASSERT_GT(text.size(), 2u << 20);  // read in more than one piece
  const std::string first = "{\"object\":0,\"kind\":";
  const std::size_t kind = text.find(first) + first.size();
  // Gives object 0 another category, so that the import has something to change. Without a
  // difference, old and new files could not be told apart below.
  text.replace(kind, text.find(',', kind) - kind, "77");
  demo.folder().Write("db.json", text);
  const auto old_files = demo.DataBaseFiles();
  std::map<std::string, Bytes> new_files;
  {
    // A second folder made with the same arguments takes the import without faults, which gives
    // the files expected after a success.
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
    // The command is called directly and not through RunTool, because the context is where the
    // failing file system is put in.
    ToolContext ctx{fs, demo.path(), out, err};
    const int status = ImportCommand(ctx, {"db.json"});
    // Runs on the ordinary file system, after the fault, and shows that the folder still loads.
    // The files are read after this step and not before, so they are in the state that the next
    // command leaves.
    ASSERT_EQ(demo.Run({"list"}).status, 0);
    const auto files = demo.DataBaseFiles();
    // The import ended in fewer than n operations, so every point of failure has been tried and
    // the loop can stop.
    if (!fs.fault_hit()) {
      EXPECT_EQ(status, 0);
      EXPECT_EQ(files, new_files);
      done = true;
    } else if (status == 0) {
      EXPECT_EQ(files, new_files);
    } else {
      ++failed;
      EXPECT_NE(err.str().find("input/output error"), std::string::npos) << err.str();
      // A failure that comes late may find the new files already in place, so both states are
      // allowed. A mixture of old and new files is not.
      EXPECT_TRUE(files == old_files || files == new_files);
    }
    if (files == new_files) {
      // Puts the old data base back, since the next round must again start from files that differ
      // from what it imports.
      for (const auto& [name, bytes] : old_files) demo.folder().Write(name, bytes);
    }
  }
  // Without this the loop could run into its limit of 200 and the test would pass with the later
  // operations untried.
  EXPECT_TRUE(done);
  EXPECT_GT(failed, 10);
}

TEST(ExportImportTest, ExportToAFileWritesNothingWhenItFails) {
  DemoFolder demo(10);
  // Two bytes are too few for the index's count, so the load fails; the snapshot then shows that
  // no output file, finished or unfinished, was left.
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
  // A field that occurs twice in a record gets a second column, Name (2). Stored Id 9 is not in
  // the dictionary and becomes column #8, one lower as in JSON. Second has no text record, so its
  // game name and description are empty, and values with a comma, quote or line break are quoted
  // with inner quotes doubled.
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
  // Changes the size of the second record. Its fields take 12 bytes for the integer and 10 for "x"
  // with its NUL, 22 in all, so at 14 the second field is cut inside its header.
  EncodeFixed32(&index[4 + kRecSize + 40], 14);
  folder.Write("db.ind", index);
  const ToolRun run = RunTool(folder.path(), {"export", "--format", "csv"});
  ASSERT_EQ(run.status, 0) << run.err;
  // The cut record keeps its row and the export still succeeds, with the reason in a problem
  // column. There is no column for the field Name, because the one value it has is in the record
  // that was left out; the lower-case name is the record's own.
  EXPECT_EQ(run.out,
            "record,category,name,game name,game description,Count,problem\n"
            "0,9,Whole,,,7,\n"
            "1,9,Cut,,,,\"db.dat: record 1 \"\"Cut\"\": its last field runs past the end of "
            "the record (the fields take 22 bytes, the index gives 14)\"\n");
}

// Export never takes the place of a file that the data base, its saves or
// its rollbacks use, however the name is spelt, and writes nothing then.
TEST(ExportImportTest, ExportRefusesEveryFileOfTheDataBase) {
  DemoFolder demo(20, 3);
  // Makes Backup0000.stb and Backup.ini, so that the targets naming them below meet existing
  // files.
  ASSERT_EQ(demo.Run({"rollback", "create"}).status, 0);
  // The dictionary in use is the one Options.ini names.
  demo.folder().Write("dict.bin", demo.folder().Read("db.tab"));
  demo.folder().Write("Options.ini", std::string("dict.bin\r\n"));
  demo.folder().Write("sub/note.txt", std::string("a folder beside the data base"));
  // These two links let the targets reach the data base by other paths: link.json is db.ind
  // itself, and sub/game is the whole folder again.
  std::filesystem::create_symlink(demo.folder() / "db.ind", demo.folder() / "link.json");
  std::filesystem::create_directory_symlink(demo.path(), demo.folder() / "sub/game");
  // The names vary in letter case, in slashes and in the path taken, through links and through a
  // parent folder. Some, such as db.journal and db.dat.new, do not exist now but are kept for a
  // save. db.tab is refused as well, although Options.ini names another dictionary.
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
      "db.tab",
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
  // Any other name will do.
  for (const std::string target : {"out.json", "Backup/export.json"}) {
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
  // The temporary name contains the process number. The link is made with this process's number,
  // so the check relies on RunTool doing its work in this process.
  const std::string temp = "out.json." + std::to_string(::getpid()) + ".dbtool-part";
  std::filesystem::create_symlink(elsewhere / "victim", demo.folder() / temp);
  const ToolRun run = demo.Run({"export", "--output", "out.json"});
  ASSERT_EQ(run.status, 0) << run.err;
  // Writing through the link would have changed this file, which lies in another folder.
  EXPECT_EQ(AsString(elsewhere.Read("victim")), "not to be touched");
  EXPECT_FALSE(std::filesystem::is_symlink(demo.folder() / "out.json"));
  for (const std::string& line : Lines(AsString(demo.folder().Read("out.json")))) {
    // Each line is parsed alone, which shows that the output is complete and in the line format;
    // the cast drops a result that is not needed.
    EXPECT_NO_THROW((void)json::parse(line)) << line;
  }
  EXPECT_FALSE(demo.folder().Exists(temp));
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
      {"a document of the first version, then NULs", head, "line 2, column 12"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    DemoFolder demo(10);
    demo.folder().Write("bad.json", c.start);
    // Extends the short file to 64 MiB; the added part reads as NUL bytes, the first of which is
    // already a fault.
    std::filesystem::resize_file(demo.folder() / "bad.json", std::uint64_t{64} << 20);
    const auto before = demo.DataBaseFiles();
    PosixFileSystem disk(demo.path());
    // No fault is set here. The wrapper is used for its log of operations, which shows how many
    // reads of the file were made.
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
