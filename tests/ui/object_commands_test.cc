// The context menu of the entry list: each command, then a save, gives the
// files that the core operation gives on the same data base; a failure
// changes nothing; each can be undone.
#include "ui/object_commands.h"

#include <QAction>
#include <QListView>
#include <QPushButton>
#include <QTest>

#include "catalogue/object_edits.h"
#include "editor_fixture.h"
#include "platform/cp1251.h"
#include "ui/cp1251_text.h"
#include "ui/editor_commands.h"
#include "ui/entry_list_model.h"

namespace dbe::testing {
namespace {

constexpr std::uint32_t kWeapons = 9;

enum Command { kCopy, kAdd, kRename, kDelete };

const char* const kMenuTexts[] = {"Копировать…", "Добавить…", "Переименовать…", "Удалить"};

std::string W(const QString& text) { return Utf8ToCp1251(text.toStdString()); }

void Trigger(EditorForm& form, Command command) {
  for (QAction* action : form.EntryList->actions()) {
    if (action->text() == QString::fromUtf8(kMenuTexts[command])) {
      action->trigger();
      return;
    }
  }
  QFAIL("no such command in the menu");
}

void SelectRecord(EditorForm& form, std::uint32_t record) {
  const int row = RowOfRecord(form, record);
  QVERIFY(row >= 0);
  form.EntryList->setCurrentIndex(form.Entries->index(row));
}

// The same change made by the core on a data base loaded by the window.
void CoreChange(DataBase& db, Command command, std::uint32_t record, const QString& name) {
  std::uint32_t made = 0;
  DeletedObject deleted;
  switch (command) {
    case kCopy:
      QVERIFY(CopyObject(db, record, W(name), std::nullopt, &made).ok());
      break;
    case kAdd:
      QVERIFY(AddObject(db, kWeapons, W(name), &made).ok());
      break;
    case kRename:
      QVERIFY(RenameObject(db, record, W(name)).ok());
      break;
    case kDelete:
      QVERIFY(DeleteObject(db, record, &deleted).ok());
      break;
  }
}

}  // namespace

class ObjectCommandsTest : public QObject {
  Q_OBJECT

 private slots:
  void command_then_save_data() {
    QTest::addColumn<int>("command");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("undo");
    QTest::newRow("copy") << int(kCopy) << QStringLiteral("Копия лазера") << false;
    QTest::newRow("add") << int(kAdd) << QStringLiteral("Новое оружие") << false;
    QTest::newRow("rename") << int(kRename) << QStringLiteral("Переименованный") << false;
    QTest::newRow("delete") << int(kDelete) << QString() << false;
    QTest::newRow("copy undone") << int(kCopy) << QStringLiteral("Копия") << true;
    QTest::newRow("rename undone") << int(kRename) << QStringLiteral("Другое имя") << true;
    QTest::newRow("delete undone") << int(kDelete) << QString() << true;
  }
  void command_then_save() {
    QFETCH(int, command);
    QFETCH(QString, name);
    QFETCH(bool, undo);
    EditorFixture f;
    EditorForm& form = *f.form;
    Click(form.LoadButton);
    f.prompts.messages.clear();
    const std::map<QString, QByteArray> original = f.DataBaseFiles();
    const std::uint32_t record = FindObject(f.db, kWeapons, true);
    QVERIFY(record != kNoRecord);
    const std::uint32_t objects = f.db.RecCount();
    SelectRecord(form, record);
    f.prompts.texts << name;
    f.prompts.items << 0;  // "Оружие"
    Trigger(form, static_cast<Command>(command));
    QVERIFY(f.prompts.messages.isEmpty());
    QVERIFY(form.SaveButton->isEnabled());
    QCOMPARE(f.db.RecCount(), command == kCopy || command == kAdd ? objects + 1
                              : command == kDelete                ? objects - 1
                                                                  : objects);
    if (command == kDelete) {
      QVERIFY(f.prompts.questions.last().startsWith(QStringLiteral("Удалить объект «")));
      QVERIFY(f.prompts.questions.last().endsWith(QStringLiteral("вместе с его игровым текстом?")));
    }
    if (undo) {
      UndoClick(form);
      QVERIFY(!form.SaveButton->isEnabled());
      QCOMPARE(f.db.RecCount(), objects);
    }
    SaveClick(form);
    QCOMPARE(f.prompts.messages.last(), QStringLiteral("Данные сохранены"));
    if (undo) {
      QVERIFY(f.DataBaseFiles() == original);
      return;
    }
    EditorFixture g;
    Click(g.form->LoadButton);
    CoreChange(g.db, static_cast<Command>(command), record, name);
    SaveClick(*g.form);
    QVERIFY(g.DataBaseFiles() == f.DataBaseFiles());
    QVERIFY(f.DataBaseFiles() != original);
  }

