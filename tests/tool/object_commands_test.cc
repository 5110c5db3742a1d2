// Finding objects by field value, changing many at once, and copying,
// adding, renaming and deleting objects from the command line.
#include <grp.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>

#include "catalogue/value_forms.h"
#include "db/load_database.h"
#include "db/save_database.h"
#include "tool/tool_context.h"
#include "tool_fixture.h"

namespace dbe::testing {
namespace {

// A data base whose fields are known: Урон and Название once or twice an
// object, a text record for Лазер and one shared by both Близнец.
void WriteKnownDataBase(const TempFolder& folder) {
  WriteSmallDataBase(folder, {{Cp1251("Название"), 0}, {Cp1251("Урон"), 1}, {Cp1251("Масса"), 2}},
                     {{9, Cp1251("Лазер"), {{1, Text(Cp1251("Лазер тяжёлый"))}, {2, U32(150)}}},
                      {9, Cp1251("Пушка"), {{2, U32(1000)}, {3, U32(0x40200000)}}},
                      {6, Cp1251("Глайдер"), {{2, U32(2000)}}},
                      {9, Cp1251("Близнец"), {{2, U32(5)}, {2, U32(6)}}},
                      {6, Cp1251("Близнец"), {}}},
                     {{0, Cp1251("Лазер"), {{2, Text(Cp1251("Лазер игровой"))}, {3, Text("d")}}},
                      {0, Cp1251("Близнец"), {{2, Text("b")}}}});
}

class ObjectCommandsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    WriteKnownDataBase(folder_);
    // Packed as a save leaves it, so that files can be compared byte for byte.
    PosixFileSystem fs(folder_.path());
    DataBase db(fs);
    ASSERT_FALSE(LoadDataBase(db, "")) << db.LoadError.English();
    ASSERT_TRUE(SaveDataBase(db, "").ok());
  }

  ToolRun Run(const std::vector<std::string>& args) { return RunTool(folder_.path(), args); }
  std::map<std::string, Bytes> Files() const {
    std::map<std::string, Bytes> files;
    for (const char* name : {"db.dat", "db.ind", "quest.dat", "quest.ind"}) {
      files[name] = folder_.Read(name);
    }
    return files;
  }
  std::string List(const std::vector<std::string>& where) {
    std::vector<std::string> args = {"list"};
    args.insert(args.end(), where.begin(), where.end());
    const ToolRun run = Run(args);
    EXPECT_EQ(run.status, 0) << run.err;
    std::string records;
    for (const std::string& line : Lines(run.out)) {
      records += (records.empty() ? "" : " ") + line.substr(0, line.find('\t'));
    }
    return records;
  }
  int Findings() {
    const ToolRun run = Run({"check"});
    return static_cast<int>(Lines(run.out).size());
  }

  TempFolder folder_;
};

TEST_F(ObjectCommandsTest, ListWhereWithCategoryAndSearch) {
  const struct {
    std::vector<std::string> args;
    const char* records;
  } kCases[] = {
      {{"--where", "Урон > 100"}, "0 1 2"},
      {{"--where", "Урон > 100", "--category", "9"}, "0 1"},
      {{"--where", "Урон > 100", "--category", "Оружие", "--search", "Пу"}, "1"},
      {{"--category", "6", "--search", "Бли"}, "4"},
      {{"--where", "Урон < 10"}, "3"},
      {{"--where", "Урон > 100", "--where", "Масса = 2.5"}, "1"},
      {{"--where", "Название ~ ТЯЖ"}, "0"},
      {{"--where", "Урон > 5000"}, ""},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(List(c.args), c.records) << ::testing::PrintToString(c.args);
  }
}

