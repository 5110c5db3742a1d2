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

// Drives the context-menu commands of the entry list through the real window and checks what they
// leave in the data base, the list, the prompts and the saved files. A test loads the data through
// an EditorFixture, makes a record current, queues the answers that the prompts will give, and
// only then triggers the menu action or its key, since the results are checked straight
// afterwards. Trigger finds the action by its text, while CoreChange makes the same edit without
// the menu, so that the files of the two ways can be compared byte for byte.
constexpr std::uint32_t kWeapons = 9;

// The values index kMenuTexts, so both must keep the same order. The test tables carry them as
// int, and the tests cast them back.
enum Command { kCopy, kAdd, kRename, kDelete };

// Compared whole with the action's text: the ellipsis is the single character "…", and three dots
// would not match.
const char* const kMenuTexts[] = {"Копировать…", "Добавить…", "Переименовать…", "Удалить"};

std::string W(const QString& text) { return Utf8ToCp1251(text.toStdString()); }

// QFAIL, like QVERIFY, marks the test as failed but returns from this helper only. The calling
// test runs on, so later checks may fail as well.
void Trigger(EditorForm& form, Command command) {
  for (QAction* action : form.EntryList->actions()) {
    if (action->text() == QString::fromUtf8(kMenuTexts[command])) {
      action->trigger();
      return;
    }
  }
  QFAIL("no such command in the menu");
}

// Rows and record numbers are different things: RowOfRecord translates, and gives -1 for a record
// that is not in the list.
void SelectRecord(EditorForm& form, std::uint32_t record) {
  const int row = RowOfRecord(form, record);
  QVERIFY(row >= 0);
  form.EntryList->setCurrentIndex(form.Entries->index(row));
}

