// The table beside the main window: opened with Ctrl+T or from the entry
// list's menu, following the list, and the two windows in step on one
// history, one save and one close.
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QSettings>
#include <QStandardPaths>
#include <QTableView>
#include <QTest>
#include <algorithm>
#include <utility>
#include <vector>

#include "editor_fixture.h"
#include "ui/editor_commands.h"
#include "ui/entry_list_model.h"
#include "ui/field_lines_model.h"
#include "ui/object_commands.h"
#include "ui/table_model.h"
#include "ui/table_window.h"

namespace dbe::testing {
namespace {

constexpr int kWeaponsRow = 1;  // "Оружие" in the category box

TableWindow* Table(const EditorFixture& f) { return f.form->MainWindow->findChild<TableWindow*>(); }

// Makes the window the active one: its shortcuts act then, and only its.
// (A window counts as active to QtTest while its parent is.)
void Activate(QWidget* window) {
  window->activateWindow();
  QTRY_COMPARE(QApplication::activeWindow(), window);
}

void KeysTo(QWidget* window, QWidget* focus, Qt::Key key, Qt::KeyboardModifiers mods) {
  Activate(window);
  focus->setFocus();
  QCOMPARE(QApplication::focusWidget(), focus);
  QTest::keyClick(focus, key, mods);
}

// Loads, lists the weapons and opens the table with Ctrl+T.
TableWindow* OpenOnWeapons(EditorFixture& f) {
  Click(f.form->LoadButton);
  f.form->CategoryCombo->setCurrentIndex(kWeaponsRow);
  CategoryChange(*f.form);
  KeysTo(f.form->MainWindow.get(), f.form->EntryList, Qt::Key_T, Qt::ControlModifier);
  return Table(f);
}

// The value part of a line of the shown object.
QString LineValue(const EditorForm& form, int line) {
  return form.Lines->index(line).data().toString().section(": ", 1);
}

// The table's row of the record and its column of the line's name.
QModelIndex CellOf(TableWindow* table, std::uint32_t record, const std::string& name) {
  TableModel* model = table->Model();
  for (int row = 0; row < model->rowCount(); ++row) {
    if (model->RecordAt(row) != record) continue;
    for (int column = 0; column < model->columnCount(); ++column) {
      if (model->ColumnAt(column).Kind == TableModel::ColumnKind::kField &&
          model->ColumnAt(column).Name == name) {
        return model->index(row, column);
      }
    }
  }
  return {};
}

// Types a value into the table's cell and stores it with Enter.
void TypeIntoCell(TableWindow* table, const QModelIndex& cell, const QString& value) {
  QTableView* view = table->View();
  Activate(table);
  view->setFocus();
  view->scrollTo(cell);
  view->setCurrentIndex(cell);
  TypeText(view, value.left(1));
  QWidget* editor = QApplication::focusWidget();
  QVERIFY(qobject_cast<QLineEdit*>(editor) != nullptr);
  TypeText(editor, value.mid(1));
  QTest::keyClick(editor, Qt::Key_Return);
  QTRY_COMPARE(table->Model()->CellText(cell.row(), cell.column()), value);
}

}  // namespace

class TableCommandsTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
  void init() { QSettings(QStringLiteral("dbeditor"), QStringLiteral("dbeditor")).clear(); }

