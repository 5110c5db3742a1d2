// The table window on an editing session over a generated data base held in
// memory: what it shows, sorting from the header by mouse and keyboard, and
// values typed, stored into many cells and pasted, each one undo step,
// through to the files a save writes.
#include "ui/table_window.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QLineEdit>
#include <QSettings>
#include <QStandardPaths>
#include <QTableView>
#include <QTest>
#include <memory>

#include "catalogue/category_table.h"
#include "catalogue/editing_session.h"
#include "catalogue/entry_filters.h"
#include "catalogue/value_forms.h"
#include "demo_database.h"
#include "editor_fixture.h"
#include "scripted_prompts.h"
#include "testing/memory_file_system.h"
#include "ui/cp1251_text.h"
#include "ui/session_notifier.h"
#include "ui/table_model.h"

namespace dbe::testing {
namespace {

constexpr std::uint32_t kWeapons = 9;

// A session on a demo data base in memory, its weapons in an open table.
struct TableFixture {
  explicit TableFixture(std::uint32_t objects = 1500) : session(files) {
    if (!WriteDemoDataBase(files, {.objects = objects, .seed = 3}).ok()) qFatal("no demo");
    SessionChange change;
    if (!session.Load(LoadMode::kEdit, &change).ok()) qFatal("no load");
    window = std::make_unique<TableWindow>(session, notifier, prompts);
    window->SetCategory(kWeapons, QStringLiteral("Оружие"));
    const std::uint32_t rows = FilterByCategory(session.Db(), kWeapons);
    window->ShowRows(std::span(session.Db().ViewIndex).first(rows));
    // Every change the model announces is checked for consistency.
    tester = std::make_unique<QAbstractItemModelTester>(
        window->Model(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    window->show();
    if (!QTest::qWaitForWindowExposed(window.get())) qFatal("not shown");
    window->activateWindow();
    view()->setFocus();
  }

  QTableView* view() const { return window->View(); }
  TableModel& model() const { return *window->Model(); }
  QString Cell(int row, int column) const { return model().CellText(row, column); }

  // The first row from `from` on whose cell in `column` takes a value.
  int EditableRow(int column, int from = 0) const {
    for (int row = from; row < model().rowCount(); ++row) {
      if (model().Target(row, column).Editable) return row;
    }
    return -1;
  }

  // The field column of that value type with the most cells that take a value.
  int FieldColumn(std::uint32_t value_type) const {
    int best = -1;
    int best_count = 0;
    for (int column = 0; column < model().columnCount(); ++column) {
      if (model().ColumnAt(column).Kind != TableModel::ColumnKind::kField) continue;
      int count = 0;
      for (int row = 0; row < model().rowCount(); ++row) {
        const TableModel::CellTarget target = model().Target(row, column);
        if (target.Editable && target.ValueType == value_type) ++count;
      }
      if (count > best_count) {
        best = column;
        best_count = count;
      }
    }
    return best;
  }

  void MakeCurrent(int row, int column) const {
    const QModelIndex index = model().index(row, column);
    view()->scrollTo(index);
    view()->setCurrentIndex(index);
  }

  // The object's line of that column's name, as a second load of the saved
  // files shows it.
  QString SavedValue(std::uint32_t record, int column) {
    SaveOutcome outcome;
    SessionChange change;
    const Status saved = session.Save(std::nullopt, &outcome, &change);
    if (!saved.ok())
      return QStringLiteral("save failed: ") + QString::fromStdString(saved.message());
    EditingSession again(files);
    if (!again.Load(LoadMode::kRead, &change).ok()) return QStringLiteral("load failed");
    ObjectDraft draft;
    if (!again.Show(record, &draft).ok()) return QStringLiteral("show failed");
    const std::string head = model().ColumnAt(column).Name + std::string(kLineSeparator);
    for (const std::string& line : draft.Lines) {
      if (line.starts_with(head)) return FromCp1251(line.substr(head.size()));
    }
    return QStringLiteral("no line");
  }

  MemoryFileSystem files;
  EditingSession session;
  SessionNotifier notifier;
  ScriptedPrompts prompts;
  std::unique_ptr<TableWindow> window;
  std::unique_ptr<QAbstractItemModelTester> tester;
};

// Types into the view: the first key opens the current cell's editor (over
// its old text), the others go to the editor.
void Type(QWidget* view, const QString& text) {
  TypeText(view, text.left(1));
  if (text.size() > 1) TypeText(QApplication::focusWidget(), text.mid(1));
}

// The editor open in the view, which has the focus.
QLineEdit* Editor(QTableView* view) {
  auto* edit = qobject_cast<QLineEdit*>(QApplication::focusWidget());
  return edit != nullptr && view->isAncestorOf(edit) ? edit : nullptr;
}

}  // namespace

class TableWindowTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
  // Each case starts from no remembered layout.
  void init() { QSettings(QStringLiteral("dbeditor"), QStringLiteral("dbeditor")).clear(); }

