// Failures of rollbacks in the Russian window: archives that are damaged,
// cut short, missing or no archives at all, a "Backup.ini" that names
// nothing, and folders where a rollback cannot be made or restored. Each is
// a real failure of the rollback code on a small game folder written here,
// and reads as a sentence of the catalogue in Russian and in English.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core_message_checks.h"
#include "platform/coding.h"
#include "platform/posix_file_system.h"
#include "rollback/archive_list.h"
#include "rollback/archive_names.h"
#include "rollback/rollback_archive.h"
#include "rollback/rollback_fixtures.h"
#include "ui/language.h"

namespace dbe::testing {
namespace {

// The four data-base files of an empty data base that loads: no records,
// indexes that say so.
const std::vector<Bytes>& EmptyDataBase() {
  static const std::vector<Bytes> files = {{}, {0, 0, 0, 0}, {}, {0, 0, 0, 0}};
  return files;
}

// An archive's content: each file's 4-byte length, then its bytes.
Bytes ArchiveContent(const std::vector<Bytes>& files) {
  Bytes content;
  for (const Bytes& file : files) {
    PutFixed32(&content, static_cast<std::uint32_t>(file.size()));
    content.insert(content.end(), file.begin(), file.end());
  }
  return content;
}

Bytes TextBytes(const std::string& text) { return Bytes(text.begin(), text.end()); }

// A game folder holding the empty data base and nothing else.
class GameFolder {
 public:
  GameFolder() : files_(dir_.path().toStdString()) {
    const char* const names[] = {"db.dat", "db.ind", "quest.dat", "quest.ind"};
    for (std::size_t i = 0; i < EmptyDataBase().size(); ++i) Write(names[i], EmptyDataBase()[i]);
    QDir(dir_.path()).mkdir(QStringLiteral("Backup"));
  }

  FileSystem& fs() { return files_; }
  QString Path(const char* name) const { return dir_.filePath(QString::fromUtf8(name)); }

  void Write(const char* name, const Bytes& bytes) const {
    QFile file(Path(name));
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(
        file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size())),
        static_cast<qint64>(bytes.size()));
  }
  // An archive in "Backup" holding these bytes; the name a restore takes.
  std::string Archive(const Bytes& bytes) const {
    Write("Backup/Backup0000.stb", bytes);
    return "Backup\\Backup0000.stb";
  }
  QByteArray Read(const char* name) const {
    QFile file(Path(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(unreadable)");
  }

 private:
  QTemporaryDir dir_;
  PosixFileSystem files_;
};

struct FailureCase {
  const char* label;
  std::function<Status(GameFolder&)> fail;
  // Whether the data-base files must be as they were, as after every
  // refused restore.
  bool restore = true;
};

Status Restore(GameFolder& folder, const Bytes& archive) {
  return RestoreRollback(folder.fs(), "", folder.Archive(archive));
}

}  // namespace

class CoreMessagesRollbackTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { QVERIFY(LoadWindowLanguage(QStringLiteral("ru"))); }

