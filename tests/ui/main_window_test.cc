// The window as built: every control's kind, caption, place, font and
// initial state, the category rows, the archive dialog, and the start-up
// rollback that runs before the window is shown.
#include "ui/main_window.h"

#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QGroupBox>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "db/object_record.h"
#include "editor_fixture.h"
#include "platform/coding.h"
#include "ui/cp1251_text.h"
#include "ui/entry_list_model.h"
#include "ui/field_lines_model.h"
#include "ui/rollback_commands.h"

namespace dbe::testing {

// The values travel through the test table as plain int, which is why each row casts them, and
// controls() picks its font checks by them.
enum FontKind { kSmallFont, kSystemFont, kMemoFont };

// The list's accessible child for `row` says it has the focus.
bool iface_focused(QListView* list, int row) {
  // A null interface, or a row without a child, gives false, so the caller's QVERIFY fails instead
  // of the test crashing.
  QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(list);
  return iface != nullptr && iface->child(row) != nullptr && iface->child(row)->state().focused;
}

// Checks the window as it is built and then drives it as a user does. Tests of captions, places
// and initial states share one fixture, on which no test loads the data base. Those that load,
// edit or break the start-up rollback make a fixture of their own, so their changes don't leak. Qt
// Test runs the slots in the order they are declared, so a test that changes the shared window
// must put it back.
class MainWindowTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { fixture_ = std::make_unique<EditorFixture>(10, 1, true); }
  void cleanupTestCase() { fixture_.reset(); }

  // Qt Test calls this before controls() and runs that once per row. The row's name is also the
  // object name by which controls() finds the widget, so renaming a control means renaming its
  // row.
  void controls_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<int>("font");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<bool>("hidden");
    QTest::addColumn<QString>("parent");

