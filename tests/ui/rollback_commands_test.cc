// The rollback buttons on the real window: what they restore, what they
// tell the user, and what becomes of a data base that is loaded meanwhile.
#include "ui/rollback_commands.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTest>
#include <cstdio>
#include <string>

#include "editor_fixture.h"
#include "ui/entry_list_model.h"

namespace dbe::testing {
namespace {

const QString kRestored = QStringLiteral("Данные восстановлены с отката ");

// A message's first line: the restore's own message, before the line that
// names the archive keeping the replaced files.
QString FirstLine(const QString& message) { return message.section('\n', 0, 0); }

// Writes one object back, so that there are writes not saved.
void WriteOneObject(EditorFixture& f) {
  const std::uint32_t rec = FindObject(f.Db(), 9, true);
  QVERIFY(rec != kNoRecord);
  DoubleClickRow(f.form->EntryList, RowOfRecord(*f.form, rec));
  Click(f.form->WriteButton);
  QVERIFY(f.form->SaveButton->isEnabled());
}

}  // namespace

class RollbackCommandsTest : public QObject {
  Q_OBJECT

 private slots:
  void create_rollback() {
    EditorFixture f;
    Click(f.form->CreateRollbackButton);
    QCOMPARE(f.prompts.messages, QStringList{"Откат создан."});
    QCOMPARE(f.Read("Backup.ini"), QByteArray("Backup\\Backup1.stb"));
    QVERIFY(QFile::exists(f.Path("Backup/Backup1.stb")));
  }

  void failures_are_told_and_never_praised() {
    EditorFixture f;
    f.files.FailAt(1, FaultInjectingFileSystem::Fault::kIoError, /*for_good=*/true);
    Click(f.form->CreateRollbackButton);
    f.files.Reset();
    QCOMPARE(f.prompts.messages.size(), 1);
    QVERIFY2(f.prompts.messages[0].startsWith("Откат не создан.\n"),
             qPrintable(f.prompts.messages[0]));
    QCOMPARE(f.Read("Backup.ini"), QByteArray("Backup\\Backup0000.stb"));

    const std::map<QString, QByteArray> files = f.DataBaseFiles();
    f.Write("Backup.ini", "Backup\\Backup7.stb");
    Click(f.form->RestoreLastButton);
    QCOMPARE(f.prompts.messages.size(), 2);
    QVERIFY2(f.prompts.messages[1].startsWith("Данные не восстановлены с отката.\n"),
             qPrintable(f.prompts.messages[1]));
    QVERIFY2(f.prompts.messages[1].contains("Backup7.stb"), qPrintable(f.prompts.messages[1]));
    QVERIFY(f.DataBaseFiles() == files);

    // A name "Backup.ini" gives is Windows-1251, and the failure shows it so.
    const std::string cp1251_name = "\xCE\xF2\xEA\xE0\xF2.stb";
    // Written by its bytes, which are no UTF-8 name that Qt could give.
    const std::string bad_path = f.Path("Backup").toStdString() + "/" + cp1251_name;
    std::FILE* bad = std::fopen(bad_path.c_str(), "wb");
    QVERIFY(bad != nullptr);
    std::fputs("not an archive", bad);
    std::fclose(bad);
    f.Write("Backup.ini", QByteArray::fromStdString("Backup\\" + cp1251_name));
    f.prompts.choices << 0;
    Click(f.form->RestoreLastButton);
    QCOMPARE(f.prompts.messages.size(), 3);
    const QString told = f.prompts.messages[2];
    // Nor could Qt remove it with the folder.
    std::remove(bad_path.c_str());
    QVERIFY2(told.contains(QStringLiteral("Backup\\Откат.stb")), qPrintable(told));
    QVERIFY(f.DataBaseFiles() == files);
  }