TEST_F(ObjectCommandsTest, SetWhereChangesEveryMatchInOneSave) {
  const auto before = Files();
  const ToolRun dry = Run({"set", "--where", "Урон >= 1000", "Урон=1", "--dry-run"});
  EXPECT_EQ(dry.status, 0) << dry.err;
  EXPECT_EQ(dry.out, "1\tУрон\t1000\t1\n2\tУрон\t2000\t1\n");
  EXPECT_EQ(before, Files());

  const ToolRun run = Run({"set", "--where", "Урон >= 1000", "--category", "9", "Урон=1"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "1\tУрон\t1000\t1\nsaved\n");
  EXPECT_EQ(List({"--where", "Урон = 1"}), "1");
  EXPECT_EQ(List({"--where", "Урон = 2000"}), "2");
}

// Conditions that no object meets are said to, on the error stream: list
// still did its work (status 0), set had nothing to change (status 1).
TEST_F(ObjectCommandsTest, WhereThatMatchesNoObjectSaysSo) {
  const auto before = Files();
  const struct {
    std::vector<std::string> args;
    int status;
  } kCases[] = {
      {{"list", "--where", "Урон > 5000"}, 0},
      {{"list", "--where", "Урон > 100", "--search", "Нет такого"}, 0},
      {{"set", "--where", "Урон > 5000", "Урон=1"}, 1},
      {{"set", "--where", "Урон > 5000", "Урон=1", "--dry-run"}, 1},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(::testing::PrintToString(c.args));
    const ToolRun run = Run(c.args);
    EXPECT_EQ(run.status, c.status);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "dbtool: no object matches\n");
    EXPECT_EQ(before, Files());
  }
  // Without a condition, an empty list is no news.
  const ToolRun search = Run({"list", "--search", "Нет такого"});
  EXPECT_EQ(search.status, 0);
  EXPECT_EQ(search.err, "");
  // A negative number is refused, never taken for 4294967295.
  const ToolRun negative = Run({"list", "--where", "Урон > -1"});
  EXPECT_EQ(negative.status, 2);
  EXPECT_NE(negative.err.find("shown and compared unsigned"), std::string::npos) << negative.err;
}

TEST_F(ObjectCommandsTest, SetWhereRefusesAllWhenOneMatchCannotTakeIt) {
  const auto before = Files();
  const struct {
    std::vector<std::string> args;
    const char* message;
  } kCases[] = {
      // Близнец has Урон twice: it is named, and nothing is written.
      {{"set", "--where", "Урон < 200", "Урон=7"}, "record 3 \"Близнец\": the field \"Урон\""},
      {{"set", "--where", "Урон > 100", "Урон=7x"}, "is not a whole number (the window would"},
      {{"set", "--where", "Урон >> 1", "Урон=7"}, "is not a whole number"},
      {{"set", "--where", "Урон > 1"}, "nothing to set"},
      {{"set", "0", "Урон=7", "--category", "9"}, "--category goes with --where"},
  };
  for (const auto& c : kCases) {
    const ToolRun run = Run(c.args);
    EXPECT_EQ(run.status, 2) << ::testing::PrintToString(c.args);
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    EXPECT_EQ(before, Files());
  }
}