  void opens_from_ctrl_t_and_follows_the_list() {
    EditorFixture f(400);
    // Nothing to show before a load.
    KeysTo(f.form->MainWindow.get(), f.form->EntryList, Qt::Key_T, Qt::ControlModifier);
    QVERIFY(Table(f) == nullptr);

    TableWindow* table = OpenOnWeapons(f);
    QVERIFY(table != nullptr);
    QVERIFY(table->isVisible());
    QVERIFY(table->isWindow());
    QCOMPARE(table->windowTitle(), QStringLiteral("Таблица — Оружие"));
    auto listed = [&f, table] {
      QList<std::uint32_t> rows;
      for (int row = 0; row < f.form->Entries->rowCount(); ++row) {
        rows << f.form->ViewIndex[static_cast<std::size_t>(row)];
      }
      QList<std::uint32_t> shown;
      for (int row = 0; row < table->Model()->rowCount(); ++row) {
        shown << table->Model()->RecordAt(row);
      }
      return rows == shown && !rows.isEmpty();
    };
    QVERIFY(listed());

    // A search lists other rows: the table shows them.
    f.form->SearchEdit->setText(QStringLiteral("Laser"));
    SearchClick(*f.form);
    QVERIFY(listed());
    QCOMPARE(table->windowTitle(), QStringLiteral("Таблица — поиск «Laser»"));
    // Another category: its rows, its name.
    f.form->CategoryCombo->setCurrentIndex(2);
    CategoryChange(*f.form);
    QVERIFY(listed());
    QCOMPARE(table->windowTitle(), QStringLiteral("Таблица — Глайдеры"));

    // The list's menu offers it too, and opens the same window.
    QAction* menu_item = nullptr;
    for (QAction* action : f.form->EntryList->actions()) {
      if (action->text() == QStringLiteral("Таблица…")) menu_item = action;
    }
    QVERIFY(menu_item != nullptr);
    menu_item->trigger();
    QCOMPARE(f.form->MainWindow->findChildren<TableWindow*>().size(), 1);
  }

