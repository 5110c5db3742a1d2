// diff --patch and apply: round trips for each kind of change, conflicts,
// patches applied twice, and files that are no patch.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "tool_fixture.h"

namespace dbe::testing {
namespace {

const std::vector<FieldDescSpec> kDictionary = {
    {"Name", 0}, {"Damage", 1}, {"Speed", 2}, {"Blob", 3}};

struct SmallDataBase {
  std::vector<SmallRecord> objects;
  std::vector<SmallRecord> texts;
};

const std::vector<std::string> kFiles = {"db.dat", "db.ind", "quest.dat", "quest.ind"};

// A data base of a few objects, their game texts and a text record that no
// object reaches, for the cases to change.
SmallDataBase Base() {
  return {{{9, "Laser", {{1, Text("laser")}, {2, U32(5)}, {3, U32(0x3FC00000)}}},
           {9, "Twin", {{2, U32(1)}}},
           {9, "Twin", {{2, U32(2)}}},
           {19, "Boom", {{1, Text("boom")}, {2, U32(7)}, {2, U32(8)}}},
           {9, "Plain", {}}},
          {{0, "Laser", {{2, Text("Laser")}, {3, Text("A laser")}}},
           {0, "Boom", {{2, Text("Boom")}, {3, Text("")}}},
           {0, "Lone", {{2, Text("lone")}}}}};
}

void Write(const TempFolder& folder, const SmallDataBase& db) {
  WriteSmallDataBase(folder, kDictionary, db.objects, db.texts);
}

// Writes the patch from `before` to `after` into before's folder as p.jsonl.
void MakePatch(const TempFolder& before, const TempFolder& after, const std::string& name) {
  const ToolRun run = RunTool(after.path(), {"diff", before.path(), "--patch", before / name});
  ASSERT_EQ(run.status, 0) << run.err;
  ASSERT_EQ(run.out, "");
}

TEST(PatchTest, ApplyingTheDiffGivesTheOtherDataBaseByteForByte) {
  const struct {
    const char* what;
    void (*change)(SmallDataBase&);
  } kCases[] = {
      {"a value changed", [](SmallDataBase& db) { db.objects[0].fields[1].value = U32(6); }},
      {"a float that needs its bytes",
       [](SmallDataBase& db) { db.objects[0].fields[2].value = U32(0x3089705F); }},
      {"a text with bytes after its NUL",
       [](SmallDataBase& db) {
         db.objects[0].fields[0].value = Bytes{'a', 0, 'b'};
       }},
      {"a line added",
       [](SmallDataBase& db) {
         db.objects[3].fields.insert(db.objects[3].fields.begin() + 1, {2, U32(9)});
       }},
      {"a line removed",
       [](SmallDataBase& db) { db.objects[3].fields.erase(db.objects[3].fields.begin()); }},
      {"lines in another order",
       [](SmallDataBase& db) { std::swap(db.objects[3].fields[0], db.objects[3].fields[2]); }},
      {"a value the window shows as bytes",
       [](SmallDataBase& db) {
         db.objects[4].fields.push_back({4, Bytes{1, 2, 3}});
       }},
      {"an object added with game texts",
       [](SmallDataBase& db) {
         db.objects.insert(db.objects.begin() + 2, {9, "New", {{2, U32(3)}}});
         db.texts.insert(db.texts.begin() + 1, {0, "New", {{2, Text("New one")}}});
       }},
      {"an object removed with its game texts",
       [](SmallDataBase& db) {
         db.objects.erase(db.objects.begin());
         db.texts.erase(db.texts.begin());
       }},
      {"the first of two namesakes removed",
       [](SmallDataBase& db) { db.objects.erase(db.objects.begin() + 1); }},
      {"the second of two namesakes changed",
       [](SmallDataBase& db) { db.objects[2].fields[0].value = U32(20); }},
      {"an object renamed with its game texts",
       [](SmallDataBase& db) {
         db.objects[3].name = "Bang";
         db.texts[1].name = "Bang";
       }},
      {"a category changed", [](SmallDataBase& db) { db.objects[4].kind = 10; }},
      {"objects that swapped places",
       [](SmallDataBase& db) { std::swap(db.objects[0], db.objects[4]); }},
      {"the index turned round",
       [](SmallDataBase& db) {
         std::reverse(db.objects.begin(), db.objects.end());
         std::reverse(db.texts.begin(), db.texts.end());
       }},
      {"game texts changed",
       [](SmallDataBase& db) { db.texts[0].fields[1].value = Text("Another laser"); }},
      {"a text record no object reaches, changed and renamed",
       [](SmallDataBase& db) {
         db.texts[2].name = "Alone";
         db.texts[2].fields[0].value = Text("alone");
       }},
      {"a text record no object reaches, added",
       [](SmallDataBase& db) {
         db.texts.push_back({0, "Extra", {{2, Text("x")}}});
       }},
      {"everything removed",
       [](SmallDataBase& db) {
         db.objects.clear();
         db.texts.clear();
       }},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    TempFolder before, after;
    Write(before, Base());
    SmallDataBase changed = Base();
    c.change(changed);
    Write(after, changed);
    MakePatch(before, after, "p.jsonl");

    const ToolRun applied = RunTool(before.path(), {"apply", "p.jsonl"});
    EXPECT_EQ(applied.status, 0) << applied.out << applied.err;
    EXPECT_EQ(before.ReadFiles(kFiles), after.ReadFiles(kFiles)) << applied.out;
    EXPECT_EQ(RunTool(before.path(), {"diff", after.path()}).status, 0);

    // Again: nothing changes, and the files are not even written.
    const auto files = before.ReadFiles(kFiles);
    const ToolRun again = RunTool(before.path(), {"apply", "p.jsonl"});
    EXPECT_EQ(again.status, 0) << again.out << again.err;
    EXPECT_NE(again.out.find("0 changes"), std::string::npos) << again.out;
    const std::vector<std::string> lines = Lines(again.out);
    EXPECT_EQ(std::find(lines.begin(), lines.end(), "saved"), lines.end()) << again.out;
    EXPECT_EQ(before.ReadFiles(kFiles), files);
  }
}

// A generated data base changed by dbtool's own commands, as a modder would.
TEST(PatchTest, RoundTripOnTheDemoDataBase) {
  DemoFolder base(300, 7), modded(300, 7);
  ASSERT_EQ(modded.Run({"set", "3", "--game-name", "Новое имя"}).status, 0);
  ASSERT_EQ(modded.Run({"delete", "5"}).status, 0);
  ASSERT_EQ(modded.Run({"copy", "7", "Копия"}).status, 0);
  ASSERT_EQ(modded.Run({"rename", "11", "Другое имя"}).status, 0);
  ASSERT_EQ(modded.Run({"add", "9", "Новое оружие"}).status, 0);
  ASSERT_EQ(modded.Run({"delete", "40"}).status, 0);
  const ToolRun diff =
      RunTool(modded.path(), {"diff", base.path(), "--patch", base.folder() / "mod.jsonl"});
  ASSERT_EQ(diff.status, 0) << diff.err;
  const ToolRun applied = base.Run({"apply", "mod.jsonl"});
  ASSERT_EQ(applied.status, 0) << applied.out << applied.err;
  EXPECT_EQ(base.DataBaseFiles(), modded.DataBaseFiles());
}

TEST(PatchTest, ConflictsStopTheApplyUnlessASideIsPreferred) {
  // The patch: Laser's Damage 5 -> 6, Boom removed, an object New added.
  const auto patch_change = [](SmallDataBase& db) {
    db.objects[0].fields[1].value = U32(6);
    db.objects.erase(db.objects.begin() + 3);
    db.texts.erase(db.texts.begin() + 1);
    db.objects.push_back({9, "New", {{2, U32(3)}}});
  };
  const struct {
    const char* what;
    void (*ours)(SmallDataBase&);
    const char* conflict;  // a part of the conflict line
    const char* damage;    // Laser's Damage after --prefer patch, --prefer ours
    const char* prefer_ours;
  } kCases[] = {
      {"the value changed here too",
       [](SmallDataBase& db) { db.objects[0].fields[1].value = U32(50); },
       "conflict\tobject \"Laser\"\tDamage\tpatch: 5 -> 6\there: 50", "Damage: 6", "Damage: 50"},
      {"the removed object changed here",
       [](SmallDataBase& db) { db.objects[3].fields[1].value = U32(70); },
       "conflict\tobject \"Boom\"\tthe record", "Damage: 6", "Damage: 6"},
      {"the added object's name is taken here",
       [](SmallDataBase& db) {
         db.objects.push_back({9, "New", {{2, U32(4)}}});
       },
       "conflict\tobject \"New\"\tthe record", "Damage: 6", "Damage: 6"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    TempFolder base, patched, ours;
    Write(base, Base());
    SmallDataBase changed = Base();
    patch_change(changed);
    Write(patched, changed);
    MakePatch(base, patched, "p.jsonl");
    SmallDataBase here = Base();
    c.ours(here);

    Write(ours, here);
    ours.Write("p.jsonl", base.Read("p.jsonl"));
    const auto files = ours.ReadFiles(kFiles);
    const ToolRun stopped = RunTool(ours.path(), {"apply", "p.jsonl"});
    EXPECT_EQ(stopped.status, 1) << stopped.out << stopped.err;
    EXPECT_NE(stopped.out.find(c.conflict), std::string::npos) << stopped.out;
    EXPECT_EQ(ours.ReadFiles(kFiles), files);
    const ToolRun dry =
        RunTool(ours.path(), {"apply", "p.jsonl", "--dry-run", "--prefer", "patch"});
    EXPECT_EQ(dry.status, 0) << dry.err;
    EXPECT_EQ(ours.ReadFiles(kFiles), files);

    for (const bool patch_side : {true, false}) {
      Write(ours, here);
      const ToolRun run =
          RunTool(ours.path(), {"apply", "p.jsonl", "--prefer", patch_side ? "patch" : "ours"});
      EXPECT_EQ(run.status, 0) << run.out << run.err;
      EXPECT_NE(run.out.find("(settled: "), std::string::npos) << run.out;
      const std::string shown = RunTool(ours.path(), {"show", "Laser"}).out;
      EXPECT_NE(shown.find(patch_side ? c.damage : c.prefer_ours), std::string::npos) << shown;
      // The changes that did not conflict are made either way.
      const std::string listed = RunTool(ours.path(), {"list"}).out;
      EXPECT_NE(listed.find("New"), std::string::npos) << listed;
    }
    // Settled for the patch, the data base is the patched one.
    Write(ours, here);
    ASSERT_EQ(RunTool(ours.path(), {"apply", "p.jsonl", "--prefer", "patch"}).status, 0);
    if (std::string(c.what) != "the added object's name is taken here") {
      EXPECT_EQ(ours.ReadFiles(kFiles), patched.ReadFiles(kFiles));
    }
  }
}

TEST(PatchTest, TwoPatchesThatChangeOneValueDifferentlyConflict) {
  TempFolder base, one, two;
  Write(base, Base());
  SmallDataBase a = Base(), b = Base();
  a.objects[0].fields[1].value = U32(6);
  b.objects[0].fields[1].value = U32(60);
  b.objects[4].fields.push_back({2, U32(1)});
  Write(one, a);
  Write(two, b);
  MakePatch(base, one, "one.jsonl");
  MakePatch(base, two, "two.jsonl");
  const auto files = base.ReadFiles(kFiles);
  const ToolRun run = RunTool(base.path(), {"apply", "one.jsonl", "two.jsonl"});
  EXPECT_EQ(run.status, 1) << run.out << run.err;
  EXPECT_NE(run.out.find("conflict\tobject \"Laser\"\tDamage\tpatch: 5 -> 60\there: 6"),
            std::string::npos)
      << run.out;
  EXPECT_EQ(base.ReadFiles(kFiles), files);
  // The later patch wins when preferred; both agree on the rest.
  ASSERT_EQ(RunTool(base.path(), {"apply", "one.jsonl", "two.jsonl", "--prefer", "patch"}).status,
            0);
  EXPECT_EQ(base.ReadFiles(kFiles), two.ReadFiles(kFiles));
  // The same patch twice in one call is no conflict.
  Write(base, Base());
  EXPECT_EQ(RunTool(base.path(), {"apply", "one.jsonl", "one.jsonl"}).status, 0);
  EXPECT_EQ(base.ReadFiles(kFiles), one.ReadFiles(kFiles));
}

// The patch on the standard output is the file's text; a patch an editor
// saved with CR LF line ends and blank lines applies as well.
TEST(PatchTest, APatchAsTextEditorsKeepIt) {
  TempFolder base, changed;
  Write(base, Base());
  SmallDataBase c = Base();
  c.objects[0].fields[1].value = U32(6);
  Write(changed, c);
  MakePatch(base, changed, "p.jsonl");
  const Bytes file = base.Read("p.jsonl");
  const ToolRun out = RunTool(changed.path(), {"diff", base.path(), "--patch", "-"});
  EXPECT_EQ(out.status, 0) << out.err;
  EXPECT_EQ(out.out, std::string(file.begin(), file.end()));
  std::string crlf;
  for (const std::string& line : Lines(out.out)) crlf += line + "\r\n\r\n";
  base.Write("crlf.jsonl", crlf);
  const ToolRun run = RunTool(base.path(), {"apply", "crlf.jsonl"});
  EXPECT_EQ(run.status, 0) << run.out << run.err;
  EXPECT_EQ(base.ReadFiles(kFiles), changed.ReadFiles(kFiles));
}

TEST(PatchTest, ADryRunShowsTheChangesAndWritesNothing) {
  TempFolder base, changed;
  Write(base, Base());
  SmallDataBase c = Base();
  c.objects[0].fields[1].value = U32(6);
  c.objects[3].name = "Bang";
  c.texts[1].name = "Bang";
  Write(changed, c);
  MakePatch(base, changed, "p.jsonl");
  const auto files = base.ReadFiles(kFiles);
  const ToolRun run = RunTool(base.path(), {"apply", "p.jsonl", "--dry-run"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out,
            "object \"Laser\"\tDamage: 5 -> 6\n"
            "object \"Boom\"\trenamed to \"Bang\"\n"
            "text \"Boom\"\trenamed to \"Bang\"\n"
            "3 changes, 0 already made, 0 conflicts (a dry run: nothing was written)\n");
  EXPECT_EQ(base.ReadFiles(kFiles), files);
}

// A value that holds a line feed or a tab is told on one line, escaped as
// diff shows it, so that the report keeps one change a line.
TEST(PatchTest, AValueWithControlBytesIsToldOnOneLine) {
  TempFolder base, changed;
  Write(base, Base());
  SmallDataBase c = Base();
  c.objects[0].fields[0].value = Text("la\tser");
  c.texts[0].fields[1].value = Text("A laser\nof two lines");
  Write(changed, c);
  MakePatch(base, changed, "p.jsonl");
  const ToolRun run = RunTool(base.path(), {"apply", "p.jsonl", "--dry-run"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out,
            "object \"Laser\"\tName: laser -> la\\tser\n"
            "text \"Laser\"\tgame description: A laser -> A laser\\nof two lines\n"
            "2 changes, 0 already made, 0 conflicts (a dry run: nothing was written)\n");
}

TEST(PatchTest, WhatIsNoPatchIsRefusedAndNothingIsWritten) {
  TempFolder base, changed;
  Write(base, Base());
  SmallDataBase c = Base();
  c.objects[0].fields[1].value = U32(6);
  c.objects.push_back({9, "New", {{2, U32(3)}}});
  Write(changed, c);
  MakePatch(base, changed, "p.jsonl");
  const Bytes good = base.Read("p.jsonl");
  const std::string text(good.begin(), good.end());
  const std::vector<std::string> lines = Lines(text);
  ASSERT_EQ(lines.size(), 4u) << text;
  const auto joined = [](const std::vector<std::string>& parts) {
    std::string out;
    for (const std::string& part : parts) out += part + "\n";
    return out;
  };
  const struct {
    const char* what;
    std::string file;
    const char* message;
  } kCases[] = {
      {"cut short: no end line", joined({lines[0], lines[1], lines[2]}), "no end line"},
      {"cut in a line", text.substr(0, text.size() / 2), "line "},
      {"a lost line", joined({lines[0], lines[1], lines[3]}), "the file holds 1 changes"},
      {"a damaged line", joined({lines[0], "{\"object\":\"changed\",", lines[2], lines[3]}),
       "line 2"},
      {"foreign: an export", RunTool(base.path(), {"export"}).out, "is not a patch"},
      {"foreign: not JSON", "hello\n", "is not a patch"},
      {"empty", "", "empty"},
      {"an unknown field",
       joined({lines[0],
               "{\"object\":\"changed\",\"name\":\"Laser\",\"place\":0,\"category\":9,"
               "\"lines\":[{\"line\":\"Colour\",\"place\":0,\"before\":\"1\",\"after\":\"2\"}]}",
               "{\"end\":true,\"changes\":1}"}),
       "no field is named \"Colour\""},
      {"a number field given a word",
       joined({lines[0],
               "{\"object\":\"changed\",\"name\":\"Laser\",\"place\":0,\"category\":9,"
               "\"lines\":[{\"line\":\"Damage\",\"place\":0,\"before\":\"5\",\"after\":\"6x\"}]}",
               "{\"end\":true,\"changes\":1}"}),
       "not a number"},
      {"something after the end line", text + lines[1] + "\n", "nothing may follow"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    base.Write("bad.jsonl", c.file);
    const auto files = base.ReadFiles(kFiles);
    // The good patch first: a bad one after it stops both.
    const ToolRun run = RunTool(base.path(), {"apply", "p.jsonl", "bad.jsonl"});
    EXPECT_EQ(run.status, 2) << run.out;
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("bad.jsonl was not applied"), std::string::npos) << run.err;
    EXPECT_EQ(base.ReadFiles(kFiles), files);
  }
  const ToolRun missing = RunTool(base.path(), {"apply", "missing.jsonl"});
  EXPECT_EQ(missing.status, 2);
}

}  // namespace
}  // namespace dbe::testing
