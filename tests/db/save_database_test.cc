#include "db/save_database.h"

#include <grp.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <thread>

#include "db/load_database.h"
#include "demo_database.h"
#include "platform/posix_file_system.h"
#include "small_database.h"
#include "testing/fault_injecting_file_system.h"

namespace dbe {
namespace {

using namespace dbe::testing;
using Fault = FaultInjectingFileSystem::Fault;

// Writes object `index` back with its first field's bytes replaced, as the
// editor's "write" does: a new record at the image's end.
void RewriteObject(DataBase& db, std::uint32_t index, const Bytes& first_value) {
  TGXObject object;
  const TRec& rec = db.Recs[index];
  ASSERT_TRUE(DecodeObject(object, *db.DatImage, rec.Offset, rec.Size).ok());
  ASSERT_FALSE(object.Fields.empty());
  object.Fields[0].Bytes = first_value;
  object.Fields[0].Size = static_cast<std::uint32_t>(first_value.size());
  std::uint32_t offset = 0, size = 0;
  ASSERT_TRUE(EncodeObject(object, *db.DatImage, &offset, &size).ok());
  db.Recs[index].Offset = offset;
  db.Recs[index].Size = size;
}

TEST(SaveDataBaseTest, UnchangedPackedDataBaseComesBackByteForByte) {
  TempFolder folder;
  PosixFileSystem fs(folder.path());
  ASSERT_TRUE(WriteDemoDataBase(fs, {.objects = 500, .seed = 3}).ok());
  const auto before = folder.Snapshot();
  DataBase db(fs);
  ASSERT_FALSE(LoadDataBase(db, "")) << db.LoadError.English();
  ASSERT_TRUE(SaveDataBase(db, "").ok());
  EXPECT_EQ(before, folder.Snapshot());
}

TEST(SaveDataBaseTest, SaveRepacksInIndexOrderAndDropsDeadBytes) {
  TempFolder folder;
  SmallDataBase files;
  files.WriteTo(folder);
  PosixFileSystem fs(folder.path());
  DataBase db(fs);
  ASSERT_FALSE(LoadDataBase(db, "")) << db.LoadError.English();
  ASSERT_TRUE(SaveDataBase(db, "").ok());

  // db.dat loses its two leading dead bytes; db.ind its two trailing bytes.
  EXPECT_EQ(Bytes(files.dat.begin() + 2, files.dat.end()), folder.Read("db.dat"));
  const Bytes ind = folder.Read("db.ind");
  ASSERT_EQ(4 + 3 * kRecSize, ind.size());
  const TRec laser = DecodeRec(ind.data() + 4);
  const TRec glider = DecodeRec(ind.data() + 4 + kRecSize);
  const TRec sound = DecodeRec(ind.data() + 4 + 2 * kRecSize);
  EXPECT_EQ(0u, laser.Offset);
  EXPECT_EQ(laser.Size, glider.Offset);
  EXPECT_EQ(laser.Size + glider.Size, sound.Offset);  // a record of size 0
  EXPECT_EQ(kLongName, NameText(glider.Name));
  EXPECT_EQ('d', sound.Name[8]);                // bytes after the NUL of a name survive
  EXPECT_EQ(db.Recs[1].Offset, glider.Offset);  // memory takes the new offsets

  // quest.dat: both index records named the same stretch; each gets a copy.
  EXPECT_EQ(Concat({files.quest_dat, Bytes(files.quest_dat.begin(), files.quest_dat.begin() + 8)}),
            folder.Read("quest.dat"));
}

TEST(SaveDataBaseTest, RecordsAreWrittenInIndexOrderNotFileOrder) {
  TempFolder folder;
  SmallDataBase files;
  const Bytes a = RecordBytes({{1, Text("a")}});
  const Bytes b = RecordBytes({{1, Text("bb")}});
  files.dat = Concat({a, b});
  files.ind = IndexBytes({MakeRec(9, "B", a.size(), b.size()), MakeRec(9, "A", 0, a.size())});
  files.WriteTo(folder);
  PosixFileSystem fs(folder.path());
  DataBase db(fs);
  ASSERT_FALSE(LoadDataBase(db, "")) << db.LoadError.English();
  ASSERT_TRUE(SaveDataBase(db, "").ok());
  EXPECT_EQ(Concat({b, a}), folder.Read("db.dat"));
}

TEST(SaveDataBaseTest, RewrittenObjectTakesItsPlaceAndTheOldCopyIsGone) {
  TempFolder folder;
  SmallDataBase files;
  files.WriteTo(folder);
  PosixFileSystem fs(folder.path());
  DataBase db(fs);
  ASSERT_FALSE(LoadDataBase(db, "")) << db.LoadError.English();
  RewriteObject(db, 0, Text("plasma-cannon.mdl"));
  ASSERT_TRUE(SaveDataBase(db, "").ok());
  ASSERT_FALSE(LoadDataBase(db, "")) << db.LoadError.English();
  const Bytes expected_laser = RecordBytes({{1, Text("plasma-cannon.mdl")}, {2, U32(42)}});
  const Bytes glider = RecordBytes({{3, U32(0x3FC00000)}});
  EXPECT_EQ(Concat({expected_laser, glider}), folder.Read("db.dat"));
}

TEST(SaveDataBaseTest, NothingLoadedIsAnError) {
  TempFolder folder;
  PosixFileSystem fs(folder.path());
  DataBase db(fs);
  EXPECT_FALSE(SaveDataBase(db, "").ok());
  EXPECT_TRUE(folder.Snapshot().empty());
}

// Every file operation of a save fails in turn: once, for good, and as if
// the process died there. Each time the caller gets an error, the next load
// finds all four old files or all four new ones and no temporary file, and
// the data in memory is still good enough for a second try to save it.
TEST(SaveDataBaseTest, EveryFailurePointLeavesAllOldOrAllNewFiles) {
  TempFolder reference;
  SmallDataBase files;
  files.WriteTo(reference);
  const auto old_files = reference.Snapshot();
  {
    PosixFileSystem fs(reference.path());
    DataBase db(fs);
    ASSERT_FALSE(LoadDataBase(db, ""));
    RewriteObject(db, 1, U32(0x40200000));
    ASSERT_TRUE(SaveDataBase(db, "").ok());
  }
  const auto new_files = reference.Snapshot();
  ASSERT_NE(old_files, new_files);

  const struct {
    Fault fault;
    bool for_good;
  } kFaults[] = {{Fault::kIoError, false},
                 {Fault::kIoError, true},
                 {Fault::kNoSpace, true},
                 {Fault::kCrash, true}};
  int points = 0;
  for (const auto& kind : kFaults) {
    for (int n = 1;; ++n) {
      TempFolder folder;
      files.WriteTo(folder);
      PosixFileSystem real(folder.path());
      FaultInjectingFileSystem faulty(real);
      DataBase db(faulty);
      ASSERT_FALSE(LoadDataBase(db, ""));
      RewriteObject(db, 1, U32(0x40200000));
      faulty.Reset();
      faulty.FailAt(n, kind.fault, kind.for_good);
      Status status = SaveDataBase(db, "");
      if (!faulty.fault_hit()) {
        ASSERT_TRUE(status.ok());
        EXPECT_EQ(new_files, folder.Snapshot());
        break;
      }
      ++points;
      const std::string step = faulty.log().back();
      ASSERT_FALSE(status.ok()) << "step " << n << " (" << step << ") failed silently";

      DataBase next(real);
      ASSERT_FALSE(LoadDataBase(next, "")) << step << ": " << next.LoadError.English();
      const auto after = folder.Snapshot();
      EXPECT_TRUE(after == old_files || after == new_files)
          << "step " << n << " (" << step << ") left a mixed data base";

      // The user tries again on a healthy disk: the same data is saved.
      db.Files = &real;
      ASSERT_TRUE(SaveDataBase(db, "").ok()) << step;
      EXPECT_EQ(new_files, folder.Snapshot()) << step;
    }
  }
  std::printf("%d failure points of a save tried\n", points);
  EXPECT_GT(points, 30);
}

bool IsPlainFile(const TempFolder& folder, const std::string& name) {
  struct stat st;
  return ::lstat((folder / name).c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// A downloaded folder may hold links at the names a save writes its new
// files and its journal under. The save writes none of its bytes through
// them: the files they lead to stay as they are, or absent, and the data
// base ends up as plain files.
TEST(SaveDataBaseTest, LinksAtTheNamesOfNewFilesAreNotWrittenThrough) {
  const struct {
    const char* name;
    const char* leads_to;  // in the outside folder
  } kCases[] = {
      {"db.dat.new", "planted.bin"},     {"db.ind.new", "absent.bin"},
      {"quest.dat.new", "planted.bin"},  {"quest.ind.new", "absent.bin"},
      {"db.journal.tmp", "planted.bin"}, {"db.journal", "absent.bin"},
  };
  for (const auto& c : kCases) {
    TempFolder folder;
    TempFolder outside;
    outside.Write("planted.bin", std::string("outside"));
    const auto outside_before = outside.Snapshot();
    SmallDataBase files;
    files.WriteTo(folder);
    PosixFileSystem fs(folder.path());
    DataBase db(fs);
    ASSERT_FALSE(LoadDataBase(db, "")) << db.LoadError.English();
    RewriteObject(db, 0, Text("plasma.mdl"));
    ASSERT_EQ(0, ::symlink((outside / c.leads_to).c_str(), (folder / c.name).c_str()));
    Status status = SaveDataBase(db, "");
    // A link where the journal goes is no record of a save: a save that
    // finds one refuses, the others save.
    if (std::string(c.name) == "db.journal") {
      EXPECT_EQ(0u, status.message().find("db.journal: a symbolic link")) << status.message();
    } else {
      ASSERT_TRUE(status.ok()) << c.name << ": " << status.message();
      EXPECT_EQ((std::set<std::string>{"db.dat", "db.ind", "db.tab", "quest.dat", "quest.ind"}),
                folder.FileNames())
          << c.name;
      for (const std::string& name : DataBaseFileNames()) {
        EXPECT_TRUE(IsPlainFile(folder, name)) << c.name << ": " << name;
      }
      DataBase again(fs);
      EXPECT_FALSE(LoadDataBase(again, "")) << again.LoadError.English();
    }
    EXPECT_EQ(outside_before, outside.Snapshot()) << c.name;
  }
}

// A data-base file that is a symbolic link would become a plain file if a
// new one were put in its place: the save is refused before anything is
// written, and says why.
TEST(SaveDataBaseTest, DataBaseFileThatIsALinkIsRefusedBeforeAnythingIsWritten) {
  for (const std::string& name : DataBaseFileNames()) {
    TempFolder folder;
    TempFolder outside;
    SmallDataBase files;
    files.WriteTo(folder);
    outside.Write("real", folder.Read(name));
    folder.Remove(name);
    ASSERT_EQ(0, ::symlink((outside / "real").c_str(), (folder / name).c_str()));
    const auto before = folder.Snapshot();
    const auto outside_before = outside.Snapshot();
    PosixFileSystem fs(folder.path());
    DataBase db(fs);
    ASSERT_FALSE(LoadDataBase(db, "")) << db.LoadError.English();  // reading through it is fine
    RewriteObject(db, 0, Text("plasma.mdl"));
    Status status = SaveDataBase(db, "");
    EXPECT_EQ(0u, status.message().find(name + " is a symbolic link; the data base was not saved"))
        << status.message();
    EXPECT_EQ(before, folder.Snapshot()) << name;
    EXPECT_EQ(outside_before, outside.Snapshot()) << name;
    struct stat st;
    ASSERT_EQ(0, ::lstat((folder / name).c_str(), &st));
    EXPECT_TRUE(S_ISLNK(st.st_mode)) << name;
  }
}

// Each saved file keeps the permission bits of the file it replaces, and
// its group, whatever the umask says.
TEST(SaveDataBaseTest, SavedFilesKeepTheirModesAndGroup) {
  const mode_t kModes[] = {0600, 0664, 0640, 0604};
  TempFolder folder;
  SmallDataBase files;
  files.WriteTo(folder);
  const auto& names = DataBaseFileNames();
  for (std::size_t i = 0; i < names.size(); ++i) {
    ASSERT_EQ(0, ::chmod((folder / names[i]).c_str(), kModes[i]));
  }
  // Only the superuser may give a file a group it is not in.
  const bool may_set_group = ::geteuid() == 0;
  if (may_set_group) ASSERT_EQ(0, ::chown((folder / "quest.dat").c_str(), -1, 4242));
  PosixFileSystem fs(folder.path());
  DataBase db(fs);
  ASSERT_FALSE(LoadDataBase(db, "")) << db.LoadError.English();
  RewriteObject(db, 0, Text("plasma.mdl"));
  ASSERT_TRUE(SaveDataBase(db, "").ok());
  for (std::size_t i = 0; i < names.size(); ++i) {
    struct stat st;
    ASSERT_EQ(0, ::stat((folder / names[i]).c_str(), &st));
    EXPECT_EQ(kModes[i], st.st_mode & 07777) << names[i];
    if (may_set_group && names[i] == "quest.dat") EXPECT_EQ(4242u, st.st_gid);
  }
}

// Run by root in a folder that belongs to another user, a save leaves the
// files that user's, as the old ones were. A user who may not give files
// away (a member of a shared group saving files another member owns) saves
// all the same, keeps the group and mode where allowed, and is told whose
// the files are now instead of whose.
TEST(SaveDataBaseTest, SavedFilesKeepTheirOwner) {
  if (::geteuid() != 0) GTEST_SKIP() << "only root may give files to another user";
  constexpr uid_t kUser = 65534;
  constexpr gid_t kGroup = 65534;
  const auto& names = DataBaseFileNames();
  {
    TempFolder folder;
    SmallDataBase files;
    files.WriteTo(folder);
    ASSERT_EQ(0, ::chown(folder.path().c_str(), kUser, kGroup));
    for (const std::string& name : names) {
      ASSERT_EQ(0, ::chown((folder / name).c_str(), kUser, kGroup));
    }
    PosixFileSystem fs(folder.path());
    DataBase db(fs);
    ASSERT_FALSE(LoadDataBase(db, "")) << db.LoadError.English();
    RewriteObject(db, 0, Text("plasma.mdl"));
    const Status saved = SaveDataBase(db, "");
    ASSERT_TRUE(saved.ok()) << saved.message();
    for (const std::string& name : names) {
      struct stat st;
      ASSERT_EQ(0, ::stat((folder / name).c_str(), &st));
      EXPECT_EQ(kUser, st.st_uid) << name;
      EXPECT_EQ(kGroup, st.st_gid) << name;
    }
    const Bytes dat = folder.Read("db.dat");
    ASSERT_GE(dat.size(), 19u);
    EXPECT_EQ(Text("plasma.mdl"), Bytes(dat.begin() + 8, dat.begin() + 19));
  }
  // An unprivileged user saving files that belong to someone else: one in
  // the user's own group, the others in root's, which the user cannot give.
  TempFolder folder;
  SmallDataBase files;
  files.WriteTo(folder);
  ASSERT_EQ(0, ::chmod(folder.path().c_str(), 0777));
  constexpr mode_t kModes[] = {0664, 0644, 0646, 0666};
  for (std::size_t i = 0; i < names.size(); ++i) {
    const std::string path = folder / names[i];
    ASSERT_EQ(0, ::chown(path.c_str(), kUser - 1, names[i] == "db.dat" ? kGroup : 0));
    ASSERT_EQ(0, ::chmod(path.c_str(), kModes[i]));
  }
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    if (::setgroups(0, nullptr) != 0 || ::setgid(kGroup) != 0 || ::setuid(kUser) != 0) ::_exit(3);
    PosixFileSystem fs(folder.path());
    DataBase db(fs);
    if (LoadDataBase(db, "")) ::_exit(4);
    RewriteObject(db, 0, Text("plasma.mdl"));
    std::vector<Message> notes;
    if (!SaveDataBase(db, "", &notes).ok()) ::_exit(5);
    std::vector<std::string> expected;
    for (const std::string& name : names) {
      expected.push_back(name +
                         " now belongs to user 65534 instead of user 65533 (only root may "
                         "give a file to another user)");
    }
    std::vector<std::string> said;
    for (const Message& note : notes) said.push_back(note.English());
    ::_exit(said == expected ? 0 : 6);
  }
  int status = 0;
  ASSERT_EQ(child, ::waitpid(child, &status, 0));
  ASSERT_TRUE(WIFEXITED(status));
  ASSERT_EQ(0, WEXITSTATUS(status)) << "3: no such user, 4: no load, 5: not saved, 6: not told";
  for (std::size_t i = 0; i < names.size(); ++i) {
    struct stat st;
    ASSERT_EQ(0, ::stat((folder / names[i]).c_str(), &st));
    EXPECT_EQ(kUser, st.st_uid) << names[i];
    EXPECT_EQ(kGroup, st.st_gid) << names[i];
    EXPECT_EQ(kModes[i], st.st_mode & 07777) << names[i];
  }
  const Bytes dat = folder.Read("db.dat");
  ASSERT_GE(dat.size(), 19u);
  EXPECT_EQ(Text("plasma.mdl"), Bytes(dat.begin() + 8, dat.begin() + 19));
}

// The new files carry those modes from the moment they are created, so a
// save cut short anywhere never leaves a private file's bytes readable by
// others under a temporary name.
TEST(SaveDataBaseTest, NewFilesAreNeverMoreOpenThanTheOldOnes) {
  TempFolder folder;
  SmallDataBase files;
  files.WriteTo(folder);
  for (const std::string& name : DataBaseFileNames()) {
    ASSERT_EQ(0, ::chmod((folder / name).c_str(), 0600));
  }
  PosixFileSystem real(folder.path());
  FaultInjectingFileSystem faulty(real);
  int appends = 0;
  for (int n = 1;; ++n) {
    DataBase db(real);
    ASSERT_FALSE(LoadDataBase(db, ""))
        << db.LoadError.English();  // also clears what the last run left
    RewriteObject(db, 0, Text("plasma.mdl"));
    db.Files = &faulty;
    faulty.Reset();
    faulty.FailAt(n, Fault::kCrash, true);
    (void)SaveDataBase(db, "");
    if (!faulty.fault_hit()) break;
    const std::string step = faulty.log().back();
    if (step.rfind("append ", 0) != 0) continue;
    ++appends;
    struct stat st;
    ASSERT_EQ(0, ::stat((folder / step.substr(7)).c_str(), &st)) << step;
    EXPECT_EQ(0600u, st.st_mode & 07777) << step;
  }
  EXPECT_GE(appends, 4);
}

// While another program holds the folder (a save of its own, or a read),
// a save waits for it a bounded time and then fails as busy, having changed
// nothing: not even the leftovers of an interrupted save are touched.
TEST(SaveDataBaseTest, SaveWhileAnotherProgramHoldsTheFolderChangesNothing) {
  for (LockKind held : {LockKind::kExclusive, LockKind::kShared}) {
    TempFolder folder;
    SmallDataBase files;
    files.WriteTo(folder);
    PosixFileSystem fs(folder.path());
    DataBase db(fs);
    ASSERT_FALSE(LoadDataBase(db, "")) << db.LoadError.English();
    RewriteObject(db, 0, Text("plasma.mdl"));
    folder.Write("db.dat.new", std::string("left by a save that was cut short"));
    const auto before = folder.Snapshot();

    PosixFileSystem other(folder.path());
    std::unique_ptr<FolderLock> lock;
    ASSERT_TRUE(other.LockFolder("", held, &lock).ok());
    fs.set_lock_wait(std::chrono::milliseconds(50));
    const std::vector<TRec> recs = db.Recs;
    Status status = SaveDataBase(db, "");
    EXPECT_TRUE(status.busy()) << status.message();
    EXPECT_EQ(0u, status.message().find("the data base is being changed by another program"));
    EXPECT_EQ(before, folder.Snapshot());
    EXPECT_EQ(recs[0].Offset, db.Recs[0].Offset);  // memory is ready for another try

    lock.reset();
    ASSERT_TRUE(SaveDataBase(db, "").ok());
    DataBase saved(fs);
    ASSERT_FALSE(LoadDataBase(saved, "")) << saved.LoadError.English();
    EXPECT_FALSE(folder.Exists("db.dat.new"));
  }
}

// Two programs that each load, change one object and save under the
// folder's lock take turns: both changes are on disk at the end.
TEST(SaveDataBaseTest, TwoProgramsSavingAtOnceBothLand) {
  TempFolder folder;
  {
    PosixFileSystem fs(folder.path());
    ASSERT_TRUE(WriteDemoDataBase(fs, {.objects = 300, .seed = 5}).ok());
  }
  const auto change = [&](std::uint32_t index, std::uint32_t value, Status* result) {
    PosixFileSystem fs(folder.path());
    fs.set_lock_wait(std::chrono::seconds(120));
    std::unique_ptr<FolderLock> lock;
    *result = fs.LockFolder("", LockKind::kExclusive, &lock);
    if (!result->ok()) return;
    DataBase db(fs);
    if (LoadDataBase(db, "")) {
      *result = Status::Error(Message::Plain(db.LoadError.English()));
      return;
    }
    RewriteObject(db, index, U32(value));
    *result = SaveDataBase(db, "");
  };
  for (std::uint32_t round = 1; round <= 5; ++round) {
    Status first, second;
    std::thread a(change, 0, round, &first);
    std::thread b(change, 1, 100 + round, &second);
    a.join();
    b.join();
    ASSERT_TRUE(first.ok()) << first.message();
    ASSERT_TRUE(second.ok()) << second.message();
    PosixFileSystem fs(folder.path());
    DataBase db(fs);
    ASSERT_FALSE(LoadDataBase(db, "")) << db.LoadError.English();
    for (const auto& [index, value] : {std::pair{0u, round}, std::pair{1u, 100 + round}}) {
      TGXObject object;
      ASSERT_TRUE(
          DecodeObject(object, *db.DatImage, db.Recs[index].Offset, db.Recs[index].Size).ok());
      EXPECT_EQ(U32(value), object.Fields[0].Bytes) << "round " << round << ", object " << index;
    }
  }
}

}  // namespace
}  // namespace dbe
