// Lines added to and removed from the shown object in the window, with the
// keyboard, the context menu and the dialog's boxes, through "Запись в БД"
// and "Сохранить" to the bytes on disk; and the questions and undo that
// cover them as they cover an edited line.
#include "ui/field_line_commands.h"

#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QCompleter>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QTest>
#include <QWindow>

#include "catalogue/value_forms.h"
#include "db/load_database.h"
#include "db/object_record.h"
#include "editor_fixture.h"
#include "platform/coding.h"
#include "platform/cp1251.h"
#include "ui/cp1251_text.h"
#include "ui/editor_commands.h"
#include "ui/field_line_dialog.h"
#include "ui/field_lines_model.h"

namespace dbe::testing {
namespace {

constexpr std::uint32_t kWeapons = 9;

// The keyboard on `widget` of the main window, made the active window.
void KeysOn(EditorForm& form, QWidget* widget) {
  QWidget* window = form.MainWindow.get();
  // The offscreen platform gives no window back its activation when a
  // dialog over it closes.
  window->activateWindow();
  window->windowHandle()->requestActivate();
  QVERIFY(QTest::qWaitForWindowActive(window->windowHandle()));
  if (QApplication::activeWindow() != window) QApplication::setActiveWindow(window);
  QTRY_VERIFY(QApplication::activeWindow() == window);
  widget->setFocus();
  QTRY_VERIFY(QApplication::focusWidget() == widget);
}

// The keyboard on line `row` of the field lines.
void KeysOnLine(EditorForm& form, int row) {
  KeysOn(form, form.FieldLines);
  form.FieldLines->setCurrentIndex(form.Lines->index(row));
}

// Opens the object and puts the keyboard on its line `row`.
void OpenAtLine(EditorFixture& f, std::uint32_t record, int row) {
  EditorForm& form = *f.form;
  DoubleClickRow(form.EntryList, RowOfRecord(form, record));
  KeysOnLine(form, row);
}

FieldLineDialog* OpenDialog(EditorForm& form) {
  auto* dialog = form.MainWindow->findChild<FieldLineDialog*>(QStringLiteral("FieldLineDialog"));
  return dialog != nullptr && dialog->isVisible() ? dialog : nullptr;
}

// Insert on the lines, the field typed into the first box, Tab, the value,
// Enter: as a user does it.
FieldLineDialog* AddWithKeys(EditorForm& form, const QString& name, const QString& value) {
  QTest::keyClick(form.FieldLines, Qt::Key_Insert);
  FieldLineDialog* dialog = OpenDialog(form);
  if (dialog == nullptr) return nullptr;
  for (int wait = 0; wait < 200 && !dialog->NameCombo->hasFocus(); ++wait) QTest::qWait(10);
  if (!dialog->NameCombo->hasFocus()) return nullptr;
  TypeText(QApplication::focusWidget(), name);
  // The completions the box offers take the keys while they are shown.
  QWidget* popup = QApplication::activePopupWidget();
  QTest::keyClick(popup != nullptr ? popup : QApplication::focusWidget(), Qt::Key_Tab);
  if (QApplication::activePopupWidget() != nullptr) return nullptr;
  if (QApplication::focusWidget() != dialog->ValueEdit) return nullptr;
  TypeText(dialog->ValueEdit, value);
  QTest::keyClick(dialog->ValueEdit, Qt::Key_Return);
  return dialog;
}

TGXObject SavedObject(EditorFixture& f, std::uint32_t record) {
  DataBase db(f.posix);
  TGXObject object;
  if (LoadDataBase(db, "")) return object;
  const TRec& rec = db.Recs[record];
  (void)DecodeObject(object, *db.DatImage, rec.Offset, rec.Size);
  return object;
}

std::uint32_t IdNamed(const DataBase& db, const char* utf8) {
  const std::string name = Utf8ToCp1251(utf8);
  for (std::uint32_t id = 0; id < db.FieldList.Count(); ++id) {
    if (NameText(db.FieldList.Items[id].Name) == name) return id;
  }
  return kNoRecord;
}

std::vector<std::uint8_t> RecordBytes(const TGXObject& object) {
  MemoryImage image;
  std::uint32_t offset = 0, size = 0;
  if (!EncodeObject(object, image, &offset, &size).ok()) return {};
  std::vector<std::uint8_t> bytes(size);
  image.Seek(0, MemoryImage::Origin::kBegin);
  image.Read(bytes.data(), bytes.size());
  return bytes;
}

class FieldLineCommandsTest : public QObject {
  Q_OBJECT