  // Every cell shows what the object's field lines show for that name.
  void headers_and_cells() {
    TableFixture f;
    QCOMPARE(f.window->windowTitle(), QStringLiteral("Таблица — Оружие"));
    QVERIFY(f.model().rowCount() > 20);
    QCOMPARE(f.model().ColumnTitle(0), QStringLiteral("Запись"));
    QCOMPARE(f.model().ColumnTitle(1), QStringLiteral("Имя"));
    QCOMPARE(f.model().ColumnTitle(2), QStringLiteral("Игровое имя"));
    QCOMPARE(f.model().ColumnTitle(3), QStringLiteral("Игровое описание"));
    int several = 0;
    for (int row = 0; row < f.model().rowCount(); ++row) {
      const std::uint32_t record = f.model().RecordAt(row);
      QCOMPARE(record, f.session.Db().ViewIndex[static_cast<std::size_t>(row)]);
      ObjectDraft draft;
      QVERIFY(f.session.Show(record, &draft).ok());
      QCOMPARE(f.Cell(row, 0), QString::number(record));
      if (draft.TextRecord != kNoRecord) {
        QCOMPARE(f.Cell(row, 2), FromCp1251(draft.GameName));
        QCOMPARE(f.Cell(row, 3), FromCp1251(draft.GameDescription));
      }
      for (int column = 4; column < f.model().columnCount(); ++column) {
        const std::string head = f.model().ColumnAt(column).Name + std::string(kLineSeparator);
        QStringList values;
        for (const std::string& line : draft.Lines) {
          if (line.starts_with(head)) values << FromCp1251(line.substr(head.size()));
        }
        QCOMPARE(f.Cell(row, column), values.join(QStringLiteral(" | ")));
        if (values.size() > 1) {
          ++several;
          QVERIFY(!f.model().Target(row, column).Editable);
        }
      }
    }
    QVERIFY(several > 0);
    // Each header is read whole: a column never resized is at least as wide
    // as its header's text needs.
    const QHeaderView* header = f.view()->horizontalHeader();
    for (int column = 0; column < f.model().columnCount(); ++column) {
      QVERIFY2(header->sectionSize(column) >= header->sectionSizeHint(column),
               qPrintable(f.model().ColumnTitle(column)));
    }
  }