// The same change made by the core on a data base loaded by the window.
void CoreChange(DataBase& db, Command command, std::uint32_t record, const QString& name) {
  // The calls require these outputs, but nothing here reads them; the caller judges the change by
  // the files saved afterwards.
  std::uint32_t made = 0;
  DeletedObject deleted;
  switch (command) {
    case kCopy:
      QVERIFY(CopyObject(db, record, W(name), std::nullopt, &made).ok());
      break;
    case kAdd:
      // No record is used here, only a catalogue number. It has to agree with item 0, which
      // command_then_save picks in the window, or the two sets of files would differ.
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

// The record of the current row of the entry list, or kNoRecord.
std::uint32_t CurrentRow(const EditorForm& form) {
  const int row = form.EntryList->currentIndex().row();
  // With no current row, row is -1, which as a size_t would index far past the end of ViewIndex;
  // hence the test before the cast.
  return row < 0 ? kNoRecord : form.ViewIndex[static_cast<std::size_t>(row)];
}

// Record `record` is the current row, in view, and the object shown.
void VerifySelectedAndShown(EditorForm& form, std::uint32_t record) {
  QCOMPARE(CurrentRow(form), record);
  // RecIndex is signed, and QCOMPARE wants both sides of one type, so the record number is cast.
  QCOMPARE(form.CurObject().RecIndex, static_cast<std::int32_t>(record));
  QVERIFY(form.WriteButton->isEnabled());
  const QModelIndex index = form.Entries->index(RowOfRecord(form, record));
  // Polls, because scrolling and layout may wait for the event loop. Only the centre of the row
  // has to be in view, so a row cut off a little at the edge passes.
  QTRY_VERIFY(
      form.EntryList->viewport()->rect().contains(form.EntryList->visualRect(index).center()));
}

}  // namespace

// Qt Test runs each private slot as a test. A slot whose name ends in _data fills a table, and the
// slot it is named after runs once for each row, here with a new fixture each time.
class ObjectCommandsTest : public QObject {
  Q_OBJECT

 private slots:
  // Rows with undo set expect the files as they were at first; the others expect the files that
  // CoreChange leads to. A delete has no use for a name, so its rows leave it empty.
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
    // Drops what loading may have said, so that the check for no messages below speaks of the
    // command alone.
    f.prompts.messages.clear();
    const std::map<QString, QByteArray> original = f.DataBaseFiles();
    const std::uint32_t record = FindObject(f.Db(), kWeapons, true);
    QVERIFY(record != kNoRecord);
    const std::uint32_t objects = f.Db().RecCount();
    SelectRecord(form, record);
    f.prompts.texts << name;
    f.prompts.items << 0;  // "Оружие"
    Trigger(form, static_cast<Command>(command));
    QVERIFY(f.prompts.messages.isEmpty());
    QVERIFY(form.SaveButton->isEnabled());
    // For a data base of 200 objects, a copy or an add must give 201, a delete 199 and a rename
    // 200.
    QCOMPARE(f.Db().RecCount(), command == kCopy || command == kAdd ? objects + 1
                                : command == kDelete                ? objects - 1
                                                                    : objects);
    // Only the fixed beginning and end of the question are compared, as the object's name stands
    // between them.
    if (command == kDelete) {
      QVERIFY(f.prompts.questions.last().startsWith(QStringLiteral("Удалить объект «")));
      QVERIFY(f.prompts.questions.last().endsWith(QStringLiteral("вместе с его игровым текстом?")));
    }
    if (undo) {
      UndoClick(form);
      QVERIFY(!form.SaveButton->isEnabled());
      QCOMPARE(f.Db().RecCount(), objects);
    }
    // Saved after an undo too, so that the comparison covers what the undone data base writes and
    // not just files that nobody touched.
    SaveClick(form);
    QCOMPARE(f.prompts.messages.last(), QStringLiteral("Данные сохранены"));
    if (undo) {
      QVERIFY(f.DataBaseFiles() == original);
      return;
    }
    // The second fixture must start from the same files as the first: the record number found in
    // the first is used here unchanged.
    EditorFixture g;
    Click(g.form->LoadButton);
    CoreChange(g.Db(), static_cast<Command>(command), record, name);
    SaveClick(*g.form);
    QVERIFY(g.DataBaseFiles() == f.DataBaseFiles());
    // Without this, the test would also pass if the window and the core both did nothing.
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
    const std::uint32_t record = FindObject(f.Db(), kWeapons, true);
    SelectRecord(form, record);
    const std::uint32_t objects = f.Db().RecCount();
    // Queued for each key alike, though a delete needs neither a name nor an item.
    f.prompts.texts << QStringLiteral("Имя с клавиатуры");
    f.prompts.items << 0;
    // A widget gets the keyboard focus only in an active window, so the window has to be active
    // before the list is focused and the key sent.
    QWidget* window = form.MainWindow.get();
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window));
    form.EntryList->setFocus();
    QTest::keyClick(form.EntryList, static_cast<Qt::Key>(key));
    // The cast turns -1 into 4294967295, and unsigned addition wraps: 200 objects plus that gives
    // 199, one fewer, as the delete row expects.
    QCOMPARE(f.Db().RecCount(), objects + static_cast<std::uint32_t>(objects_added));
    QVERIFY(form.SaveButton->isEnabled());
    if (key == Qt::Key_F2) {
      QCOMPARE(FromCp1251(std::string(NameText(f.Db().Recs[record].Name))),
               QStringLiteral("Имя с клавиатуры"));
    }
  }

  // A name that is taken, one the code page cannot hold, a cancelled
  // question: nothing changes and nothing is left to save.
  void refused_commands_change_nothing_data() {
    // A message is given by its beginning only. An empty one means that the user backed out, and
    // then nothing may be told at all.
    QTest::addColumn<int>("command");
    QTest::addColumn<bool>("taken_name");
    QTest::addColumn<QString>("message");
    QTest::newRow("copy to a taken name")
        << int(kCopy) << true << QStringLiteral("Объект не скопирован.\nthe name ");
    QTest::newRow("rename to a name not in the code page")
        << int(kRename) << false << QStringLiteral("Объект не переименован.\nВ имени есть знаки");
    QTest::newRow("delete refused") << int(kDelete) << false << QString();
    QTest::newRow("add cancelled") << int(kAdd) << false << QString();
  }
  void refused_commands_change_nothing() {
    QFETCH(int, command);
    QFETCH(bool, taken_name);
    QFETCH(QString, message);
    EditorFixture f;
    EditorForm& form = *f.form;
    Click(form.LoadButton);
    f.prompts.messages.clear();
    const std::uint32_t record = FindObject(f.Db(), kWeapons, true);
    SelectRecord(form, record);
    const std::uint32_t objects = f.Db().RecCount();
    // Record 0 certainly exists in the loaded data, so its name is one that is already taken.
    if (taken_name) {
      f.prompts.texts << FromCp1251(std::string(NameText(f.Db().Recs[0].Name)));
    } else if (command == kRename) {
      // These characters have no code in Windows-1251, so the name cannot be stored.
      f.prompts.texts << QStringLiteral("名前");
    }
    // This answer refuses the delete. The add is cancelled in another way: no text is queued for
    // its question.
    f.prompts.confirm_answer = false;
    Trigger(form, static_cast<Command>(command));
    QCOMPARE(f.Db().RecCount(), objects);
    QVERIFY(!form.SaveButton->isEnabled());
    QVERIFY(!f.form->DbLoaded() || !form.Session.CanUndo());
    if (message.isEmpty()) {
      QVERIFY(f.prompts.messages.isEmpty());
    } else {
      // value(0) gives an empty string when no message came, so the check fails in the ordinary
      // way instead of reading past the end of the list.
      QVERIFY2(f.prompts.messages.value(0).startsWith(message),
               qPrintable(f.prompts.messages.value(0)));
    }
  }

  // After a copy, an add or a rename, and after its undo and redo, the
  // object concerned is the current row, scrolled to and shown.
  void the_object_concerned_is_selected_and_shown_data() {
    QTest::addColumn<int>("command");
    QTest::newRow("copy") << int(kCopy);
    QTest::newRow("add") << int(kAdd);
    QTest::newRow("rename") << int(kRename);
  }
  void the_object_concerned_is_selected_and_shown() {
    QFETCH(int, command);
    // A long list, so that an object added at its end lies far from the top row and has to be
    // scrolled to.
    EditorFixture f(300);
    EditorForm& form = *f.form;
    Click(form.LoadButton);
    const std::uint32_t record = FindObject(f.Db(), kWeapons, true);
    // Shown and current at the top of the list; a new object goes to its end.
    DoubleClickRow(form.EntryList, RowOfRecord(form, record));
    f.prompts.texts << QStringLiteral("Новое имя объекта");
    f.prompts.items << 0;
    Trigger(form, static_cast<Command>(command));
    // Read after the command: a new object takes the last number, so 300 objects become 301 and
    // the new one is record 300. A rename keeps its number.
    const std::uint32_t concerned = command == kRename ? record : f.Db().RecCount() - 1;
    QCOMPARE(FromCp1251(NameText(f.Db().Recs[concerned].Name)),
             QStringLiteral("Новое имя объекта"));
    VerifySelectedAndShown(form, concerned);

    UndoClick(form);
    if (command == kRename) {
      VerifySelectedAndShown(form, record);
      // Reads the text from the list's model and not from the data base, so a row left with the
      // undone name would be noticed.
      QVERIFY(form.Entries->index(RowOfRecord(form, record)).data().toString() !=
              QStringLiteral("Новое имя объекта"));
    } else {
      // The new object is gone, and so is it from the window.
      QCOMPARE(RowOfRecord(form, concerned), -1);
      QVERIFY(form.CurObject().RecIndex != static_cast<std::int32_t>(concerned));
    }
    RedoClick(form);
    // The same number holds after the redo, which must put a new object back at the end where it
    // was.
    VerifySelectedAndShown(form, concerned);
    QCOMPARE(FromCp1251(NameText(f.Db().Recs[concerned].Name)),
             QStringLiteral("Новое имя объекта"));
  }

  // The copy's name offered is a free one, numbered after the original's.
  void the_copy_dialog_offers_a_free_name() {
    EditorFixture f;
    EditorForm& form = *f.form;
    Click(form.LoadButton);
    const std::uint32_t record = FindObject(f.Db(), kWeapons, true);
    SelectRecord(form, record);
    // Gives the original a known name without a number, on which the offers below are built.
    f.prompts.texts << QStringLiteral("Пробный лазер");
    Trigger(form, kRename);
    SelectRecord(form, record);
    Trigger(form, kCopy);  // cancelled
    // The offer is recorded even though the question was cancelled. "2" is the first number tried
    // after the plain name.
    QCOMPARE(f.prompts.offered_texts.last(), QStringLiteral("Пробный лазер 2"));
    f.prompts.texts << QStringLiteral("Пробный лазер 2");
    SelectRecord(form, record);
    Trigger(form, kCopy);
    QCOMPARE(CurrentRow(form), f.Db().RecCount() - 1);
    // The copy became the current row, so the original has to be selected again before it is
    // copied once more.
    SelectRecord(form, record);
    Trigger(form, kCopy);
    QCOMPARE(f.prompts.offered_texts.last(), QStringLiteral("Пробный лазер 3"));
    // A copy of the copy counts on from the same name.
    SelectRecord(form, f.Db().RecCount() - 1);
    Trigger(form, kCopy);
    // Copying "Пробный лазер 2" offers "Пробный лазер 3" and not "Пробный лазер 2 2": the number
    // at the end is replaced, not added to.
    QCOMPARE(f.prompts.offered_texts.last(), QStringLiteral("Пробный лазер 3"));
  }

  // A name the core refuses comes back in the question, to be corrected.
  void a_refused_name_comes_back_to_be_corrected_data() {
    QTest::addColumn<int>("command");
    QTest::addColumn<QString>("message");
    QTest::newRow("copy") << int(kCopy) << QStringLiteral("Объект не скопирован.\nthe name ");
    QTest::newRow("add") << int(kAdd) << QStringLiteral("Объект не добавлен.\nthe name ");
  }
  void a_refused_name_comes_back_to_be_corrected() {
    QFETCH(int, command);
    QFETCH(QString, message);
    EditorFixture f;
    EditorForm& form = *f.form;
    Click(form.LoadButton);
    f.prompts.messages.clear();
    const std::uint32_t record = FindObject(f.Db(), kWeapons, true);
    SelectRecord(form, record);
    const std::uint32_t objects = f.Db().RecCount();
    const QString taken = FromCp1251(NameText(f.Db().Recs[0].Name));
    // Two answers for one command: the first is refused, and the second is taken when the question
    // is asked again.
    f.prompts.texts << taken << QStringLiteral("Исправленное имя");
    f.prompts.items << 0;
    Trigger(form, static_cast<Command>(command));
    // Only the refusal is told; the success that follows adds no message.
    QCOMPARE(f.prompts.messages.size(), 1);
    QVERIFY2(f.prompts.messages[0].startsWith(message), qPrintable(f.prompts.messages[0]));
    QCOMPARE(f.prompts.offered_texts.size(), 2);
    QCOMPARE(f.prompts.offered_texts[1], taken);
    // Two attempts, yet one object more: the refused one left nothing behind. Records count from
    // 0, so the new one has the old count as its number.
    QCOMPARE(f.Db().RecCount(), objects + 1);
    QCOMPARE(FromCp1251(NameText(f.Db().Recs[objects].Name)), QStringLiteral("Исправленное имя"));
    VerifySelectedAndShown(form, objects);
  }
};

}  // namespace dbe::testing

QTEST_MAIN(dbe::testing::ObjectCommandsTest)
#include "object_commands_test.moc"
