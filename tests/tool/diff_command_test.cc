/*
 * Runs dbtool's diff on small data bases built in temporary folders and checks its exit status and
 * report. A test builds an earlier and a later state, as two folders or as a folder and its
 * rollback archive, then runs the command in the later one with the earlier one as argument, so an
 * arrow reads from the argument to the working folder. Status 0 stands for no differences, 1 for
 * differences and 2 for input that could not be read.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>

#include "tool_fixture.h"

namespace dbe::testing {
namespace {

// Points the system's temporary folder at a folder of the test's own while it
// lives, so that what diff leaves there (it should leave nothing) can be seen.
class PrivateTemporaryFolder {
 public:
  // folder_ is already constructed when this body runs, so its path can go into TMPDIR. The old
  // value is copied first, because setenv replaces it and may invalidate the pointer getenv gave.
  PrivateTemporaryFolder() {
    if (const char* old = std::getenv("TMPDIR")) old_ = old;
    ::setenv("TMPDIR", folder_.path().c_str(), 1);
  }
  // The body runs before folder_ is destroyed, so TMPDIR stops naming the folder before it goes.
  // The variable belongs to the whole process, so nested objects must end in reverse order or the
  // wrong value is put back.
  ~PrivateTemporaryFolder() {
    if (old_) {
      ::setenv("TMPDIR", old_->c_str(), 1);
    } else {
      ::unsetenv("TMPDIR");
    }
  }
  bool Empty() const { return std::filesystem::is_empty(folder_.path()); }

 private:
  TempFolder folder_;
  // Has no value when TMPDIR was not set at all, which differs from being set to an empty string:
  // the first is undone by unsetenv, the second by setenv.
  std::optional<std::string> old_;
};

TEST(DiffCommandTest, ShowsWhatChangedSinceARollback) {
  TempFolder folder;
  // A field's stored Id is one more than its place in the dictionary: {2, U32(5)} is Damage, at
  // place 1. 0x3FC00000 is the float 1.5. In text records Id 2 is the game name and Id 3 the
  // description.
  WriteSmallDataBase(folder, {{"Name", 0}, {"Damage", 1}, {"Speed", 2}},
                     {{9, "Laser", {{1, Text("laser")}, {2, U32(5)}, {3, U32(0x3FC00000)}}},
                      {19, "Boom", {{1, Text("boom")}, {3, U32(0x3089705F)}}},
                      {9, "Same", {{2, U32(1)}}}},
                     {{0, "Laser", {{2, Text("Laser")}, {3, Text("Old\r\ntext")}}},
                      {0, "Same", {{2, Text("s")}, {3, Text("")}}}});
  // Has to come before the set commands, since the archive must hold the old values.
  ASSERT_EQ(RunTool(folder.path(), {"rollback", "create"}).status, 0);
  ASSERT_EQ(RunTool(folder.path(), {"set", "Laser", "Damage=7", "#0=лазер", "Speed=2",
                                    "--game-description", "New"})
                .status,
            0);
  // The same name again; the float 1E-9 is stored again as the window does, as 0.
  ASSERT_EQ(RunTool(folder.path(), {"set", "Boom", "Name=boom"}).status, 0);

  PrivateTemporaryFolder scratch;
  const ToolRun run = RunTool(folder.path(), {"diff", "Backup\\Backup0000.stb"});
  EXPECT_EQ(run.status, 1) << run.err;
  // 0x3089705F is stored low byte first, so it prints as 5F 70 89 30; with eight decimals it would
  // look like zero. Boom's Name was set to the value it had and gets no line.
  EXPECT_EQ(run.out,
            "changed\t0\t9\tLaser\n"
            "\tName: laser -> лазер\n"
            "\tDamage: 5 -> 7\n"
            "\tSpeed: 1.50000000 -> 2.00000000\n"
            "\tgame description: Old\\r\\ntext -> New\n"
            "changed\t1\t19\tBoom\n"
            "\tSpeed: <hex> 5F 70 89 30 -> <hex> 00 00 00 00\n");
  EXPECT_TRUE(scratch.Empty());

  // Against itself, and against an archive of the present state: nothing.
  EXPECT_EQ(RunTool(folder.path(), {"diff", "."}).status, 0);
  // Backup0000.stb exists by now, so this archive becomes Backup1.stb. Its path has a forward
  // slash here and a backslash above, and both must work.
  ASSERT_EQ(RunTool(folder.path(), {"rollback", "create"}).status, 0);
  const ToolRun same = RunTool(folder.path(), {"diff", "Backup/Backup1.stb"});
  EXPECT_EQ(same.status, 0) << same.err;
  EXPECT_EQ(same.out, "");
}

TEST(DiffCommandTest, ListsObjectsAddedRemovedAndChangedBetweenFolders) {
  TempFolder before, after;
  const std::vector<FieldDescSpec> dictionary = {{"Name", 0}, {"Damage", 1}, {"Blob", 3}};
  WriteSmallDataBase(before, dictionary,
                     {{9, "Kept", {{2, U32(1)}}},
                      {9, "Gone", {}},
                      {9, "Twice", {{2, U32(1)}}},
                      {9, "Twice", {{2, U32(2)}}},
                      {9, "Fields", {{1, Text("a")}, {2, U32(1)}, {2, U32(2)}, {3, Bytes{1}}}},
                      {9, "Kind", {}}},
                     {});
  WriteSmallDataBase(after, dictionary,
                     {{9, "New", {{1, Text("n")}}},
                      {9, "Kept", {{2, U32(1)}}},
                      {9, "Twice", {{2, U32(1)}}},
                      {9, "Twice", {{2, U32(3)}}},
                      {9, "Twice", {}},
                      {9, "Fields", {{2, U32(1)}, {1, Text("a")}, {3, Bytes{2}}, {1, Text("b")}}},
                      {10, "Kind", {}}},
                     {});
  const ToolRun run = RunTool(after.path(), {"diff", before.path()});
  EXPECT_EQ(run.status, 1) << run.err;
  // Kept shifts from record 0 to 1 without a line, because its order among the paired records is
  // unchanged. The second Twice pairs with the second, giving 2 -> 3, and the third has no
  // partner. In Fields the first Name and first Damage agree, which leaves Name b added and Damage
  // 2 removed. Kind pairs by name although its category differs.
  EXPECT_EQ(run.out,
            "added\t0\t9\tNew\n"
            "changed\t3\t9\tTwice\n"
            "\tDamage: 2 -> 3\n"
            "added\t4\t9\tTwice\n"
            "changed\t5\t9\tFields\t(record 4 there)\n"
            "\tBlob: <hex> 01 -> <hex> 02\n"
            "\t+ Name: b\n"
            "\t- Damage: 2\n"
            "\tthe lines are in another order\n"
            "changed\t6\t10\tKind\t(record 5 there)\n"
            "\tcategory: 9 -> 10\n"
            "removed\t1\t9\tGone\n");
}

// Each kind of difference on its own, between two small folders.
TEST(DiffCommandTest, ATableOfDifferences) {
  const std::vector<FieldDescSpec> dictionary = {{"Name", 0}, {"Damage", 1}};
  const std::vector<SmallRecord> texts = {{0, "A", {{2, Text("a")}}}, {0, "B", {{2, Text("b")}}}};
  const struct {
    const char* what;
    // With a repeated name, records that agree are paired first: values 1, 2, 3 against 2, 3 give
    // one removal, not a row of changes. A rename needs the same place and category: Old and New
    // at record 1 pair as category 9, but count as removed and added once New is category 10.
    std::vector<SmallRecord> before_objects, after_objects;
    std::vector<SmallRecord> before_texts, after_texts;
    int status;
    const char* out;
  } kCases[] = {
      {"nothing", {{9, "A", {{2, U32(1)}}}}, {{9, "A", {{2, U32(1)}}}}, texts, texts, 0, ""},
      {"a text record no object reaches",
       {{9, "A", {}}},
       {{9, "A", {}}},
       {{0, "A", {}}, {0, "Lone", {{2, Text("old")}}}},
       {{0, "A", {}}, {0, "Lone", {{2, Text("new")}}}},
       1,
       "text changed\t1\t0\tLone\n\tgame name: old -> new\n"},
      {"a text record no object reaches, added and removed",
       {},
       {},
       {{0, "Gone", {}}},
       {{0, "Came", {}}, {0, "New", {}}},
       1,
       "text renamed\t0\t0\tCame\t(was Gone)\ntext added\t1\t0\tNew\n"},
      {"objects that swapped places",
       {{9, "A", {}}, {9, "B", {}}},
       {{9, "B", {}}, {9, "A", {}}},
       texts,
       texts,
       1,
       "moved\t0\t9\tB\t(record 1 there)\n"},
      {"text records that swapped places",
       {{9, "A", {}}, {9, "B", {}}},
       {{9, "A", {}}, {9, "B", {}}},
       texts,
       {texts[1], texts[0]},
       1,
       "text moved\t0\t0\tB\t(record 1 there)\n"},
      {"a rename at the same place, with its field and game texts",
       {{9, "A", {{2, U32(1)}}}, {9, "Old", {{2, U32(1)}}}, {9, "C", {}}},
       {{9, "A", {{2, U32(1)}}}, {9, "New", {{2, U32(2)}}}, {9, "C", {}}},
       {{0, "Old", {{2, Text("o")}}}},
       {{0, "New", {{2, Text("n")}}}},
       1,
       "renamed\t1\t9\tNew\t(was Old)\n\tDamage: 1 -> 2\n\tgame name: o -> n\n"},
      {"another category at that place is another object",
       {{9, "A", {}}, {9, "Old", {}}},
       {{9, "A", {}}, {10, "New", {}}},
       {},
       {},
       1,
       "added\t1\t10\tNew\nremoved\t1\t9\tOld\n"},
      {"a repeated name loses the first of two categories",
       {{9, "X", {{2, U32(1)}}}, {10, "X", {{2, U32(2)}}}},
       {{10, "X", {{2, U32(2)}}}},
       {},
       {},
       1,
       "removed\t0\t9\tX\n"},
      {"a repeated name loses the first of three alike",
       {{9, "X", {{2, U32(1)}}}, {9, "X", {{2, U32(2)}}}, {9, "X", {{2, U32(3)}}}},
       {{9, "X", {{2, U32(2)}}}, {9, "X", {{2, U32(3)}}}},
       {},
       {},
       1,
       "removed\t0\t9\tX\n"},
      {"a repeated name changes its second",
       {{9, "X", {{2, U32(1)}}}, {9, "X", {{2, U32(2)}}}},
       {{9, "X", {{2, U32(1)}}}, {9, "X", {{2, U32(5)}}}},
       {},
       {},
       1,
       "changed\t1\t9\tX\n\tDamage: 2 -> 5\n"},
      {"a line added and one removed",
       {{9, "A", {{1, Text("a")}, {2, U32(1)}, {2, U32(2)}}}},
       {{9, "A", {{1, Text("a")}, {2, U32(2)}, {1, Text("b")}}}},
       {},
       {},
       1,
       "changed\t0\t9\tA\n\tDamage: 1 -> 2\n\t+ Name: b\n\t- Damage: 2\n"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    TempFolder before, after;
    WriteSmallDataBase(before, dictionary, c.before_objects, c.before_texts);
    WriteSmallDataBase(after, dictionary, c.after_objects, c.after_texts);
    const ToolRun run = RunTool(after.path(), {"diff", before.path()});
    EXPECT_EQ(run.status, c.status) << run.err;
    EXPECT_EQ(run.out, c.out);
  }
}

// Names that differ only after their NUL are different index bytes.
TEST(DiffCommandTest, BytesAfterTheNameCount) {
  TempFolder before, after;
  for (TempFolder* folder : {&before, &after}) {
    WriteSmallDataBase(*folder, {{"Name", 0}}, {{9, "A", {}}}, {});
  }
  Bytes index = after.Read("db.ind");
  // The index begins with a four-byte count, and a record has a four-byte category before its
  // name, so this is byte 5 of the name. A is byte 0 and its NUL byte 1, so the printed name stays
  // the same.
  index[4 + 4 + 5] = 0x41;
  after.Write("db.ind", index);
  const ToolRun run = RunTool(after.path(), {"diff", before.path()});
  EXPECT_EQ(run.status, 1) << run.err;
  EXPECT_EQ(Lines(run.out).at(0), "changed\t0\t9\tA");
  EXPECT_NE(run.out.find("name bytes: "), std::string::npos) << run.out;
}

TEST(DiffCommandTest, ARecordThatIsNotWholeFieldsIsNotDecoded) {
  TempFolder before, after;
  const std::vector<FieldDescSpec> dictionary = {{"Name", 0}, {"Damage", 1}};
  for (TempFolder* folder : {&before, &after}) {
    WriteSmallDataBase(*folder, dictionary, {{9, "Cut", {{2, U32(1)}, {2, U32(2)}}}}, {});
  }
  // Here its last field runs past its end, as far as the file goes on.
  Bytes index = after.Read("db.ind");
  // The record's size stands 40 bytes into its index entry. A field is an eight-byte header and
  // its data, so two integers take 2 * 12 = 24 bytes, and 22 cuts the last by two.
  EncodeFixed32(&index[4 + 40], 22);
  after.Write("db.ind", index);
  const ToolRun run = RunTool(after.path(), {"diff", before.path()});
  EXPECT_EQ(run.status, 1) << run.err;
  EXPECT_EQ(run.out,
            "changed\t0\t9\tCut\n"
            "\tthe record cannot be decoded here: its last field runs past the end of the "
            "record (the fields take 24 bytes, the index gives 22)\n");
}

// The cases fail at different stages: a path that does not exist, a file that is no archive, and a
// folder that exists but holds no data base.
TEST(DiffCommandTest, WhatCannotBeReadIsAnError) {
  DemoFolder demo(20);
  demo.folder().Write("Backup/broken.stb", std::string("not an archive"));
  const struct {
    std::string other;
    const char* message;
  } kCases[] = {
      {"missing", "missing is neither a data-base folder nor a rollback archive"},
      {"Backup/broken.stb", "Backup/broken.stb cannot be read as a rollback archive"},
      {"Backup", "Backup: the data base was not loaded"},
  };
  // Lives through the whole loop, so that anything a failed unpacking left behind is still there
  // at the final check.
  PrivateTemporaryFolder scratch;
  for (const auto& c : kCases) {
    const ToolRun run = demo.Run({"diff", c.other});
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
  }
  EXPECT_TRUE(scratch.Empty());
}

}  // namespace
}  // namespace dbe::testing