  void numeric_sort_both_ways_by_mouse_and_keyboard() {
    TableFixture f;
    const int column = f.FieldColumn(kIntValue);
    QVERIFY(column >= 0);
    QHeaderView* header = f.view()->horizontalHeader();
    auto check_sorted = [&f, column](bool ascending) {
      double last = ascending ? -1 : 1e300;
      std::uint32_t last_record = 0;
      bool empty_seen = false;
      for (int row = 0; row < f.model().rowCount(); ++row) {
        const QString text = f.Cell(row, column).section(QStringLiteral(" | "), 0, 0);
        const std::uint32_t record = f.model().RecordAt(row);
        if (text.isEmpty()) {
          // Objects without the field come last, in record order.
          QVERIFY(!empty_seen || record > last_record);
          empty_seen = true;
        } else {
          QVERIFY(!empty_seen);
          const double value = text.toDouble();
          QVERIFY2(ascending ? value >= last : value <= last, qPrintable(text));
          if (value == last) QVERIFY(record > last_record);
          last = value;
        }
        last_record = record;
      }
    };
    f.view()->scrollTo(f.model().index(0, column));
    const QPoint at(header->sectionViewportPosition(column) + 5, header->height() / 2);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    QCOMPARE(f.model().SortColumn(), column);
    QCOMPARE(header->sortIndicatorOrder(), Qt::AscendingOrder);
    check_sorted(true);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    QCOMPARE(header->sortIndicatorOrder(), Qt::DescendingOrder);
    check_sorted(false);

    // From the cells, Tab reaches the header; Left and Right pick the
    // column, Space sorts by it.
    f.MakeCurrent(0, 0);
    QTest::keyClick(f.view(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), header);
    QTest::keyClick(header, Qt::Key_Right);
    QCOMPARE(f.view()->currentIndex().column(), 1);
    QTest::keyClick(header, Qt::Key_Space);
    QCOMPARE(f.model().SortColumn(), 1);
    QCOMPARE(header->sortIndicatorOrder(), Qt::AscendingOrder);
    QTest::keyClick(header, Qt::Key_Space);
    QCOMPARE(header->sortIndicatorOrder(), Qt::DescendingOrder);
    QTest::keyClick(header, Qt::Key_Escape);
    QCOMPARE(QApplication::focusWidget(), f.view());
  }