 private slots:
  // Insert adds a line after the current one, Delete removes the current
  // one after a question that names it; "Запись в БД" and "Сохранить" then
  // write the object with every line stored by the window's rule, and its
  // game texts stay as they were.
  void insert_and_delete_reach_the_saved_bytes() {
    EditorFixture f;
    EditorForm& form = *f.form;
    Click(form.LoadButton);
    const std::uint32_t record = FindObject(f.Db(), kWeapons, true);
    QVERIFY(record != kNoRecord);
    const std::uint32_t price = IdNamed(f.Db(), "Цена");
    const auto before = f.DataBaseFiles();
    OpenAtLine(f, record, 1);
    TGXObject expected = form.Shown.Object;
    const int lines = form.Lines->Count();
    const QString first = FromCp1251(form.Lines->Line(0));

    QVERIFY(AddWithKeys(form, QStringLiteral("Цена"), QStringLiteral("777")) != nullptr);
    QVERIFY(OpenDialog(form) == nullptr);
    QCOMPARE(form.Lines->Count(), lines + 1);
    QCOMPARE(FromCp1251(form.Lines->Line(2)), QStringLiteral("Цена: 777"));
    QCOMPARE(form.FieldLines->currentIndex().row(), 2);
    QVERIFY(HasUnwrittenEdits(form));
    // The window's own controls keep their states.
    QVERIFY(form.WriteButton->isEnabled());
    QVERIFY(form.FieldLines->isEnabled());
    QVERIFY(!form.FieldEdit->isEnabled());
    QVERIFY(!form.SaveButton->isEnabled());

    KeysOnLine(form, 0);
    f.prompts.choices << 0;
    QTest::keyClick(form.FieldLines, Qt::Key_Delete);
    QVERIFY(!f.prompts.questions.isEmpty());
    QCOMPARE(f.prompts.questions.last(), QStringLiteral("Удалить строку «%1»?").arg(first));
    QCOMPARE(form.Lines->Count(), lines);
    QCOMPARE(FromCp1251(form.Lines->Line(1)), QStringLiteral("Цена: 777"));

    Click(form.WriteButton);
    Click(form.SaveButton);
    QCOMPARE(f.prompts.messages.last(), QStringLiteral("Данные сохранены"));

    TData added;
    added.Id = price;
    added.Size = 4;
    added.Bytes.resize(4);
    EncodeFixed32(added.Bytes.data(), 777);
    expected.Fields.insert(expected.Fields.begin() + 2, added);
    expected.Fields.erase(expected.Fields.begin());
    for (TData& field : expected.Fields) {
      const std::string line = FieldLine(field, f.Db().FieldList);
      StoreLineValue(field, LineValueText(line, FieldLineHead(field, f.Db().FieldList)),
                     f.Db().FieldList);
    }
    QCOMPARE(RecordBytes(SavedObject(f, record)), RecordBytes(expected));
    const auto after = f.DataBaseFiles();
    QCOMPARE(after.at(QStringLiteral("quest.dat")), before.at(QStringLiteral("quest.dat")));
    QCOMPARE(after.at(QStringLiteral("quest.ind")), before.at(QStringLiteral("quest.ind")));
  }

