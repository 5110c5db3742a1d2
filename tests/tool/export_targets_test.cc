// Where `export --output` (and `diff --patch`) may write: through to what the user names (a
// pipe, a device, a link's plain file), never putting a plain file in place
// of something that is not one, and never over a file of any data base.
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <thread>

#include "tool_fixture.h"

namespace dbe::testing {
namespace {

namespace fs = std::filesystem;

std::string AsString(const Bytes& bytes) { return std::string(bytes.begin(), bytes.end()); }

std::string ReadPath(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Every entry below the folder with what it is: links and pipes are listed
// as such, files with their content.
std::map<std::string, std::string> Entries(const std::string& folder) {
  std::map<std::string, std::string> entries;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    const std::string name = entry.path().lexically_relative(folder).string();
    if (entry.is_symlink()) {
      entries[name] = "link to " + fs::read_symlink(entry.path()).string();
    } else if (entry.is_fifo()) {
      entries[name] = "pipe";
    } else if (entry.is_regular_file()) {
      entries[name] = ReadPath(entry.path());
    } else {
      entries[name] = "folder";
    }
  }
  return entries;
}

TEST(ExportTargetsTest, EachKindOfTargetIsWrittenThroughOrRefused) {
  DemoFolder demo(30, 7);
  DemoFolder other(20, 8);
  ASSERT_EQ(other.Run({"rollback", "create"}).status, 0);
  other.folder().Write("Options.ini", std::string("default\r\n"));
  TempFolder elsewhere;
  elsewhere.Write("old.json", std::string("old content"));
  const std::string exported = demo.Run({"export"}).out;
  ASSERT_FALSE(exported.empty());
  const std::string o = other.path();

  const struct {
    const char* what;
    std::function<void()> setup;
    std::string target;
    bool written;
    std::string file;  // where the export lands, when written
  } kCases[] = {
      {"a new plain file", [] {}, "new.json", true, demo.folder() / "new.json"},
      {"a plain file elsewhere", [] {}, elsewhere / "old.json", true, elsewhere / "old.json"},
      {"a link to a plain file",
       [&] { fs::create_symlink(elsewhere / "old.json", demo.folder() / "link.json"); },
       "link.json", true, elsewhere / "old.json"},
      {"a link that leads nowhere yet",
       [&] { fs::create_symlink(elsewhere / "later.json", demo.folder() / "later.json"); },
       "later.json", true, elsewhere / "later.json"},
      {"a link to another folder's index",
       [&] { fs::create_symlink(other.folder() / "db.ind", demo.folder() / "index.json"); },
       "index.json", false, ""},
      {"a link to another folder's archive",
       [&] { fs::create_symlink(other.folder() / "Backup/Backup0000.stb", elsewhere / "a.json"); },
       elsewhere / "a.json", false, ""},
      {"a folder", [] {}, elsewhere.path(), false, ""},
  };
  // Another folder's data-base files, however spelt, existing or not.
  const std::string other_names[] = {
      o + "/db.dat",
      o + "/DB.IND",
      o + "/./quest.dat",
      o + "//quest.ind",
      o + "/sub/../db.tab",
      o + "/Options.ini",
      o + "/options.INI",
      o + "/Backup.ini",
      o + "/Backup/Backup0000.stb",
      o + "/Backup/x.STB",
      o + "/db.journal",
      o + "/db.dat.new",
      elsewhere / "db.tab",
      elsewhere / "QUEST.DAT",
      "../" + fs::path(o).filename().string() + "/db.ind",
  };

  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    c.setup();
    const auto other_before = Entries(other.path());
    const auto here_before = Entries(demo.path());
    const ToolRun run = demo.Run({"export", "--output", c.target});
    EXPECT_EQ(run.status, c.written ? 0 : 2) << run.err;
    EXPECT_EQ(Entries(other.path()), other_before);
    if (c.written) {
      EXPECT_EQ(ReadPath(c.file), exported);
    } else {
      EXPECT_EQ(Entries(demo.path()), here_before);
    }
    // Links stay links; no temporary file is left anywhere.
    for (const auto& folder : {demo.path(), elsewhere.path()}) {
      for (const auto& [name, what] : Entries(folder)) {
        EXPECT_EQ(name.find("dbtool-part"), std::string::npos) << name;
      }
    }
  }
  EXPECT_TRUE(fs::is_symlink(demo.folder() / "link.json"));
  EXPECT_TRUE(fs::is_symlink(demo.folder() / "later.json"));

  const auto other_before = Entries(other.path());
  for (const std::string& target : other_names) {
    SCOPED_TRACE(target);
    const ToolRun run = demo.Run({"export", "--output", target});
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find("a file of the data base"), std::string::npos) << run.err;
    EXPECT_EQ(Entries(other.path()), other_before);
  }
}