TEST_F(ObjectCommandsTest, CopyAddRenameDeleteKeepTheTextLinks) {
  const int findings = Findings();
  ToolRun run = Run({"copy", "Лазер", "Лазер 2", "--game-name", "Второй"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(Lines(run.out)[0],
            "record 5 \"Лазер 2\" is a copy of record 0 \"Лазер\", with text "
            "record 2 \"Лазер 2\"");
  run = Run({"show", "5"});
  EXPECT_NE(run.out.find("Урон: 150"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("Второй\nd\n"), std::string::npos) << run.out;

  run = Run({"add", "Оружие", "Новое"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(List({"--category", "9", "--search", "Нов"}), "6");

  // Renaming one Близнец leaves the shared text record to the other.
  run = Run({"rename", "3", "Третий"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_NE(Run({"show", "3"}).out.find("\nb\n"), std::string::npos);
  EXPECT_NE(Run({"show", "4"}).out.find("\nb\n"), std::string::npos);

  run = Run({"delete", "4", "--dry-run"});
  EXPECT_EQ(run.out, "would remove record 4 \"Близнец\" and its text record 1 \"Близнец\"\n");
  run = Run({"delete", "4"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(List({"--search", "Близнец"}), "");
  EXPECT_LE(Findings(), findings);
}

// A command run by a user who may not give files away (the files belong to
// another member of a shared group) saves all the same, reports as usual,
// and then tells on standard error whose the files are now.
TEST_F(ObjectCommandsTest, ASaveThatCannotKeepTheOwnerSaysWhoseTheFilesAre) {
  if (::geteuid() != 0) GTEST_SKIP() << "only root may make files another user's";
  constexpr uid_t kUser = 65534;
  constexpr gid_t kGroup = 65534;
  ASSERT_EQ(0, ::chmod(folder_.path().c_str(), 0777));
  for (const auto& [name, bytes] : Files()) {
    ASSERT_EQ(0, ::chown((folder_ / name).c_str(), kUser - 1, kGroup));
    ASSERT_EQ(0, ::chmod((folder_ / name).c_str(), 0664));
  }
  int pipe_ends[2];
  ASSERT_EQ(0, ::pipe(pipe_ends));
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::close(pipe_ends[0]);
    if (::setgroups(0, nullptr) != 0 || ::setgid(kGroup) != 0 || ::setuid(kUser) != 0) ::_exit(3);
    const ToolRun run = Run({"rename", "3", "Третий"});
    const std::string told = std::to_string(run.status) + "\n" + run.out + run.err;
    ::_exit(::write(pipe_ends[1], told.data(), told.size()) == static_cast<ssize_t>(told.size())
                ? 0
                : 4);
  }
  ::close(pipe_ends[1]);
  std::string told;
  char buffer[4096];
  for (ssize_t got; (got = ::read(pipe_ends[0], buffer, sizeof buffer)) > 0;)
    told.append(buffer, got);
  ::close(pipe_ends[0]);
  int status = 0;
  ASSERT_EQ(child, ::waitpid(child, &status, 0));
  ASSERT_TRUE(WIFEXITED(status));
  ASSERT_EQ(0, WEXITSTATUS(status)) << "3: no such user, 4: nothing told";
  std::vector<std::string> expected = {
      "0", "record 3 \"Близнец\" is now \"Третий\", with text record 2 \"Третий\"", kSavedText};
  for (const char* name : {"db.dat", "db.ind", "quest.dat", "quest.ind"}) {
    expected.push_back(std::string("dbtool: ") + name +
                       " now belongs to user 65534 instead of user 65533 (only root may give a "
                       "file to another user)");
  }
  EXPECT_EQ(expected, Lines(told));
  EXPECT_EQ(Run({"list", "--search", "Третий"}).out.substr(0, 2), "3\t");
  for (const auto& [name, bytes] : Files()) {
    struct stat st;
    ASSERT_EQ(0, ::stat((folder_ / name).c_str(), &st));
    EXPECT_EQ(kUser, st.st_uid) << name;
    EXPECT_EQ(kGroup, st.st_gid) << name;
    EXPECT_EQ(0664u, st.st_mode & 07777) << name;
  }
}

TEST_F(ObjectCommandsTest, CopyThenDeleteGivesTheFilesBack) {
  const auto before = Files();
  for (const char* record : {"0", "1", "4"}) {
    ASSERT_EQ(Run({"copy", record, "Копия"}).status, 0);
    const ToolRun run = Run({"delete", "Копия"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(before, Files()) << record;
  }
}

TEST_F(ObjectCommandsTest, BadInputChangesNothing) {
  const auto before = Files();
  const struct {
    std::vector<std::string> args;
    const char* message;
  } kCases[] = {
      {{"copy", "Нет такого", "X"}, "Нет такого"},
      {{"copy", "0", "Пушка"}, "taken by record 1"},
      {{"copy", "0", ""}, "cannot be empty"},
      {{"copy", "0", "ЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖ"}, "at most 32"},
      {{"copy", "0", "中"}, "cannot be written in Windows-1251"},
      {{"copy", "1", "X", "--game-name", "Y"}, "has no text record"},
      {{"add", "Пушки", "X"}, "unknown category"},
      {{"rename", "0", "Близнец"}, "taken by record 3"},
      {{"delete", "9"}, "9"},
  };
  for (const auto& c : kCases) {
    const ToolRun run = Run(c.args);
    EXPECT_EQ(run.status, 2) << ::testing::PrintToString(c.args);
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    EXPECT_EQ(before, Files());
  }
}

}  // namespace
}  // namespace dbe::testing
