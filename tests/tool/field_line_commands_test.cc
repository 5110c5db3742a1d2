// `add-field`, `remove-field` and `show --numbered`, checked by the bytes
// they leave on disk against a data base written with the lines expected.
#include "tool/field_line_commands.h"

#include <gtest/gtest.h>

#include <functional>

#include "field_lines_fixture.h"
#include "tool_fixture.h"

namespace dbe::testing {
namespace {

using Edit = std::function<void(FieldLinesData&)>;

// Which of the saved files differ, rather than pages of their bytes.
std::string DifferentFiles(const std::map<std::string, Bytes>& actual,
                           const std::map<std::string, Bytes>& expected) {
  std::string names;
  // A name absent from `actual` counts as different too. The count() test has to come first,
  // because at() on a missing key throws.
  for (const auto& [name, bytes] : expected) {
    if (actual.count(name) == 0 || actual.at(name) != bytes) names += name + " ";
  }
  return names;
}

// `at` is a line number from 0 and may equal the number of lines, which appends. A larger value
// would put the iterator past the end.
void Insert(FieldLinesData& data, std::size_t object, std::size_t at, FieldBytes field) {
  auto& fields = data.objects[object].fields;
  fields.insert(fields.begin() + static_cast<std::ptrdiff_t>(at), std::move(field));
}

// `lines` holds the numbers the lines have before anything is removed, in rising order and without
// repeats. The same numbers appear in the tool's bulk output, so a case can use them in both
// places.
void Erase(FieldLinesData& data, std::size_t object, std::vector<std::size_t> lines) {
  auto& fields = data.objects[object].fields;
  for (auto line = lines.rbegin(); line != lines.rend(); ++line) {
    fields.erase(fields.begin() + static_cast<std::ptrdiff_t>(*line));
  }
}

// The files a data base with the expected records has.
std::map<std::string, Bytes> ExpectedFiles(const Edit& edit) {
  // Each call starts from a new copy of the records, so the edit of one case never reaches the
  // next. The cases edit objects only, never texts, so the quest files are expected to come out as
  // they were.
  FieldLinesData data = FieldLinesRecords();
  edit(data);
  TempFolder folder;
  WriteFieldLinesDataBase(folder, data);
  return SavedFiles(folder);
}

TEST(FieldLineCommandsTest, AddsAndRemovesLinesByteForByte) {
  // Each row runs in a folder of its own. A row with an edit must succeed and leave the files that
  // edit describes; a row with nullptr must exit with 2 and leave the folder as it was.
  const struct {
    std::vector<std::string> args;
    Edit expected;        // nullptr: refused, nothing changes
    const char* message;  // part of the refusal
  } kCases[] = {
      {{"add-field", "1", "Урон=7"},
       [](auto& d) {
         Insert(d, 1, 3, {kDamageField, U32(7)});
       },
       ""},
      {{"add-field", "1", "Цена=0x10", "--at", "0"},
       [](auto& d) {
         Insert(d, 1, 0, {kPriceField, U32(16)});
       },
       ""},
      {{"add-field", "1", "Масса=2.5", "--at", "3"},
       [](auto& d) {
         // --at may equal the number of lines, here 3, and then means the end. --at 4 on the same
         // record is refused below.
         Insert(d, 1, 3, {kMassField, F32(2.5f)});
       },
       ""},
      {{"add-field", "Пушка", "Метка=новая = метка"},
       [](auto& d) {
         // The record is picked by name here, and only the first "=" splits the argument, so the
         // second one stays in the text.
         Insert(d, 1, 3, {kTagField, Text(Cp1251("новая = метка"))});
       },
       ""},
      {{"add-field", "1", "Метка="},
       [](auto& d) {
         // Nothing after the "=" is a valid text. The same for the integer field Урон is refused
         // below.
         Insert(d, 1, 3, {kTagField, Text("")});
       },
       ""},
      {{"add-field", "1", "Урон=12x", "--as-window"},
       [](auto& d) {
         // With --as-window the digits before the first other character count, so "12x" gives 12.
         // Without the option the same value is refused below.
         Insert(d, 1, 3, {kDamageField, U32(12)});
       },
       ""},
      {{"add-field", "0", "Цена=3", "--at", "2"},
       [](auto& d) {
         Insert(d, 0, 2, {kPriceField, U32(3)});
       },
       ""},
      {{"add-field", "2", "Урон=4294967295", "--at", "1"},
       [](auto& d) {
         // The largest value 32 unsigned bits can hold must be stored whole, neither refused nor
         // clipped.
         Insert(d, 2, 1, {kDamageField, U32(0xFFFFFFFF)});
       },
       ""},
      {{"remove-field", "1", "Цена"}, [](auto& d) { Erase(d, 1, {2}); }, ""},
      {{"remove-field", "0", "Урон#2"}, [](auto& d) { Erase(d, 0, {3}); }, ""},
      {{"remove-field", "0", "Урон", "--every-line"},
       [](auto& d) {
         // --every-line takes all three lines of the repeated field. The bare name without it is
         // refused below, as it does not say which line is meant.
         Erase(d, 0, {1, 3, 4});
       },
       ""},
      {{"remove-field", "0", "#0"}, [](auto& d) { Erase(d, 0, {0}); }, ""},
      {{"remove-field", "3", "Служебные"}, [](auto& d) { Erase(d, 3, {2}); }, ""},
      {{"remove-field", "2", "#1"}, [](auto& d) { Erase(d, 2, {1}); }, ""},
      {{"add-field", "1", "Нет=1"}, nullptr, "the dictionary has no field named \"Нет\""},
      {{"add-field", "1", "Урон=12x"}, nullptr, "\"12x\" is not a whole number"},
      {{"add-field", "1", "Урон="}, nullptr, "\"\" is not a whole number"},
      {{"add-field", "1", "Масса=1,5"}, nullptr, "\"1,5\" is not a number a float can hold"},
      {{"add-field", "1", "Служебные=1"}, nullptr, "has value type 3, which has no value form"},
      {{"add-field", "1", "Урон=1", "--at", "4"}, nullptr, "there is no line 4 to add before"},
      {{"add-field", "1", "Урон=1", "--at", "-1"}, nullptr, "--at takes a line number, from 0"},
      {{"add-field", "1", "Урон"}, nullptr, "\"Урон\" is not NAME=VALUE"},
      {{"add-field", "9", "Урон=1"}, nullptr, "there is no record 9"},
      {{"add-field", "1", "Метка=中"}, nullptr, "cannot be written in Windows-1251"},
      {{"add-field", "1", "Урон=1", "--category", "9"}, nullptr, "--category goes with --where"},
      {{"remove-field", "0", "Урон"},
       nullptr,
       "\"Урон\" is on lines 1, 3, 4; name the line as #LINE or Урон#K"},
      {{"remove-field", "2", "Урон"}, nullptr, "record 2 \"Взрыв\": the object has no field named"},
      {{"remove-field", "2", "Урон", "--every-line"}, nullptr, "has no field named \"Урон\""},
      {{"remove-field", "0", "Урон#4"}, nullptr, "so there is no \"Урон#4\""},
      {{"remove-field", "1", "#3"}, nullptr, "there is no line 3"},
      {{"remove-field", "1", "Нет"}, nullptr, "the dictionary has no field named \"Нет\""},
      {{"remove-field", "1"}, nullptr, "no line is named"},
  };
  for (const auto& c : kCases) {
    // The last row with `remove-field` has only two arguments, so the third is read only when it
    // exists.
    SCOPED_TRACE(c.args[0] + " " + c.args[1] + " " + (c.args.size() > 2 ? c.args[2] : ""));
    TempFolder folder;
    WriteFieldLinesDataBase(folder);
    const auto before = folder.Snapshot();
    const ToolRun run = RunTool(folder.path(), c.args);
    // An empty std::function compares equal to nullptr, which is how a row marks a refusal.
    if (c.expected == nullptr) {
      EXPECT_EQ(run.status, 2);
      EXPECT_EQ(run.out, "");
      EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
      EXPECT_EQ(folder.Snapshot(), before);
    } else {
      EXPECT_EQ(run.status, 0) << run.err;
      EXPECT_EQ(run.out, "saved\n");
      EXPECT_EQ(DifferentFiles(SavedFiles(folder), ExpectedFiles(c.expected)), "");
    }
  }
}

// A line added and the same line removed again give the files back byte for
// byte, also on objects whose other values the window's rule would not give
// back exactly (a text with bytes after its NUL, a float of 1E-9).
TEST(FieldLineCommandsTest, AddThenRemoveGivesTheFilesBack) {
  const struct {
    const char* record;
    const char* add;
    const char* at;  // nullptr: at the end
    const char* remove;
  } kCases[] = {
      {"0", "Урон=1", nullptr, "#6"},   {"0", "Урон=1", "0", "Урон#1"},
      {"2", "Масса=3", "1", "Масса#1"}, {"2", "Цена=5", nullptr, "Цена"},
      {"3", "Метка=x", "2", "#2"},      {"1", "Название=n", "1", "Название#2"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(std::string(c.record) + " " + c.add + " " + c.remove);
    TempFolder folder;
    WriteFieldLinesDataBase(folder);
    const auto before = SavedFiles(folder);
    std::vector<std::string> add = {"add-field", c.record, c.add};
    if (c.at != nullptr) add.insert(add.end(), {"--at", c.at});
    ASSERT_EQ(RunTool(folder.path(), add).status, 0);
    // Without this check an add that changed nothing would let the comparison after the removal
    // pass for no reason.
    EXPECT_NE(SavedFiles(folder), before);
    const ToolRun removed = RunTool(folder.path(), {"remove-field", c.record, c.remove});
    ASSERT_EQ(removed.status, 0) << removed.err;
    EXPECT_EQ(DifferentFiles(SavedFiles(folder), before), "");
  }

  // And on the demo data base, at the start, inside and at the end.
  DemoFolder demo(60, 7);
  const auto before = demo.DataBaseFiles();
  for (const char* at : {"0", "5"}) {
    ASSERT_EQ(demo.Run({"add-field", "4", "Цена=77", "--at", at}).status, 0);
    ASSERT_EQ(demo.Run({"remove-field", "4", std::string("#") + at}).status, 0);
    EXPECT_EQ(DifferentFiles(demo.DataBaseFiles(), before), "") << at;
  }
  ASSERT_EQ(demo.Run({"add-field", "4", "Модель=m.bmp"}).status, 0);
  // After the field lines `show` prints a blank line, the game name and the description. With n
  // field lines that makes n + 3 lines, and the last field is number n - 1, hence the 4.
  const std::size_t last = Lines(demo.Run({"show", "4"}).out).size() - 4;
  ASSERT_EQ(demo.Run({"remove-field", "4", "#" + std::to_string(last)}).status, 0);
  EXPECT_EQ(DifferentFiles(demo.DataBaseFiles(), before), "");
}

// An object of a category with game texts keeps them whatever lines it
// gains or loses, down to no line at all.
TEST(FieldLineCommandsTest, TheObjectKeepsItsGameTexts) {
  TempFolder folder;
  WriteFieldLinesDataBase(folder);
  // Reads both text files anew on each call, so every step is compared with what is on disk at
  // that moment.
  const auto quest = [&] { return std::pair(folder.Read("quest.dat"), folder.Read("quest.ind")); };
  const auto texts = quest();
  // The leading newline is the blank line between the fields and the texts. It is printed even
  // when no field line is left.
  const std::string shown_texts = "\nЛазер боевой\nМощный\n";
  // Record 0 starts with six lines and the first step makes seven. Removing the three Урон lines
  // leaves four, the four removals of #0 leave none, and the last step adds to an object that has
  // become empty.
  const std::vector<std::vector<std::string>> steps = {
      {"add-field", "0", "Цена=1", "--at", "0"},
      {"remove-field", "0", "Урон", "--every-line"},
      {"remove-field", "0", "#0"},
      {"remove-field", "0", "#0"},
      {"remove-field", "0", "#0"},
      {"remove-field", "0", "#0"},
      {"add-field", "0", "Урон=2"},
  };
  for (const auto& step : steps) {
    const ToolRun run = RunTool(folder.path(), step);
    ASSERT_EQ(run.status, 0) << run.err;
    const std::string shown = RunTool(folder.path(), {"show", "0"}).out;
    EXPECT_TRUE(shown.ends_with(shown_texts)) << shown;
    // The text files must stay the same byte for byte, not merely show the same texts.
    EXPECT_EQ(quest(), texts);
  }
  EXPECT_EQ(RunTool(folder.path(), {"show", "0"}).out, "Урон: 2\n" + shown_texts);

  // A copy has a text record of its own, and keeps it too.
  ASSERT_EQ(RunTool(folder.path(), {"copy", "1", "Пушка 2", "--game-name", "Вторая"}).status, 0);
  ASSERT_EQ(RunTool(folder.path(), {"remove-field", "Пушка 2", "Урон"}).status, 0);
  // The copy keeps the other lines of record 1 and takes the new game name. Its description is
  // empty, as in the original, so the output ends with an empty line.
  EXPECT_EQ(RunTool(folder.path(), {"show", "Пушка 2"}).out,
            "Название: пушка\nЦена: 100\n\nВторая\n\n");
}

// With --where the line goes to (or leaves) every object picked that fits,
// the others are skipped and named, and a dry run shows the same.
TEST(FieldLineCommandsTest, BulkAddsAndRemovesWhereItFits) {
  const struct {
    std::vector<std::string> args;
    // 0 when some object was changed, 1 when none matched or all that matched were skipped, 2 when
    // the command is refused.
    int status;
    // One row per line touched: record, line number, field and value, separated by tabs.
    const char* out;  // without "saved"
    const char* err;
    Edit expected;  // nullptr: nothing changes
  } kCases[] = {
      {{"add-field", "--where", "Урон > 0", "Цена=9"},
       0,
       "0\t6\tЦена\t9\n3\t3\tЦена\t9\n",
       "dbtool: skipped 1 object with Цена already: 1 \"Пушка\"\n",
       [](auto& d) {
         // The new line goes to the end of each object: 6 in record 0, 3 in record 3. Record 1
         // matches but already has Цена, so it is skipped.
         Insert(d, 0, 6, {kPriceField, U32(9)});
         Insert(d, 3, 3, {kPriceField, U32(9)});
       }},
      {{"add-field", "--where", "Урон > 0", "Цена=9", "--category", "13"},
       1,
       "",
       "dbtool: no object matches\n",
       nullptr},
      {{"add-field", "--where", "Цена = 100", "Цена=9"},
       1,
       "",
       "dbtool: skipped 1 object with Цена already: 1 \"Пушка\"\n",
       nullptr},
      {{"add-field", "--where", "Урон > 0", "Цена=x"}, 2, "", "is not a whole number", nullptr},
      {{"add-field", "--where", "Урон > 0", "1", "Цена=1"}, 2, "", "no RECORD", nullptr},
      {{"add-field", "--where", "Урон > 0", "Цена=1", "--at", "0"}, 2, "", "--at goes", nullptr},
      {{"remove-field", "--where", "Урон > 0", "Урон", "--every-line"},
       0,
       "0\t1\tУрон\t10\n0\t3\tУрон\t20\n0\t4\tУрон\t30\n1\t1\tУрон\t5\n3\t0\tУрон\t7\n3\t1\tУрон\t"
       "8\n",
       "",
       [](auto& d) {
         // The numbers are those before the removal, as in the rows printed above, even where
         // several lines of one object go.
         Erase(d, 0, {1, 3, 4});
         Erase(d, 1, {1});
         Erase(d, 3, {0, 1});
       }},
      {{"remove-field", "--where", "Название ~ А", "Цена"},
       0,
       "1\t2\tЦена\t100\n",
       "dbtool: skipped 1 object without Цена: 0 \"Лазер\"\n",
       [](auto& d) { Erase(d, 1, {2}); }},
      {{"remove-field", "--where", "Урон > 0", "Урон#2"},
       0,
       "0\t3\tУрон\t20\n3\t1\tУрон\t8\n",
       "dbtool: skipped 1 object without Урон#2: 1 \"Пушка\"\n",
       [](auto& d) {
         Erase(d, 0, {3});
         Erase(d, 3, {1});
       }},
      {{"remove-field", "--where", "Урон > 0", "Урон"},
       2,
       "",
       "record 0 \"Лазер\": the field",
       nullptr},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.args[0] + " " + c.args[2] + " " + c.args[3]);
    // Each run gets a new folder, so the dry run and the real one start from the same data.
    for (const bool dry : {true, false}) {
      TempFolder folder;
      WriteFieldLinesDataBase(folder);
      const auto before = folder.Snapshot();
      std::vector<std::string> args = c.args;
      if (dry) args.push_back("--dry-run");
      const ToolRun run = RunTool(folder.path(), args);
      EXPECT_EQ(run.status, c.status) << run.err;
      EXPECT_NE(run.err.find(c.err), std::string::npos) << run.err;
      // An empty `err` is found in any string, so the check before proves nothing for such a row;
      // a success with no expected message must print none.
      if (c.status == 0 && !c.err[0]) {
        EXPECT_EQ(run.err, "");
      }
      if (c.expected == nullptr || dry) {
        // A dry run prints the same rows as the real one but no "saved", and leaves the folder
        // alone.
        EXPECT_EQ(run.out, c.status == 0 ? c.out : "");
        EXPECT_EQ(folder.Snapshot(), before);
      } else {
        EXPECT_EQ(run.out, std::string(c.out) + "saved\n");
        EXPECT_EQ(DifferentFiles(SavedFiles(folder), ExpectedFiles(c.expected)), "");
      }
    }
  }
}

// show --numbered gives each line the number that #LINE takes; the game
// texts follow unnumbered.
TEST(FieldLineCommandsTest, ShowNumberedGivesTheNumbersLinesAreNamedBy) {
  TempFolder folder;
  WriteFieldLinesDataBase(folder);
  const ToolRun run = RunTool(folder.path(), {"show", "--numbered", "0"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out,
            "#0 Название: лазер\n#1 Урон: 10\n#2 Масса: 1.50000000\n#3 Урон: 20\n#4 Урон: 30\n"
            "#5 Метка: a\n\nЛазер боевой\nМощный\n");
  const std::vector<std::string> lines = Lines(run.out);
  for (std::size_t k = 0; k < 6; ++k) {
    const std::string number = "#" + std::to_string(k);
    // The dry run removes nothing, so every number still names the line that `show` printed it
    // for.
    const ToolRun removed = RunTool(folder.path(), {"remove-field", "0", number, "--dry-run"});
    ASSERT_EQ(removed.status, 0) << removed.err;
    // Cuts off the number and the space after it, then splits at the first ": ". "#1 Урон: 10"
    // becomes the row 0, 1, Урон, 10.
    const std::string shown = lines[k].substr(number.size() + 1);
    const std::size_t colon = shown.find(": ");
    EXPECT_EQ(removed.out, "0\t" + std::to_string(k) + "\t" + shown.substr(0, colon) + "\t" +
                               shown.substr(colon + 2) + "\n");
  }
  // The stored 1E-9 shows as zero at eight decimals. A record without game texts gets two
  // placeholder lines, unnumbered as well.
  EXPECT_EQ(
      RunTool(folder.path(), {"show", "--numbered", "2"}).out,
      "#0 Название: взрыв\n#1 Масса: 0.00000000\n\nНет игрового имени\nНет игрового описания\n");
}

}  // namespace
}  // namespace dbe::testing
