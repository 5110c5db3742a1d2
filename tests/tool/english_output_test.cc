/*
 * Runs dbtool commands that succeed and commands that fail on a data base with Cyrillic names, and
 * checks that the messages around those names are English. Each case writes the data base, lets an
 * optional step alter the folder, takes a snapshot and then runs the command. The output is
 * compared, the known data words are cut out of both streams, and a Cyrillic letter that remains
 * is a failure.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/cp1251.h"
#include "tool_fixture.h"

namespace dbe::testing {
namespace {

// The words of the data base and of the arguments, in UTF-8: all the
// Cyrillic dbtool may print.
const std::vector<std::string> kDataWords = {"Название", "Урон", "Лазер", "луч", "Щит", "Пламя"};

// The files hold Windows-1251, hence the conversion of each Cyrillic literal. Stored Id 1 is the
// integer Урон with 1500, which the --where case relies on, and the text record shares the
// object's name so that rename changes both.
void WriteLaserDataBase(const TempFolder& folder) {
  WriteSmallDataBase(folder, {{Cp1251("Урон"), 1}, {Cp1251("Название"), 0}},
                     {{9, Cp1251("Лазер"), {{1, U32(1500)}, {2, Text(Cp1251("луч"))}}}},
                     {{0, Cp1251("Лазер"), {{2, Text(Cp1251("Лазер"))}, {3, Text("")}}}});
}

std::string WithoutDataWords(std::string text) {
  // Cuts out each occurrence of a word by searching again from the start until none is left, so
  // "Лазер" is now "Пламя" becomes "" is now "". The words must not be empty, or the search would
  // go on for ever.
  for (const std::string& word : kDataWords) {
    for (std::size_t at; (at = text.find(word)) != std::string::npos;) text.erase(at, word.size());
  }
  return text;
}

// A Cyrillic letter (U+0400 to U+04FF) in UTF-8 begins with one of these bytes.
bool HasCyrillic(const std::string& utf8) {
  for (const char c : utf8) {
    // Where char is signed, 0xD0 would be negative and the comparison would fail, hence the cast.
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 0xD0 && byte <= 0xD3) return true;
  }
  return false;
}

// dbtool speaks English, whether it tells what it did or why it did not:
// no headline of the window in front, no Cyrillic but the data base's own
// names and values. A failure leaves the folder as it was.
TEST(EnglishOutputTest, ReportsAndFailuresHoldNoCyrillicButTheData) {
  namespace fs = std::filesystem;
  // A failed ASSERT in a lambda leaves the lambda and not the test, so the loop below checks for a
  // fatal failure after this step.
  const auto rollback_made = [](const TempFolder& folder) {
    ASSERT_EQ(RunTool(folder.path(), {"rollback", "create"}).status, 0);
  };
  const struct {
    const char* what;
    std::function<void(const TempFolder&)> prepare;  // on the fresh data base; may be empty
    std::vector<std::string> args;
    int status;
    std::string out;  // exactly
    std::string err;  // how the error stream begins; "" for none at all
  } kCases[] = {
      {"set saves", {}, {"set", "Лазер", "Урон=12"}, 0, "saved\n", ""},
      {"set --where reports, then saves",
       {},
       {"set", "--where", "Урон > 1000", "Урон=12"},
       0,
       "0\tУрон\t1500\t12\nsaved\n",
       ""},
      {"rename reports, then saves",
       {},
       {"rename", "Лазер", "Пламя"},
       0,
       "record 0 \"Лазер\" is now \"Пламя\", with text record 0 \"Пламя\"\nsaved\n",
       ""},
      {"import saves",
       [](const TempFolder& folder) {
         ASSERT_EQ(RunTool(folder.path(), {"export", "--output", "db.json"}).status, 0);
       },
       {"import", "db.json"},
       0,
       "saved\n",
       ""},
      {"rollback made",
       {},
       {"rollback", "create"},
       0,
       "rollback made: Backup\\Backup0000.stb\n",
       ""},
      {"restored from the last",
       rollback_made,
       {"rollback", "restore"},
       0,
       "restored from Backup\\Backup0000.stb\n"
       "the data base it replaced is kept in Backup\\Backup1.stb\n",
       ""},
      // Backup.ini holds the name in Windows-1251.
      {"restored from an archive of a Cyrillic name",
       [&](const TempFolder& folder) {
         rollback_made(folder);
         const std::string name = "Backup\\" + Cp1251("Щит") + ".stb";
         // The file name on disk is in Windows-1251 bytes too. Moving the archive frees the name
         // Backup0000.stb, so the data base replaced by the restore is kept under that name and
         // not as Backup1.stb.
         fs::rename(folder / "Backup/Backup0000.stb",
                    folder / ("Backup/" + Cp1251("Щит") + ".stb"));
         folder.Write("Backup.ini", name);
       },
       {"rollback", "restore"},
       0,
       "restored from Backup\\Щит.stb\nthe data base it replaced is kept in "
       "Backup\\Backup0000.stb\n",
       ""},
      {"not saved",
       [](const TempFolder& folder) {
         // The data stays readable through the link, so the command gets as far as saving before
         // it is refused.
         fs::rename(folder / "db.dat", folder / "elsewhere.dat");
         fs::create_symlink("elsewhere.dat", folder / "db.dat");
       },
       {"set", "0", "Урон=12"},
       2,
       "",
       "dbtool: the data base was not saved: db.dat is a symbolic link"},
      {"not loaded",
       [](const TempFolder& folder) { folder.Write("db.ind", std::string("\x05\0\0\0", 4)); },
       {"set", "0", "Урон=12"},
       2,
       "",
       "dbtool: the data base was not loaded: "},
      {"a value refused", {}, {"set", "Лазер", "Урон=Пламя"}, 2, "", "dbtool: "},
      {"no rollback made",
       [](const TempFolder& folder) { folder.Write("Backup", std::string("a file")); },
       {"rollback", "create"},
       2,
       "",
       "dbtool: the rollback was not made: Backup is a file"},
      {"nothing to restore",
       {},
       {"rollback", "restore"},
       2,
       "",
       "dbtool: cannot restore the last rollback: no rollback has been made yet"},
      {"a damaged archive of a Cyrillic name not restored",
       [](const TempFolder& folder) {
         folder.Write("Backup/" + Cp1251("Щит") + ".stb", std::string("\x78\xDA not zlib"));
         folder.Write("Backup.ini", "Backup\\" + Cp1251("Щит") + ".stb");
       },
       {"rollback", "restore"},
       2,
       "",
       "dbtool: cannot restore Backup\\Щит.stb: "},
      {"a damaged archive not restored",
       [](const TempFolder& folder) {
         folder.Write("Backup/Щит.stb", std::string("\x78\xDA not zlib"));
       },
       {"rollback", "restore", "Щит.stb"},
       2,
       "",
       "dbtool: cannot restore Backup\\Щит.stb: "},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    TempFolder folder;
    WriteLaserDataBase(folder);
    if (c.prepare) c.prepare(folder);
    if (::testing::Test::HasFatalFailure()) return;
    // Taken after the preparation, so that the altered folder is what a failure must leave.
    const auto before = folder.Snapshot();
    const ToolRun run = RunTool(folder.path(), c.args);
    EXPECT_EQ(run.status, c.status) << run.err;
    EXPECT_EQ(run.out, c.out);
    if (c.err.empty()) {
      EXPECT_EQ(run.err, "");
    } else {
      // A search backwards from position 0 can match nowhere else, so this tests how the stream
      // begins.
      EXPECT_EQ(run.err.rfind(c.err, 0), 0u) << run.err;
      EXPECT_EQ(folder.Snapshot(), before);
    }
    for (const std::string* stream : {&run.out, &run.err}) {
      EXPECT_TRUE(IsValidUtf8(*stream)) << *stream;
      EXPECT_FALSE(HasCyrillic(WithoutDataWords(*stream))) << *stream;
    }
  }
}

}  // namespace
}  // namespace dbe::testing