  void rollback_failures_read_in_russian() {
    const Bytes good = Compress(ArchiveContent(EmptyDataBase()));
    QVERIFY(good.size() > 8);
    Bytes bad_check = good;
    if (!bad_check.empty()) bad_check.back() ^= 0x55;  // in its Adler-32
    Bytes scrambled = good;
    for (std::size_t i = 2; i + 4 < scrambled.size(); ++i) scrambled[i] = 0xFF;
    const Bytes truncated(good.begin(), good.begin() + static_cast<long>(good.size() / 2));
    Bytes trailing = good;
    trailing.push_back(0);
    // A zlib header that asks for a preset dictionary, and the dictionary's number.
    const Bytes needs_dictionary = {0x78, 0xBB, 0, 0, 0, 1, 0x03, 0x00};
    Bytes short_entry = ArchiveContent(EmptyDataBase());
    short_entry.resize(short_entry.size() - 2);
    Bytes long_entry;
    PutFixed32(&long_entry, 0);
    PutFixed32(&long_entry, 1000);
    long_entry.insert(long_entry.end(), {0, 0, 0, 0});
    // After 24 bytes of content an entry of 4 GiB would pass the most an
    // archive holds.
    Bytes too_long_entry;
    PutFixed32(&too_long_entry, 16);
    too_long_entry.resize(20, 0);
    PutFixed32(&too_long_entry, 0xFFFFFFFF);
    Bytes too_much = ArchiveContent(EmptyDataBase());
    too_much.push_back('x');

    const FailureCase cases[] = {
        {"an archive whose checksum is wrong",
         [&](GameFolder& f) { return Restore(f, bad_check); }},
        {"an archive scrambled after its header",
         [&](GameFolder& f) { return Restore(f, scrambled); }},
        {"an archive cut in half", [&](GameFolder& f) { return Restore(f, truncated); }},
        {"an empty archive file", [&](GameFolder& f) { return Restore(f, {}); }},
        {"an archive with a byte after its stream",
         [&](GameFolder& f) { return Restore(f, trailing); }},
        {"a stream that needs a preset dictionary",
         [&](GameFolder& f) { return Restore(f, needs_dictionary); }},
        {"a text file taken for an archive",
         [&](GameFolder& f) { return Restore(f, TextBytes("db.dat, db.ind\n")); }},
        {"an archive that ends inside the last entry",
         [&](GameFolder& f) { return Restore(f, Compress(short_entry)); }},
        {"an archive that ends inside an entry's length",
         [&](GameFolder& f) {
           return Restore(f, Compress({0, 0, 0, 0, 4, 0}));
         }},
        {"an index entry cut short",
         [&](GameFolder& f) { return Restore(f, Compress(long_entry)); }},
        {"an entry longer than an archive holds",
         [&](GameFolder& f) { return Restore(f, Compress(too_long_entry)); }},
        {"an archive holding more than four files",
         [&](GameFolder& f) { return Restore(f, Compress(too_much)); }},
        {"a missing archive",
         [](GameFolder& f) { return RestoreRollback(f.fs(), "", "Backup\\Backup7.stb"); }},
        {"a folder named as the archive",
         [](GameFolder& f) { return RestoreRollback(f.fs(), "", "Backup"); }},
        {"a data-base file named as the archive, outside Backup",
         [](GameFolder& f) { return RestoreRollback(f.fs(), "", "db.ind"); }},
        {"no archive named", [](GameFolder& f) { return RestoreRollback(f.fs(), "", ""); }},
        {"no Backup.ini",
         [](GameFolder& f) {
           std::string name;
           return RestoreLastRollback(f.fs(), "", &name);
         }},
        {"a Backup.ini whose first line is empty",
         [](GameFolder& f) {
           f.Write("Backup.ini", TextBytes("\r\nBackup\\Backup0000.stb"));
           std::string name;
           return RestoreLastRollback(f.fs(), "", &name);
         }},
        {"a Backup.ini whose first line is too long",
         [](GameFolder& f) {
           f.Write("Backup.ini", Bytes(kMaxBackupIniLine + 1, 'B'));
           std::string name;
           return RestoreLastRollback(f.fs(), "", &name);
         }},
        {"a Backup.ini naming an archive that is not there",
         [](GameFolder& f) {
           f.Write("Backup.ini", TextBytes("Backup\\Backup3.stb"));
           std::string name;
           return RestoreLastRollback(f.fs(), "", &name);
         }},
        {"a restore that cannot replace db.ind, a folder",
         [&](GameFolder& f) {
           QFile::remove(f.Path("db.ind"));
           QDir().mkdir(f.Path("db.ind"));
           return Restore(f, good);
         },
         false},
        {"a restore that would replace the link quest.dat",
         [&](GameFolder& f) {
           QFile::remove(f.Path("quest.dat"));
           QFile::link(f.Path("db.dat"), f.Path("quest.dat"));
           return Restore(f, good);
         },
         false},
        {"a rollback into a Backup that is a link",
         [](GameFolder& f) {
           QDir(f.Path("Backup")).removeRecursively();
           QDir().mkdir(f.Path("elsewhere"));
           QFile::link(f.Path("elsewhere"), f.Path("Backup"));
           std::string name;
           return CreateRollback(f.fs(), "", &name);
         },
         false},
        {"a rollback where Backup is a file",
         [](GameFolder& f) {
           QDir(f.Path("Backup")).removeRecursively();
           f.Write("Backup", TextBytes("not a folder"));
           std::string name;
           return CreateRollback(f.fs(), "", &name);
         },
         false},
    };
    for (const FailureCase& c : cases) {
      GameFolder folder;
      const QByteArray index_before = folder.Read("db.ind");
      const Status failed = c.fail(folder);
      CheckCoreFailure(failed, c.label);
      if (c.restore) QCOMPARE(folder.Read("db.ind"), index_before);
    }
  }

  // The list of rollbacks tells why "Backup.ini" names none, in a sentence
  // of the catalogue, and still lists the archives.
  void the_list_tells_an_empty_backup_ini() {
    GameFolder folder;
    folder.Write("Backup.ini", {});
    folder.Archive(Compress(ArchiveContent(EmptyDataBase())));
    RollbackList list;
    QVERIFY(ListRollbackArchives(folder.fs(), &list).ok());
    QCOMPARE(list.archives.size(), std::size_t{1});
    QVERIFY(list.last.empty());
    CheckCoreFailure(Status::Damaged(list.last_problem), "the list of an empty Backup.ini");
  }
};

}  // namespace dbe::testing

QTEST_MAIN(dbe::testing::CoreMessagesRollbackTest)
#include "core_messages_rollback_test.moc"