  void typed_cell_through_to_the_saved_bytes() {
    TableFixture f;
    const int column = f.FieldColumn(kIntValue);
    const int row = f.EditableRow(column);
    QVERIFY(row >= 0);
    const std::uint32_t record = f.model().RecordAt(row);
    const QString before = f.Cell(row, column);
    f.MakeCurrent(row, column);

    // A text that is not wholly a number is asked about; "Исправить" keeps
    // it in the editor and stores nothing.
    f.prompts.choices = {1};
    Type(f.view(), QStringLiteral("12x"));
    QLineEdit* editor = Editor(f.view());
    QVERIFY(editor != nullptr);
    QCOMPARE(editor->text(), QStringLiteral("12x"));
    QTest::keyClick(editor, Qt::Key_Return);
    QTRY_COMPARE(f.prompts.questions.size(), 1);
    QVERIFY(f.prompts.questions[0].contains(QStringLiteral("не целое число")));
    QVERIFY(!f.session.CanUndo());
    QTRY_VERIFY(Editor(f.view()) != nullptr && Editor(f.view())->text() == "12x");
    QTest::keyClick(Editor(f.view()), Qt::Key_Escape);
    QTRY_VERIFY(Editor(f.view()) == nullptr);
    QCOMPARE(f.Cell(row, column), before);

    // F2, a new value and Enter: one write, one undo step.
    QTest::keyClick(f.view(), Qt::Key_F2);
    editor = Editor(f.view());
    QVERIFY(editor != nullptr);
    editor->selectAll();
    Type(editor, QStringLiteral("777"));
    QTest::keyClick(editor, Qt::Key_Return);
    QTRY_COMPARE(f.Cell(row, column), QStringLiteral("777"));
    QVERIFY(f.session.CanUndo());
    QVERIFY(f.session.Dirty());
    QCOMPARE(f.SavedValue(record, column), QStringLiteral("777"));

    // Enter on a cell starts its edit too, and so does a double-click;
    // Escape leaves it as it was.
    QTest::keyClick(f.view(), Qt::Key_Return);
    QVERIFY(Editor(f.view()) != nullptr);
    QCOMPARE(Editor(f.view())->text(), QStringLiteral("777"));
    QTest::keyClick(Editor(f.view()), Qt::Key_Escape);
    QTRY_VERIFY(Editor(f.view()) == nullptr);
    const QPoint at = f.view()->visualRect(f.model().index(row, column)).center();
    QTest::mouseClick(f.view()->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseDClick(f.view()->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    QTRY_VERIFY(Editor(f.view()) != nullptr);
    QTest::keyClick(Editor(f.view()), Qt::Key_Escape);
    QTRY_VERIFY(Editor(f.view()) == nullptr);
    QCOMPARE(f.Cell(row, column), QStringLiteral("777"));
  }

  // Closing the table stores what is being typed, or stays open with it.
  void closing_keeps_what_is_typed() {
    TableFixture f;
    const int column = f.FieldColumn(kIntValue);
    const int row = f.EditableRow(column);
    f.MakeCurrent(row, column);
    f.prompts.choices = {1};  // "Исправить"
    Type(f.view(), QStringLiteral("9z"));
    QVERIFY(!f.window->close());
    QVERIFY(f.window->isVisible());
    QCOMPARE(f.prompts.questions.size(), 1);
    QVERIFY(Editor(f.view()) != nullptr);
    QCOMPARE(Editor(f.view())->text(), QStringLiteral("9z"));
    QVERIFY(!f.session.CanUndo());

    Editor(f.view())->setText(QStringLiteral("90"));
    QVERIFY(f.window->close());
    QCOMPARE(f.Cell(row, column), QStringLiteral("90"));
    QVERIFY(f.session.CanUndo());
  }

  void game_name_typed_into_its_text_record() {
    TableFixture f;
    const int row = f.EditableRow(2);
    QVERIFY(row >= 0);
    const std::uint32_t record = f.model().RecordAt(row);
    f.MakeCurrent(row, 2);
    Type(f.view(), QStringLiteral("Новый лазер"));
    QTest::keyClick(Editor(f.view()), Qt::Key_Return);
    QTRY_COMPARE(f.Cell(row, 2), QStringLiteral("Новый лазер"));
    SaveOutcome outcome;
    SessionChange change;
    QVERIFY(f.session.Save(std::nullopt, &outcome, &change).ok());
    EditingSession again(f.files);
    QVERIFY(again.Load(LoadMode::kRead, &change).ok());
    ObjectDraft draft;
    QVERIFY(again.Show(record, &draft).ok());
    QCOMPARE(draft.GameName, std::string("\xCD\xEE\xE2\xFB\xE9 \xEB\xE0\xE7\xE5\xF0"));
  }

  // Column order and widths come back for the same category, not for another.
  void layout_remembered_per_category() {
    int moved = -1;
    {
      TableFixture f;
      QHeaderView* header = f.view()->horizontalHeader();
      moved = f.model().columnCount() - 1;
      header->moveSection(header->visualIndex(moved), 0);
      header->resizeSection(1, 234);
      f.window->close();
    }
    TableFixture again;
    QHeaderView* header = again.view()->horizontalHeader();
    QCOMPARE(header->logicalIndex(0), moved);
    QCOMPARE(header->sectionSize(1), 234);
    again.window->SetCategory(kWeapons + 1, QStringLiteral("Снаряды"));
    const std::uint32_t rows = FilterByCategory(again.session.Db(), kWeapons);
    again.window->ShowRows(std::span(again.session.Db().ViewIndex).first(rows));
    QCOMPARE(again.window->windowTitle(), QStringLiteral("Таблица — Снаряды"));
    QCOMPARE(header->logicalIndex(0), 0);
    QVERIFY(header->sectionSize(1) != 234);
  }

  // Keys typed on a cell that takes no value (one of several lines) are
  // refused there, naming the cell; they neither jump to another row that
  // starts with them nor open that row's editor, where the rest of the
  // value would land in another object.
  void typing_on_a_cell_that_takes_no_value() {
    TableFixture f;
    int column = -1;
    int fixed = -1;
    QChar first;
    for (int c = 4; c < f.model().columnCount() && column < 0; ++c) {
      for (int row = 0; row < f.model().rowCount(); ++row) {
        const TableModel::CellTarget target = f.model().Target(row, c);
        if (target.Editable || f.Cell(row, c).isEmpty() || !f.Cell(row, c)[0].isDigit()) continue;
        // Another row of the column that takes a value and starts alike.
        for (int other = 0; other < f.model().rowCount(); ++other) {
          if (other != row && f.model().Target(other, c).Editable &&
              f.Cell(other, c).startsWith(f.Cell(row, c)[0])) {
            column = c;
            fixed = row;
            first = f.Cell(row, c)[0];
            break;
          }
        }
        if (column >= 0) break;
      }
    }
    QVERIFY(column >= 0);
    f.MakeCurrent(fixed, column);
    TypeText(f.view(), QString(first) + QStringLiteral("7"));
    QCOMPARE(f.view()->currentIndex(), f.model().index(fixed, column));
    QVERIFY(Editor(f.view()) == nullptr);
    QVERIFY(!f.session.CanUndo());
    QVERIFY(!f.prompts.messages.isEmpty());
    QVERIFY(f.prompts.messages.last().contains(f.model().ColumnTitle(column)));

    // On the name column, typing finds a row by its name, as in any list.
    f.prompts.messages.clear();
    f.MakeCurrent(0, 1);
    const QString name = f.Cell(5, 1);
    TypeText(f.view(), name.left(4));
    QCOMPARE(f.model().CellText(f.view()->currentIndex().row(), 1).left(4), name.left(4));
    QVERIFY(f.prompts.messages.isEmpty());
  }

  void ctrl_enter_stores_into_every_selected_cell() {
    TableFixture f;
    const int column = f.FieldColumn(kIntValue);
    std::vector<int> rows;
    for (int row = f.EditableRow(column); row >= 0 && rows.size() < 3;
         row = f.EditableRow(column, row + 1)) {
      rows.push_back(row);
    }
    QCOMPARE(rows.size(), std::size_t{3});
    std::vector<QString> before;
    for (const int row : rows) before.push_back(f.Cell(row, column));
    f.MakeCurrent(rows[0], column);
    QItemSelection selection;
    for (const int row : rows) {
      selection.select(f.model().index(row, column), f.model().index(row, column));
    }
    f.view()->selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);

    // A value that fails the rule stops it all, naming a cell.
    Type(f.view(), QStringLiteral("abc"));
    QTest::keyClick(Editor(f.view()), Qt::Key_Return, Qt::ControlModifier);
    QCOMPARE(f.prompts.messages.size(), 1);
    QVERIFY2(f.prompts.messages[0].contains(QStringLiteral("Строка %1").arg(rows[0] + 1)),
             qPrintable(f.prompts.messages[0]));
    QVERIFY(!f.session.CanUndo());
    // The value comes back to be corrected, the cells still selected.
    QTRY_VERIFY(Editor(f.view()) != nullptr && Editor(f.view())->text() == "abc");
    QCOMPARE(f.view()->selectionModel()->selectedIndexes().size(), 3);
    Editor(f.view())->setText(QStringLiteral("4242"));
    QTest::keyClick(Editor(f.view()), Qt::Key_Enter, Qt::ControlModifier);
    for (const int row : rows) QCOMPARE(f.Cell(row, column), QStringLiteral("4242"));
    // One undo step for all three.
    QTest::keyClick(f.view(), Qt::Key_Z, Qt::ControlModifier);
    for (std::size_t i = 0; i < rows.size(); ++i) QCOMPARE(f.Cell(rows[i], column), before[i]);
    QVERIFY(!f.session.CanUndo());
    QTest::keyClick(f.view(), Qt::Key_Y, Qt::ControlModifier);
    for (const int row : rows) QCOMPARE(f.Cell(row, column), QStringLiteral("4242"));
  }

  void paste_is_one_undo_step_and_copy_gives_it_back() {
    TableFixture f;
    // Two rows whose cells in an integer and a float column take a value.
    int ints = -1;
    int floats = -1;
    int top = -1;
    for (int i = 0; i < f.model().columnCount() && top < 0; ++i) {
      for (int j = 0; j < f.model().columnCount() && top < 0; ++j) {
        for (int row = 0; row + 1 < f.model().rowCount() && top < 0; ++row) {
          bool all = true;
          for (const int r : {row, row + 1}) {
            const TableModel::CellTarget a = f.model().Target(r, i);
            const TableModel::CellTarget b = f.model().Target(r, j);
            all = all && a.Editable && a.ValueType == kIntValue && b.Editable &&
                  b.ValueType == kFloatValue;
          }
          if (all) {
            ints = i;
            floats = j;
            top = row;
          }
        }
      }
    }
    QVERIFY(top >= 0);
    QHeaderView* header = f.view()->horizontalHeader();
    // The two columns side by side, the integers first.
    header->moveSection(header->visualIndex(floats), header->visualIndex(ints) + 1);
    QCOMPARE(header->visualIndex(floats), header->visualIndex(ints) + 1);
    const QString before = f.Cell(top, ints) + f.Cell(top + 1, floats);
    f.MakeCurrent(top, ints);
    QGuiApplication::clipboard()->setText(QStringLiteral("11\t1.5\r\n22\t-2\r\n"));
    QTest::keyClick(f.view(), Qt::Key_V, Qt::ControlModifier);
    QVERIFY2(f.prompts.messages.isEmpty(), qPrintable(f.prompts.messages.join("\n")));
    QCOMPARE(f.Cell(top, ints), QStringLiteral("11"));
    QCOMPARE(f.Cell(top, floats), QStringLiteral("1.50000000"));
    QCOMPARE(f.Cell(top + 1, ints), QStringLiteral("22"));
    QCOMPARE(f.Cell(top + 1, floats), QStringLiteral("-2.00000000"));

    QItemSelection selection(f.model().index(top, ints), f.model().index(top + 1, ints));
    selection.select(f.model().index(top, floats), f.model().index(top + 1, floats));
    f.view()->selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
    QTest::keyClick(f.view(), Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QGuiApplication::clipboard()->text(),
             QStringLiteral("11\t1.50000000\n22\t-2.00000000\n"));

    QTest::keyClick(f.view(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(f.Cell(top, ints) + f.Cell(top + 1, floats), before);
    QVERIFY(!f.session.CanUndo());
  }

  void paste_refused_at_the_edge_or_into_a_fixed_cell() {
    TableFixture f;
    const int column = f.FieldColumn(kIntValue);
    const int last = f.model().rowCount() - 1;
    const QString before = f.Cell(last, column);
    f.MakeCurrent(last, column);
    QGuiApplication::clipboard()->setText(QStringLiteral("1\n2\n"));
    QTest::keyClick(f.view(), Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(f.prompts.messages.size(), 1);
    QVERIFY2(f.prompts.messages[0].contains(QStringLiteral("край таблицы")),
             qPrintable(f.prompts.messages[0]));
    QCOMPARE(f.Cell(last, column), before);

    // Rightwards past the last column.
    const QHeaderView* header = f.view()->horizontalHeader();
    f.MakeCurrent(0, header->logicalIndex(header->count() - 1));
    QGuiApplication::clipboard()->setText(QStringLiteral("1\t2"));
    QTest::keyClick(f.view(), Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(f.prompts.messages.size(), 2);

    // Into the record number: refused, naming the cell; the cell before it
    // in the paste is not stored either.
    const int row = f.EditableRow(column);
    f.MakeCurrent(row, column);
    f.view()->horizontalHeader()->moveSection(header->visualIndex(0), header->visualIndex(column));
    QVERIFY(f.view()->horizontalHeader()->visualIndex(0) ==
            f.view()->horizontalHeader()->visualIndex(column) + 1);
    const QString cell_before = f.Cell(row, column);
    QGuiApplication::clipboard()->setText(QStringLiteral("5\t6"));
    QTest::keyClick(f.view(), Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(f.prompts.messages.size(), 3);
    QVERIFY2(f.prompts.messages[2].contains(QStringLiteral("«Запись»")),
             qPrintable(f.prompts.messages[2]));
    QCOMPARE(f.Cell(row, column), cell_before);

    // A character the code page lacks: refused, naming the cell.
    f.MakeCurrent(row, column);
    QGuiApplication::clipboard()->setText(QStringLiteral("1\u2603"));
    QTest::keyClick(f.view(), Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(f.prompts.messages.size(), 4);
    QVERIFY2(f.prompts.messages[3].contains(QStringLiteral("Windows-1251")) &&
                 f.prompts.messages[3].contains(QStringLiteral("Строка %1").arg(row + 1)),
             qPrintable(f.prompts.messages[3]));
    QCOMPARE(f.Cell(row, column), cell_before);
    QVERIFY(!f.session.CanUndo());
  }
};

}  // namespace dbe::testing

QTEST_MAIN(dbe::testing::TableWindowTest)
#include "table_window_test.moc"
