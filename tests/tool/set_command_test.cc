// `set` against the window's "Запись в БД" and "Сохранить" done with the same
// core operations on a copy of the same data base.
#include "tool/set_command.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <optional>
#include <set>
#include <sstream>

#include "catalogue/game_texts.h"
#include "catalogue/value_forms.h"
#include "db/save_database.h"
#include "field_lines_fixture.h"
#include "testing/fault_injecting_file_system.h"
#include "tool/field_values.h"
#include "tool_fixture.h"

namespace dbe::testing {
namespace {

// The window: double-click entry i, edit lines (Enter after each), edit the
// game texts, "Запись в БД", "Сохранить".
void WindowEdit(DataBase& db, std::uint32_t i, const std::map<std::size_t, std::string>& edits,
                const std::optional<std::string>& name,
                const std::optional<std::string>& description) {
  // The decoded object stays in db.CurObject and the texts in db.CurText, so a call overwrites
  // what an earlier one left there. An ASSERT that fails in this helper ends only the helper; the
  // calling test goes on to its comparison.
  TGXObject& object = db.CurObject;
  ASSERT_TRUE(DecodeObject(object, *db.DatImage, db.Recs[i].Offset, db.Recs[i].Size).ok());
  std::vector<std::string> lines;
  // One display line per field, in field order, so an index into lines is also an index into
  // object.Fields. The edits map relies on that.
  for (const TData& field : object.Fields) lines.push_back(FieldLine(field, db.FieldList));
  const auto head = [&](std::size_t k) { return FieldLineHead(object.Fields[k], db.FieldList); };
  // An edit replaces only what follows the head of the line. The head is kept because the loop
  // below uses it again to find where the value begins.
  for (const auto& [line, value] : edits) lines[line] = LineHead(lines[line], head(line)) + value;
  // All the lines are stored again, edited or not. A value whose display text loses precision
  // therefore changes even when edits is empty, which the test without changes depends on.
  for (std::size_t k = 0; k < lines.size(); ++k) {
    StoreLineValue(object.Fields[k], LineValueText(lines[k], head(k)), db.FieldList);
  }
  // The record's Offset and Size are passed by pointer, so that the table entry can follow the
  // object if encoding moves or resizes it. This has to come before the save, which writes the
  // tables as well.
  ASSERT_TRUE(EncodeObject(object, *db.DatImage, &db.Recs[i].Offset, &db.Recs[i].Size).ok());
  const std::uint32_t link = db.TextLink[i];
  // An object without a text record has nowhere to put a name or a description; both arguments are
  // then ignored.
  if (link != kNoRecord) {
    TRec& rec = db.QuestRecs[link];
    ASSERT_TRUE(DecodeObject(db.CurText, *db.QuestImage, rec.Offset, rec.Size).ok());
    const GameTexts shown = ReadGameTexts(db.CurText);
    // A text that was not given is written back as it was read, so both texts go through the same
    // reading and writing even if only one is edited.
    WriteGameTexts(db.CurText, name.value_or(shown.Name), description.value_or(shown.Description));
    ASSERT_TRUE(EncodeObject(db.CurText, *db.QuestImage, &rec.Offset, &rec.Size).ok());
  }
  ASSERT_TRUE(SaveDataBase(db, "").ok());
}

// The lines are indexes into the object's Fields, which are also the numbers that #LINE=VALUE
// takes, counted from 0.
struct Target {
  std::uint32_t record = 0;
  std::size_t unique_line = 0;    // a field whose name no other line has
  std::size_t repeated_line = 0;  // a field whose name is on another line too
  std::size_t bytes_line = 0;     // a field the window shows as bytes
};

// An object with a text record and each kind of line the test needs.
Target FindTarget(DataBase& db) {
  for (std::uint32_t i = 0; i < db.RecCount(); ++i) {
    if (db.TextLink[i] == kNoRecord) continue;
    TGXObject object;
    if (!DecodeObject(object, *db.DatImage, db.Recs[i].Offset, db.Recs[i].Size).ok()) continue;
    // The names are counted in a pass of their own, since whether a field is unique or repeated is
    // known only once the whole object has been seen.
    std::map<std::string, int> names;
    for (const TData& field : object.Fields) ++names[FieldName(field, db.FieldList)];
    // 99 stands for "not found yet". An object is accepted only when all three lines have been
    // replaced by a real index.
    Target target{i, 99, 99, 99};
    for (std::size_t k = 0; k < object.Fields.size(); ++k) {
      const TData& field = object.Fields[k];
      const ValueForm form = FormOf(field, db.FieldList);
      const int count = names[FieldName(field, db.FieldList)];
      // There is no early exit, so when several fields qualify the last one wins. The unique line
      // must be an integer and the repeated one a text, because the tests write "-12abc" to the
      // first and words to the second.
      if (form == ValueForm::kBytes) target.bytes_line = k;
      if (form == ValueForm::kInt && count == 1) target.unique_line = k;
      if (form == ValueForm::kText && count > 1) target.repeated_line = k;
    }
    if (target.unique_line != 99 && target.repeated_line != 99 && target.bytes_line != 99) {
      return target;
    }
  }
  ADD_FAILURE() << "no object with every kind of line";
  return {};
}

// Two folders are generated from the same arguments. One is edited by the command, the other by
// WindowEdit, and then their data-base files must be equal byte for byte.
TEST(SetCommandTest, WritesBackAndSavesExactlyAsTheWindow) {
  DemoFolder tool(200, 9), window(200, 9);
  auto db = window.Load();
  const Target t = FindTarget(*db);
  TGXObject object;
  ASSERT_TRUE(
      DecodeObject(object, *db->DatImage, db->Recs[t.record].Offset, db->Recs[t.record].Size).ok());
  // Field names are held in Windows-1251, while the command line and its output are UTF-8, so the
  // name is converted before it becomes an argument.
  const std::string unique_name = Utf8(FieldName(object.Fields[t.unique_line], db->FieldList));

  // This covers both NAME=VALUE and #LINE=VALUE. The text value has an equals sign of its own, so
  // only the first one may end the name. Without --as-window "-12abc" would be refused as no
  // number.
  const ToolRun run =
      tool.Run({"set", "--as-window", std::to_string(t.record), unique_name + "=-12abc",
                "#" + std::to_string(t.repeated_line) + "=Новый = текст", "--game-name",
                "Имя «в кавычках»", "--game-description", "Строка 1\r\nСтрока 2"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "saved\n");

  // The same values as above, but already in Windows-1251, since WindowEdit works below the layer
  // that converts the arguments.
  WindowEdit(*db, t.record, {{t.unique_line, "-12abc"}, {t.repeated_line, Cp1251("Новый = текст")}},
             Cp1251("Имя «в кавычках»"), Cp1251("Строка 1\r\nСтрока 2"));
  EXPECT_EQ(tool.DataBaseFiles(), window.DataBaseFiles());
  // The integer took the window's reading of "-12abc".
  EXPECT_NE(tool.Run({"show", std::to_string(t.record)}).out.find(unique_name + ": 4294967284\n"),
            std::string::npos);
}

TEST(SetCommandTest, WithoutChangesStoresEveryLineAgainAsTheWindowDoes) {
  DemoFolder tool(200, 9), window(200, 9);
  auto db = window.Load();
  for (std::uint32_t record : {0u, 3u, 9u}) {
    ASSERT_EQ(tool.Run({"set", std::to_string(record)}).status, 0);
    WindowEdit(*db, record, {}, std::nullopt, std::nullopt);
    // Each run of the command starts from the files on disk, so the window's side is loaded afresh
    // too before the next record.
    db = window.Load();
  }
  const auto files = tool.DataBaseFiles();
  EXPECT_EQ(files, window.DataBaseFiles());
  // The generated floats include 1E-9, which the write-back turns into 0:
  // the files did change.
  DemoFolder untouched(200, 9);
  // Without this check the comparison above would also pass if neither side had written anything.
  EXPECT_NE(files.at("db.dat"), untouched.DataBaseFiles().at("db.dat"));
}

// Each refusal must give status 2, print nothing on standard output, name its reason and leave the
// whole folder as it was.
TEST(SetCommandTest, BadInputIsAnErrorAndNothingOnDiskChanges) {
  DemoFolder demo(200, 9);
  auto db = demo.Load();
  const Target t = FindTarget(*db);
  // Becomes the first record without a text record. The search has no end of its own, so the demo
  // data base must contain one.
  std::uint32_t no_texts = 0;
  while (db->TextLink[no_texts] != kNoRecord) ++no_texts;
  const std::string record = std::to_string(t.record);
  TGXObject object;
  ASSERT_TRUE(
      DecodeObject(object, *db->DatImage, db->Recs[t.record].Offset, db->Recs[t.record].Size).ok());
  const std::string repeated = Utf8(FieldName(object.Fields[t.repeated_line], db->FieldList));
  const std::string line = "#" + std::to_string(t.unique_line);

  // Each message is only a part of the expected error text. In the case with two game texts the
  // euro sign exists in Windows-1251 and the emoji does not, so the error must name the
  // description and not the name.
  const struct {
    std::vector<std::string> args;
    const char* message;
  } kCases[] = {
      {{"set", record, "Нет такого поля=1"}, "has no field named \"Нет такого поля\""},
      {{"set", record, repeated + "=x"}, "; name the line as #LINE=VALUE"},
      {{"set", record, "#999=1"}, "there is no line 999"},
      {{"set", record, line + "=1", line + "=2"}, "is given two values"},
      {{"set", record, "#" + std::to_string(t.repeated_line) + "=中"},
       "cannot be written in Windows-1251"},
      {{"set", record, "#" + std::to_string(t.bytes_line) + "=1"},
       "has no value form that can be edited"},
      {{"set", record, "--game-name", "€ ok", "--game-description", "\xF0\x9F\x98\x80"},
       "the game description: \""},
      {{"set", std::to_string(no_texts), "--game-name", "x"}, "has no text record"},
      {{"set", record, "no equals sign"}, "is not NAME=VALUE, NAME#K=VALUE or #LINE=VALUE"},
      {{"set", "999999", "#0=1"}, "there is no record 999999"},
  };
  // One snapshot serves all the cases: as none of them may write, each must still find the folder
  // in this first state.
  const auto before = demo.folder().Snapshot();
  for (const auto& c : kCases) {
    const ToolRun run = demo.Run(c.args);
    EXPECT_EQ(run.status, 2) << c.message;
    EXPECT_EQ(run.out, "");
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    EXPECT_EQ(demo.folder().Snapshot(), before) << c.message;
  }

  // A data base that does not load is not written either.
  demo.folder().Write("db.ind", Bytes{1, 0, 0});
  // Taken after db.ind was cut to three bytes, so the comparison below also shows that the damaged
  // file itself is not rewritten or repaired.
  const auto damaged = demo.folder().Snapshot();
  const ToolRun run = demo.Run({"set", "0"});
  EXPECT_EQ(run.status, 2);
  EXPECT_NE(run.err.find("the data base was not loaded: db.ind"), std::string::npos) << run.err;
  EXPECT_EQ(demo.folder().Snapshot(), damaged);
}

TEST(SetCommandTest, AFailingSaveLeavesTheOldFilesOrTheNewOnes) {
  DemoFolder demo(60, 2);
  const auto old_files = demo.DataBaseFiles();
  // The expected result comes from the same edit made without faults in a separate folder
  // generated alike.
  std::map<std::string, Bytes> new_files;
  {
    DemoFolder copy(60, 2);
    ASSERT_EQ(copy.Run({"set", "1", "#0=новое", "--as-window"}).status, 0);
    new_files = copy.DataBaseFiles();
  }
  // If the edit changed nothing, "old or new" would hold for any outcome and the loop would prove
  // nothing.
  ASSERT_NE(old_files, new_files);

  PosixFileSystem disk(demo.path());
  bool done = false;
  // n is the file operation that fails. It grows by one until a run ends before reaching it, so
  // each operation of the save gets its turn; 400 only keeps a broken run from looping on.
  for (int n = 1; !done && n < 400; ++n) {
    for (const auto fault :
         {FaultInjectingFileSystem::Fault::kIoError, FaultInjectingFileSystem::Fault::kNoSpace,
          FaultInjectingFileSystem::Fault::kCrash}) {
      FaultInjectingFileSystem fs(disk);
      // Only the crash is for good, as a dead process performs no later operation. The other
      // faults hit once, and the command still has to cope with what it does next.
      fs.FailAt(n, fault, /*for_good=*/fault == FaultInjectingFileSystem::Fault::kCrash);
      std::ostringstream out, err;
      ToolContext ctx{fs, demo.path(), out, err};
      const int status =
          SetCommand(ctx, {.Record = "1", .Assignments = {"#0=новое"}, .AsWindow = true});
      // What the next start finds, after it has finished or dropped the save.
      ASSERT_EQ(demo.Run({"list"}).status, 0);
      const auto files = demo.DataBaseFiles();
      // The command finished in fewer than n operations, so this was an undisturbed save and there
      // is nothing left to try. The break leaves the inner loop, and done ends the outer one.
      if (!fs.fault_hit()) {
        EXPECT_EQ(status, 0);
        EXPECT_EQ(files, new_files);
        done = true;
        break;
      }
      EXPECT_TRUE(files == old_files || files == new_files) << "operation " << n;
      // Success promises the new files even if some operation failed on the way. An error status
      // promises neither state, since the fault may strike after the save was already committed.
      if (status == 0) {
        EXPECT_EQ(files, new_files);
      }
      // The demo folder is shared by all the steps. Left edited, it would make the next step start
      // from the new files, and old and new could no longer be told apart.
      if (files == new_files) {
        // Back to the old data base for the next step.
        for (const auto& [name, bytes] : old_files) demo.folder().Write(name, bytes);
      }
    }
  }
  // Tells a loop that reached an undisturbed save from one that merely ran into the limit of 400.
  EXPECT_TRUE(done);
}

// A number field takes only a text that is wholly a number of its type,
// unless --as-window asks for the window's reading of it.
TEST(SetCommandTest, NumberFieldsTakeOnlyNumbersUnlessAsTheWindow) {
  DemoFolder demo(60, 4);
  std::uint32_t record = 0;
  std::size_t int_line = 0, float_line = 0;
  {
    auto db = demo.Load();
    bool found = false;
    // The increment runs once more after the object is found: if record 5 fits, the loop ends with
    // 6. The decrement after the assertion takes that back.
    for (; record < db->RecCount() && !found; ++record) {
      TGXObject object;
      const TRec& rec = db->Recs[record];
      ASSERT_TRUE(DecodeObject(object, *db->DatImage, rec.Offset, rec.Size).ok());
      // The number of fields means "none". Both lines are reset for each object, so that the
      // integer and the float come from the same one.
      int_line = float_line = object.Fields.size();
      for (std::size_t k = 0; k < object.Fields.size(); ++k) {
        const ValueForm form = FormOf(object.Fields[k], db->FieldList);
        if (form == ValueForm::kInt) int_line = k;
        if (form == ValueForm::kFloat) float_line = k;
      }
      found = int_line < object.Fields.size() && float_line < object.Fields.size();
    }
    ASSERT_TRUE(found);
    --record;
  }
  const std::string number = std::to_string(record);
  // Reads the value back through `show`, whose line k is field k. The value is what follows the
  // first ": ", so "Урон: 10" gives "10".
  const auto value_shown = [&](std::size_t line) {
    const std::string text = Lines(demo.Run({"show", number}).out).at(line);
    return text.substr(text.find(": ") + 2);
  };

  // The limits of the types are among the cases: -1 is stored as 4294967295, 4294967296 is one
  // more than 32 bits hold, and 1e39 is beyond the largest float, about 3.4e38. With --as-window
  // "12x" gives 12, but "1,5" gives 0 and not 1.
  const struct {
    bool is_float;
    const char* text;
    bool as_window;
    const char* shown;  // nullptr: refused
  } kCases[] = {
      {false, "42", false, "42"},
      {false, "-1", false, "4294967295"},
      {false, "0x1F", false, "31"},
      {false, "12x", false, nullptr},
      {false, "abc", false, nullptr},
      {false, "", false, nullptr},
      {false, "4294967296", false, nullptr},
      {false, "12x", true, "12"},
      {false, "abc", true, "0"},
      {true, "1.5", false, "1.50000000"},
      {true, ".5", false, "0.50000000"},
      {true, "1E3", false, "1000.00000000"},
      {true, "1,5", false, nullptr},
      {true, "2x", false, nullptr},
      {true, "Nan", false, nullptr},
      {true, "1e39", false, nullptr},
      {true, "1,5", true, "0.00000000"},
  };
  for (const auto& c : kCases) {
    const std::size_t line = c.is_float ? float_line : int_line;
    SCOPED_TRACE(std::string(c.text) + (c.as_window ? " as the window" : ""));
    std::vector<std::string> args = {"set", number, "#" + std::to_string(line) + "=" + c.text};
    if (c.as_window) args.push_back("--as-window");
    // Taken anew for each case, because the accepted cases before it have changed the folder.
    const auto before = demo.folder().Snapshot();
    const ToolRun run = demo.Run(args);
    // A refusal has to name the line, quote the text it was given and mention --as-window as the
    // way to have it taken all the same.
    if (c.shown == nullptr) {
      EXPECT_EQ(run.status, 2);
      EXPECT_NE(run.err.find("line " + std::to_string(line)), std::string::npos) << run.err;
      EXPECT_NE(run.err.find("\"" + std::string(c.text) + "\" is not"), std::string::npos)
          << run.err;
      EXPECT_NE(run.err.find("--as-window"), std::string::npos) << run.err;
      EXPECT_EQ(demo.folder().Snapshot(), before);
    } else {
      EXPECT_EQ(run.status, 0) << run.err;
      EXPECT_EQ(value_shown(line), c.shown);
    }
  }
}

// The display lines `show` gives of the record, without the game texts.
std::vector<std::string> ShownLines(const TempFolder& folder, const std::string& record) {
  std::vector<std::string> lines = Lines(RunTool(folder.path(), {"show", record}).out);
  // Cuts at the first empty line, which separates the fields from the game texts. If there is
  // none, find returns the end and all the lines stay.
  lines.resize(std::find(lines.begin(), lines.end(), "") - lines.begin());
  return lines;
}

// Each form of naming a line, on an object that repeats Урон (record 0, on
// lines 1, 3 and 4), one that holds it once (1) and one without it (2).
TEST(SetCommandTest, NamesALineOfARepeatedFieldAndRefusesAMissingOne) {
  const std::vector<std::string> laser = {"Название: лазер", "Урон: 10", "Масса: 1.50000000",
                                          "Урон: 20",        "Урон: 30", "Метка: a"};
  // Works on a copy of laser, so a case lists only the lines it expects to change and the
  // comparison still checks that the others did not.
  const auto with = [&](std::vector<std::pair<std::size_t, std::string>> changes) {
    std::vector<std::string> lines = laser;
    for (const auto& [line, text] : changes) lines[line] = text;
    return lines;
  };
  const struct {
    std::vector<std::string> args;
    std::vector<std::string> shown;  // of args[1] after the set; empty: refused
    const char* message;             // part of the refusal
  } kCases[] = {
      {{"set", "0", "Урон#2=99"}, with({{3, "Урон: 99"}}), ""},
      {{"set", "0", "Урон=99", "--every-line"},
       with({{1, "Урон: 99"}, {3, "Урон: 99"}, {4, "Урон: 99"}}),
       ""},
      {{"set", "0", "Урон#1=1", "Урон#3=3", "Масса=2"},
       with({{1, "Урон: 1"}, {2, "Масса: 2.00000000"}, {4, "Урон: 3"}}),
       ""},
      {{"set", "0", "Урон#3=5", "--every-line"}, with({{4, "Урон: 5"}}), ""},
      {{"set", "0", "#4=7"}, with({{4, "Урон: 7"}}), ""},
      {{"set", "1", "Урон=6"}, {"Название: пушка", "Урон: 6", "Цена: 100"}, ""},
      {{"set", "2", "Масса=2", "--every-line"}, {"Название: взрыв", "Масса: 2.00000000"}, ""},
      {{"set", "0", "Урон=1"},
       {},
       "the field \"Урон\" is on lines 1, 3, 4; name the line as #LINE=VALUE or Урон#K=VALUE"},
      {{"set", "0", "Урон=1"}, {}, "or give --every-line"},
      {{"set", "0", "Урон#4=1"},
       {},
       "has 3 lines of the field \"Урон\", so there is no \"Урон#4\""},
      {{"set", "0", "Урон#0=1"}, {}, "counted from 1"},
      {{"set", "0", "Урон#2=1", "#3=2"}, {}, "line 3 (\"Урон\") is given two values"},
      {{"set", "0", "Урон=1", "--every-line", "Урон#1=2"}, {}, "line 1 (\"Урон\") is given two"},
      {{"set", "0", "Урон#2=x"}, {}, "\"x\" is not a whole number"},
      {{"set", "0", "Урон#x=1"}, {}, "the dictionary has no field named \"Урон#x\""},
      {{"set", "2", "Урон=1"}, {}, "record 2 \"Взрыв\": the object has no field named \"Урон\""},
      {{"set", "2", "Урон=1", "--every-line"}, {}, "the object has no field named \"Урон\""},
      {{"set", "2", "Урон#1=1"}, {}, "has 0 lines of the field \"Урон\""},
      {{"set", "2", "Масса=1", "Урон=1"}, {}, "has no field named \"Урон\""},
      {{"set", "3", "Служебные=1"}, {}, "has no value form that can be edited"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.args[1] + " " + c.args[2]);
    // A new folder for each case, since the expected lines are given relative to the original
    // objects.
    TempFolder folder;
    WriteFieldLinesDataBase(folder);
    const auto before = folder.Snapshot();
    const ToolRun run = RunTool(folder.path(), c.args);
    if (c.shown.empty()) {
      EXPECT_EQ(run.status, 2);
      EXPECT_EQ(run.out, "");
      EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
      EXPECT_EQ(folder.Snapshot(), before);
    } else {
      EXPECT_EQ(run.status, 0) << run.err;
      EXPECT_EQ(run.out, "saved\n");
      EXPECT_EQ(ShownLines(folder, c.args[1]), c.shown);
    }
  }
}

// What one record holds on disk, to tell the objects a bulk set changed.
Bytes RecordOnDisk(DataBase& db, std::uint32_t record) {
  Bytes bytes(db.Recs[record].Size);
  // The image has one read position, so it is set before each read. Comparing the bytes rather
  // than Offset lets a record count as unchanged even if it lies elsewhere after a save.
  db.DatImage->Seek(db.Recs[record].Offset, MemoryImage::Origin::kBegin);
  db.DatImage->Read(bytes.data(), bytes.size());
  return bytes;
}

// A bulk set on the demo data base, where most objects repeat some field and
// many lack the one assigned: those without it are skipped and named, the
// rest change in one save, and a dry run shows the same.
TEST(SetCommandTest, BulkSkipsTheObjectsWithoutTheLine) {
  DemoFolder demo(400, 3);
  auto db = demo.Load();
  const std::string price = Cp1251("Цена"), damage = Cp1251("Урон");
  // The expected groups are worked out from the decoded objects, independently of the command:
  // changed match and have a price, skipped match without one, untouched do not match.
  std::vector<std::uint32_t> changed, skipped, untouched;
  bool repeats = false;
  for (std::uint32_t i = 0; i < db->RecCount(); ++i) {
    TGXObject object;
    ASSERT_TRUE(DecodeObject(object, *db->DatImage, db->Recs[i].Offset, db->Recs[i].Size).ok());
    bool matches = false;
    int prices = 0;
    for (const TData& field : object.Fields) {
      const std::string name = FieldName(field, db->FieldList);
      // One line of Урон above 1000 is enough for the object to match, even if its other lines of
      // that name are lower.
      if (name == damage && DecodeFixed32(field.Bytes.data()) > 1000) matches = true;
      if (name == price) ++prices;
    }
    repeats = repeats || (matches && prices > 1);
    (!matches ? untouched : prices == 0 ? skipped : changed).push_back(i);
  }
  // What the generated data must offer for the checks below: a matching object that repeats Цена,
  // so that the set without --every-line is refused, and more than ten skipped objects, so that
  // the note has to shorten its list.
  ASSERT_TRUE(repeats);
  ASSERT_GT(skipped.size(), 10u);
  ASSERT_FALSE(changed.empty());

  // The note names the first ten skipped objects and counts the rest: with 14 skipped it ends in "
  // and 4 more".
  std::string note = "dbtool: skipped " + std::to_string(skipped.size()) + " objects without Цена:";
  for (std::size_t k = 0; k < 10; ++k) {
    note += (k == 0 ? " " : ", ") + std::to_string(skipped[k]) + " \"" +
            Utf8(NameText(db->Recs[skipped[k]].Name)) + "\"";
  }
  note += " and " + std::to_string(skipped.size() - 10) + " more\n";

  const std::vector<std::string> args = {"set", "--where", "Урон > 1000", "Цена=500",
                                         "--every-line"};
  const auto before = demo.folder().Snapshot();
  std::vector<std::string> dry_args = args;
  dry_args.push_back("--dry-run");
  const ToolRun dry = demo.Run(dry_args);
  EXPECT_EQ(dry.status, 0) << dry.err;
  EXPECT_EQ(dry.err, note);
  EXPECT_EQ(demo.folder().Snapshot(), before);

  // Without --every-line an object that repeats Цена stops the whole set.
  const ToolRun repeated = demo.Run({"set", "--where", "Урон > 1000", "Цена=500"});
  // The refusal covers the whole set: the objects with a single Цена are not changed either, as
  // the snapshot shows.
  EXPECT_EQ(repeated.status, 2);
  EXPECT_NE(repeated.err.find("is on lines"), std::string::npos) << repeated.err;
  EXPECT_EQ(demo.folder().Snapshot(), before);

  const ToolRun run = demo.Run(args);
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, note);
  // The real run prints the same changes as the dry run and adds only the word that they were
  // saved.
  EXPECT_EQ(run.out, dry.out + "saved\n");
  std::set<std::uint32_t> printed;
  for (const std::string& line : Lines(dry.out)) {
    // A line holds the record, the field, the old value and the new one, with tabs between them.
    // stoul stops at the first tab, and the set folds the several lines of an object that repeats
    // Цена into one entry.
    printed.insert(static_cast<std::uint32_t>(std::stoul(line)));
    const std::size_t field = line.find('\t') + 1;
    EXPECT_EQ(line.substr(field, line.find('\t', field) - field), "Цена") << line;
    EXPECT_TRUE(line.ends_with("\t500")) << line;
  }
  // Equality checks both directions: no matching object was missed and no other was reported.
  EXPECT_EQ(printed, std::set<std::uint32_t>(changed.begin(), changed.end()));

  // db still holds the data base as loaded before the set, so it serves as the old side of the
  // comparison.
  auto after = demo.Load();
  for (std::uint32_t i : changed) {
    for (const std::string& line : ShownLines(demo.folder(), std::to_string(i))) {
      if (line.starts_with("Цена: ")) {
        EXPECT_EQ(line, "Цена: 500") << i;
      }
    }
  }
  // Skipped objects must keep their bytes exactly. Storing their lines again would not do, as that
  // alone can alter a float.
  for (const auto* same : {&skipped, &untouched}) {
    for (std::uint32_t i : *same) EXPECT_EQ(RecordOnDisk(*after, i), RecordOnDisk(*db, i)) << i;
  }
}

// NAME#K skips the objects with fewer lines of the name; a --where that
// picks nothing, or a set that skips every object, changes nothing and says
// so with status 1.
TEST(SetCommandTest, BulkWithNothingToChangeSaysSo) {
  TempFolder folder;
  WriteFieldLinesDataBase(folder);
  const auto before = folder.Snapshot();
  // A name the dictionary lacks is an error with status 2, while a known field that the matching
  // objects lack only skips them. In the Урон#3 case objects 0, 1 and 3 match, but only 0 has
  // three such lines, so the status is 0.
  const struct {
    std::vector<std::string> args;
    int status;
    const char* err;
  } kCases[] = {
      {{"set", "--where", "Урон > 100000", "Урон=1"}, 1, "dbtool: no object matches\n"},
      {{"set", "--where", "Урон > 100000", "Урон=1", "--dry-run"},
       1,
       "dbtool: no object matches\n"},
      {{"set", "--where", "Название = взрыв", "Урон=1"},
       1,
       "dbtool: skipped 1 object without Урон: 2 \"Взрыв\"\n"},
      {{"set", "--where", "Урон > 0", "Урон#3=1", "--dry-run"},
       0,
       "dbtool: skipped 2 objects without Урон#3: 1 \"Пушка\", 3 \"Щит\"\n"},
      {{"set", "--where", "Урон > 0", "Нет=1"}, 2, "dbtool: the dictionary has no field named"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.args[2] + " " + c.args[3]);
    const ToolRun run = RunTool(folder.path(), c.args);
    EXPECT_EQ(run.status, c.status);
    // Only the beginning is compared, since the last case gives just the start of its message.
    EXPECT_TRUE(run.err.starts_with(c.err)) << run.err;
    EXPECT_EQ(folder.Snapshot(), before);
  }
  const ToolRun run = RunTool(folder.path(), {"set", "--where", "Урон > 0", "Урон#3=1"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "0\tУрон\t30\t1\nsaved\n");
  EXPECT_EQ(ShownLines(folder, "0")[4], "Урон: 1");
}

}  // namespace
}  // namespace dbe::testing
