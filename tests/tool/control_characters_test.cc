// Names cannot forge output: a new name with a control character is
// refused, and one found in the files is printed as a visible escape, so
// that one object is always one line.
#include <gtest/gtest.h>

#include "tool_fixture.h"

namespace dbe::testing {
namespace {

TEST(ControlCharactersTest, NewNamesWithControlCharactersAreRefused) {
  DemoFolder demo(30, 5);
  const auto before = demo.folder().Snapshot();
  const struct {
    std::string name;
    const char* code;
  } kNames[] = {
      {"Laser\n7\t9\tForged", "U+000A"},
      {"\rOver", "U+000D"},
      {"Tab\there", "U+0009"},
      {"\x01", "U+0001"},
      {"\x1B[31mRed", "U+001B"},
      {"Del\x7F", "U+007F"},
      {"Last\x1F", "U+001F"},
  };
  for (const auto& c : kNames) {
    for (const std::vector<std::string>& args : {std::vector<std::string>{"add", "9", c.name},
                                                 {"copy", "0", c.name},
                                                 {"rename", "0", c.name}}) {
      SCOPED_TRACE(args[0] + " " + c.code);
      const ToolRun run = demo.Run(args);
      EXPECT_EQ(run.status, 2);
      EXPECT_NE(run.err.find(std::string("a name cannot hold the control character ") + c.code),
                std::string::npos)
          << run.err;
      EXPECT_EQ(demo.folder().Snapshot(), before);
    }
  }
  // The bytes just outside the range are names like any other.
  EXPECT_EQ(demo.Run({"add", "9", "Space first and ~last~"}).status, 0);
  EXPECT_EQ(demo.Run({"add", "9", Utf8("\x80\xA0\xFF")}).status, 0);
}

TEST(ControlCharactersTest, NamesAndTextsFromTheFilesArePrintedOnOneLine) {
  const std::string forged = "Ok\n0\t9\tForged";  // as if it were a row of its own
  TempFolder folder;
  WriteSmallDataBase(
      folder, {{std::string("Na\x01me"), 0}, {"Damage", 1}},
      {{9, forged, {{1, Text("line\nfeed\x1B")}, {2, {5, 0, 0, 0}}}},
       {9, "Plain", {{2, {6, 0, 0, 0}}}}},
      {{0, forged, {{2, Text("Game\rname")}, {3, Text("One\r\nTwo\nstill two\x07")}}}});
  const std::string escaped = "Ok\\n0\\t9\\tForged";

  const ToolRun list = RunTool(folder.path(), {"list"});
  ASSERT_EQ(list.status, 0) << list.err;
  EXPECT_EQ(list.out, "0\t9\t" + escaped + "\n1\t9\tPlain\n");

  const ToolRun show = RunTool(folder.path(), {"show", "0"});
  ASSERT_EQ(show.status, 0) << show.err;
  EXPECT_EQ(show.out,
            "Na\\x01me: line\\nfeed\\x1B\nDamage: 5\n\nGame\\rname\nOne\nTwo\\nstill two\\x07\n");

  // The other folder differs in the forged object's value and texts.
  TempFolder other;
  WriteSmallDataBase(
      other, {{std::string("Na\x01me"), 0}, {"Damage", 1}},
      {{9, forged, {{1, Text("old")}, {2, {5, 0, 0, 0}}}}, {9, "Plain", {{2, {6, 0, 0, 0}}}}},
      {{0, forged, {{2, Text("Old\nname")}, {3, Text("")}}}});
  const ToolRun diff = RunTool(folder.path(), {"diff", other.path()});
  EXPECT_EQ(diff.status, 1) << diff.err;
  for (const std::string& line : Lines(diff.out)) {
    EXPECT_EQ(line.find_first_of("\r\x01\x07\x1B"), std::string::npos) << line;
  }
  EXPECT_NE(diff.out.find(escaped), std::string::npos) << diff.out;
  EXPECT_NE(diff.out.find("Na\\x01me: old -> line\\nfeed\\x1B"), std::string::npos) << diff.out;
  EXPECT_NE(diff.out.find("game name: Old\\nname -> Game\\rname"), std::string::npos) << diff.out;

  // check names the record and the field on the line of the finding.
  TempFolder damaged;
  WriteSmallDataBase(damaged, {{std::string("Na\x01me"), 0}, {"Damage", 1}},
                     {{9, forged, {{1, Text("x")}, {2, {5, 0}}}}},
                     {{0, forged, {{2, Text("")}, {3, Text("")}}}});
  const ToolRun check = RunTool(damaged.path(), {"check"});
  EXPECT_EQ(check.status, 1);
  EXPECT_EQ(check.out, "db.dat: record 0 \"" + escaped +
                           "\": field 1 \"Damage\": an integer value of 2 bytes, not 4\n"
                           "1 finding\n");
  // A data base that does not load is one finding on one line, its message
  // quoting the name too.
  Bytes index = damaged.Read("db.ind");
  EncodeFixed32(&index[4 + 36], 100000);
  damaged.Write("db.ind", index);
  const ToolRun unloaded = RunTool(damaged.path(), {"check"});
  EXPECT_EQ(unloaded.status, 1);
  ASSERT_EQ(Lines(unloaded.out).size(), 2u) << unloaded.out;
  EXPECT_NE(unloaded.out.find("record 0 \"" + escaped + "\" names bytes 100000"), std::string::npos)
      << unloaded.out;
}

}  // namespace
}  // namespace dbe::testing
