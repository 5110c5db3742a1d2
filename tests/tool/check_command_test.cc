/*
 * Runs `check` on small data bases written for each test and compares its findings and exit
 * status. A clean set of three objects and two text records is the base, and a case adds one
 * defect to it, so exactly one finding is expected. Damage that the record writer is not used for
 * is made by patching bytes of db.ind and db.dat after writing. The status is 0 without findings
 * and 1 with them, and a data base that cannot be loaded counts as a finding too.
 */
#include <gtest/gtest.h>

#include "tool_fixture.h"

namespace dbe::testing {
namespace {

// The number after a name selects how a value is checked: 0 as text, 1 as an integer, 2 as a
// float. A field is written with an Id one above its position here, so {2, ...} is "Damage" at
// position 1, and an Id written as 9 is reported as 8.
const std::vector<FieldDescSpec> kDictionary = {
    {"Name", 0}, {"Damage", 1}, {"Speed", 2}, {"Blob", 3}};

// Objects of category 9 have game texts; category 19 has none.
void WriteCleanDataBase(const TempFolder& folder, std::vector<SmallRecord> objects = {},
                        std::vector<SmallRecord> texts = {}) {
  // The clean objects go in front, so the first object a case adds is record 3, the number its
  // finding quotes. 0x3FC00000 is 1.5 as a 32-bit float.
  objects.insert(
      objects.begin(),
      {{9, "Laser", {{1, Text("laser")}, {2, U32(5)}, {3, U32(0x3FC00000)}, {4, {1, 2}}}},
       {19, "Boom", {{1, Text("boom.wav")}}},
       {9, "Empty", {}}});
  // Two clean text records come first, so an added one is record 2. "Boom" gets none because its
  // category, 19, has no game texts.
  texts.insert(texts.begin(), {{0, "Laser", {{2, Text("Laser")}, {3, Text("A laser.")}}},
                               {0, "Empty", {{2, Text("")}, {3, Text("")}}}});
  WriteSmallDataBase(folder, kDictionary, objects, texts);
}

TEST(CheckCommandTest, ACleanDataBaseHasNoFindings) {
  TempFolder folder;
  WriteCleanDataBase(folder);
  const ToolRun run = RunTool(folder.path(), {"check"});
  EXPECT_EQ(run.status, 0) << run.out;
  EXPECT_EQ(run.out, "no findings\n");
}

TEST(CheckCommandTest, EachProblemIsOneFinding) {
  // A case must be wrong in one way only. "Mute" and "Odd" therefore add an object of category 9
  // along with the text record; otherwise the record would also be reported as one that no object
  // reaches.
  const struct {
    const char* what;
    std::vector<SmallRecord> objects;
    std::vector<SmallRecord> texts;
    const char* finding;
  } kCases[] = {
      {"unknown Id",
       {{19, "X", {{9, U32(1)}}}},
       {},
       "db.dat: record 3 \"X\": field 0: Id 8 is not in the dictionary, which describes 4 fields"},
      {"short integer",
       {{19, "X", {{2, {1, 2, 3}}}}},
       {},
       "db.dat: record 3 \"X\": field 0 \"Damage\": an integer value of 3 bytes, not 4"},
      {"long float",
       {{19, "X", {{1, Text("a")}, {3, Bytes(5, 0)}}}},
       {},
       "field 1 \"Speed\": a float value of 5 bytes, not 4"},
      {"text without NUL",
       {{19, "X", {{1, Text("abc", false)}}}},
       {},
       "field 0 \"Name\": a text value without its closing NUL"},
      {"bytes after the NUL",
       {{19, "X", {{1, Bytes{'a', 0, 'b', 'c'}}}}},
       {},
       "2 bytes after the closing NUL of a text value"},
      {"no text record",
       {{9, "Lonely", {}}},
       {},
       "db.ind: record 3 \"Lonely\": objects of category 9 have game texts, but quest.ind has "
       "no record of this name"},
      {"doubled text record",
       {},
       {{0, "Laser", {{2, Text("b")}, {3, Text("c")}}}},
       "quest.ind: record 2 \"Laser\": no object reaches it (record 0 has the same name and "
       "comes first)"},
      {"text record of nothing",
       {},
       {{0, "Boom", {{2, Text("b")}, {3, Text("c")}}}},
       "quest.ind: record 2 \"Boom\": no object reaches it (no object of a category with game "
       "texts has this name)"},
      {"no description field",
       {{9, "Mute", {}}},
       {{0, "Mute", {{2, Text("m")}}}},
       "quest.dat: record 2 \"Mute\": no field 2 to hold the game description"},
      {"game name without NUL",
       {{9, "Odd", {}}},
       {{0, "Odd", {{2, Text("o", false)}, {3, Text("")}}}},
       "quest.dat: record 2 \"Odd\": field 0 (game name): a text value without its closing NUL"},
  };
  for (const auto& c : kCases) {
    TempFolder folder;
    WriteCleanDataBase(folder, c.objects, c.texts);
    const ToolRun run = RunTool(folder.path(), {"check"});
    EXPECT_EQ(run.status, 1) << c.what;
    const std::vector<std::string> lines = Lines(run.out);
    // One line for the finding and one for the count, so a defect reported twice fails. ASSERT
    // stops the test before a missing line is indexed.
    ASSERT_EQ(lines.size(), 2u) << run.out;
    EXPECT_NE(lines[0].find(c.finding), std::string::npos) << lines[0];
    EXPECT_EQ(lines[1], "1 finding");
  }
}

TEST(CheckCommandTest, RecordsThatAreNotWholeFieldsAreFindings) {
  TempFolder folder;
  WriteCleanDataBase(folder, {{19, "Cut", {{1, Text("abcdef")}}}});
  // The index gives the last object 4 bytes less: its field runs past its end.
  Bytes index = folder.Read("db.ind");
  // db.ind is a 4-byte count followed by records of kRecSize bytes. This skips the count and three
  // records, then goes to the size, 40 bytes into record 3.
  std::uint32_t size = DecodeFixed32(&index[4 + 3 * kRecSize + 40]);
  // The field takes 15 bytes: 8 for Id and length, 7 for "abcdef" with its NUL. The index now says
  // 11, while db.dat still holds all 15.
  EncodeFixed32(&index[4 + 3 * kRecSize + 40], size - 4);
  folder.Write("db.ind", index);
  ToolRun run = RunTool(folder.path(), {"check"});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out,
            "db.dat: record 3 \"Cut\": its last field runs past the end of the record (the fields "
            "take 15 bytes, the index gives 11)\n1 finding\n");

