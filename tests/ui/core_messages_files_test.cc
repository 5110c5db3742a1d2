// The failures of files, folders, the system and the data-base files as the
// Russian window reads them: each is made by running the core on a small
// data base the test writes and then damages, and must be a sentence of the
// catalogue all through, the system's reason included.
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <cerrno>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core_message_checks.h"
#include "db/database.h"
#include "db/load_database.h"
#include "db/object_record.h"
#include "db/save_database.h"
#include "platform/cp1251.h"
#include "platform/errno_error.h"
#include "platform/message_catalogue.h"
#include "platform/posix_file_system.h"
#include "testing/db_bytes.h"
#include "testing/fault_injecting_file_system.h"
#include "ui/language.h"

namespace dbe::testing {
namespace {

// A data base of two objects and one text, and its dictionary.
struct Fixture {
  // path is taken from dir, so dir must be declared first. The folder is removed together with the
  // Fixture, so a case has to finish its work while its Fixture is alive.
  QTemporaryDir dir;
  std::string path = dir.path().toStdString();

  Fixture() {
    // Glider starts where Laser ends, so its offset in the index is laser.size(). Only Laser has a
    // text record of its name.
    const Bytes laser = RecordBytes({{1, Text("laser.mdl")}, {2, U32(42)}});
    const Bytes glider = RecordBytes({{2, U32(7)}});
    Write("db.dat", Concat({laser, glider}));
    Write("db.ind", IndexBytes({MakeRec(9, "Laser", 0, laser.size()),
                                MakeRec(6, "Glider", laser.size(), glider.size())}));
    const Bytes text = RecordBytes({{2, Text("Laser")}});
    Write("quest.dat", text);
    Write("quest.ind", IndexBytes({MakeRec(0, "Laser", 0, text.size())}));
    Write("db.tab", DictionaryBytes(1, {{"Model", 0}, {"Damage", 1}}));
  }

  std::string operator/(const std::string& name) const { return path + "/" + name; }

  void Write(const std::string& name, const Bytes& bytes) const {
    QFile file(QString::fromStdString(*this / name));
    // The file is opened without QIODevice::Text, so bytes such as "\r\n" reach the disk
    // unchanged, and Truncate lets a case replace a good file by a damaged one. qFatal ends the
    // program, since a QVERIFY in here would only leave this helper.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) qFatal("cannot write a fixture");
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size()));
  }
  void Write(const std::string& name, const std::string& text) const {
    Write(name, Bytes(text.begin(), text.end()));
  }
};

// What a load of the folder says, as the session gives it on.
Status LoadFailure(FileSystem& fs, SaveRecovery recovery = SaveRecovery::kFinish) {
  // LoadDataBase returns true on failure and keeps the kind and message in db, so both are copied
  // out before db goes. A load that succeeds gives Ok, which CheckCoreFailure rejects: a case that
  // fails to provoke its error cannot pass.
  DataBase db(fs);
  if (!LoadDataBase(db, "", recovery)) return Status::Ok();
  return Status::OfKind(db.LoadErrorKind, db.LoadError);
}

Status LoadFailure(const Fixture& folder, SaveRecovery recovery = SaveRecovery::kFinish) {
  PosixFileSystem fs(folder.path);
  return LoadFailure(fs, recovery);
}

// What a save of the loaded folder says.
Status SaveFailure(FileSystem& fs) {
  DataBase db(fs);
  // A load that fails is given back at once, as there is then nothing to save.
  if (LoadDataBase(db, "")) return Status::OfKind(db.LoadErrorKind, db.LoadError);
  return SaveDataBase(db, "");
}

// Each run builds its own folder or input and returns the Status it provoked, so the damage done
// by one case does not reach the next. The label is what a failed check prints.
struct Case {
  const char* label;
  Status::Kind kind;
  std::function<Status()> run;
};

}  // namespace

class CoreMessagesFilesTest : public QObject {
  Q_OBJECT

 private slots:
  // Qt Test runs this before the other slots and skips them if it fails. Without the Russian
  // language loaded, the comparisons with Russian sentences below would have nothing to match.
  void initTestCase() { QVERIFY(LoadWindowLanguage(QStringLiteral("ru"))); }

