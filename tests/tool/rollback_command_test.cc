#include <gtest/gtest.h>
#include <sys/stat.h>

#include <regex>

#include "tool_fixture.h"

namespace dbe::testing {
namespace {

TEST(RollbackCommandTest, CreateListAndRestoreAsTheWindowsButtons) {
  DemoFolder demo(40, 6);
  const auto original = demo.DataBaseFiles();

  ToolRun run = demo.Run({"rollback", "create"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "rollback made: Backup\\Backup0000.stb\n");
  const Bytes ini = demo.folder().Read("Backup.ini");
  EXPECT_EQ(std::string(ini.begin(), ini.end()), "Backup\\Backup0000.stb");

  ASSERT_EQ(demo.Run({"set", "0", "#0=изменено", "--as-window"}).status, 0);
  const auto edited = demo.DataBaseFiles();
  ASSERT_EQ(demo.Run({"rollback", "create"}).status, 0);

  run = demo.Run({"rollback", "list"});
  ASSERT_EQ(run.status, 0) << run.err;
  const std::vector<std::string> lines = Lines(run.out);
  ASSERT_EQ(lines.size(), 2u) << run.out;
  const std::regex line(
      R"(([ *]) (Backup\\Backup(0000|1)\.stb)\t(\d+)\t\d{4}-\d\d-\d\d \d\d:\d\d:\d\d)");
  std::smatch m;
  ASSERT_TRUE(std::regex_match(lines[0], m, line)) << lines[0];
  EXPECT_EQ(m[1], " ");
  EXPECT_EQ(m[2], "Backup\\Backup0000.stb");
  EXPECT_EQ(std::stoull(m[4]), demo.folder().Read("Backup/Backup0000.stb").size());
  ASSERT_TRUE(std::regex_match(lines[1], m, line)) << lines[1];
  EXPECT_EQ(m[1], "*");  // Backup.ini names the one made last

  // "Вернуть ..." with the first archive, by its bare file name.
  run = demo.Run({"rollback", "restore", "Backup0000.stb"});
  ASSERT_EQ(run.status, 0) << run.err;
  // The data base it replaced is kept in an archive of its own.
  EXPECT_EQ(run.out,
            "restored from Backup\\Backup0000.stb\n"
            "the data base it replaced is kept in Backup\\Backup2.stb\n");
  EXPECT_EQ(demo.DataBaseFiles(), original);

  // "Вернуть откат": the one Backup.ini names.
  run = demo.Run({"rollback", "restore"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out,
            "restored from Backup\\Backup1.stb\n"
            "the data base it replaced is kept in Backup\\Backup3.stb\n");
  EXPECT_EQ(demo.DataBaseFiles(), edited);
}

TEST(RollbackCommandTest, FailuresChangeNothing) {
  DemoFolder demo(10);
  ToolRun run = demo.Run({"rollback", "restore"});
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.err.rfind("dbtool: cannot restore the last rollback: ", 0), 0u) << run.err;
  EXPECT_NE(run.err.find("the data-base files were not changed"), std::string::npos) << run.err;

  demo.folder().Write("Backup/Backup5.stb", std::string("\x78\xDA garbage"));
  ASSERT_EQ(::mkfifo((demo.folder() / "Backup/pipe.stb").c_str(), 0600), 0);
  const auto before = demo.folder().Snapshot();
  const struct {
    const char* archive;
    const char* why;
  } kCases[] = {
      {"Backup5.stb", "Backup\\Backup5.stb"},
      {"Backup/missing.stb", "there is no such file"},
      // Told as what it is, and never waited on.
      {"Backup/pipe.stb", "it is not a plain file"},
      {"Backup", "it is a folder"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.archive);
    run = demo.Run({"rollback", "restore", c.archive});
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find("the data-base files were not changed"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find(c.why), std::string::npos) << run.err;
    EXPECT_EQ(demo.folder().Snapshot(), before);
  }

  // Backup.ini naming an archive that is gone is shown as such.
  demo.folder().Write("Backup.ini", std::string("Backup\\Backup9.stb"));
  run = demo.Run({"rollback", "list"});
  EXPECT_EQ(run.status, 0);
  EXPECT_NE(run.out.find("* Backup\\Backup9.stb\t-\tmissing"), std::string::npos) << run.out;
}

// A rollback killed while it wrote leaves its unfinished archive and
// Backup.ini; the next rollback of dbtool clears them away, as the window's
// start does.
TEST(RollbackCommandTest, WhatAKilledRollbackLeftIsRemoved) {
  for (const char* command : {"create", "restore"}) {
    SCOPED_TRACE(command);
    DemoFolder demo(10);
    ASSERT_EQ(demo.Run({"rollback", "create"}).status, 0);
    demo.folder().Write("Backup/Backup.stb.tmp", std::string("cut short"));
    demo.folder().Write("Backup.ini.tmp", std::string("Backup\\Backup7.stb"));
    const ToolRun run = demo.Run({"rollback", command});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_FALSE(demo.folder().Exists("Backup/Backup.stb.tmp"));
    EXPECT_FALSE(demo.folder().Exists("Backup.ini.tmp"));
  }
}

}  // namespace
}  // namespace dbe::testing
