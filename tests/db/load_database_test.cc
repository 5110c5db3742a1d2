/*
 * Checks LoadDataBase on real folders with small files, from a clean load to missing, damaged,
 * oversized and locked files. LoadDataBase returns true when it failed, and the reason is then in
 * LoadError and LoadErrorKind. The steps run in a fixed order: the dictionary's name from
 * Options.ini has to be known before db.tab or its replacement is read, and the quest files come
 * last. What a failed load leaves in the DataBase depends on the step it reached, so several tests
 * fill the object beforehand and look at what is left.
 */
#include "db/load_database.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "platform/posix_file_system.h"
#include "platform/quoted_text.h"
#include "small_database.h"
#include "testing/db_bytes.h"

namespace dbe {
namespace {

using namespace dbe::testing;

TEST(LoadDataBaseTest, LoadsTheFiveFiles) {
  TempFolder folder;
  SmallDataBase files;
  files.WriteTo(folder);
  PosixFileSystem fs(folder.path());
  DataBase db(fs);
  ASSERT_FALSE(LoadDataBase(db, "")) << db.LoadError.English();
  EXPECT_TRUE(db.LoadError.empty());
  ASSERT_TRUE(db.DatImage.has_value());
  EXPECT_EQ(files.dat.size(), db.DatImage->Size());
  ASSERT_EQ(3u, db.RecCount());
  ASSERT_EQ(3u, db.Recs.size());
  // A load puts the records into view in file order, so that position i shows record i.
  EXPECT_EQ(std::vector<std::uint32_t>({0, 1, 2}), db.ViewIndex);
  EXPECT_EQ(3u, db.TextLink.size());
  EXPECT_EQ("Laser", NameText(db.Recs[0].Name));
  EXPECT_EQ(kLongName, NameText(db.Recs[1].Name));
  EXPECT_EQ("Sound", NameText(db.Recs[2].Name));
  // "Sound" and its NUL take the bytes 0 to 5, so byte 6 is the first one that NameText does not
  // show.
  EXPECT_EQ('o', db.Recs[2].Name[6]);  // the bytes after the NUL are kept
  EXPECT_EQ(3u, db.FieldList.Count());
  EXPECT_EQ(2u, db.QuestCount());
  ASSERT_TRUE(db.QuestImage.has_value());
  EXPECT_EQ(files.quest_dat.size(), db.QuestImage->Size());
  EXPECT_FALSE(db.DbLoaded);  // the caller decides that
}

TEST(LoadDataBaseTest, EmptyIndexesLoad) {
  TempFolder folder;
  SmallDataBase files;
  // A file of just the count 0 is a whole index, so the load succeeds with no records and not with
  // an error.
  files.ind = U32(0);
  files.quest_ind = U32(0);
  files.WriteTo(folder);
  PosixFileSystem fs(folder.path());
  DataBase db(fs);
  ASSERT_FALSE(LoadDataBase(db, "")) << db.LoadError.English();
  EXPECT_EQ(0u, db.RecCount());
  EXPECT_TRUE(db.Recs.empty());
  EXPECT_TRUE(db.ViewIndex.empty());
  EXPECT_EQ(0u, db.QuestCount());
}

TEST(LoadDataBaseTest, NamesInOtherLetterCaseAreFound) {
  TempFolder folder;
  SmallDataBase files;
  folder.Write("DB.DAT", files.dat);
  folder.Write("Db.Ind", files.ind);
  folder.Write("QUEST.DAT", files.quest_dat);
  folder.Write("Quest.ind", files.quest_ind);
  folder.Write("DB.TAB", files.tab);
  PosixFileSystem fs(folder.path());
  DataBase db(fs);
  EXPECT_FALSE(LoadDataBase(db, "")) << db.LoadError.English();
  EXPECT_EQ(3u, db.RecCount());
}

// A file that cannot be read stops the load there; what earlier steps did
// stays, the rest is as before the load.
TEST(LoadDataBaseTest, MissingFileStopsTheLoadAtItsStep) {
  // The steps stand in the order in which the load takes them, since the checks below compare them
  // with < and >.
  enum Step { kDat, kInd, kTab, kQuestDat, kQuestInd };
  const struct {
    const char* file;
    Step step;
  } kCases[] = {{"db.dat", kDat},
                {"db.ind", kInd},
                {"db.tab", kTab},
                {"quest.dat", kQuestDat},
                {"quest.ind", kQuestInd}};
  for (const auto& c : kCases) {
    TempFolder folder;
    SmallDataBase files;
    files.WriteTo(folder);
    folder.Remove(c.file);
    PosixFileSystem fs(folder.path());
    DataBase db(fs);
    // The counts differ from those of the files (1 and 3 records, 9 and 3 fields, 4 and 2 quests),
    // so each check can tell an old value from a loaded one.
    db.Recs.resize(1);
    db.ViewIndex = {7};
    db.TextLink = {5};
    db.FieldList.Items.resize(9);
    db.QuestRecs.resize(4);
    db.DatImage.emplace();
    ASSERT_TRUE(LoadDataBase(db, "")) << c.file;
    EXPECT_EQ(0u, db.LoadError.English().find(c.file)) << db.LoadError.English();
    // The old image is dropped as soon as db.dat fails, unlike the records and fields, which stay
    // until their own file was read.
    EXPECT_EQ(c.step > kDat, db.DatImage.has_value()) << c.file;
    EXPECT_EQ(c.step > kInd ? 3u : 1u, db.RecCount()) << c.file;
    // The view changes together with the records, so its positions do not point past the end of
    // Recs.
    EXPECT_EQ(c.step > kInd ? 3u : 1u, db.ViewIndex.size()) << c.file;
    EXPECT_EQ(c.step > kTab ? 3u : 9u, db.FieldList.Count()) << c.file;
    EXPECT_EQ(c.step >= kQuestDat, db.QuestImage.has_value()) << c.file;
    // A missing quest.dat leaves an image that is there but empty, whereas a missing db.dat leaves
    // none.
    if (c.step == kQuestDat) EXPECT_EQ(0u, db.QuestImage->Size());
    if (c.step == kQuestInd) EXPECT_EQ(files.quest_dat.size(), db.QuestImage->Size());
    // quest.ind is the last step, so the old quest records survive a failure at any of the five
    // files.
    EXPECT_EQ(4u, db.QuestCount()) << c.file;
  }
}

TEST(LoadDataBaseTest, TextLinksKeepTheirValuesUpToTheNewLength) {
  TempFolder folder;
  SmallDataBase files;
  files.WriteTo(folder);
  PosixFileSystem fs(folder.path());
  DataBase db(fs);
  // Two links for what will be three records: the load keeps 11 and 12 and adds a 0 for the third.
  db.TextLink = {11, 12};
  ASSERT_FALSE(LoadDataBase(db, ""));
  EXPECT_EQ(std::vector<std::uint32_t>({11, 12, 0}), db.TextLink);

  folder.Write("db.ind", IndexBytes({MakeRec(9, "Laser", 2, 0)}));
  // Three positions for an index that now has one record. Unlike the links, the view is not cut to
  // its first value, 2, but starts again at 0.
  db.ViewIndex = {2, 1, 0};
  ASSERT_FALSE(LoadDataBase(db, ""));
  EXPECT_EQ(std::vector<std::uint32_t>({11}), db.TextLink);
  EXPECT_EQ(std::vector<std::uint32_t>({0}), db.ViewIndex);
}

TEST(LoadDataBaseTest, OptionsIniChoosesTheDictionary) {
  // Only the first line counts, and it ends at a line end or a NUL. An empty line or the exact
  // word "default" gives db.tab; other text, even "Default" or a blank in front, is taken as a
  // file name.
  const struct {
    const char* what;
    std::string options;  // "<none>" for no file
    const char* expected;
  } kCases[] = {
      {"absent", "<none>", "db.tab"},
      {"empty", "", "db.tab"},
      {"default", "default", "db.tab"},
      {"default and a line end", "default\r\nother.tab", "db.tab"},
      {"other file with more lines", "other.tab\r\nignored", "other.tab"},
      {"line ends at NUL", std::string("other.tab\0x", 11), "other.tab"},
      {"letter case differs", "Default", "Default"},
      {"blank in front", " default", " default"},
      {"starts with a line end", "\nother.tab", "db.tab"},
  };
  for (const auto& c : kCases) {
    TempFolder folder;
    // No file and an empty file are separate cases, so the missing file needs a marker of its own.
    if (c.options != "<none>") folder.Write("Options.ini", c.options);
    PosixFileSystem fs(folder.path());
    std::string dictionary;
    ASSERT_TRUE(ChooseDictionaryFile(fs, "", &dictionary).ok()) << c.what;
    EXPECT_EQ(c.expected, dictionary) << c.what;
  }
}

// Only a missing Options.ini means "use db.tab": one that is there but
// cannot be read fails the load, naming it, rather than loading the data
// base with another dictionary than the user chose.
TEST(LoadDataBaseTest, OptionsIniThatCannotBeReadFailsTheLoad) {
  const struct {
    const char* what;
    std::function<bool(const TempFolder&)> make;  // false: the case cannot be made here
    const char* reason;
  } kCases[] = {
      {"a folder at its name",
       [](const TempFolder& folder) {
         // The name exists but cannot be read as a file, which must not be taken for a missing
         // Options.ini.
         std::filesystem::create_directory(folder / "Options.ini");
         return true;
       },
       "Options.ini: not a file"},
      {"no permission to read it",
       [](const TempFolder& folder) {
         // The superuser reads any file, so the case cannot be made as root.
         if (::geteuid() == 0) return false;
         folder.Write("Options.ini", std::string("other.tab"));
         std::filesystem::permissions(folder / "Options.ini", std::filesystem::perms::none);
         return true;
       },
       "Options.ini: cannot open: permission denied"},
  };
  for (const auto& c : kCases) {
    TempFolder folder;
    SmallDataBase files;
    files.WriteTo(folder);
    if (!c.make(folder)) continue;
    const std::vector<std::string> names = {"db.dat", "db.ind", "quest.dat", "quest.ind", "db.tab"};
    // Taken before the load, to show that the failed load leaves the five files as they were.
    const auto before = folder.ReadFiles(names);
    PosixFileSystem fs(folder.path());
    DataBase db(fs);
    ASSERT_TRUE(LoadDataBase(db, "")) << c.what;
    EXPECT_EQ(0u, db.LoadError.English().find(c.reason))
        << c.what << ": " << db.LoadError.English();
    EXPECT_NE(std::string::npos,
              db.LoadError.English().find("Options.ini chooses the field dictionary"))
        << db.LoadError.English();
    // The load fails before a dictionary is read, so the list is still the empty one of a new
    // DataBase.
    EXPECT_EQ(0u, db.FieldList.Count()) << c.what;
    EXPECT_EQ(before, folder.ReadFiles(names)) << c.what;
    // On failure the output is emptied, so a caller cannot go on with a name from an earlier call.
    std::string dictionary = "unchanged";
    EXPECT_FALSE(ChooseDictionaryFile(fs, "", &dictionary).ok()) << c.what;
    EXPECT_EQ("", dictionary) << c.what;
    std::filesystem::permissions(folder / "Options.ini", std::filesystem::perms::owner_all);
  }
}

TEST(LoadDataBaseTest, DictionaryNamedInOptionsIniIsReadAndMustExist) {
  TempFolder folder;
  SmallDataBase files;
  files.WriteTo(folder);
  // The name uses a backslash while the file is written with a slash below, so the separator has
  // to be understood in both forms.
  folder.Write("Options.ini", std::string("fields\\other.tab\r\n"));
  folder.Write("fields/other.tab", DictionaryBytes(0, {{"Only", 1}}));
  PosixFileSystem fs(folder.path());
  DataBase db(fs);
  ASSERT_FALSE(LoadDataBase(db, "")) << db.LoadError.English();
  EXPECT_EQ(1u, db.FieldList.Count());

  // With a capital letter this is not the word that means db.tab but the name of a file, and no
  // such file is in the folder.
  folder.Write("Options.ini", std::string("Default"));
  EXPECT_TRUE(LoadDataBase(db, ""));
  EXPECT_EQ(0u, db.LoadError.English().find("Default: cannot open")) << db.LoadError.English();
}

// The editor never writes its dictionary, but every save rewrites the four
// data-base files: a dictionary that is one of them would be overwritten by
// the next save, leaving a data base that no longer loads.
TEST(LoadDataBaseTest, DictionaryThatIsADataBaseFileIsRefused) {
  const struct {
    const char* what;
    std::string options;
    const char* replaced;
  } kCases[] = {
      {"by its name", "quest.ind", "quest.ind"},
      {"in other letter case", "DB.IND", "db.ind"},
      {"through a dot folder", ".\\db.dat", "db.dat"},
      {"through a link", "fields.tab", "quest.dat"},
      {"by its full path", "<folder>/quest.ind", "quest.ind"},
      {"db.tab itself a link", "", "quest.ind"},
  };
  for (const auto& c : kCases) {
    TempFolder folder;
    SmallDataBase files;
    files.WriteTo(folder);
    // The link is made for each case but matters only where Options.ini names fields.tab; the
    // check has to follow it to quest.dat, as the names alone do not match.
    std::filesystem::create_symlink(folder.path() + "/quest.dat", folder.path() + "/fields.tab");
    std::string options = c.options;
    // The folder's path is known only at run time, so the 8 characters of the marker are replaced
    // by it here.
    if (options.starts_with("<folder>")) options.replace(0, 8, folder.path());
    // Empty options stand for a folder without Options.ini, where the default db.tab is itself the
    // link. The variable is then set to db.tab just for the expected message.
    if (options.empty()) {
      folder.Remove("db.tab");
      std::filesystem::create_symlink(folder.path() + "/quest.ind", folder.path() + "/db.tab");
      options = "db.tab";
    } else {
      folder.Write("Options.ini", options);
    }
    // Taken after the links and Options.ini are in place, so a later difference can only come from
    // the load.
    const auto before = folder.Snapshot();
    PosixFileSystem fs(folder.path());
    DataBase db(fs);
    ASSERT_TRUE(LoadDataBase(db, "")) << c.what;
    // The message quotes the name as it was chosen and then the data-base file behind it, for
    // example "DB.IND" followed by "(db.ind)".
    EXPECT_EQ(db.LoadError.English(),
              options + ": the field dictionary is a file of the data base itself (" + c.replaced +
                  "), and a save would overwrite it")
        << c.what;
    EXPECT_EQ(folder.Snapshot(), before) << c.what;
  }
}

// Counts and offsets are checked against the files that back them; each bad
// file gets a sentence naming the file, the record and the problem.
TEST(LoadDataBaseTest, DamagedIndexesFailWithAClearReason) {
  // The 5000 is followed by a whole index of one record, whose own count adds 4 bytes; that still
  // makes one whole record. In the last case 8 + 4294967295 is 4294967303. In 32 bits the sum
  // would be 7 and seem to lie inside the file, so it has to be made in 64 bits.
  const struct {
    const char* what;
    const char* file;
    Bytes index;
    const char* reason;
  } kCases[] = {
      {"no count", "db.ind", Bytes{1, 0}, "db.ind: 2 bytes, too short"},
      {"count beyond the file", "db.ind", Concat({U32(5000), IndexBytes({MakeRec(9, "A", 0, 1)})}),
       "db.ind: count 5000 but only 1 records in the file"},
      {"count of 4294967295", "quest.ind", U32(0xFFFFFFFF),
       "quest.ind: count 4294967295 but only 0 records"},
      {"record past the image", "db.ind", IndexBytes({MakeRec(9, "Far", 40, 30)}),
       "db.ind: record 0 \"Far\" names bytes 40 to 70 of db.dat, which holds only"},
      {"offset plus size wraps", "quest.ind",
       IndexBytes({MakeRec(0, "A", 0, 1), MakeRec(0, "Wrap", 8, 0xFFFFFFFF)}),
       "quest.ind: record 1 \"Wrap\" names bytes 8 to 4294967303 of quest.dat"},
  };
  for (const auto& c : kCases) {
    TempFolder folder;
    SmallDataBase files;
    files.WriteTo(folder);
    folder.Write(c.file, c.index);
    PosixFileSystem fs(folder.path());
    DataBase db(fs);
    ASSERT_TRUE(LoadDataBase(db, "")) << c.what;
    EXPECT_NE(std::string::npos, db.LoadError.English().find(c.reason))
        << c.what << ": " << db.LoadError.English();
  }
}

// The highest resident memory of this process so far, in bytes.
std::int64_t PeakResidentBytes() {
  struct rusage usage;
  ::getrusage(RUSAGE_SELF, &usage);
  // Linux gives ru_maxrss in units of 1024 bytes.
  return static_cast<std::int64_t>(usage.ru_maxrss) * 1024;
}

// Appends a hole of `bytes` zero bytes that take no disk space.
void AppendHole(const TempFolder& folder, const std::string& name, std::uint64_t bytes) {
  const std::string path = folder / name;
  std::filesystem::resize_file(path, std::filesystem::file_size(path) + bytes);
}

// Writes behind what the file holds already, so that real bytes can follow a hole.
void Append(const TempFolder& folder, const std::string& name, const Bytes& bytes) {
  std::ofstream out(folder / name, std::ios::binary | std::ios::app);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
}

// Index files and the dictionary are read only as far as their counts
// reach: gigabytes after the last record, or skipped before the first
// description, are neither read nor held.
TEST(LoadDataBaseTest, MemoryFollowsTheCountsNotTheFileLengths) {
  constexpr std::uint64_t kGiB = 1ull << 30;
  const struct {
    const char* what;
    std::function<void(const TempFolder&)> grow;
  } kCases[] = {
      {"db.ind of 2,000 records with a 3 GiB tail",
       [](const TempFolder& f) {
         std::vector<TRec> recs(2000, MakeRec(9, "Laser", 2, 0));
         f.Write("db.ind", IndexBytes(recs));
         AppendHole(f, "db.ind", 3 * kGiB);
       }},
      {"quest.ind with a 3 GiB tail",
       [](const TempFolder& f) { AppendHole(f, "quest.ind", 3 * kGiB); }},
      {"db.tab with a 3 GiB tail", [](const TempFolder& f) { AppendHole(f, "db.tab", 3 * kGiB); }},
      {"db.tab with 2 GiB of leading entries",
       [](const TempFolder& f) {
         // The division may round down, so the hole below is made from the number of entries and
         // not from 2 GiB. Otherwise the descriptions would not begin where the leading entries
         // end.
         const std::uint32_t leading = static_cast<std::uint32_t>(2 * kGiB / kLeadingEntrySize);
         const Bytes full = DictionaryBytes(0, {{"Model", 0}, {"Damage", 1}, {"Speed", 2}});
         // The header holds the two counts, leading entries first and then the 3 descriptions. The
         // hole provides the entries, and the descriptions are appended last.
         f.Write("db.tab", Concat({U32(leading), U32(3)}));
         AppendHole(f, "db.tab", std::uint64_t{leading} * kLeadingEntrySize);
         // The header of the complete dictionary is left out, because the file already has one
         // with the larger leading count.
         Append(f, "db.tab", Bytes(full.begin() + kFieldListHeaderSize, full.end()));
       }},
  };
  for (const auto& c : kCases) {
    TempFolder folder;
    SmallDataBase files;
    files.WriteTo(folder);
    c.grow(folder);
    PosixFileSystem fs(folder.path());
    DataBase db(fs);
    // The peak does not fall again, so the difference to the value after the load is memory that
    // the load needed beyond what was used before.
    const std::int64_t peak_before = PeakResidentBytes();
    ASSERT_FALSE(LoadDataBase(db, "")) << c.what << ": " << db.LoadError.English();
    // The limit is 256 MiB, far below the 2 or 3 GiB that each case adds to a file, so reading a
    // tail into memory would break it.
    EXPECT_LT(PeakResidentBytes() - peak_before, std::int64_t{256} << 20) << c.what;
    EXPECT_EQ(3u, db.FieldList.Count()) << c.what;
    // With the 2 GiB of leading entries this also proves that the skip ends at the right byte: a
    // wrong distance would give a name of zero bytes or a piece of one.
    EXPECT_EQ("Damage", NameText(db.FieldList.Items[1].Name)) << c.what;
    EXPECT_EQ(2u, db.QuestCount()) << c.what;
  }
}

// The dictionary's name is the first line of Options.ini, of any length: a
// message quotes only its start.
TEST(LoadDataBaseTest, LongOptionsLineIsQuotedShortInTheMessage) {
  std::string dots;
  // 400 times "./" makes 800 bytes that lead back to the same folder. The line is long and still
  // names a real file, so the load gets past the opening.
  for (int i = 0; i < 400; ++i) dots += "./";
  const struct {
    const char* what;
    std::string line;
    const char* reason;
  } kCases[] = {
      {"names no file", std::string(100000, 'x'), ": cannot open"},
      {"names a data-base file", dots + "quest.ind", ": the field dictionary is a file of"},
      {"names a damaged dictionary", dots + "short.tab", ": too short for a field dictionary"},
  };
  for (const auto& c : kCases) {
    TempFolder folder;
    SmallDataBase files;
    files.WriteTo(folder);
    folder.Write("short.tab", Bytes{1, 2, 3});
    folder.Write("Options.ini", c.line + "\r\n");
    PosixFileSystem fs(folder.path());
    DataBase db(fs);
    ASSERT_TRUE(LoadDataBase(db, "")) << c.what;
    // The message begins with the first kMaxQuotedBytes bytes of the line, then three dots, then
    // the reason.
    EXPECT_EQ(0u, db.LoadError.English().find(c.line.substr(0, kMaxQuotedBytes) + "..." + c.reason))
        << c.what << ": " << db.LoadError.English().substr(0, 300);
    // The prefix of dots alone has 800 bytes, so a message that quoted the whole line could not
    // stay under 400.
    EXPECT_LT(db.LoadError.English().size(), 400u) << c.what;
  }
}

// A load reads while no save can put files in place: while another
// program holds the folder to itself, the load waits, then fails as busy
// and leaves what was loaded before.
TEST(LoadDataBaseTest, LoadWhileAnotherProgramSavesFailsAsBusy) {
  TempFolder folder;
  SmallDataBase files;
  files.WriteTo(folder);
  PosixFileSystem fs(folder.path());
  DataBase db(fs);
  ASSERT_FALSE(LoadDataBase(db, "")) << db.LoadError.English();

  // A second file system object on the same folder plays the other program; its lock counts
  // against the loads made through fs.
  PosixFileSystem other(folder.path());
  std::unique_ptr<FolderLock> lock;
  ASSERT_TRUE(other.LockFolder("", LockKind::kExclusive, &lock).ok());
  // The load waits this long for the folder before it gives up, so a short wait keeps the test
  // quick.
  fs.set_lock_wait(std::chrono::milliseconds(50));
  ASSERT_TRUE(LoadDataBase(db, ""));
  // Busy is a kind of its own, which lets a caller tell a folder in use from damaged files.
  EXPECT_EQ(Status::Kind::kBusy, db.LoadErrorKind);
  EXPECT_EQ(0u, db.LoadError.English().find("the data base is being changed by another program"));
  // The lock is asked for before the first step, so even the image of db.dat is kept, which a
  // failure at db.dat itself would drop.
  EXPECT_EQ(3u, db.RecCount());
  ASSERT_TRUE(db.DatImage.has_value());

  // Readers share the folder.
  lock.reset();
  ASSERT_TRUE(other.LockFolder("", LockKind::kShared, &lock).ok());
  EXPECT_FALSE(LoadDataBase(db, "")) << db.LoadError.English();
  // A load that works also clears the busy state left by the one before.
  EXPECT_EQ(Status::Kind::kOk, db.LoadErrorKind);
}

// A command may hold the folder's lock around its load. Under an exclusive
// lock the load finishes an interrupted save as well; under a shared one
// it reads, but it cannot finish an interrupted save and says so, without
// waiting on its own caller.
TEST(LoadDataBaseTest, LoadUnderTheLockOfItsCaller) {
  // Only a leftover under a shared lock fails: finishing the save changes files, and a shared lock
  // does not allow that.
  const struct {
    LockKind held;
    bool leftover;
    bool loads;
  } kCases[] = {
      {LockKind::kExclusive, false, true},
      {LockKind::kExclusive, true, true},
      {LockKind::kShared, false, true},
      {LockKind::kShared, true, false},
  };
  for (const auto& c : kCases) {
    TempFolder folder;
    SmallDataBase files;
    files.WriteTo(folder);
    // A file with this name is taken as the trace of a save that did not finish.
    if (c.leftover) folder.Write("quest.ind.new", std::string("cut short"));
    const auto before = folder.Snapshot();
    PosixFileSystem fs(folder.path());
    // The lock below is held by the same file system object that loads. If the load waited for it,
    // the test would stall for a minute instead of passing quickly.
    fs.set_lock_wait(std::chrono::seconds(60));
    std::unique_ptr<FolderLock> lock;
    ASSERT_TRUE(fs.LockFolder("", c.held, &lock).ok());
    DataBase db(fs);
    // LoadDataBase returns true on failure, hence the negation.
    EXPECT_EQ(!c.loads, LoadDataBase(db, "")) << db.LoadError.English();
    // Where the load works, the leftover is gone afterwards, because the interrupted save was
    // dealt with first; where it fails, the file stays for a later load under an exclusive lock.
    EXPECT_EQ(c.leftover && !c.loads, folder.Exists("quest.ind.new"));
    if (!c.loads) {
      // The kind is failed and not busy, because waiting would not help: the lock in the way is
      // that of the caller.
      EXPECT_EQ(Status::Kind::kFailed, db.LoadErrorKind);
      EXPECT_EQ(0u,
                db.LoadError.English().find("a save that was cut short has to be finished first"))
          << db.LoadError.English();
      // The refused load leaves the whole folder as it was, with the leftover still in it.
      EXPECT_EQ(before, folder.Snapshot());
    }
  }
}

}  // namespace
}  // namespace dbe