  void restore_last_asks_naming_the_archive_and_its_time() {
    EditorFixture f(50);
    const std::map<QString, QByteArray> first = f.DataBaseFiles();
    f.WriteDemo(80, 2);
    const std::map<QString, QByteArray> second = f.DataBaseFiles();
    QFile archive(f.Path("Backup/Backup0000.stb"));
    QVERIFY(archive.open(QIODevice::ReadWrite));
    const QDateTime made(QDate(2024, 3, 9), QTime(17, 5, 42));
    QVERIFY(archive.setFileTime(made, QFileDevice::FileModificationTime));
    archive.close();

    // "No" is the default: nothing changes.
    Click(f.form->RestoreLastButton);
    QCOMPARE(f.prompts.questions.size(), 1);
    const QString question = f.prompts.questions[0];
    QVERIFY2(
        question.contains("Backup\\Backup0000.stb") && question.contains("09.03.2024 17:05:42"),
        qPrintable(question));
    QCOMPARE(f.prompts.choice_buttons[0], QStringList({"Да", "Нет"}));
    QVERIFY(f.prompts.messages.isEmpty());
    QVERIFY(f.DataBaseFiles() == second);

    f.prompts.choices << 0;
    Click(f.form->RestoreLastButton);
    QCOMPARE(f.prompts.messages.size(), 1);
    QCOMPARE(FirstLine(f.prompts.messages[0]), kRestored + "Backup\\Backup0000.stb");
    QVERIFY(f.DataBaseFiles() == first);
    // The second line names the archive that keeps what the restore replaced.
    const QString kept = f.prompts.messages[0].section('\n', 1);
    QVERIFY2(kept.startsWith("Прежние данные сохранены в откате Backup\\Backup"), qPrintable(kept));
    QVERIFY(QFile::exists(f.Path(kept.section(' ', -1).replace('\\', '/'))));
  }

  // Restored files that could not be given their old owner are restored
  // all the same; the message says whose they are now.
  void a_restore_that_cannot_keep_the_owner_says_whose_the_files_are() {
    EditorFixture f(50);
    const std::map<QString, QByteArray> first = f.DataBaseFiles();
    f.WriteDemo(80, 2);
    f.files.set_lost_owner(LostOwner{0, 1000});
    f.prompts.choices << 0;
    Click(f.form->RestoreLastButton);
    QCOMPARE(f.prompts.messages.size(), 1);
    const QStringList lines = f.prompts.messages[0].split('\n');
    QCOMPARE(lines.size(), 6);
    QCOMPARE(lines[0], kRestored + "Backup\\Backup0000.stb");
    QVERIFY2(lines[1].startsWith("Прежние данные сохранены в откате "), qPrintable(lines[1]));
    QCOMPARE(lines[2], QStringLiteral("db.dat now belongs to user 1000 instead of user 0 (only "
                                      "root may give a file to another user)"));
    QVERIFY2(lines[5].startsWith("quest.ind now belongs to user 1000"), qPrintable(lines[5]));
    QVERIFY(f.DataBaseFiles() == first);
  }

  void restore_chosen_restores_the_file_chosen() {
    EditorFixture f(50);  // Backup0000.stb: the first data base
    const std::map<QString, QByteArray> first = f.DataBaseFiles();
    f.WriteDemo(80, 2);
    const std::map<QString, QByteArray> second = f.DataBaseFiles();
    Click(f.form->CreateRollbackButton);  // Backup1.stb: the second
    // Elsewhere, a file of the same name as the first archive holds the second.
    QVERIFY(QDir().mkpath(f.Path("elsewhere")));
    QVERIFY(QFile::copy(f.Path("Backup/Backup1.stb"), f.Path("elsewhere/Backup0000.stb")));
    f.WriteDemo(30, 3);
    f.prompts.messages.clear();

    // Answered "No", the chosen archive is not restored.
    f.prompts.archive_choice = f.Path("elsewhere/Backup0000.stb");
    const std::map<QString, QByteArray> third = f.DataBaseFiles();
    Click(f.form->RestoreChosenButton);
    QVERIFY(f.DataBaseFiles() == third);
    QVERIFY(f.prompts.messages.isEmpty());
    QVERIFY2(f.prompts.questions.last().contains(
                 QDir::toNativeSeparators(f.Path("elsewhere/Backup0000.stb"))),
             qPrintable(f.prompts.questions.last()));

    f.prompts.choices << 0;
    Click(f.form->RestoreChosenButton);
    QVERIFY(f.DataBaseFiles() == second);
    QCOMPARE(FirstLine(f.prompts.messages.last()),
             kRestored + QDir::toNativeSeparators(f.Path("elsewhere/Backup0000.stb")));

    f.prompts.archive_choice = f.Path("Backup/Backup0000.stb");
    f.prompts.choices << 0;
    Click(f.form->RestoreChosenButton);
    QVERIFY(f.DataBaseFiles() == first);
    QCOMPARE(FirstLine(f.prompts.messages.last()), kRestored + "Backup\\Backup0000.stb");

    // A cancelled dialog restores nothing.
    f.WriteDemo(30, 3);
    f.prompts.archive_choice.reset();
    Click(f.form->RestoreChosenButton);
    QCOMPARE(f.prompts.archive_dialogs, 4);
    QCOMPARE(f.prompts.messages.size(), 2);
    QVERIFY(f.DataBaseFiles() == third);
  }