// A patch that diff writes is an output the user names like the export's:
// it is refused over a file of a data base, here or in the other folder.
TEST(ExportTargetsTest, APatchIsNeverWrittenOverADataBaseFile) {
  DemoFolder demo(30, 7);
  DemoFolder other(20, 8);
  const auto here_before = Entries(demo.path());
  const auto other_before = Entries(other.path());
  for (const std::string& target :
       {std::string("db.ind"), std::string("./Quest.Dat"), other.path() + "/db.dat"}) {
    SCOPED_TRACE(target);
    const ToolRun run = demo.Run({"diff", other.path(), "--patch", target});
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find("a file of the data base; the patch was not written"),
              std::string::npos)
        << run.err;
    EXPECT_EQ(Entries(demo.path()), here_before);
    EXPECT_EQ(Entries(other.path()), other_before);
  }
  EXPECT_EQ(demo.Run({"diff", other.path(), "--patch", "mod.jsonl"}).status, 0);
}

TEST(ExportTargetsTest, APipeIsWrittenToAndStaysAPipe) {
  DemoFolder demo(30, 7);
  const std::string exported = demo.Run({"export"}).out;
  TempFolder scratch;
  const std::string pipe = scratch / "pipe";
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  ASSERT_EQ(::symlink(pipe.c_str(), (scratch / "to-pipe").c_str()), 0);
  for (const std::string& target : {pipe, scratch / "to-pipe"}) {
    SCOPED_TRACE(target);
    std::string read;
    std::thread reader([&] { read = ReadPath(pipe); });
    const ToolRun run = demo.Run({"export", "--output", target});
    reader.join();
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(read, exported);
    EXPECT_TRUE(fs::is_fifo(pipe));
    EXPECT_EQ(Entries(scratch.path()).size(), 2u)
        << ::testing::PrintToString(Entries(scratch.path()));
  }
}

// The process's own standard output, a pipe or a file, is written as
// "> /dev/stdout" would, and never replaced.
TEST(ExportTargetsTest, DevStdoutIsTheProcessesOwnOutput) {
  DemoFolder demo(30, 7);
  const std::string exported = demo.Run({"export"}).out;
  const std::string command =
      std::string(DBTOOL_BINARY) + " -C '" + demo.path() + "' export --output /dev/stdout";
  FILE* pipe = ::popen(command.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::string read;
  char buffer[1 << 14];
  for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) {
    read.append(buffer, got);
  }
  EXPECT_EQ(::pclose(pipe), 0);
  EXPECT_EQ(read, exported);

  TempFolder scratch;
  scratch.Write("out.json", std::string(exported.size() + 100, 'x'));
  struct stat before;
  ASSERT_EQ(::stat((scratch / "out.json").c_str(), &before), 0);
  ASSERT_EQ(std::system((command + " > '" + scratch / "out.json" + "'").c_str()), 0);
  struct stat after;
  ASSERT_EQ(::stat((scratch / "out.json").c_str(), &after), 0);
  EXPECT_EQ(after.st_ino, before.st_ino);
  EXPECT_EQ(AsString(scratch.Read("out.json")), exported);
  EXPECT_EQ(Entries(scratch.path()).size(), 1u);
}

// /dev/null is tried only where a mistake cannot harm the machine's own: in a
// private mount namespace, over a /dev of its own.
TEST(ExportTargetsTest, DevNullStaysADevice) {
  DemoFolder demo(30, 7);
  enum : int { kPassed = 0, kNoNamespace = 77, kFailedToRun = 3, kReplaced = 4 };
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    if (::unshare(CLONE_NEWNS) != 0 ||
        ::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        ::mount("tmpfs", "/dev", "tmpfs", 0, "size=64k") != 0 ||
        ::mknod("/dev/null", S_IFCHR | 0666, ::makedev(1, 3)) != 0) {
      ::_exit(kNoNamespace);
    }
    const ToolRun run = demo.Run({"export", "--output", "/dev/null"});
    struct stat st;
    if (::lstat("/dev/null", &st) != 0 || !S_ISCHR(st.st_mode)) ::_exit(kReplaced);
    ::_exit(run.status == 0 ? kPassed : kFailedToRun);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  if (WEXITSTATUS(status) == kNoNamespace) {
    GTEST_SKIP() << "no private mount namespace can be made here (it needs root or user "
                    "namespaces)";
  }
  EXPECT_EQ(WEXITSTATUS(status), kPassed);
}

}  // namespace
}  // namespace dbe::testing