  void the_two_windows_in_step() {
    EditorFixture f(400);
    TableWindow* table = OpenOnWeapons(f);
    QVERIFY(table != nullptr);
    EditorForm& form = *f.form;
    const std::uint32_t record = FindObject(f.Db(), 9, true);
    QVERIFY(record != kNoRecord);
    DoubleClickRow(form.EntryList, RowOfRecord(form, record));
    const int line = FieldOfType(form, kIntValue);
    QVERIFY(line >= 0);
    const std::string& shown = form.Lines->Line(line);
    const std::string name = shown.substr(0, shown.find(": "));
    const QModelIndex cell = CellOf(table, record, name);
    QVERIFY(cell.isValid());
    QVERIFY2(table->Model()->Target(cell.row(), cell.column()).Editable,
             "the object holds that name on one line");
    const QString before = LineValue(form, line);
    QCOMPARE(table->Model()->CellText(cell.row(), cell.column()), before);
    QVERIFY(!form.SaveButton->isEnabled());

    // A value stored in the table shows in the main window's lines at once,
    // and "Сохранить" is enabled as after a write there.
    TypeIntoCell(table, cell, QStringLiteral("31337"));
    QCOMPARE(LineValue(form, line), QStringLiteral("31337"));
    QVERIFY(form.SaveButton->isEnabled());

    // A write in the main window shows in the table. (The object counts as
    // written there: it is opened again first.)
    QVERIFY(!form.WriteButton->isEnabled());
    Activate(form.MainWindow.get());
    DoubleClickRow(form.EntryList, RowOfRecord(form, record));
    DoubleClickRow(form.FieldLines, line);
    SelectAllAndType(form.FieldEdit, QStringLiteral("4040"));
    PressKey(form.FieldEdit, Qt::Key_Return);
    Click(form.WriteButton);
    QCOMPARE(table->Model()->CellText(cell.row(), cell.column()), QStringLiteral("4040"));

    // One history: Ctrl+Z in the table takes back the main window's write,
    // Ctrl+Z in the main window the table's; Ctrl+Y in the table makes it again.
    KeysTo(table, table->View(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(table->Model()->CellText(cell.row(), cell.column()), QStringLiteral("31337"));
    QCOMPARE(LineValue(form, line), QStringLiteral("31337"));
    KeysTo(form.MainWindow.get(), form.EntryList, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(table->Model()->CellText(cell.row(), cell.column()), before);
    QCOMPARE(LineValue(form, line), before);
    QVERIFY(!form.SaveButton->isEnabled());
    KeysTo(table, table->View(), Qt::Key_Y, Qt::ControlModifier);
    QCOMPARE(LineValue(form, line), QStringLiteral("31337"));

    // Ctrl+S in the table saves as "Сохранить" does.
    const QByteArray saved_before = f.Read("db.dat");
    KeysTo(table, table->View(), Qt::Key_S, Qt::ControlModifier);
    QVERIFY(f.Read("db.dat") != saved_before);
    QVERIFY(!form.SaveButton->isEnabled());
    QVERIFY(f.prompts.messages.contains(QStringLiteral("Данные сохранены")));
    QCOMPARE(
        table->Model()->CellText(table->Model()->rowCount() > 0 ? cell.row() : 0, cell.column()),
        QStringLiteral("31337"));
  }

  // Ctrl+S while a value is being typed into a cell saves that value too,
  // whether or not anything was stored before; it is not dropped by the
  // reload that follows the save.
  void ctrl_s_saves_the_value_being_typed() {
    EditorFixture f(400);
    TableWindow* table = OpenOnWeapons(f);
    QVERIFY(table != nullptr);
    TableModel* model = table->Model();
    std::vector<QModelIndex> cells;
    for (int row = 0; row < model->rowCount() && cells.size() < 2; ++row) {
      for (int column = 4; column < model->columnCount(); ++column) {
        const TableModel::CellTarget target = model->Target(row, column);
        if (target.Editable && target.ValueType == kIntValue) {
          cells.push_back(model->index(row, column));
          break;
        }
      }
    }
    QCOMPARE(cells.size(), std::size_t{2});
    const std::uint32_t first = model->RecordAt(cells[0].row());
    const std::uint32_t second = model->RecordAt(cells[1].row());
    const std::string first_name = model->ColumnAt(cells[0].column()).Name;
    const std::string second_name = model->ColumnAt(cells[1].column()).Name;

    struct Case {
      std::uint32_t record;
      std::string name;
      QString value;
      bool dirty_before;
    };
    // Nothing stored before the first; a value of another object before the
    // second.
    for (const Case& c : {Case{first, first_name, QStringLiteral("6161"), false},
                          Case{second, second_name, QStringLiteral("6262"), true}}) {
      if (c.dirty_before) {
        TypeIntoCell(table, CellOf(table, first, first_name), QStringLiteral("6363"));
        QVERIFY(f.form->Session.Dirty());
      }
      const QModelIndex cell = CellOf(table, c.record, c.name);
      QVERIFY(cell.isValid());
      Activate(table);
      table->View()->setFocus();
      table->View()->scrollTo(cell);
      table->View()->setCurrentIndex(cell);
      TypeText(table->View(), c.value.left(1));
      QWidget* editor = QApplication::focusWidget();
      QVERIFY(qobject_cast<QLineEdit*>(editor) != nullptr);
      TypeText(editor, c.value.mid(1));
      QTest::keyClick(editor, Qt::Key_S, Qt::ControlModifier);
      QVERIFY2(!f.form->Session.Dirty(), "the typed value was saved");
      const QModelIndex now = CellOf(table, c.record, c.name);
      QCOMPARE(model->CellText(now.row(), now.column()), c.value);
    }
    // A second load of the saved files shows both.
    EditingSession again(f.posix);
    SessionChange change;
    QVERIFY(again.Load(LoadMode::kRead, &change).ok());
    for (const auto& [record, line] :
         {std::pair{first, first_name + ": 6363"}, std::pair{second, second_name + ": 6262"}}) {
      ObjectDraft draft;
      QVERIFY(again.Show(record, &draft).ok());
      QVERIFY(std::find(draft.Lines.begin(), draft.Lines.end(), line) != draft.Lines.end());
    }
  }

  // A save reads the data base anew; the table keeps its current cell, so
  // that the next key typed or pasted goes where it went before.
  void the_table_keeps_its_place_across_a_reload() {
    EditorFixture f(400);
    TableWindow* table = OpenOnWeapons(f);
    QVERIFY(table != nullptr);
    TableModel* model = table->Model();
    QModelIndex cell;
    for (int row = model->rowCount() - 1; row >= 0 && !cell.isValid(); --row) {
      for (int column = 4; column < model->columnCount(); ++column) {
        const TableModel::CellTarget target = model->Target(row, column);
        if (target.Editable && target.ValueType == kIntValue) {
          cell = model->index(row, column);
          break;
        }
      }
    }
    QVERIFY(cell.isValid());
    const std::uint32_t record = model->RecordAt(cell.row());
    const std::string name = model->ColumnAt(cell.column()).Name;
    TypeIntoCell(table, cell, QStringLiteral("5150"));
    const QModelIndex before = table->View()->currentIndex();
    QCOMPARE(model->RecordAt(before.row()), record);

    KeysTo(table, table->View(), Qt::Key_S, Qt::ControlModifier);
    QVERIFY(!f.form->Session.Dirty());
    const QModelIndex after = table->View()->currentIndex();
    QVERIFY(after.isValid());
    QCOMPARE(model->RecordAt(after.row()), record);
    QCOMPARE(model->ColumnAt(after.column()).Name, name);
    // Typing goes on into that cell.
    TypeIntoCell(table, after, QStringLiteral("5151"));
    QCOMPARE(model->RecordAt(table->View()->currentIndex().row()), record);

    // Every object listed: the current cell stays on it. Deleted in the main
    // window, it leaves no current cell on the object that now has its
    // number.
    f.form->CategoryCombo->setCurrentIndex(0);
    CategoryChange(*f.form);
    QCOMPARE(model->RecordAt(table->View()->currentIndex().row()), record);
    const QString object_name = model->CellText(table->View()->currentIndex().row(), 1);
    Activate(f.form->MainWindow.get());
    f.form->EntryList->setCurrentIndex(f.form->Entries->index(RowOfRecord(*f.form, record)));
    f.prompts.confirm_answer = true;
    DeleteObjectClick(*f.form);
    QVERIFY(f.form->Session.CanUndo());
    const QModelIndex now = table->View()->currentIndex();
    QVERIFY(!now.isValid() || model->CellText(now.row(), 1) == object_name);
  }

  // Closing the main window stores a value being typed in the table, asks
  // as usual, and the table closes with it.
  void closing_the_main_window_closes_the_table() {
    EditorFixture f(400);
    TableWindow* table = OpenOnWeapons(f);
    QVERIFY(table != nullptr);
    const QModelIndex cell = [&] {
      TableModel* model = table->Model();
      for (int row = 0; row < model->rowCount(); ++row) {
        for (int column = 4; column < model->columnCount(); ++column) {
          const TableModel::CellTarget target = model->Target(row, column);
          if (target.Editable && target.ValueType == kIntValue) return model->index(row, column);
        }
      }
      return QModelIndex();
    }();
    QVERIFY(cell.isValid());
    Activate(table);
    table->View()->setFocus();
    table->View()->scrollTo(cell);
    table->View()->setCurrentIndex(cell);
    TypeText(table->View(), QStringLiteral("8"));
    TypeText(QApplication::focusWidget(), QStringLiteral("08"));
    QVERIFY(!f.form->Session.Dirty());

    f.prompts.close_answer = Prompts::CloseChoice::kStay;
    f.form->MainWindow->close();
    QCOMPARE(table->Model()->CellText(cell.row(), cell.column()), QStringLiteral("808"));
    QVERIFY(f.form->Session.Dirty());
    QCOMPARE(f.prompts.questions.size(), 1);
    QVERIFY(f.form->MainWindow->isVisible());
    QVERIFY(table->isVisible());

    const QPointer<TableWindow> watched = table;
    f.prompts.close_answer = Prompts::CloseChoice::kDiscard;
    f.form->MainWindow->close();
    QVERIFY(!f.form->MainWindow->isVisible());
    QTRY_VERIFY(watched.isNull() || !watched->isVisible());
  }
};

}  // namespace dbe::testing

QTEST_MAIN(dbe::testing::TableCommandsTest)
#include "table_commands_test.moc"