    const QString list = "QListView", edit = "QLineEdit", button = "QPushButton";
    // The main window has an empty object name, so an empty parent means that the control sits
    // directly on the window.
    const QString window = "";
    // clang-format off
    QTest::newRow("EntryList") << list << "" << QRect(8, 56, 209, 345) << int(kSmallFont) << true << false << window;
    QTest::newRow("SearchEdit") << edit << "" << QRect(8, 432, 137, 25) << int(kSmallFont) << false << false << window;
    QTest::newRow("SearchButton") << button << "Поиск" << QRect(152, 432, 64, 25) << int(kSystemFont) << false << false << window;
    QTest::newRow("DescriptionMemo") << "QPlainTextEdit" << "" << QRect(584, 32, 241, 401) << int(kMemoFont) << false << false << window;
    QTest::newRow("NameEdit") << edit << "" << QRect(584, 8, 241, 22) << int(kSmallFont) << false << false << window;
    QTest::newRow("LoadButton") << button << "Загрузить БД" << QRect(224, 392, 121, 17) << int(kSmallFont) << true << false << window;
    QTest::newRow("WriteButton") << button << "Запись в БД" << QRect(224, 416, 121, 17) << int(kSmallFont) << false << false << window;
    QTest::newRow("SaveButton") << button << "Сохранить" << QRect(224, 440, 121, 17) << int(kSmallFont) << false << false << window;
    QTest::newRow("CopyButton") << button << "Копировать" << QRect(352, 416, 97, 17) << int(kSmallFont) << false << true << window;
    QTest::newRow("FieldEdit") << edit << "" << QRect(224, 368, 353, 22) << int(kSmallFont) << false << false << window;
    QTest::newRow("FieldLines") << list << "" << QRect(224, 8, 353, 353) << int(kSmallFont) << false << false << window;
    QTest::newRow("ModeGroup") << "QGroupBox" << "Режим" << QRect(8, 8, 209, 41) << int(kSystemFont) << false << false << window;
    // Geometry is relative to the parent, so this is a place inside the group box: with ModeGroup
    // at (8, 8), the button stands at (16, 24) in the window.
    QTest::newRow("DataRadio") << "QRadioButton" << "Данные" << QRect(8, 16, 81, 17) << int(kSystemFont) << true << false << "ModeGroup";
    QTest::newRow("TextsRadio") << "QRadioButton" << "Текста" << QRect(104, 16, 89, 17) << int(kSystemFont) << true << false << "ModeGroup";
    QTest::newRow("AddButton") << button << "Добавить" << QRect(352, 392, 97, 17) << int(kSmallFont) << true << true << window;
    // A combo box has no caption; the text compared here is that of its current row.
    QTest::newRow("CategoryCombo") << "QComboBox" << "Все" << QRect(8, 408, 209, 22) << int(kSmallFont) << false << false << window;
    QTest::newRow("CreateRollbackButton") << button << "Создать откат" << QRect(456, 392, 121, 17) << int(kSmallFont) << true << false << window;
    QTest::newRow("RestoreLastButton") << button << "Вернуть откат" << QRect(456, 416, 121, 17) << int(kSmallFont) << true << false << window;
    QTest::newRow("RestoreChosenButton") << button << "Вернуть ..." << QRect(456, 440, 121, 17) << int(kSmallFont) << true << false << window;
    QTest::newRow("DescriptionButton") << button << "Описание" << QRect(584, 440, 121, 17) << int(kSmallFont) << true << true << window;
    QTest::newRow("DeleteButton") << button << "Удалить" << QRect(352, 440, 97, 17) << int(kSmallFont) << true << true << window;
    QTest::newRow("DeleteDescriptionButton") << button << "Удалить описание" << QRect(712, 440, 113, 17) << int(kSmallFont) << true << true << window;
    // clang-format on
  }

  void controls() {
    QFETCH(QString, kind);
    QFETCH(QString, caption);
    QFETCH(QRect, geometry);
    QFETCH(int, font);
    QFETCH(bool, enabled);
    QFETCH(bool, hidden);
    QFETCH(QString, parent);

    QWidget* window = fixture_->form->MainWindow.get();
    // findChild searches the whole tree below the window, so it also reaches the radio buttons
    // inside ModeGroup.
    auto* control = window->findChild<QWidget*>(QString::fromLatin1(QTest::currentDataTag()));
    QVERIFY(control != nullptr);
    // This compares the exact class name, not the inheritance: a control changed to a subclass
    // with its own Q_OBJECT would fail here.
    QCOMPARE(QString::fromLatin1(control->metaObject()->className()), kind);
    QCOMPARE(control->parentWidget()->objectName(), parent);
    QCOMPARE(control->geometry(), geometry);
    // Enabled as set on the control itself; the radio buttons are not
    // disabled but take no input, since their group box is.
    QCOMPARE(!control->testAttribute(Qt::WA_ForceDisabled), enabled);
    if (parent == "ModeGroup") QVERIFY(!control->isEnabled());
    // isHidden() tells whether the control itself was hidden, so the answer doesn't depend on
    // whether the window is on the screen.
    QCOMPARE(control->isHidden(), hidden);

    // At most one of these casts fits a control. A list view fits none and leaves the text empty,
    // which equals the empty caption in its row.
    QString shown;
    if (auto* b = qobject_cast<QAbstractButton*>(control)) shown = b->text();
    if (auto* g = qobject_cast<QGroupBox*>(control)) shown = g->title();
    if (auto* e = qobject_cast<QLineEdit*>(control)) shown = e->text();
    if (auto* m = qobject_cast<QPlainTextEdit*>(control)) shown = m->toPlainText();
    if (auto* c = qobject_cast<QComboBox*>(control)) shown = c->currentText();
    QCOMPARE(shown, caption);

    switch (font) {
      case kSmallFont:
        // pixelSize() is -1 for a font set in points, so this also holds the size to pixels, which
        // keeps the text the same height at other screen resolutions.
        QCOMPARE(control->font().pixelSize(), 11);
        QCOMPARE(control->font().family(), QStringLiteral("MS Sans Serif"));
        // The hint steers Qt to a similar sans serif face where the named family isn't installed.
        QCOMPARE(control->font().styleHint(), QFont::SansSerif);
        break;
      case kSystemFont:
        // Without WA_SetFont the control has no font of its own and takes the inherited one.
        QVERIFY(!control->testAttribute(Qt::WA_SetFont));
        break;
      case kMemoFont:
        QCOMPARE(control->font().pixelSize(), 11);
        // The memo sets its size but keeps the family that the application gives to this kind of
        // widget.
        QCOMPARE(control->font().family(), QApplication::font(control).family());
        break;
    }
  }

  // children() lists objects in the order they were added, which is also the default order for
  // stacking and for Tab. The radio buttons are missing from the list because they are children of
  // ModeGroup, and the archive dialog is skipped because it is a child of the window without being
  // one of its controls.
  void controls_are_made_in_order() {
    QStringList made;
    for (QObject* child : fixture_->form->MainWindow->children()) {
      if (child->isWidgetType() && child != fixture_->form->ArchiveDialog) {
        made << child->objectName();
      }
    }
    const QStringList expected = {"EntryList",
                                  "SearchEdit",
                                  "SearchButton",
                                  "DescriptionMemo",
                                  "NameEdit",
                                  "LoadButton",
                                  "WriteButton",
                                  "SaveButton",
                                  "CopyButton",
                                  "FieldEdit",
                                  "FieldLines",
                                  "ModeGroup",
                                  "AddButton",
                                  "CategoryCombo",
                                  "CreateRollbackButton",
                                  "RestoreLastButton",
                                  "RestoreChosenButton",
                                  "DescriptionButton",
                                  "DeleteButton",
                                  "DeleteDescriptionButton"};
    QCOMPARE(made, expected);
  }

  void window_caption_place_and_size() {
    QWidget* window = fixture_->form->MainWindow.get();
    QCOMPARE(window->windowTitle(), QStringLiteral("Редактор для \"Кварнидов\""));
    // pos() counts the window frame and size() leaves it out. The size holds here because no
    // earlier test resizes the shared window.
    QCOMPARE(window->pos(), QPoint(124, 117));
    QCOMPARE(window->size(), QSize(829, 460));
  }

  void controls_keep_their_places_when_the_window_is_resized() {
    QWidget* window = fixture_->form->MainWindow.get();
    QWidget* fields = fixture_->form->FieldLines;
    // One size above and one below the built 829 by 460. At 300 wide the field lines, which end at
    // 224 + 353 = 577, are cut off by the window's edge and not squeezed.
    window->resize(1200, 800);
    // Layout changes may wait in the event queue; without this the check could pass before they
    // had a chance to move anything.
    QCoreApplication::processEvents();
    QCOMPARE(fields->geometry(), QRect(224, 8, 353, 353));
    window->resize(300, 200);
    QCoreApplication::processEvents();
    QCOMPARE(fields->geometry(), QRect(224, 8, 353, 353));
    // The window is shared with the other tests, so it gets its built size back.
    window->resize(829, 460);
  }

  void category_rows() {
    QComboBox* combo = fixture_->form->CategoryCombo;
    QStringList rows;
    for (int i = 0; i < combo->count(); ++i) rows << combo->itemText(i);
    QCOMPARE(rows, QStringList({"Все", "Оружие", "Глайдеры", "Оборудование", "Снаряды", "Взрывы",
                                "Конфигурации", "Организации", "Товары", "Звуки", "Музыка",
                                "Аномальные зоны", "Модели", "Текстуры"}));
    QVERIFY(!combo->isEditable());
    // Qt's own default is 10, so 8 shows that the limit was set on purpose.
    QCOMPARE(combo->maxVisibleItems(), 8);
    QCOMPARE(combo->currentIndex(), 0);
  }

  void mode_group_takes_no_input() {
    EditorForm& form = *fixture_->form;
    QVERIFY(form.ModeGroup->isVisible());
    QVERIFY(form.DataRadio->isChecked());
    QVERIFY(!form.TextsRadio->isChecked());
    // The button isn't disabled itself; the click is lost because its group box is disabled.
    QTest::mouseClick(form.TextsRadio, Qt::LeftButton);
    QVERIFY(form.DataRadio->isChecked());
    QVERIFY(!form.TextsRadio->isChecked());
  }

  void lists_are_one_column_list_boxes() {
    for (QListView* list : {fixture_->form->EntryList, fixture_->form->FieldLines}) {
      QCOMPARE(list->selectionMode(), QAbstractItemView::ExtendedSelection);
      // Rows are not edited in place: a field's value is typed into FieldEdit, as
      // keyboard_road_of_one_edit() does.
      QCOMPARE(list->editTriggers(), QAbstractItemView::NoEditTriggers);
    }
    QCOMPARE(fixture_->form->DescriptionMemo->lineWrapMode(), QPlainTextEdit::WidgetWidth);
  }

  // Every control without a caption of its own has a Russian name for a
  // screen reader.
  void accessible_names_data() {
    // As in controls_data(), the row's name is the object name of the control to look up.
    QTest::addColumn<QString>("name");
    QTest::newRow("EntryList") << "Объекты";
    QTest::newRow("SearchEdit") << "Поиск по имени";
    QTest::newRow("CategoryCombo") << "Категория";
    QTest::newRow("FieldLines") << "Поля объекта";
    QTest::newRow("FieldEdit") << "Значение поля";
    QTest::newRow("NameEdit") << "Игровое имя";
    QTest::newRow("DescriptionMemo") << "Игровое описание";
  }

  void accessible_names() {
    QFETCH(QString, name);
    auto* control = fixture_->form->MainWindow->findChild<QWidget*>(
        QString::fromLatin1(QTest::currentDataTag()));
    QVERIFY(control != nullptr);
    // The widget's property and what assistive software is told can differ, so the test asks the
    // accessible interface as well.
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(control);
    QVERIFY(iface != nullptr);
    QCOMPARE(control->accessibleName(), name);
    // On Linux Qt tells a combo box by its current row and its name through
    // a label relation; every other control says its name itself.
    if (iface->role() != QAccessible::ComboBox) QCOMPARE(iface->text(QAccessible::Name), name);
  }

  // Both lists, as a screen reader finds them: a list with one named child
  // per row, and the current row selected and focused.
  void lists_are_accessible() {
    EditorFixture f(40);
    EditorForm& form = *f.form;
    Click(form.LoadButton);
    const std::uint32_t rec = FindObject(f.Db(), 9, true);
    // The list's rows don't follow record numbers, so the record found has to be turned into its
    // row before it is clicked.
    const int row = RowOfRecord(form, rec);
    // Showing an object fills the field lines, which the second case below needs.
    DoubleClickRow(form.EntryList, row);

    struct Case {
      QListView* list;
      int rows;
      int current;
    };
    const int line = 1;
    form.FieldLines->setFocus();
    form.FieldLines->setCurrentIndex(form.Lines->index(line));
    const Case cases[] = {{form.EntryList, 40, row}, {form.FieldLines, form.Lines->Count(), line}};
    for (const Case& c : cases) {
      QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(c.list);
      QVERIFY(iface != nullptr);
      QCOMPARE(iface->role(), QAccessible::List);
      QCOMPARE(iface->childCount(), c.rows);
      for (int r = 0; r < c.rows; ++r) {
        QAccessibleInterface* child = iface->child(r);
        QVERIFY(child != nullptr);
        QCOMPARE(child->text(QAccessible::Name), c.list->model()->index(r, 0).data().toString());
        // Two empty texts would pass the comparison above, so an empty name is ruled out
        // separately.
        QVERIFY(!child->text(QAccessible::Name).isEmpty());
        // Both lists allow several selected rows, so each row is checked: the current one must be
        // selected and the others must not.
        QCOMPARE(child->state().selected, r == c.current);
      }
    }
    QVERIFY(iface_focused(form.FieldLines, line));
    QVERIFY(!form.EntryList->hasFocus());
  }

  // Tab walks each column down, left to right, passing disabled controls.
  void tab_order_follows_the_layout() {
    EditorFixture f(10);
    EditorForm& form = *f.form;
    // Before a load, and before an object is shown, most of the controls listed below are disabled
    // and Tab would pass them by.
    Click(form.LoadButton);
    DoubleClickRow(form.EntryList, 0);
    QVERIFY(QTest::qWaitForWindowActive(form.MainWindow.get()));
    form.EntryList->setFocus();
    const QList<QWidget*> expected = {form.CategoryCombo,     form.SearchEdit,
                                      form.SearchButton,      form.FieldLines,
                                      form.WriteButton,       form.CreateRollbackButton,
                                      form.RestoreLastButton, form.RestoreChosenButton,
                                      form.NameEdit,          form.DescriptionMemo,
                                      form.EntryList};
    for (QWidget* next : expected) {
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
      QCOMPARE(QApplication::focusWidget(), next);
    }
  }

  // One edit from load to save with the keyboard alone.
  void keyboard_road_of_one_edit() {
    EditorFixture f(60);
    EditorForm& form = *f.form;
    QWidget* window = form.MainWindow.get();
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window));
    // The focused widget is looked up at each press, so a key goes where a user's key would go,
    // and every step relies on the focus left by the one before.
    auto key = [](Qt::Key k, Qt::KeyboardModifiers mods = Qt::NoModifier) {
      QTest::keyClick(QApplication::focusWidget(), k, mods);
    };

    form.EntryList->setFocus();
    // One Tab is enough here because the controls between the list and "Загрузить БД" are still
    // disabled before the load.
    key(Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), form.LoadButton);
    key(Qt::Key_Space);
    QCOMPARE(f.prompts.messages, QStringList{"Данные загружены"});

    // Ctrl+F, a name, Enter: the search.
    const std::uint32_t rec = FindObject(f.Db(), 9, true);
    const QString name = FromCp1251(NameText(f.Db().Recs[rec].Name));
    key(Qt::Key_F, Qt::ControlModifier);
    QCOMPARE(QApplication::focusWidget(), form.SearchEdit);
    TypeText(form.SearchEdit, name);
    key(Qt::Key_Return);
    // The search has changed the rows, so the record's row is asked for after it; a negative row
    // would mean that the search lost the object.
    const int row = RowOfRecord(form, rec);
    QVERIFY(row >= 0);
    QVERIFY(form.Entries->rowCount() < 60);

    // Back to the list, down to the row, Enter: the object is shown.
    key(Qt::Key_Tab, Qt::ShiftModifier);
    key(Qt::Key_Tab, Qt::ShiftModifier);
    QCOMPARE(QApplication::focusWidget(), form.EntryList);
    // Home makes row 0 current, so pressing Down `row` times lands on the row: three presses for
    // row 3.
    key(Qt::Key_Home);
    for (int i = 0; i < row; ++i) key(Qt::Key_Down);
    key(Qt::Key_Return);
    QCOMPARE(f.form->CurObject().RecIndex, static_cast<std::int32_t>(rec));

    // To the lines, the integer line, Enter: the value is ready to be typed over.
    for (int i = 0; i < 4; ++i) key(Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), form.FieldLines);
    const int line = FieldOfType(*f.form, kIntValue);
    key(Qt::Key_Home);
    for (int i = 0; i < line; ++i) key(Qt::Key_Down);
    key(Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), form.FieldEdit);
    // The whole value is selected, so typing replaces it. Otherwise the new digits would join the
    // old ones.
    QCOMPARE(form.FieldEdit->selectedText(), form.FieldEdit->text());
    TypeText(form.FieldEdit, "31337");
    key(Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), form.FieldLines);
    // The colon and space are part of the check, so a leftover digit, as in "131337", would fail
    // it.
    QVERIFY(form.Lines->index(line).data().toString().endsWith(": 31337"));

    // Tab to "Запись в БД", Space; Ctrl+S saves.
    key(Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), form.WriteButton);
    // The edit has to be written to the data base first: that enables "Сохранить", and Ctrl+S
    // works through that button.
    key(Qt::Key_Space);
    QVERIFY(form.SaveButton->isEnabled());
    key(Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(f.prompts.messages.last(), QStringLiteral("Данные сохранены"));
    TGXObject object;
    // The record's offset and size are read again after the save, since writing the object may
    // have changed them. Line number and field index are the same number here.
    QVERIFY(DecodeObject(object, *f.Db().DatImage, f.Db().Recs[rec].Offset, f.Db().Recs[rec].Size)
                .ok());
    QCOMPARE(DecodeFixed32(object.Fields[static_cast<std::size_t>(line)].Bytes.data()), 31337u);

    // With "Сохранить" disabled, Ctrl+S does nothing.
    const int messages = f.prompts.messages.size();
    key(Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(f.prompts.messages.size(), messages);
  }

  void shortcuts_act_only_with_their_controls() {
    EditorFixture f(10);
    EditorForm& form = *f.form;
    QVERIFY(QTest::qWaitForWindowActive(form.MainWindow.get()));
    form.EntryList->setFocus();
    // Nothing is loaded, so the search box and "Сохранить" are disabled: the focus must stay on
    // the list and no message may come.
    QTest::keyClick(form.EntryList, Qt::Key_F, Qt::ControlModifier);
    QCOMPARE(QApplication::focusWidget(), form.EntryList);
    QTest::keyClick(form.EntryList, Qt::Key_S, Qt::ControlModifier);
    QVERIFY(f.prompts.messages.isEmpty());
    QVERIFY(!f.form->DbLoaded());
  }

  void archive_dialog() {
    QFileDialog* dialog = fixture_->form->ArchiveDialog;
    QCOMPARE(dialog->parentWidget(), fixture_->form->MainWindow.get());
    QCOMPARE(dialog->windowTitle(), QStringLiteral("Открыть..."));
    QCOMPARE(dialog->fileMode(), QFileDialog::ExistingFile);
    QCOMPARE(dialog->acceptMode(), QFileDialog::AcceptOpen);
  }

  void first_start_makes_a_rollback_before_the_window_shows() {
    // The fixture's window was the first in its folder.
    QCOMPARE(fixture_->prompts.messages, QStringList{"Откат создан."});
    // The stored path has a backslash and no line end, while the file itself lies in the Backup
    // folder on disk.
    QCOMPARE(fixture_->Read("Backup.ini"), QByteArray("Backup\\Backup0000.stb"));
    QVERIFY(QFile::exists(fixture_->Path("Backup/Backup0000.stb")));

    // A later start in the same folder finds Backup.ini and makes nothing.
    ScriptedPrompts prompts;
    auto again = CreateEditorForm(fixture_->files, fixture_->dir.path(), &prompts);
    RunStartupRollback(*again);
    QVERIFY(prompts.messages.isEmpty());
    QVERIFY(!QFile::exists(fixture_->Path("Backup/Backup1.stb")));
    // The open dialog starts in the Backup folder of the game's folder.
    QCOMPARE(again->ArchiveDialog->directory().absolutePath(), fixture_->Path("Backup"));
  }

  void a_failed_start_up_rollback_is_told() {
    EditorFixture fixture(0);
    // Without Backup.ini the start counts as a first one and tries to make a rollback. A plain
    // file then takes the folder's name, so the archive has nowhere to go; the folder must be
    // removed before that file can be written.
    fixture.Remove("Backup.ini");
    QDir(fixture.Path("Backup")).removeRecursively();
    fixture.Write("Backup", "a file where the folder should be");
    ScriptedPrompts prompts;
    auto form = CreateEditorForm(fixture.files, fixture.dir.path(), &prompts);
    RunStartupRollback(*form);
    QCOMPARE(prompts.messages.size(), 1);
    // Just the first line is fixed; the reason after it comes from the failure.
    QVERIFY2(prompts.messages[0].startsWith("Откат не создан.\n"), qPrintable(prompts.messages[0]));
    // Backup.ini is what keeps a later start from making a rollback, so it must not appear after a
    // failure: the next start then tries again.
    QVERIFY(!QFile::exists(fixture.Path("Backup.ini")));
  }

 private:
  // Made in initTestCase() and released in cleanupTestCase(), so it is valid in every test slot,
  // even when one is run alone.
  std::unique_ptr<EditorFixture> fixture_;
};

}  // namespace dbe::testing

// Widgets need a QApplication, which QTEST_MAIN creates before the test object; the guiless
// variant would not do.
QTEST_MAIN(dbe::testing::MainWindowTest)
#include "main_window_test.moc"