  void a_restore_while_loaded_shows_the_restored_data() {
    EditorFixture f(50);
    f.WriteDemo(80, 2);
    Click(f.form->LoadButton);
    QCOMPARE(f.form->Entries->rowCount(), 80);
    f.prompts.choices << 0;
    Click(f.form->RestoreLastButton);
    QCOMPARE(FirstLine(f.prompts.messages.last()), kRestored + "Backup\\Backup0000.stb");
    QCOMPARE(f.form->Entries->rowCount(), 50);
    QCOMPARE(f.Db().RecCount(), 50u);
    QVERIFY(!f.form->LoadButton->isEnabled());
    // Nothing in the window is lost, so the question says nothing of it.
    QCOMPARE(f.prompts.questions.size(), 1);
    QVERIFY(!f.prompts.questions[0].contains("пропадут"));
  }

  void a_restore_over_unsaved_writes_asks_first() {
    EditorFixture f(50);
    f.WriteDemo(80, 2);
    const std::map<QString, QByteArray> second = f.DataBaseFiles();
    Click(f.form->LoadButton);
    WriteOneObject(f);
    f.prompts.messages.clear();

    Click(f.form->RestoreLastButton);
    QCOMPARE(f.prompts.questions.size(), 1);
    QVERIFY2(f.prompts.questions[0].contains("Объекты, записанные в БД и не сохранённые, пропадут"),
             qPrintable(f.prompts.questions[0]));
    QVERIFY(f.prompts.messages.isEmpty());
    QVERIFY(f.DataBaseFiles() == second);
    QVERIFY(f.form->SaveButton->isEnabled());

    // A restore that fails keeps the window as it was, writes included.
    f.Write("Backup/Broken.stb", "not an archive");
    f.Write("Backup.ini", "Backup\\Broken.stb");
    f.prompts.choices << 0;
    Click(f.form->RestoreLastButton);
    QCOMPARE(f.prompts.questions.size(), 2);
    QCOMPARE(f.prompts.messages.size(), 1);
    QVERIFY2(f.prompts.messages[0].startsWith("Данные не восстановлены с отката.\n"),
             qPrintable(f.prompts.messages[0]));
    QVERIFY(f.DataBaseFiles() == second);
    QVERIFY(f.form->SaveButton->isEnabled());
    QCOMPARE(f.form->Entries->rowCount(), 80);
    f.prompts.messages.clear();
    f.Write("Backup.ini", "Backup\\Backup0000.stb");

    f.prompts.choices << 0;
    Click(f.form->RestoreLastButton);
    QCOMPARE(f.prompts.questions.size(), 3);
    QCOMPARE(f.prompts.messages.size(), 1);
    QCOMPARE(FirstLine(f.prompts.messages[0]), kRestored + "Backup\\Backup0000.stb");
    QCOMPARE(f.form->Entries->rowCount(), 50);
    QVERIFY(!f.form->SaveButton->isEnabled());
    QVERIFY(!f.form->WriteButton->isEnabled());
  }
};

}  // namespace dbe::testing

QTEST_MAIN(dbe::testing::RollbackCommandsTest)
#include "rollback_commands_test.moc"