  // A line not yet written is an unwritten edit: the question before it is
  // lost comes; after the write Ctrl+Z takes it back, and a Delete the
  // user declines changes nothing.
  void questions_and_undo_cover_the_lines() {
    EditorFixture f;
    EditorForm& form = *f.form;
    Click(form.LoadButton);
    const std::uint32_t record = FindObject(f.Db(), kWeapons, true);
    OpenAtLine(f, record, 0);
    const std::vector<TData> shown = form.Shown.Object.Fields;

    f.prompts.choices << 1;  // Удалить? Отмена
    QTest::keyClick(form.FieldLines, Qt::Key_Delete);
    QCOMPARE(form.Lines->Count(), static_cast<int>(shown.size()));
    QVERIFY(!HasUnwrittenEdits(form));

    QVERIFY(AddWithKeys(form, QStringLiteral("Урон"), QStringLiteral("5")) != nullptr);
    const int questions = f.prompts.questions.size();
    f.prompts.choices << 2;  // Записать? Отмена
    DoubleClickRow(form.EntryList, RowOfRecord(form, record == 0 ? 1 : 0));
    QCOMPARE(f.prompts.questions.size(), questions + 1);
    QCOMPARE(f.prompts.questions.last(),
             QStringLiteral("Изменения объекта не записаны в БД и пропадут. Записать их?"));
    QCOMPARE(form.Shown.Record, record);
    QCOMPARE(form.Lines->Count(), static_cast<int>(shown.size()) + 1);

    Click(form.WriteButton);
    QVERIFY(form.SaveButton->isEnabled());
    QCOMPARE(static_cast<std::size_t>(form.Lines->Count()), shown.size() + 1);
    KeysOn(form, form.EntryList);
    QTest::keyClick(form.EntryList, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(form.Lines->Count(), static_cast<int>(shown.size()));
    QVERIFY(!form.SaveButton->isEnabled());
  }

  // What the dialog refuses keeps it open for a correction: a name the
  // dictionary lacks, and a number that is not one when the user goes back
  // to it; Escape closes it and adds nothing.
  void refused_lines_keep_the_dialog_open() {
    EditorFixture f;
    EditorForm& form = *f.form;
    Click(form.LoadButton);
    const std::uint32_t record = FindObject(f.Db(), kWeapons, true);
    OpenAtLine(f, record, 0);
    const int lines = form.Lines->Count();
    f.prompts.messages.clear();

    FieldLineDialog* dialog = AddWithKeys(form, QStringLiteral("Нет такого"), QStringLiteral("1"));
    QVERIFY(dialog != nullptr);
    QVERIFY(dialog->isVisible());
    QCOMPARE(f.prompts.messages.last(),
             QStringLiteral("Строка не добавлена.\nВ словаре нет поля «Нет такого»."));

    dialog->NameCombo->setEditText(QStringLiteral("Урон"));
    dialog->ValueEdit->setText(QStringLiteral("12x"));
    f.prompts.choices << 1;  // Исправить
    QTest::keyClick(dialog->ValueEdit, Qt::Key_Return);
    QVERIFY(dialog->isVisible());
    QCOMPARE(f.prompts.questions.last(), QStringLiteral("«12x» — не целое число. Сохранить 12?"));
    QCOMPARE(form.Lines->Count(), lines);

    f.prompts.choices << 0;  // Сохранить
    QTest::keyClick(dialog->ValueEdit, Qt::Key_Return);
    QVERIFY(!dialog->isVisible());
    QCOMPARE(FromCp1251(form.Lines->Line(1)), QStringLiteral("Урон: 12"));

    KeysOnLine(form, 0);
    QTest::keyClick(form.FieldLines, Qt::Key_Insert);
    QVERIFY(OpenDialog(form) != nullptr);
    QTest::keyClick(OpenDialog(form)->ValueEdit, Qt::Key_Escape);
    QVERIFY(OpenDialog(form) == nullptr);
    QCOMPARE(form.Lines->Count(), lines + 1);
  }

  // The commands are in the lines' context menu with their keys, and the
  // dialog's boxes have names a screen reader says.
  void menu_and_names_reach_them() {
    EditorFixture f;
    EditorForm& form = *f.form;
    QStringList menu;
    for (QAction* action : form.FieldLines->actions()) {
      menu << action->text() + QStringLiteral(" ") + action->shortcut().toString();
    }
    QCOMPARE(menu, QStringList({QStringLiteral("Добавить строку… Ins"),
                                QStringLiteral("Удалить строку Del")}));
    QCOMPARE(form.FieldLines->contextMenuPolicy(), Qt::ActionsContextMenu);

    Click(form.LoadButton);
    OpenAtLine(f, FindObject(f.Db(), kWeapons, true), 0);
    form.FieldLines->actions().first()->trigger();
    FieldLineDialog* dialog = OpenDialog(form);
    QVERIFY(dialog != nullptr);
    QCOMPARE(dialog->NameCombo->accessibleName(), QStringLiteral("Поле"));
    QCOMPARE(dialog->ValueEdit->accessibleName(), QStringLiteral("Значение"));
    QVERIFY(dialog->NameCombo->count() > 0);
    // The box completes from the dictionary, letter case aside, from any
    // part of a name.
    QCompleter* completer = dialog->NameCombo->completer();
    completer->setCompletionPrefix(QStringLiteral("цен"));
    QCOMPARE(completer->currentCompletion(), QStringLiteral("Цена"));
    completer->setCompletionPrefix(QStringLiteral("рель"));
    QCOMPARE(completer->currentCompletion(), QStringLiteral("Скорострельность"));
    dialog->reject();
  }
};

}  // namespace
}  // namespace dbe::testing

QTEST_MAIN(dbe::testing::FieldLineCommandsTest)
#include "field_line_commands_test.moc"