  // The failures a user meets on opening, saving and reading files.
  void failures_read_in_russian() {
    using Kind = Status::Kind;
    const std::vector<Case> cases = {
        {"db.dat is missing", Kind::kNotFound,
         [] {
           Fixture folder;
           QFile::remove(QString::fromStdString(folder / "db.dat"));
           return LoadFailure(folder);
         }},
        {"db.ind counts more records than it holds", Kind::kDamaged,
         [] {
           Fixture folder;
           // The count 5000 is put in front of an index of a single record, so it promises far
           // more than the bytes behind it hold.
           folder.Write("db.ind", Concat({U32(5000), IndexBytes({MakeRec(9, "Laser", 0, 4)})}));
           return LoadFailure(folder);
         }},
        {"db.ind too short for its count", Kind::kDamaged,
         [] {
           Fixture folder;
           // Two bytes cannot hold the 32-bit count an index begins with.
           folder.Write("db.ind", Bytes{1, 0});
           return LoadFailure(folder);
         }},
        {"a record past the end of db.dat", Kind::kDamaged,
         [] {
           Fixture folder;
           // The record claims bytes 10 to 5010, far past the two short records in db.dat.
           folder.Write("db.ind", IndexBytes({MakeRec(9, "Laser", 10, 5000)}));
           return LoadFailure(folder);
         }},
        {"a dictionary too short", Kind::kDamaged,
         [] {
           Fixture folder;
           folder.Write("db.tab", Bytes{1, 2, 3});
           return LoadFailure(folder);
         }},
        {"a dictionary that ends before its fields", Kind::kDamaged,
         [] {
           Fixture folder;
           Bytes tab = DictionaryBytes(0, {{"Model", 0}, {"Damage", 1}});
           // A whole dictionary is built and then loses its last ten bytes, so it breaks off among
           // its fields, unlike the three bytes of the case before.
           tab.resize(tab.size() - 10);
           folder.Write("db.tab", tab);
           return LoadFailure(folder);
         }},
        {"Options.ini is a folder", Kind::kIo,
         [] {
           Fixture folder;
           // The name exists but is a folder, so the failure expected is kIo and not kNotFound.
           QDir().mkdir(QString::fromStdString(folder / "Options.ini"));
           return LoadFailure(folder);
         }},
        {"Options.ini names a missing dictionary", Kind::kNotFound,
         [] {
           Fixture folder;
           // The good db.tab is still there, so kNotFound shows that the load does not fall back
           // to it when the named dictionary is missing.
           folder.Write("Options.ini", std::string("other.tab\r\n"));
           return LoadFailure(folder);
         }},
        {"Options.ini chooses db.dat for the dictionary", Kind::kFailed,
         [] {
           Fixture folder;
           // db.dat exists and can be opened; it is the choice that is refused, so the kind is
           // kFailed and not kNotFound.
           folder.Write("Options.ini", std::string("db.dat\r\n"));
           return LoadFailure(folder);
         }},
        {"the record of an interrupted save is damaged", Kind::kDamaged,
         [] {
           Fixture folder;
           folder.Write("db.journal", std::string("not a journal"));
           return LoadFailure(folder);
         }},
        {"a read of a folder a save left unfinished", Kind::kDamaged,
         [] {
           Fixture folder;
           folder.Write("db.journal", std::string("not a journal"));
           // The same bad journal as above, but with kReadOnly in place of the default kFinish: a
           // load that only reads must report it as well.
           return LoadFailure(folder, SaveRecovery::kReadOnly);
         }},
        {"the folder is busy for a load", Kind::kBusy,
         [] {
           Fixture folder;
           PosixFileSystem other(folder.path);
           std::unique_ptr<FolderLock> held;
           // If the lock cannot be taken, the case returns Ok and so fails the check, as the load
           // would then prove nothing. held has to outlive the load, so it is declared in the same
           // scope.
           if (!other.LockFolder("", LockKind::kExclusive, &held).ok()) return Status::Ok();
           PosixFileSystem fs(folder.path);
           // The short wait keeps the test from sitting out the usual one; the lock is not given
           // up in the meantime, so the load has to end in kBusy.
           fs.set_lock_wait(std::chrono::milliseconds(30));
           return LoadFailure(fs);
         }},
        {"the folder is busy for a read", Kind::kBusy,
         [] {
           Fixture folder;
           PosixFileSystem other(folder.path);
           std::unique_ptr<FolderLock> held;
           if (!other.LockFolder("", LockKind::kExclusive, &held).ok()) return Status::Ok();
           PosixFileSystem fs(folder.path);
           fs.set_lock_wait(std::chrono::milliseconds(30));
           // Reading without recovery is shut out by an exclusive lock too.
           return LoadFailure(fs, SaveRecovery::kReadOnly);
         }},
        {"a save over a db.dat that is a symbolic link", Kind::kFailed,
         [] {
           Fixture folder;
           QFile::rename(QString::fromStdString(folder / "db.dat"),
                         QString::fromStdString(folder / "real.dat"));
           // The link's target is relative to the folder, so db.dat still leads to the real bytes
           // and can be loaded; the failure expected is the refusal of the save to write over a
           // link.
           QFile::link(QStringLiteral("real.dat"), QString::fromStdString(folder / "db.dat"));
           PosixFileSystem fs(folder.path);
           return SaveFailure(fs);
         }},
        {"a save onto a full disk", Kind::kNoSpace,
         [] {
           Fixture folder;
           PosixFileSystem real(folder.path);
           FaultInjectingFileSystem fs(real);
           DataBase db(fs);
           // The load comes before the fault is set, so it is the save that meets the full disk.
           // With for_good the disk stays full, and the save cannot get through by a later
           // attempt.
           if (LoadDataBase(db, "")) return Status::OfKind(db.LoadErrorKind, db.LoadError);
           fs.Reset();
           fs.FailAt(1, FaultInjectingFileSystem::Fault::kNoSpace, /*for_good=*/true);
           return SaveDataBase(db, "");
         }},
        {"a rename into a missing folder", Kind::kNotFound,
         [] {
           Fixture folder;
           PosixFileSystem fs(folder.path);
           // db.dat itself exists; it is the folder of the new name that is missing.
           return fs.RenameFile("db.dat", "nowhere/db.dat");
         }},
        {"a file read as a folder", Kind::kNotFound,
         [] {
           Fixture folder;
           PosixFileSystem fs(folder.path);
           std::vector<std::string> names;
           return fs.ListFolder("db.dat", &names);
         }},
        {"a field that runs past the end of its record", Kind::kDamaged,
         [] {
           // A field of id 1 says it is 500 bytes long, but only three follow. The whole record is
           // 4 + 4 + 3 = 11 bytes, the size handed to ViewFields.
           const MemoryImage image = ImageOf(Concat({U32(1), U32(500), Bytes{1, 2, 3}}));
           std::vector<FieldView> fields;
           return ViewFields(image, 0, 11, &fields);
         }},
        {"a name with a character Windows-1251 lacks", Kind::kBadArgument,
         [] {
           std::string bytes;
           // The last three bytes are the UTF-8 of U+6F22. The Cyrillic word before it has its
           // place in Windows-1251, so this character alone is at fault.
           return Utf8ToCp1251("Лазер \xE6\xBC\xA2", &bytes);
         }},
        {"a long text with a character Windows-1251 lacks", Kind::kBadArgument,
         [] {
           std::string bytes;
           // The same character, this time behind 300 letters that convert well.
           return Utf8ToCp1251(std::string(300, 'a') + "\xE6\xBC\xA2", &bytes);
         }},
        {"a text that is not UTF-8", Kind::kBadArgument,
         [] {
           std::string bytes;
           // The byte FF occurs nowhere in valid UTF-8, so this input fails as an encoding and not
           // for a character the code page lacks.
           return Utf8ToCp1251("abc\xFF", &bytes);
         }},
    };
    for (const Case& c : cases) {
      const Status failure = c.run();
      CheckCoreFailure(failure, c.label);
      // A failed QVERIFY2 inside CheckCoreFailure returns from that helper only, so the loop has
      // to ask whether to stop.
      if (QTest::currentTestFailed()) return;
      // The kind is compared apart from the text, since callers can branch on it while the user
      // reads only the sentence.
      QVERIFY2(failure.kind() == c.kind, qPrintable(QStringLiteral("%1: %2").arg(
                                             c.label, QString::fromStdString(failure.message()))));
    }
  }

