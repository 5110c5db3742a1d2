/*
 * Tests the command line as a whole: help, version, refused arguments, and the messages for them.
 * Most cases call RunDbTool inside the test with string streams for its output. One test starts
 * the built program through a shell instead and compares it with a run in the test process, so
 * that both ways give the same text and status. Help ends with status 0 and an argument that
 * cannot be used with 2.
 */
#include "tool/command_line.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <sstream>

#include "tool_fixture.h"

namespace dbe::testing {
namespace {

// Passes the arguments on exactly as given, with no folder added, so a case can leave out -C or
// name a bad folder itself.
ToolRun RunArgs(const std::vector<std::string>& args) {
  std::ostringstream out, err;
  ToolRun run;
  run.status = RunDbTool(args, out, err);
  run.out = out.str();
  run.err = err.str();
  return run;
}

TEST(CommandLineTest, HelpAndVersion) {
  ToolRun run = RunArgs({"--version"});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out, std::string("dbtool ") + DBE_PROJECT_VERSION + "\n");

  run = RunArgs({"--help"});
  EXPECT_EQ(run.status, 0);
  for (const char* command :
       {"list", "show", "set", "check", "export", "import", "diff", "rollback"}) {
    EXPECT_NE(run.out.find(command), std::string::npos) << command;
  }
  // --help is answered even where a required argument is absent: `show --help` succeeds, though
  // `show` alone is refused for want of RECORD.
  const struct {
    std::vector<std::string> args;
    const char* text;
  } kCommands[] = {
      {{"list", "--help"}, "--category"},
      {{"show", "--help"}, "RECORD"},
      {{"set", "--help"}, "#LINE=VALUE"},
      {{"check", "--help"}, "finding"},
      {{"export", "--help"}, "--format"},
      {{"import", "--help"}, "FILE"},
      {{"diff", "--help"}, "OTHER"},
      {{"rollback", "--help"}, "restore"},
      {{"rollback", "restore", "--help"}, "ARCHIVE"},
  };
  for (const auto& c : kCommands) {
    run = RunArgs(c.args);
    EXPECT_EQ(run.status, 0) << c.args[0];
    EXPECT_NE(run.out.find(c.text), std::string::npos) << run.out;
  }
}

TEST(CommandLineTest, WhatCannotBeUnderstoodIsAnError) {
  // The three folder cases differ: the first path does not exist, while /dev/null and the
  // program's own file exist but are not folders.
  const struct {
    std::vector<std::string> args;
    const char* message;
  } kCases[] = {
      {{}, "A subcommand is required"},
      {{"frobnicate"}, "dbtool: unknown command \"frobnicate\"; see dbtool --help"},
      {{"show"}, "RECORD is required"},
      {{"rollback"}, "A subcommand is required"},
      {{"list", "--colour"}, "--colour"},
      {{"-C", "/no/such/folder", "list"}, "dbtool: there is no folder /no/such/folder"},
      {{"-C", "/dev/null", "list"}, "dbtool: /dev/null is not a folder"},
      {{"-C", DBTOOL_BINARY, "check"}, "is not a folder"},
  };
  for (const auto& c : kCases) {
    const ToolRun run = RunArgs(c.args);
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find(c.message), std::string::npos) << c.message << ": " << run.err;
  }
}

// The program itself, as a shell runs it.
ToolRun RunBinary(const std::string& arguments) {
  // The shell splits this string, so an argument with spaces needs its own quotes. Error output is
  // joined to standard output, so both arrive in `out` and `err` stays empty.
  const std::string command = std::string(DBTOOL_BINARY) + " " + arguments + " 2>&1";
  FILE* pipe = ::popen(command.c_str(), "r");
  ToolRun run;
  char buffer[4096];
  while (std::size_t got = std::fread(buffer, 1, sizeof buffer, pipe)) run.out.append(buffer, got);
  // pclose waits for the program and returns a wait status, not the exit code. On Linux an exit
  // with 2 arrives as 512, from which WEXITSTATUS takes the 2.
  run.status = WEXITSTATUS(::pclose(pipe));
  return run;
}

TEST(CommandLineTest, TheProgramPrintsAndExitsAsTheCommandsReturn) {
  DemoFolder demo(25, 8);
  const ToolRun in_process = demo.Run({"show", "4"});
  const ToolRun program = RunBinary("-C " + demo.path() + " show 4");
  EXPECT_EQ(program.status, 0);
  EXPECT_EQ(program.out, in_process.out);

  const ToolRun failed = RunBinary("-C " + demo.path() + " show 'no such object'");
  EXPECT_EQ(failed.status, 2);
  EXPECT_EQ(failed.out,
            "dbtool: no object is named \"no such object\" (give an exact name or a "
            "record number)\n");
}

// A text from a file or an argument can be megabytes long; the message that
// quotes it still says what is wrong in a screenful.
TEST(CommandLineTest, LongTextsAreCutInMessages) {
  DemoFolder demo(10);
  const std::string long_text(100000, 'x');
  demo.folder().Write("long.json", "{\"" + long_text + "\": 1}");
  // The Options.ini case has to stay last: it overwrites the file in the shared folder, and a
  // later case would then fail at loading instead of at its own argument.
  const struct {
    const char* what;
    std::vector<std::string> args;
    const char* message;
  } kCases[] = {
      {"assignment", {"set", "0", long_text}, "is not NAME=VALUE"},
      {"field name", {"set", "0", long_text + "=1"}, "has no field named"},
      {"record", {"show", long_text}, "no object is named"},
      {"format", {"export", "--format", long_text}, "--format"},
      {"JSON member", {"import", "long.json"}, "the first line holds only"},
      {"dictionary named in Options.ini", {"list"}, "not loaded"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    if (std::string(c.what).starts_with("dictionary")) {
      demo.folder().Write("Options.ini", long_text + "\r\n");
    }
    const ToolRun run = demo.Run(c.args);
    EXPECT_EQ(run.status, 2);
    // Only the first 300 bytes are shown on failure, so that an uncut message does not flood the
    // test log.
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err.substr(0, 300);
    // The limit covers the whole error output. Quoting the 100000-byte text even once would exceed
    // it many times over.
    EXPECT_LT(run.err.size(), 1200u);
  }
}

}  // namespace
}  // namespace dbe::testing
