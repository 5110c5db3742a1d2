/*
 * Tests making a rollback archive of the four data-base files and restoring one, from the
 * archive's bytes to the state of the folder afterwards. Most tests fill a temporary folder, take
 * a snapshot, run one operation and compare: a success must give the expected files, a refusal
 * must leave the snapshot unchanged and name its cause. Damaged or hostile archives are built by
 * hand with the fixtures' Compress() and ArchiveContent(), which one test ties to the bytes the
 * real writer makes. The allocator is replaced for the whole program, but records sizes just while
 * a test switches tracking on around a restore.
 */
#include "rollback/rollback_archive.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <new>
#include <string>

#include "demo_database.h"
#include "platform/posix_file_system.h"
#include "rollback/archive_list.h"
#include "rollback_fixtures.h"
#include "testing/db_bytes.h"
#include "testing/fault_injecting_file_system.h"

// The largest single allocation made while tracking is on, so that a test
// can tell a restore that allocates from an archive's length field from one
// that streams. (Replaces the global allocator of this test program.)
namespace {
// Switched on right before the measured call and off right after it, so that the large buffers a
// test builds for its own input are not counted.
bool g_tracking = false;
// In bytes. It holds a maximum and does not fall by itself, so a test sets it to zero before each
// measured call.
std::size_t g_largest_allocation = 0;
}  // namespace