  // The system's reason is the window's language too, and a value the
  // catalogue has no sentence for still reads whole.
  void the_systems_reason_is_translated() {
    Fixture folder;
    QFile::remove(QString::fromStdString(folder / "db.dat"));
    const Status missing = LoadFailure(folder);
    QCOMPARE(QString::fromStdString(missing.message()),
             QStringLiteral("db.dat: cannot open: no such file or folder"));
    QCOMPARE(CoreText(missing),
             QStringLiteral("db.dat: не удаётся открыть: нет такого файла или папки"));

    // EHOSTDOWN stands for the errno values without a sentence of their own: the message then
    // gives the number. The expectation takes the number from the same macro, because it differs
    // between systems.
    const Status unknown = ErrnoError("db.dat", CoreMessage::kCannotOpen, EHOSTDOWN);
    CheckCoreFailure(unknown, "an errno of no sentence");
    QCOMPARE(CoreText(unknown),
             QStringLiteral("db.dat: не удаётся открыть: системная ошибка %1").arg(EHOSTDOWN));
  }

  // A file this user may not read. Root reads any file, so as root the
  // load runs in a child process that has given up root first.
  void an_unreadable_file_reads_in_russian() {
    Fixture folder;
    const std::string dat = folder / "db.dat";
    QCOMPARE(::chmod(dat.c_str(), 0), 0);
    // The check gives a bool because it may run in the forked child, where a QVERIFY in the test's
    // own body would return into the test runner and carry on a second copy of the program.
    const auto check = [&] {
      const Status failure = LoadFailure(folder);
      CheckCoreFailure(failure, "db.dat may not be read");
      if (QTest::currentTestFailed()) return false;
      return CoreText(failure) == QStringLiteral("db.dat: не удаётся открыть: доступ запрещён");
    };
    // For any user but root the cleared mode bits already bar the file, so no child is needed.
    if (::geteuid() != 0) {
      QVERIFY(check());
      return;
    }
    // QTemporaryDir makes a folder only its owner may enter. Opened up to 0755, it lets the child
    // reach db.dat, so the refusal comes from the file and not from the folder.
    QCOMPARE(::chmod(folder.path.c_str(), 0755), 0);
    const pid_t child = ::fork();
    QVERIFY(child >= 0);
    if (child == 0) {
      constexpr uid_t kNobody = 65534;
      // The group goes first: once setuid has given up root, the process may no longer change it.
      // Status 3 tells a failed change of user from a failed check, which gives 1. _exit skips
      // destructors and exit handlers, so the child does not remove the folder the parent still
      // owns.
      if (::setgid(kNobody) != 0 || ::setuid(kNobody) != 0) ::_exit(3);
      ::_exit(check() ? 0 : 1);
    }
    int status = 0;
    QCOMPARE(::waitpid(child, &status, 0), child);
    // A child killed by a signal has no exit status to read, so this comes before WEXITSTATUS.
    QVERIFY(WIFEXITED(status));
    QCOMPARE(WEXITSTATUS(status), 0);
  }