  // A field length that runs past the end of db.dat cannot be decoded at all.
  Bytes dat = folder.Read("db.dat");
  // The object is the last in db.dat, so its field starts 15 bytes before the end, and the length
  // follows the 4-byte Id.
  EncodeFixed32(&dat[dat.size() - 15 + 4], 1000);
  folder.Write("db.dat", dat);
  run = RunTool(folder.path(), {"check"});
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.out.find("db.dat: record 3 \"Cut\": field 0 of the record at offset"),
            std::string::npos)
      << run.out;
}

TEST(CheckCommandTest, ADataBaseThatDoesNotLoadIsAFinding) {
  TempFolder folder;
  WriteCleanDataBase(folder);
  Bytes index = folder.Read("db.ind");
  EncodeFixed32(&index[4 + 36], 100000);  // the first record's offset, past db.dat
  folder.Write("db.ind", index);
  const auto before = folder.Snapshot();
  const ToolRun run = RunTool(folder.path(), {"check"});
  // Here a failed load gives 1, as any other finding does, where `list` and `show` give 2.
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(Lines(run.out).size(), 2u) << run.out;
  EXPECT_NE(run.out.find("the data base was not loaded: db.ind: record 0 \"Laser\" names bytes "
                         "100000 to"),
            std::string::npos)
      << run.out;
  // Checking must not write to the folder, even when the load fails.
  EXPECT_EQ(folder.Snapshot(), before);

  folder.Remove("db.tab");
  EXPECT_EQ(RunTool(folder.path(), {"check"}).status, 1);
}

}  // namespace
}  // namespace dbe::testing