// GCC takes the free() below for a mismatch with the replaced operator new.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t n) {
  if (g_tracking && n > g_largest_allocation) g_largest_allocation = n;
  // malloc(0) may return null, which would look like a lack of memory here, while operator new has
  // to return a usable pointer even for zero bytes. Asking for one byte avoids that.
  if (void* p = std::malloc(n == 0 ? 1 : n)) return p;
  throw std::bad_alloc();
}
// Memory now comes from malloc(), so both forms of delete have to hand it to free(). The compiler
// may call the form with a size wherever it knows the size of the object.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace dbe {
namespace {

using testing::ArchiveContent;
using testing::Bytes;
using testing::Compress;
using testing::DataBaseFiles;
using testing::kFileNames;
using testing::SampleFiles;
using testing::TempFolder;
using testing::ToString;
using testing::Uncompress;
using testing::WriteFiles;

// The second byte also carries the compression level, so a writer that changed its level could
// fail the header check even though its stream still inflated.
constexpr std::uint8_t kZlibHeader[] = {0x78, 0xDA};

// Gives the bytes the real writer makes for these files. The folder is new each time, so the
// archive is the first one and its name is known beforehand.
Bytes ArchiveOf(const DataBaseFiles& files) {
  TempFolder folder;
  WriteFiles(folder, files);
  PosixFileSystem fs(folder.path());
  std::string name;
  EXPECT_TRUE(CreateRollback(fs, "", &name).ok());
  return folder.Read("Backup/Backup0000.stb");
}

TEST(CreateRollbackTest, FirstAndSecondArchiveAndBackupIni) {
  TempFolder folder;
  WriteFiles(folder, SampleFiles(1));
  PosixFileSystem fs(folder.path());

  std::string name;
  ASSERT_TRUE(CreateRollback(fs, "", &name).ok());
  EXPECT_EQ(name, "Backup\\Backup0000.stb");
  EXPECT_TRUE(folder.Exists("Backup/Backup0000.stb"));
  EXPECT_EQ(folder.Read("Backup.ini"), Bytes(name.begin(), name.end()));
  // 7 bytes for "Backup\" and 14 for "Backup0000.stb": no line end and no terminator.
  EXPECT_EQ(folder.Read("Backup.ini").size(), 21u);

  ASSERT_TRUE(CreateRollback(fs, "", &name).ok());
  EXPECT_EQ(name, "Backup\\Backup1.stb");
  EXPECT_EQ(ToString(folder.Read("Backup.ini")), "Backup\\Backup1.stb");  // 18 bytes, no tail
  // The data base did not change in between, so equal bytes show that an archive holds nothing
  // that differs from run to run, such as a time or its own name. Other tests rely on this when
  // they compare with ArchiveOf().
  EXPECT_EQ(folder.Read("Backup/Backup1.stb"), folder.Read("Backup/Backup0000.stb"));

  // Only the archives, "Backup.ini" and the data-base files: no temporary file is left.
  EXPECT_EQ(folder.Snapshot().size(), 4u + 3u);
}

TEST(CreateRollbackTest, ArchiveIsOneZlibStreamOfTheFourEntries) {
  const DataBaseFiles files = SampleFiles(2, 50);
  const Bytes archive = ArchiveOf(files);
  ASSERT_GE(archive.size(), 6u);
  EXPECT_EQ(archive[0], kZlibHeader[0]);
  EXPECT_EQ(archive[1], kZlibHeader[1]);

  const Bytes expected = ArchiveContent(files);
  Bytes content;
  ASSERT_TRUE(Uncompress(archive, expected.size(), &content));
  // Four length fields of 4 bytes each make the 16; the rest is the files themselves, without
  // names or padding.
  EXPECT_EQ(content.size(),
            16 + files[0].size() + files[1].size() + files[2].size() + files[3].size());
  EXPECT_EQ(content, expected);
  // RFC 1950 trailer: the Adler-32 of the content, most significant byte first.
  const uLong adler =
      adler32(adler32(0, nullptr, 0), content.data(), static_cast<uInt>(content.size()));
  const std::size_t end = archive.size();
  EXPECT_EQ(archive[end - 4], static_cast<std::uint8_t>(adler >> 24));
  EXPECT_EQ(archive[end - 1], static_cast<std::uint8_t>(adler));
}

// Four empty files are no data base that loads, so their archive is kept but
// not restored.
TEST(CreateRollbackTest, MissingFilesGiveEmptyEntries) {
  TempFolder folder;
  folder.Write("db.ind", Bytes{1, 2, 3, 4});  // only one of the four exists
  PosixFileSystem fs(folder.path());
  std::string name;
  ASSERT_TRUE(CreateRollback(fs, "", &name).ok());
  Bytes content;
  ASSERT_TRUE(Uncompress(folder.Read("Backup/Backup0000.stb"), 100, &content));
  // The entries follow in the order db.dat, db.ind, quest.dat, quest.ind, each a little-endian
  // 32-bit length and then its bytes. The missing db.dat gives length 0, db.ind gives 4 and its
  // four bytes, and the two quest files give 0 each: 4 + 8 + 4 + 4 = 20 bytes.
  EXPECT_EQ(content, (Bytes{0, 0, 0, 0, 4, 0, 0, 0, 1, 2, 3, 4, 0, 0, 0, 0, 0, 0, 0, 0}));

  folder.Remove("db.ind");
  TempFolder empty;
  PosixFileSystem empty_fs(empty.path());
  ASSERT_TRUE(CreateRollback(empty_fs, "", &name).ok());
  ASSERT_TRUE(Uncompress(empty.Read("Backup/Backup0000.stb"), 100, &content));
  // Four lengths of zero and no content.
  EXPECT_EQ(content, Bytes(16, 0));
  const auto before = empty.Snapshot();
  const Status status = RestoreRollback(empty_fs, "", name);
  ASSERT_FALSE(status.ok());
  // An index has to begin with its number of records, so an empty db.ind cannot load, and this is
  // the reason given for the refusal.
  EXPECT_NE(status.message().find("its data base would not load: db.ind: 0 bytes, too short"),
            std::string::npos)
      << status.message();
  EXPECT_EQ(empty.Snapshot(), before);
}

// A file that cannot be stored whole is an error before anything is read;
// sparse files make the sizes cheap.
TEST(CreateRollbackTest, FilesTooLargeForAnEntryAreRefused) {
  struct Case {
    const char* what;
    std::uint64_t quest_ind_size;
    const char* expected;
  };
  // 2^32 is one more than a 32-bit length can express. The second size, 4294967295, does fit such
  // a field, but with the 200 bytes of db.dat and db.ind the sum passes the limit, so this row
  // reaches the check of the total.
  const Case cases[] = {
      {"4 GiB in one file", std::uint64_t{1} << 32, "quest.ind: 4294967296 bytes"},
      {"4 GiB together", (std::uint64_t{1} << 32) - 1, "add up to more than the 4 GiB"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempFolder folder;
    folder.Write("db.dat", Bytes(100, 1));
    folder.Write("db.ind", Bytes(100, 2));
    folder.Write("quest.ind", Bytes());
    // truncate() does not create a file, which is why an empty one is written first.
    ASSERT_EQ(::truncate((folder / "quest.ind").c_str(), static_cast<off_t>(c.quest_ind_size)), 0);
    // Planted so that the test can see that a refused rollback leaves the name of the last good
    // archive alone.
    folder.Write("Backup.ini", "Backup\\Backup0000.stb");
    PosixFileSystem fs(folder.path());
    std::string name;
    const Status status = CreateRollback(fs, "", &name);
    ASSERT_FALSE(status.ok());
    EXPECT_NE(status.message().find(c.expected), std::string::npos) << status.message();
    EXPECT_EQ(name, "");
    EXPECT_EQ(ToString(folder.Read("Backup.ini")), "Backup\\Backup0000.stb");
    // is_empty() throws for a missing path, so this also relies on "Backup" having been made by
    // now. Neither an archive nor a temporary file may be in it.
    EXPECT_TRUE(std::filesystem::is_empty(folder / "Backup"));
  }
}

// A folder where the next archive would go takes its name, as a file does.
TEST(CreateRollbackTest, AFolderAtTheNextNameIsPassedOver) {
  TempFolder folder;
  WriteFiles(folder, SampleFiles(10));
  // A file cannot be renamed over a folder, so choosing this name would make the rollback fail at
  // its last steps instead of moving on to the next number.
  std::filesystem::create_directories(folder / "Backup/Backup0000.stb");
  PosixFileSystem fs(folder.path());
  std::string name;
  const Status status = CreateRollback(fs, "", &name);
  ASSERT_TRUE(status.ok()) << status.message();
  EXPECT_EQ(name, "Backup\\Backup1.stb");
  EXPECT_TRUE(std::filesystem::is_directory(folder / "Backup/Backup0000.stb"));
  EXPECT_EQ(ToString(folder.Read("Backup.ini")), name);
}

// A file whose size changes between taking its length and reading it would
// give an entry whose length does not match its bytes.
class ShiftedSizeFileSystem : public FaultInjectingFileSystem {
 public:
  ShiftedSizeFileSystem(FileSystem& target, std::int64_t shift)
      : FaultInjectingFileSystem(target), shift_(shift) {}
  // Misreports the size of "quest.dat" by `shift_` and leaves the bytes that are read as they are,
  // which looks to the caller like a file that changed after it was measured. The name is compared
  // without a prefix, so this works for a data base at the top of the folder.
  Status GetFileSize(const std::string& name, std::uint64_t* size) override {
    DBE_RETURN_IF_ERROR(FaultInjectingFileSystem::GetFileSize(name, size));
    // A negative shift is converted to unsigned and wraps: adding -1 to 100 gives 99. The file
    // must not be empty then, or the size would become huge.
    if (name == "quest.dat") *size += shift_;
    return Status::Ok();
  }

 private:
  std::int64_t shift_;
};

TEST(CreateRollbackTest, FileChangingSizeWhileReadIsAnError) {
  // With +1 the reader expects one byte more than there is and finds the file shorter; with -1 a
  // byte is left over after the stated length and the file seems to have grown.
  const struct {
    std::int64_t shift;
    const char* expected;
  } cases[] = {{+1, "quest.dat: the file became shorter"}, {-1, "quest.dat: the file grew"}};
  for (const auto& c : cases) {
    TempFolder folder;
    WriteFiles(folder, SampleFiles(3));
    const auto before = folder.Snapshot();
    PosixFileSystem real(folder.path());
    ShiftedSizeFileSystem fs(real, c.shift);
    std::string name;
    const Status status = CreateRollback(fs, "", &name);
    ASSERT_FALSE(status.ok());
    EXPECT_NE(status.message().find(c.expected), std::string::npos) << status.message();
    EXPECT_EQ(folder.Snapshot(), before);
  }
}

TEST(RestoreRollbackTest, RoundTripIsByteForByte) {
  // The prefix says where the data base lies. "Backup" and "Backup.ini" stay at the top of the
  // folder in both rounds.
  for (const std::string prefix : {"", "data\\"}) {
    SCOPED_TRACE("prefix " + prefix);
    TempFolder folder;
    // The same prefix as a path on disk, since the test's own reads and writes do not go through
    // the file system object that takes backslashes.
    const std::string disk_prefix = prefix.empty() ? "" : "data/";
    PosixFileSystem fs(folder.path());
    std::filesystem::create_directory(folder / "data");
    ASSERT_TRUE(WriteDemoDataBase(fs, {.objects = 300, .seed = 7}).ok());
    DataBaseFiles saved;
    for (std::size_t i = 0; i < 4; ++i) {
      saved[i] = folder.Read(kFileNames[i]);
      // The demo data base is written at the top, so the round with a prefix copies it into "data"
      // before the archive is made.
      if (!prefix.empty()) folder.Write(disk_prefix + kFileNames[i], saved[i]);
    }
    std::string name;
    ASSERT_TRUE(CreateRollback(fs, prefix, &name).ok());
    const Bytes ini = folder.Read("Backup.ini");

    WriteFiles(folder, SampleFiles(9), disk_prefix);  // the data base changes on disk
    // A restore must also bring back a file that no longer exists, not just replace those that do.
    folder.Remove(disk_prefix + "quest.ind");
    ASSERT_TRUE(RestoreRollback(fs, prefix, name).ok());
    for (std::size_t i = 0; i < 4; ++i) {
      EXPECT_EQ(folder.Read(disk_prefix + kFileNames[i]), saved[i]) << kFileNames[i];
    }
    EXPECT_EQ(folder.Read("Backup.ini"), ini);  // a restore never changes it
    // The ".new" files and the journal belong to the step that swaps the four files in together.
    // One left behind would mean that the swap was not finished.
    for (const auto& [file, bytes] : folder.Snapshot()) {
      EXPECT_EQ(file.find(".new"), std::string::npos) << file;
      EXPECT_EQ(file.find("journal"), std::string::npos) << file;
    }
  }
}

TEST(RestoreLastRollbackTest, UsesTheFirstLineOfBackupIni) {
  TempFolder folder;
  const DataBaseFiles old_files = SampleFiles(4);
  // The archive on the second line of "Backup.ini" does not exist, so reading any line but the
  // first would fail the restore.
  folder.Write("Backup/Backup3.stb", Compress(ArchiveContent(old_files)));
  folder.Write("Backup.ini", "Backup\\Backup3.stb\r\nBackup\\Backup9.stb\r\n");
  WriteFiles(folder, SampleFiles(5));
  PosixFileSystem fs(folder.path());
  std::string name;
  ASSERT_TRUE(RestoreLastRollback(fs, "", &name).ok());
  EXPECT_EQ(name, "Backup\\Backup3.stb");
  for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(folder.Read(kFileNames[i]), old_files[i]);
  EXPECT_EQ(ToString(folder.Read("Backup.ini")), "Backup\\Backup3.stb\r\nBackup\\Backup9.stb\r\n");
}

// "Backup.ini" may name an archive anywhere; it is only ever read.
TEST(RestoreLastRollbackTest, AnArchiveElsewhereIsOnlyRead) {
  TempFolder game;
  TempFolder elsewhere;
  const DataBaseFiles old_files = SampleFiles(6);
  elsewhere.Write("old.stb", Compress(ArchiveContent(old_files)));
  const auto elsewhere_before = elsewhere.Snapshot();
  game.Write("Backup.ini", elsewhere / "old.stb");
  WriteFiles(game, SampleFiles(7));
  PosixFileSystem fs(game.path());
  std::string name;
  ASSERT_TRUE(RestoreLastRollback(fs, "", &name).ok());
  EXPECT_EQ(elsewhere.Snapshot(), elsewhere_before);
  // The four files, Backup.ini and the safety archive, nothing else.
  EXPECT_EQ(game.Snapshot().size(), 6u);
  // The safety archive goes to the "Backup" folder of the data base that is being replaced, not
  // next to the archive that was read.
  EXPECT_TRUE(game.Exists("Backup/Backup0000.stb"));
  for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(game.Read(kFileNames[i]), old_files[i]);
}

TEST(RestoreLastRollbackTest, NamesThatAreNoArchiveChangeNothing) {
  // The first two give no name at all. Others name files that belong to the data base or to its
  // replacement, a folder, or a missing archive. "/dev/zero" is a device without an end, so a
  // restore that simply read until the end of the file would not return.
  for (const char* ini : {"", "\r\n", "Backup.ini", "db.dat", "db.dat.new", "db.journal", "Backup",
                          "Backup\\Missing.stb", "/dev/zero"}) {
    SCOPED_TRACE(ini);
    TempFolder folder;
    WriteFiles(folder, SampleFiles(8));
    // The stale file is a well-formed archive, so the row that names it cannot count on damaged
    // bytes to get its refusal.
    folder.Write("db.dat.new", Compress(ArchiveContent(SampleFiles(1))));  // a stale temp file
    // A sound archive that no row names. Falling back to it would replace the data base and show
    // up in the comparison.
    folder.Write("Backup/Backup0000.stb", Compress(ArchiveContent(SampleFiles(2))));
    folder.Write("Backup.ini", std::string(ini));
    auto before = folder.Snapshot();
    PosixFileSystem fs(folder.path());
    std::string name;
    EXPECT_FALSE(RestoreLastRollback(fs, "", &name).ok());
    // The stale temporary file of an unfinished replacement may be cleared away.
    before.erase("db.dat.new");
    auto after = folder.Snapshot();
    after.erase("db.dat.new");
    EXPECT_EQ(after, before);
  }
}

// Every way an archive can be wrong: a clear error that names the archive,
// and the folder exactly as it was.
TEST(RestoreRollbackTest, DamagedArchivesChangeNothing) {
  // Tiny files keep the archive short, because one case is added below for every length it can be
  // cut to.
  const DataBaseFiles files = testing::TinyFiles(11);
  const Bytes content = ArchiveContent(files);
  const Bytes good = Compress(content);
  // The hand-made archive equals what the real writer makes, so the damage done to it below stands
  // for damage to real archives.
  ASSERT_EQ(good, ArchiveOf(files));

  struct Case {
    std::string what;
    Bytes archive;
    std::string expected;  // part of the message; empty for any
  };
  const std::size_t last = files[3].size();
  // Rows 3 to 5 start out as the good archive and are damaged below by their position. "three
  // entries" drops the last length field and its file, while "entry cut short" drops a single
  // byte, so the message reports `last` - 1 of `last` bytes. In the row of two content bytes the
  // stream ends in the middle of the first 4-byte length.
  std::vector<Case> cases = {
      {"empty file", {}, "empty"},
      {"text file", Bytes{'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd'},
       "not a rollback archive"},
      {"the data base itself", files[0], ""},
      {"wrong checksum", good, "damaged"},
      {"trailing byte", good, "after the end of its compressed data"},
      {"two archives back to back", good, "after the end of its compressed data"},
      {"three entries",
       Compress(Bytes(content.begin(), content.end() - 4 - static_cast<long>(files[3].size()))),
       "ends before the entry of quest.ind"},
      {"a fifth entry", Compress(testing::Concat({content, Bytes(4, 0)})), "more than the four"},
      {"one byte more", Compress(testing::Concat({content, Bytes{7}})), "more than the four"},
      {"entry cut short inside the stream", Compress(Bytes(content.begin(), content.end() - 1)),
       "ends after " + std::to_string(last - 1) + " of the " + std::to_string(last) +
           " bytes of the entry of quest.ind"},
      {"length cut inside the stream", Compress(Bytes(content.begin(), content.begin() + 2)),
       "inside the length of the entry of db.dat"},
      {"gzip instead of zlib",
       Bytes{0x1f, 0x8b, 8, 0, 0, 0, 0, 0, 0, 3, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0},
       "not a rollback archive"},
  };
  // The positions are those of the rows "wrong checksum", "trailing byte" and "two archives back
  // to back", so a new row has to go after them. The last byte of the file belongs to the checksum
  // at the end of the stream, so flipping a bit there leaves the compressed data intact.
  cases[3].archive.back() ^= 0x01;
  cases[4].archive.push_back(0);
  cases[5].archive.insert(cases[5].archive.end(), good.begin(), good.end());
  // Length 0 is already the row "empty file", and the full length would be the good archive. The
  // wording depends on where the cut falls, so no particular text is expected.
  for (std::size_t cut = 1; cut < good.size(); ++cut) {
    cases.push_back({"cut at " + std::to_string(cut), Bytes(good.begin(), good.begin() + cut), ""});
  }

  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempFolder folder;
    WriteFiles(folder, SampleFiles(12));
    folder.Write("Backup/Backup5.stb", c.archive);
    folder.Write("Backup.ini", "Backup\\Backup5.stb");
    const auto before = folder.Snapshot();
    PosixFileSystem fs(folder.path());
    const Status status = RestoreRollback(fs, "", "Backup\\Backup5.stb");
    ASSERT_FALSE(status.ok());
    EXPECT_NE(status.message().find("Backup\\Backup5.stb"), std::string::npos) << status.message();
    // An empty `expected` is found at position 0 of any message, so for those rows the check
    // above, that the archive is named, is the one that counts.
    EXPECT_NE(status.message().find(c.expected), std::string::npos) << status.message();
    EXPECT_EQ(folder.Snapshot(), before);
  }
}

// A changed byte anywhere gives an error and changes nothing, or (for the
// few bits that zlib does not use, like the padding of the last byte of
// compressed data) restores exactly the archived files: never a mixed or
// wrong data base.
TEST(RestoreRollbackTest, AFlippedByteNeverGivesAWrongDataBase) {
  const DataBaseFiles files = testing::TinyFiles(13);
  const Bytes good = Compress(ArchiveContent(files));
  int refused = 0;
  for (std::size_t at = 0; at < good.size(); ++at) {
    // One bit per byte, moving along with the position: byte 10 gets bit 2, mask 4. This covers
    // every bit position without trying eight archives for each byte.
    const std::uint8_t mask = static_cast<std::uint8_t>(1u << (at % 8));
    SCOPED_TRACE("byte " + std::to_string(at) + " mask " + std::to_string(mask));
    TempFolder folder;
    WriteFiles(folder, SampleFiles(14));
    Bytes archive = good;
    archive[at] ^= mask;
    folder.Write("x.stb", archive);
    const auto before = folder.Snapshot();
    PosixFileSystem fs(folder.path());
    const Status status = RestoreRollback(fs, "", "x.stb");
    // Success is accepted only with exactly the archived files on disk; a restore that let changed
    // content through would fail here.
    if (status.ok()) {
      for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(folder.Read(kFileNames[i]), files[i]);
    } else {
      ++refused;
      EXPECT_NE(status.message().find("x.stb"), std::string::npos);
      EXPECT_EQ(folder.Snapshot(), before);
    }
  }
  // At most two of the flips may go unnoticed. Without this bound, a restore that ignored the
  // checksum could pass wherever the content happened to survive.
  EXPECT_GE(refused, static_cast<int>(good.size()) - 2);
}

// A length field the archive cannot back costs neither memory nor a change.
TEST(RestoreRollbackTest, HugeLengthFieldsAreRefusedWithoutLargeAllocations) {
  struct Case {
    const char* what;
    Bytes content;
    const char* expected;
  };
  // The first row claims 4294967295 bytes for db.dat and supplies 90. In the second, db.dat is one
  // byte and db.ind is four, a record count of zero, so both are acceptable; quest.dat is empty.
  // Then quest.ind claims 4294967295 bytes, which with the 5 before it passes the 4 GiB limit, and
  // it is refused for the claim itself, before its missing bytes matter.
  const Case cases[] = {
      {"4 GiB entry in a tiny archive",
       testing::Concat({testing::U32(0xFFFFFFFF), testing::NoiseBytes(90, 1)}),
       "ends after 90 of the 4294967295 bytes of the entry of db.dat"},
      {"entries adding up to more than 4 GiB",
       testing::Concat({testing::U32(1), Bytes{1}, testing::U32(4), testing::U32(0),
                        testing::U32(0), testing::U32(0xFFFFFFFF)}),
       "the entry of quest.ind claims 4294967295 bytes, more than an archive can hold"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempFolder folder;
    WriteFiles(folder, SampleFiles(15));
    const Bytes archive = Compress(c.content);
    // Keeps the input tiny, so that a large allocation could come only from the length field and
    // not from the size of the archive.
    ASSERT_LT(archive.size(), 120u);
    folder.Write("Backup/Backup1.stb", archive);
    const auto before = folder.Snapshot();
    PosixFileSystem fs(folder.path());

    g_largest_allocation = 0;
    g_tracking = true;
    const Status status = RestoreRollback(fs, "", "Backup\\Backup1.stb");
    // Switched off before the assertions, because a failing ASSERT leaves the test at once and
    // would leave tracking on for the tests after it.
    g_tracking = false;
    ASSERT_FALSE(status.ok());
    EXPECT_NE(status.message().find(c.expected), std::string::npos) << status.message();
    EXPECT_NE(status.message().find("Backup\\Backup1.stb"), std::string::npos);
    // The bound, 4 MiB for a single allocation, is fixed and leaves room for working buffers,
    // while a buffer sized by the claimed length would be about a thousand times larger.
    EXPECT_LE(g_largest_allocation, std::size_t{4} << 20);
    EXPECT_EQ(folder.Snapshot(), before);
  }
}

TEST(RestoreRollbackTest, MissingArchiveOrNoNameIsAnError) {
  TempFolder folder;
  WriteFiles(folder, SampleFiles(16));
  const auto before = folder.Snapshot();
  PosixFileSystem fs(folder.path());
  for (const char* archive : {"Backup\\Backup0000.stb", ""}) {
    const Status status = RestoreRollback(fs, "", archive);
    ASSERT_FALSE(status.ok());
    // For the empty name this search succeeds at once, so that round checks just that the call
    // fails and changes nothing.
    EXPECT_NE(status.message().find(archive), std::string::npos);
  }
  EXPECT_EQ(folder.Snapshot(), before);
}

// What a restore refuses although the archive itself is sound: content that
// is no data base that loads. The refusal names the archive and the fault,
// costs no memory the archive could dictate, and leaves the folder as it was
// (no temporary file, no safety archive).
TEST(RestoreRollbackTest, ArchivesThatHoldNoDataBaseAreRefused) {
  using testing::Concat;
  using testing::IndexBytes;
  using testing::MakeRec;
  using testing::U32;
  struct Case {
    const char* what;
    Bytes content;
    const char* expected;
  };
  // Builds one entry the way an archive stores it: the length as 32 bits, then the bytes. Its
  // length is right by construction, so the rows below are sound as archives and wrong only in
  // what the entries hold.
  const auto entry = [](const Bytes& bytes) {
    return Concat({U32(static_cast<std::uint32_t>(bytes.size())), bytes});
  };
  const Bytes abc = {'a', 'b', 'c'};
  const Bytes xyz = {'x', 'y', 'z'};
  const Bytes dat = testing::NoiseBytes(100, 3);
  // One record that names bytes 0 to 100 of its record file, exactly the size of `dat`, so the
  // pair is valid right up to the limit.
  const Bytes good_index = IndexBytes({MakeRec(1, "gun", 0, 100)});
  // A count of zero and no records. This is a valid index, unlike an entry of no bytes, and lets a
  // row fail at the other index.
  const Bytes empty_index = IndexBytes({});
  Bytes count_too_high = good_index;
  // Changes the lowest byte of the little-endian count from 1 to 3, while a single record still
  // follows.
  count_too_high[0] = 3;
  // 32 MiB of zeros compress to a small archive but are eight times the allocation bound checked
  // below, so the content has to be streamed to pass.
  constexpr std::size_t kZeros = 32u << 20;
  // 4 MiB of zeros are 4194304 bytes, room for 95325 records of 44 bytes, far below the claimed
  // count. In the wrap-around row the end is 4294967295 + 2 = 4294967297; in 32 bits it would
  // become 1 and seem to lie within the 100 bytes of db.dat. The last row reads as four empty
  // entries with more data behind them, and the expected message shows that the empty db.ind is
  // reported before the surplus.
  const Case cases[] = {
      {"the entries abc, xyz and two empty ones",
       Concat({entry(abc), entry(xyz), entry({}), entry({})}),
       "its data base would not load: db.ind: 3 bytes, too short to hold the number of records"},
      {"an index whose count exceeds its entry",
       Concat({entry(dat), entry(count_too_high), entry({}), entry(empty_index)}),
       "its data base would not load: db.ind: count 3 but only 1 records in the file"},
      {"a count of 4294967295 over 4 MiB of index",
       Concat({entry({}), entry(Concat({U32(0xFFFFFFFF), Bytes(4u << 20, 0)})), entry({}),
               entry(empty_index)}),
       "its data base would not load: db.ind: count 4294967295 but only 95325 records"},
      {"an index naming bytes past its record file",
       Concat({entry(dat), entry(good_index), entry(abc),
               entry(IndexBytes({MakeRec(7, "name", 1, 3)}))}),
       "its data base would not load: quest.ind: record 0 \"name\" names bytes 1 to 4 of "
       "quest.dat, which holds only 3 bytes"},
      {"an offset that would wrap around",
       Concat({entry(dat),
               entry(IndexBytes({MakeRec(1, "a", 0, 1), MakeRec(1, "b", 0xFFFFFFFF, 2)})),
               entry({}), entry(empty_index)}),
       "record 1 \"b\" names bytes 4294967295 to 4294967297 of db.dat"},
      {"a huge record file of zeros without an index",
       Concat({entry(Bytes(kZeros, 0)), entry({}), entry({}), entry({})}),
       "its data base would not load: db.ind: 0 bytes, too short"},
      {"nothing but zeros", Bytes(kZeros, 0),
       "its data base would not load: db.ind: 0 bytes, too short"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempFolder folder;
    WriteFiles(folder, SampleFiles(17));
    folder.Write("Backup/Backup0000.stb", Compress(c.content));
    folder.Write("Backup.ini", "Backup\\Backup0000.stb");
    const auto before = folder.Snapshot();
    PosixFileSystem fs(folder.path());
    // Starts out non-empty, so the check below proves that a refused restore clears it and does
    // not leave the caller with the name of an archive that was not made.
    std::string name, safety = "stale";

    g_largest_allocation = 0;
    g_tracking = true;
    const Status status = RestoreLastRollback(fs, "", &name, &safety);
    g_tracking = false;
    ASSERT_FALSE(status.ok());
    EXPECT_NE(status.message().find("cannot restore Backup\\Backup0000.stb: its data base would "
                                    "not load"),
              std::string::npos)
        << status.message();
    EXPECT_NE(status.message().find(c.expected), std::string::npos) << status.message();
    EXPECT_EQ(safety, "");
    // The db.ind entry in the row with 4 MiB of index is 4 bytes longer than this bound because of
    // its count, so even that entry may not be loaded in one piece.
    EXPECT_LE(g_largest_allocation, std::size_t{4} << 20);
    EXPECT_EQ(folder.Snapshot(), before);
  }
}

// The field dictionary is no file of the archive: a restore that would
// overwrite it (through Options.ini or a link) is refused.
TEST(RestoreRollbackTest, ADictionaryAmongTheReplacedFilesIsRefused) {
  struct Case {
    const char* what;
    const char* options_ini;  // nullptr: none
    // A relative target is resolved from the folder that holds the link, so "quest.dat" here means
    // the data base's own file.
    const char* tab_link;     // what db.tab links to; nullptr: a file of its own
  };
  const Case cases[] = {
      {"Options.ini names db.ind", "db.ind", nullptr},
      {"db.tab links to quest.dat", nullptr, "quest.dat"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempFolder folder;
    WriteFiles(folder, SampleFiles(18));
    if (c.options_ini != nullptr) folder.Write("Options.ini", std::string(c.options_ini));
    if (c.tab_link != nullptr) {
      std::filesystem::create_symlink(c.tab_link, folder / "db.tab");
    } else {
      // A dictionary of its own at the usual name, so that Options.ini is what makes this row
      // collide with the data base.
      folder.Write("db.tab", Bytes(8, 0));
    }
    folder.Write("Backup/Backup3.stb", Compress(ArchiveContent(SampleFiles(19))));
    const auto before = folder.Snapshot();
    PosixFileSystem fs(folder.path());
    const Status status = RestoreRollback(fs, "", "Backup\\Backup3.stb");
    ASSERT_FALSE(status.ok());
    EXPECT_NE(status.message().find("the field dictionary is a file of the data base itself"),
              std::string::npos)
        << status.message();
    EXPECT_EQ(folder.Snapshot(), before);
  }
}

// Before a restore replaces the data base it keeps the current files as an
// ordinary archive: listed like any other, not named in "Backup.ini", and
// restorable byte for byte.
TEST(RestoreRollbackTest, TheReplacedFilesAreKeptAsAnArchiveOfTheirOwn) {
  TempFolder folder;
  // The two data bases differ, so that each comparison below can tell which of them is on disk and
  // which is in an archive.
  const DataBaseFiles current = SampleFiles(20, 3);
  const DataBaseFiles rollback = SampleFiles(21, 2);
  WriteFiles(folder, current);
  folder.Write("Backup/Backup0000.stb", Compress(ArchiveContent(rollback)));
  // Takes number 1, so the safety archive has to be number 2. That also keeps it apart from the
  // archive being restored.
  folder.Write("Backup/Backup1.stb", Compress(ArchiveContent(rollback)));
  folder.Write("Backup.ini", "Backup\\Backup0000.stb");
  PosixFileSystem fs(folder.path());

  std::string name, safety;
  ASSERT_TRUE(RestoreLastRollback(fs, "", &name, &safety).ok());
  EXPECT_EQ(name, "Backup\\Backup0000.stb");
  EXPECT_EQ(safety, "Backup\\Backup2.stb");
  for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(folder.Read(kFileNames[i]), rollback[i]);
  EXPECT_EQ(ToString(folder.Read("Backup.ini")), "Backup\\Backup0000.stb");
  // The same bytes that CreateRollback() gives for these files, so a safety archive can be
  // restored like one made on request.
  EXPECT_EQ(folder.Read("Backup/Backup2.stb"), ArchiveOf(current));

  RollbackList list;
  ASSERT_TRUE(ListRollbackArchives(fs, &list).ok());
  ASSERT_EQ(list.archives.size(), 3u);
  EXPECT_EQ(list.archives[2].name, "Backup\\Backup2.stb");
  // The list still reports the archive named in "Backup.ini" as the last one, although the safety
  // archive is newer.
  EXPECT_EQ(list.last, "Backup\\Backup0000.stb");

  // Undoing the restore keeps what it replaces in turn.
  ASSERT_TRUE(RestoreRollback(fs, "", safety, &safety).ok());
  // The same string named the archive to restore and received the new name, so the call must not
  // lose its input by clearing its output too early. Numbers 0 to 2 are taken by now, which makes
  // this one 3.
  EXPECT_EQ(safety, "Backup\\Backup3.stb");
  for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(folder.Read(kFileNames[i]), current[i]);
  EXPECT_EQ(folder.Read("Backup/Backup3.stb"), ArchiveOf(rollback));
  EXPECT_EQ(ToString(folder.Read("Backup.ini")), "Backup\\Backup0000.stb");
}

// Without its safety archive a restore does not run. A "Backup" that is a
// link is not written through, whatever the operation.
TEST(RestoreRollbackTest, NoRestoreWithoutASafetyArchive) {
  struct Case {
    const char* what;
    bool backup_is_link;  // else "Backup" is a file
    const char* expected;
  };
  const Case cases[] = {
      {"Backup is a file", false, "Backup is a file"},
      {"Backup is a link", true, "Backup is a symbolic link"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempFolder folder;
    TempFolder elsewhere;
    WriteFiles(folder, SampleFiles(22));
    // The archive lies outside "Backup", so it can be found and read in both rows, and what stops
    // the restore is the missing place for the safety archive.
    folder.Write("old.stb", Compress(ArchiveContent(SampleFiles(23))));
    folder.Write("Backup.ini", "old.stb");
    if (c.backup_is_link) {
      std::filesystem::create_directory_symlink(elsewhere.path(), folder / "Backup");
    } else {
      folder.Write("Backup", "a file where the folder should be");
    }
    const auto before = folder.Snapshot();
    PosixFileSystem fs(folder.path());
    // Filled beforehand to show that the failure empties it.
    std::string name, safety = "stale";
    const Status status = RestoreLastRollback(fs, "", &name, &safety);
    ASSERT_FALSE(status.ok());
    EXPECT_NE(status.message().find("the current data-base files could not be kept"),
              std::string::npos)
        << status.message();
    EXPECT_NE(status.message().find(c.expected), std::string::npos) << status.message();
    EXPECT_EQ(safety, "");
    EXPECT_EQ(folder.Snapshot(), before);
    // The folder behind the link was empty from the start, so a single file in it would mean that
    // something was written through the link.
    EXPECT_TRUE(elsewhere.Snapshot().empty());

    // Making a rollback writes to the same folder and must refuse the link as well, again without
    // touching either side.
    if (c.backup_is_link) {
      std::string made;
      const Status created = CreateRollback(fs, "", &made);
      ASSERT_FALSE(created.ok());
      EXPECT_NE(created.message().find("Backup is a symbolic link"), std::string::npos);
      EXPECT_EQ(folder.Snapshot(), before);
      EXPECT_TRUE(elsewhere.Snapshot().empty());
    }
  }
}

// A data-base file that is a link is neither written through nor turned
// into a plain file: the restore is refused.
TEST(RollbackLinkTest, ADataBaseFileThatIsALinkIsNotRestoredOver) {
  TempFolder folder;
  TempFolder elsewhere;
  const DataBaseFiles files = SampleFiles(28);
  WriteFiles(folder, files);
  // The file behind the link has the very bytes the data base had, so the data base is complete
  // and the link itself is the one thing to object to.
  elsewhere.Write("quest.ind", files[3]);
  // The plain file has to go first, because a link cannot be created at a name that exists.
  folder.Remove("quest.ind");
  std::filesystem::create_symlink(elsewhere / "quest.ind", folder / "quest.ind");
  folder.Write("Backup/Backup0000.stb", Compress(ArchiveContent(SampleFiles(29))));
  const auto before = folder.Snapshot();
  const auto elsewhere_before = elsewhere.Snapshot();
  PosixFileSystem fs(folder.path());
  const Status status = RestoreRollback(fs, "", "Backup\\Backup0000.stb");
  ASSERT_FALSE(status.ok());
  EXPECT_NE(status.message().find("quest.ind is a symbolic link"), std::string::npos)
      << status.message();
  EXPECT_EQ(folder.Snapshot(), before);
  EXPECT_EQ(elsewhere.Snapshot(), elsewhere_before);
  // Asked separately, because equal content alone would not tell the link from a plain file with
  // the same bytes that had taken its place.
  EXPECT_TRUE(std::filesystem::is_symlink(folder / "quest.ind"));
}

// Another program (here another FileSystem object) changing the folder
// makes every rollback operation that writes fail as busy, changing
// nothing; once it lets go, the same operation works.
TEST(RollbackLockTest, OperationsWaitForAnotherWriterAndThenFailAsBusy) {
  struct Case {
    const char* what;
    std::function<Status(FileSystem&)> run;
  };
  const Case cases[] = {
      {"create",
       [](FileSystem& fs) {
         std::string name;
         return CreateRollback(fs, "", &name);
       }},
      {"restore", [](FileSystem& fs) { return RestoreRollback(fs, "", "Backup\\Backup0000.stb"); }},
      {"restore the last",
       [](FileSystem& fs) {
         std::string name;
         return RestoreLastRollback(fs, "", &name);
       }},
  };
  // A shared lock held by a reader must stop these operations too, since they replace files that
  // the reader may be in the middle of.
  for (const LockKind held : {LockKind::kExclusive, LockKind::kShared}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.what) + (held == LockKind::kShared ? " beside a reader" : ""));
      TempFolder folder;
      WriteFiles(folder, SampleFiles(24));
      folder.Write("Backup/Backup0000.stb", Compress(ArchiveContent(SampleFiles(25))));
      folder.Write("Backup.ini", "Backup\\Backup0000.stb");
      const auto before = folder.Snapshot();
      PosixFileSystem other(folder.path());
      // The outer pointer owns the slot that LockFolder() fills. Resetting it destroys the inner
      // pointer and with it the lock, which lets the test release the folder at a chosen moment.
      auto lock = std::make_unique<std::unique_ptr<FolderLock>>();
      ASSERT_TRUE(other.LockFolder("", held, lock.get()).ok());

      PosixFileSystem fs(folder.path());
      // Shortens the wait, as each of the six combinations of lock and operation has to wait it
      // out in full before it reports busy.
      fs.set_lock_wait(std::chrono::milliseconds(50));
      const Status status = c.run(fs);
      ASSERT_FALSE(status.ok());
      EXPECT_TRUE(status.busy()) << status.message();
      EXPECT_NE(status.message().find("another program"), std::string::npos) << status.message();
      EXPECT_EQ(folder.Snapshot(), before);

      lock.reset();
      // Runs on the same file system object that was just refused, so a busy failure must not
      // leave it in a state that blocks later attempts.
      EXPECT_TRUE(c.run(fs).ok());
      EXPECT_NE(folder.Snapshot(), before);
    }
  }
}

// Links planted at the temporary names a rollback writes are replaced as
// names; what they point to is never written.
TEST(RollbackLinkTest, LinksAtTemporaryNamesAreNotWrittenThrough) {
  struct Case {
    const char* link;  // relative to the game folder
    bool restore;      // else the operation is a create
  };
  const Case cases[] = {
      {"Backup/Backup.stb.tmp", false},
      {"Backup.ini.tmp", false},
      {"Backup/Backup.stb.tmp", true},  // the safety archive goes the same way
      {"db.ind.new", true},
  };
  for (const Case& c : cases) {
    // The two kinds of link fail in different ways if written through: an existing target would be
    // overwritten, while a dangling one would let the write create a new file in the other folder.
    // The snapshot of `elsewhere` catches both.
    for (const bool dangling : {false, true}) {
      SCOPED_TRACE(std::string(c.link) + (c.restore ? " restore" : " create") +
                   (dangling ? " dangling" : ""));
      TempFolder folder;
      TempFolder elsewhere;
      WriteFiles(folder, SampleFiles(26));
      folder.Write("Backup/Backup0000.stb", Compress(ArchiveContent(SampleFiles(27))));
      folder.Write("Backup.ini", "Backup\\Backup0000.stb");
      if (!dangling) elsewhere.Write("planted.bin", "the user's own file");
      const auto elsewhere_before = elsewhere.Snapshot();
      std::filesystem::create_symlink(elsewhere / "planted.bin", folder / c.link);

      PosixFileSystem fs(folder.path());
      std::string name;
      // `name` receives the safety archive for a restore and the new archive for a create.
      // "Backup0000.stb" is taken in both cases, so one expected name serves both.
      const Status status = c.restore ? RestoreRollback(fs, "", "Backup\\Backup0000.stb", &name)
                                      : CreateRollback(fs, "", &name);
      ASSERT_TRUE(status.ok()) << status.message();
      EXPECT_EQ(name, "Backup\\Backup1.stb");
      EXPECT_EQ(elsewhere.Snapshot(), elsewhere_before);
      // The temporary name is either gone, renamed to its final place, or cleared; in no case may
      // the planted link still be there.
      EXPECT_FALSE(std::filesystem::is_symlink(folder / c.link));
      Bytes content;
      // Inflating the new archive shows that it is a complete stream. 100000 is just an upper
      // limit for the content, as in the other tests that do not compare its exact size.
      EXPECT_TRUE(Uncompress(folder.Read("Backup/Backup1.stb"), 100000, &content));
    }
  }
}

}  // namespace
}  // namespace dbe