  // A save that cannot give a file its owner's name back says so, in the
  // window's language.
  void an_owner_note_reads_in_russian() {
    Fixture folder;
    PosixFileSystem real(folder.path);
    FaultInjectingFileSystem fs(real);
    // The first number is the owner the file had, the second the one it ends up with, as the
    // sentences below show. The fault is simulated, so the test needs no root.
    fs.set_lost_owner(LostOwner{65533, 1000});
    DataBase db(fs);
    QVERIFY(!LoadDataBase(db, ""));
    std::vector<Message> notes;
    // A lost owner does not make the save fail: the status is ok, and the news comes only in
    // notes.
    QVERIFY(SaveDataBase(db, "", &notes).ok());
    // There is one note for each file of the data base, and the first is about db.dat, on which
    // the comparisons below rely.
    QCOMPARE(notes.size(), DataBaseFileNames().size());
    // A note is no failure; the check of its sentences is the same.
    CheckCoreFailure(Status::Error(notes.front()), "an owner note");
    QCOMPARE(QString::fromStdString(notes.front().English()),
             QStringLiteral("db.dat now belongs to user 1000 instead of user 65533 (only root may "
                            "give a file to another user)"));
    QCOMPARE(CoreText(notes.front()),
             QStringLiteral("db.dat теперь принадлежит пользователю 1000, а не пользователю 65533 "
                            "(передать файл другому пользователю может только суперпользователь)"));
  }
};

}  // namespace dbe::testing

// The class with Q_OBJECT is defined in a .cc file, so the moc output has to be included after it.
QTEST_MAIN(dbe::testing::CoreMessagesFilesTest)
#include "core_messages_files_test.moc"
