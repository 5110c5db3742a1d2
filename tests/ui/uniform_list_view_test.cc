// The list box of uniform rows: where rows are, which row a point hits,
// scrolling, the keyboard, selection and the double-click.
#include "ui/uniform_list_view.h"

#include <QScrollBar>
#include <QSignalSpy>
#include <QStringListModel>
#include <QTest>

namespace dbe {
namespace {

// A model of n rows that keeps nothing per row.
class CountingModel : public QAbstractListModel {
 public:
  explicit CountingModel(int rows) : rows_(rows) {}
  int rowCount(const QModelIndex& parent = QModelIndex()) const override {
    // A list has rows only under the invalid root index, so no row has children of its own.
    return parent.isValid() ? 0 : rows_;
  }
  QVariant data(const QModelIndex& index, int role) const override {
    // The text is made from the row number on each call, and the other roles get an invalid
    // QVariant, so the model's size in memory does not depend on its row count.
    return role == Qt::DisplayRole ? QVariant(QStringLiteral("row %1").arg(index.row()))
                                   : QVariant();
  }

 private:
  int rows_;
};

}  // namespace

class UniformListViewTest : public QObject {
  Q_OBJECT

 private slots:
  // Qt Test runs this before each test slot and cleanup() after it, so no scroll position or
  // selection passes from one test to the next.
  void init() {
    model_ = std::make_unique<CountingModel>(1000000);
    view_ = std::make_unique<UniformListView>();
    // Shift+Up can select two rows in keyboard_and_selection only because this mode allows ranges.
    view_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    view_->setModel(model_.get());
    view_->resize(200, 120);
    view_->show();
    QVERIFY(QTest::qWaitForWindowExposed(view_.get()));
  }
  void cleanup() {
    // The view goes first, since it uses the model through a pointer and does not own it.
    view_.reset();
    model_.reset();
  }

  void rows_are_one_height_apart() {
    const int h = view_->RowHeight();
    QVERIFY(h > 0);
    QCOMPARE(view_->visualRect(model_->index(3)).top(), 3 * h);
    QCOMPARE(view_->indexAt(QPoint(5, 3 * h + 1)).row(), 3);
    // The scroll bar counts rows, and its maximum is the first row shown when the last page is
    // full. With a viewport of 118 pixels and rows of 20, the division gives 5 whole rows, so the
    // maximum is 999995.
    const int page = view_->viewport()->height() / h;
    QCOMPARE(view_->verticalScrollBar()->maximum(), 1000000 - page);
  }

  void the_scroll_range_follows_the_rows() {
    QStringListModel names;
    view_->setModel(&names);
    QCOMPARE(view_->verticalScrollBar()->maximum(), 0);
    names.setStringList(QStringList(500, QStringLiteral("name")));
    const int page = view_->viewport()->height() / view_->RowHeight();
    QCOMPARE(view_->verticalScrollBar()->maximum(), 500 - page);
    names.removeRows(0, 400);
    QCOMPARE(view_->verticalScrollBar()->maximum(), 100 - page);
    // The local model dies when the slot returns, so the view is given the shared one first.
    view_->setModel(model_.get());
  }

  void scrolling_brings_a_row_into_view() {
    view_->scrollTo(model_->index(500000));
    const QRect shown = view_->visualRect(model_->index(500000));
    QVERIFY(view_->viewport()->rect().contains(shown));
    QCOMPARE(view_->indexAt(shown.center()).row(), 500000);
    view_->scrollTo(model_->index(999999));
    QCOMPARE(view_->indexAt(view_->visualRect(model_->index(999999)).center()).row(), 999999);
  }

  void keyboard_and_selection() {
    view_->setCurrentIndex(model_->index(0));
    QTest::keyClick(view_.get(), Qt::Key_Down);
    QCOMPARE(view_->currentIndex().row(), 1);
    QTest::keyClick(view_.get(), Qt::Key_End);
    QCOMPARE(view_->currentIndex().row(), 999999);
    // End left row 999999 as the anchor, so extending up by one row selects 999998 and 999999.
    QTest::keyClick(view_.get(), Qt::Key_Up, Qt::ShiftModifier);
    QCOMPARE(view_->currentIndex().row(), 999998);
    QCOMPARE(view_->selectionModel()->selectedRows().size(), 2);
    QTest::keyClick(view_.get(), Qt::Key_Home);
    QCOMPARE(view_->currentIndex().row(), 0);
    QCOMPARE(view_->verticalScrollBar()->value(), 0);
  }

  void double_click_names_the_row() {
    QSignalSpy spy(view_.get(), &QAbstractItemView::doubleClicked);
    const QPoint at = view_->visualRect(model_->index(2)).center();
    QTest::mouseClick(view_->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseDClick(view_->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    QCOMPARE(spy.size(), 1);
    QCOMPARE(spy[0][0].value<QModelIndex>().row(), 2);
    QCOMPARE(view_->currentIndex().row(), 2);
    // Below the last row there is none to double-click.
    CountingModel few(2);
    view_->setModel(&few);
    // Two rows end above y = 100 as long as a row is less than 50 pixels high. The spy still holds
    // the earlier signal, so an unchanged count of 1 means that no new one came.
    QTest::mouseDClick(view_->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(5, 100));
    QCOMPARE(spy.size(), 1);
    view_->setModel(model_.get());
  }

 private:
  std::unique_ptr<CountingModel> model_;
  std::unique_ptr<UniformListView> view_;
};

}  // namespace dbe

QTEST_MAIN(dbe::UniformListViewTest)
#include "uniform_list_view_test.moc"