  // The keys of the menu's commands act while the list has the focus.
  void keys_reach_the_commands_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("objects_added");
    QTest::newRow("Delete deletes") << int(Qt::Key_Delete) << -1;
    QTest::newRow("Insert adds") << int(Qt::Key_Insert) << 1;
    QTest::newRow("F2 renames") << int(Qt::Key_F2) << 0;
  }
  void keys_reach_the_commands() {
    QFETCH(int, key);
    QFETCH(int, objects_added);
    EditorFixture f;
    EditorForm& form = *f.form;
    Click(form.LoadButton);
    const std::uint32_t record = FindObject(f.db, kWeapons, true);
    SelectRecord(form, record);
    const std::uint32_t objects = f.db.RecCount();
    f.prompts.texts << QStringLiteral("Имя с клавиатуры");
    f.prompts.items << 0;
    QWidget* window = form.MainWindow.get();
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window));
    form.EntryList->setFocus();
    QTest::keyClick(form.EntryList, static_cast<Qt::Key>(key));
    QCOMPARE(f.db.RecCount(), objects + static_cast<std::uint32_t>(objects_added));
    QVERIFY(form.SaveButton->isEnabled());
    if (key == Qt::Key_F2) {
      QCOMPARE(FromCp1251(std::string(NameText(f.db.Recs[record].Name))),
               QStringLiteral("Имя с клавиатуры"));
    }
  }

  // A name that is taken, one the code page cannot hold, one with a control
  // character, a cancelled question: nothing changes and nothing is left to
  // save.
  void refused_commands_change_nothing_data() {
    QTest::addColumn<int>("command");
    QTest::addColumn<bool>("taken_name");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("message");
    QTest::newRow("copy to a taken name")
        << int(kCopy) << true << QString() << QStringLiteral("Объект не скопирован.\nthe name ");
    QTest::newRow("rename to a name not in the code page")
        << int(kRename) << false << QStringLiteral("名前")
        << QStringLiteral("Объект не переименован.\nВ имени есть знаки");
    QTest::newRow("copy to a name with a line feed")
        << int(kCopy) << false << QStringLiteral("Два\nобъекта")
        << QStringLiteral("Объект не скопирован.\na name cannot hold the control character U+000A");
    QTest::newRow("add a name with an escape")
        << int(kAdd) << false << QStringLiteral("\x1B[2J")
        << QStringLiteral("Объект не добавлен.\na name cannot hold the control character U+001B");
    QTest::newRow("rename to a name with a DEL")
        << int(kRename) << false << QStringLiteral("a\x7F")
        << QStringLiteral(
               "Объект не переименован.\na name cannot hold the control character "
               "U+007F");
    QTest::newRow("delete refused") << int(kDelete) << false << QString() << QString();
    QTest::newRow("add cancelled") << int(kAdd) << false << QString() << QString();
  }
  void refused_commands_change_nothing() {
    QFETCH(int, command);
    QFETCH(bool, taken_name);
    QFETCH(QString, typed);
    QFETCH(QString, message);
    EditorFixture f;
    EditorForm& form = *f.form;
    Click(form.LoadButton);
    f.prompts.messages.clear();
    const std::uint32_t record = FindObject(f.db, kWeapons, true);
    SelectRecord(form, record);
    const std::uint32_t objects = f.db.RecCount();
    if (taken_name) {
      f.prompts.texts << FromCp1251(std::string(NameText(f.db.Recs[0].Name)));
    } else if (!typed.isEmpty()) {
      f.prompts.texts << typed;
      f.prompts.items << 0;  // "Оружие", for add
    }
    f.prompts.confirm_answer = false;
    Trigger(form, static_cast<Command>(command));
    QCOMPARE(f.db.RecCount(), objects);
    QVERIFY(!form.SaveButton->isEnabled());
    QVERIFY(!f.db.DbLoaded || !form.History.CanUndo());
    if (message.isEmpty()) {
      QVERIFY(f.prompts.messages.isEmpty());
    } else {
      QVERIFY2(f.prompts.messages.value(0).startsWith(message),
               qPrintable(f.prompts.messages.value(0)));
    }
  }
};

}  // namespace dbe::testing

QTEST_MAIN(dbe::testing::ObjectCommandsTest)
#include "object_commands_test.moc"
