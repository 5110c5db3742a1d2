// A one-column list box whose rows all have the height of the first: the
// place of row r is r rows down, so showing a million rows costs no more
// than showing ten. (A QListView walks every row to lay the list out, which
// for the whole data base takes far longer than listing it.)
//
// Scrolls by whole rows; keeps the current row and an extended selection like
// a list box; double-clicking a row emits doubleClicked as in any item view.
#pragma once

#include <QAbstractItemView>

namespace dbe {

class UniformListView : public QAbstractItemView {
  Q_OBJECT

 public:
  explicit UniformListView(QWidget* parent = nullptr);

  void setModel(QAbstractItemModel* model) override;
  QRect visualRect(const QModelIndex& index) const override;
  void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;
  QModelIndex indexAt(const QPoint& point) const override;

  // The height of every row, in pixels.
  int RowHeight() const;

 protected:
  QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
  int horizontalOffset() const override { return 0; }
  int verticalOffset() const override;
  bool isIndexHidden(const QModelIndex&) const override { return false; }
  void setSelection(const QRect& rect, QItemSelectionModel::SelectionFlags command) override;
  QRegion visualRegionForSelection(const QItemSelection& selection) const override;
  void updateGeometries() override;
  void scrollContentsBy(int dx, int dy) override;
  void paintEvent(QPaintEvent* event) override;
  bool event(QEvent* event) override;

 private:
  // The number of rows changed: new scroll range, new picture.
  void RowsChanged();
  int RowCount() const;
  int TopRow() const;
  // Rows that fit whole into the viewport (at least 1).
  int RowsOnPage() const;

  mutable int row_height_ = 0;  // 0: to be measured
};

}  // namespace dbe
