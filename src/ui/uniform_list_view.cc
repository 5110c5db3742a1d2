/*
 * Shows a one-column model as rows of equal height, finding each row's place by arithmetic instead
 * of a stored layout. The value of the vertical scroll bar is the row at the top of the viewport;
 * drawing, hit tests and selection turn rows into pixels and back from that value and the cached
 * row height. A change in the model's rows sets the scroll range again and repaints, and so does a
 * new model. The cached height must be dropped whenever the model, font or style changes.
 */
#include "ui/uniform_list_view.h"

#include <QEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <algorithm>

namespace dbe {

UniformListView::UniformListView(QWidget* parent) : QAbstractItemView(parent) {
  setVerticalScrollMode(ScrollPerItem);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setSelectionBehavior(SelectRows);
}

void UniformListView::setModel(QAbstractItemModel* model) {
  // A replaced model may live on, and its signals would otherwise go on reaching RowsChanged.
  if (this->model() != nullptr) disconnect(this->model(), nullptr, this, nullptr);
  QAbstractItemView::setModel(model);
  row_height_ = 0;
  if (model == nullptr) return;
  // The base view lays nothing out on these; a list of one column only
  // needs its scroll range set again, whatever the number of rows.
  connect(model, &QAbstractItemModel::modelReset, this, &UniformListView::RowsChanged);
  connect(model, &QAbstractItemModel::rowsInserted, this, &UniformListView::RowsChanged);
  connect(model, &QAbstractItemModel::rowsRemoved, this, &UniformListView::RowsChanged);
  connect(model, &QAbstractItemModel::layoutChanged, this, &UniformListView::RowsChanged);
  RowsChanged();
}

void UniformListView::RowsChanged() {
  updateGeometries();
  viewport()->update();
}

int UniformListView::RowCount() const {
  return model() != nullptr ? model()->rowCount(rootIndex()) : 0;
}

int UniformListView::TopRow() const { return verticalScrollBar()->value(); }

int UniformListView::RowHeight() const {
  if (row_height_ == 0) {
    QStyleOptionViewItem option;
    const_cast<UniformListView*>(this)->initViewItemOption(&option);
    const QModelIndex first =
        model() != nullptr ? model()->index(0, 0, rootIndex()) : QModelIndex();
    int height = first.isValid() ? itemDelegate()->sizeHint(option, first).height() : 0;
    // Callers divide by this height, so it must stay above zero even when the delegate gives none.
    if (height <= 0) height = fontMetrics().height() + 2;
    // Measured on an empty list, it is measured again when rows come.
    if (!first.isValid()) return height;
    row_height_ = height;
  }
  return row_height_;
}

int UniformListView::RowsOnPage() const { return std::max(1, viewport()->height() / RowHeight()); }

int UniformListView::verticalOffset() const { return TopRow() * RowHeight(); }

QRect UniformListView::visualRect(const QModelIndex& index) const {
  if (!index.isValid() || index.parent() != rootIndex() || index.column() != 0) return QRect();
  const int height = RowHeight();
  // Rows far above or below the viewport would overflow an int of pixels.
  const qint64 y = static_cast<qint64>(index.row() - TopRow()) * height;
  // Such rows get a place just outside the viewport, on the side where they lie. With rows of 20
  // pixels and a viewport of 100, a row above y = -20 is put at -40 and one below y = 100 at 120.
  if (y < -height || y > viewport()->height()) {
    return QRect(0, y < 0 ? -2 * height : viewport()->height() + height, viewport()->width(),
                 height);
  }
  return QRect(0, static_cast<int>(y), viewport()->width(), height);
}

QModelIndex UniformListView::indexAt(const QPoint& point) const {
  if (point.y() < 0 || model() == nullptr) return QModelIndex();
  // With row 5 on top and rows of 20 pixels, y = 45 falls on row 5 + 2 = 7.
  const int row = TopRow() + point.y() / RowHeight();
  if (row >= RowCount()) return QModelIndex();
  return model()->index(row, 0, rootIndex());
}

void UniformListView::scrollTo(const QModelIndex& index, ScrollHint hint) {
  if (!index.isValid()) return;
  const int row = index.row();
  const int page = RowsOnPage();
  int top = TopRow();
  switch (hint) {
    case PositionAtTop:
      top = row;
      break;
    case PositionAtBottom:
      top = row - page + 1;
      break;
    case PositionAtCenter:
      top = row - page / 2;
      break;
    case EnsureVisible:
      if (row < top) {
        top = row;
      } else if (row >= top + page) {
        // Makes the row the last whole one on the page: for row 25 and a page of 10 the top
        // becomes 16.
        top = row - page + 1;
      }
      break;
  }
  // The bar clamps the value to its range, so a top before the first row or past the last page
  // needs no check here.
  verticalScrollBar()->setValue(top);
}

QModelIndex UniformListView::moveCursor(CursorAction action, Qt::KeyboardModifiers) {
  const int rows = RowCount();
  if (rows == 0) return QModelIndex();
  const QModelIndex current = currentIndex();
  int row = current.isValid() ? current.row() : 0;
  switch (action) {
    case MoveUp:
    case MovePrevious:
      // With no current row the first move lands on row 0 instead of stepping past it.
      row = current.isValid() ? row - 1 : 0;
      break;
    case MoveDown:
    case MoveNext:
      row = current.isValid() ? row + 1 : 0;
      break;
    case MovePageUp:
      row -= RowsOnPage();
      break;
    case MovePageDown:
      row += RowsOnPage();
      break;
    case MoveHome:
      row = 0;
      break;
    case MoveEnd:
      row = rows - 1;
      break;
    case MoveLeft:
    case MoveRight:
      break;
  }
  return model()->index(std::clamp(row, 0, rows - 1), 0, rootIndex());
}

void UniformListView::setSelection(const QRect& rect, QItemSelectionModel::SelectionFlags command) {
  const int rows = RowCount();
  if (rows == 0 || selectionModel() == nullptr) return;
  const QRect r = rect.normalized();
  const int height = RowHeight();
  // What lies above the viewport counts as its top row and what lies below the last row as the
  // last row, so the range is never empty.
  const int first = std::clamp(TopRow() + std::max(r.top(), 0) / height, 0, rows - 1);
  const int last = std::clamp(TopRow() + std::max(r.bottom(), 0) / height, 0, rows - 1);
  const QItemSelection selection(model()->index(first, 0, rootIndex()),
                                 model()->index(last, 0, rootIndex()));
  selectionModel()->select(selection, command);
}

QRegion UniformListView::visualRegionForSelection(const QItemSelection& selection) const {
  QRegion region;
  const int top = TopRow();
  // One more row may show in part below the whole ones. Clipping to these rows keeps a range at
  // two rectangles, however many rows it spans.
  const int bottom = top + RowsOnPage() + 1;
  for (const QItemSelectionRange& range : selection) {
    const int first = std::max(range.top(), top);
    const int last = std::min(range.bottom(), bottom);
    if (first > last) continue;
    const QRect from = visualRect(model()->index(first, 0, rootIndex()));
    const QRect to = visualRect(model()->index(last, 0, rootIndex()));
    region += from.united(to);
  }
  return region;
}

void UniformListView::updateGeometries() {
  const int rows = RowCount();
  const int page = RowsOnPage();
  verticalScrollBar()->setSingleStep(1);
  verticalScrollBar()->setPageStep(page);
  // The last position still fills the page: 100 rows with 10 to a page scroll from 0 to 90.
  verticalScrollBar()->setRange(0, std::max(0, rows - page));
  QAbstractItemView::updateGeometries();
}

// The distances come in units of the scroll bar, here rows and not pixels, so the whole picture is
// drawn afresh.
void UniformListView::scrollContentsBy(int, int) { viewport()->update(); }

bool UniformListView::event(QEvent* event) {
  // A new font or style may change the row height.
  if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) {
    row_height_ = 0;
  }
  return QAbstractItemView::event(event);
}

void UniformListView::paintEvent(QPaintEvent* event) {
  QPainter painter(viewport());
  const int rows = RowCount();
  if (rows == 0) return;
  QStyleOptionViewItem option;
  initViewItemOption(&option);
  const int height = RowHeight();
  const int top = TopRow();
  const int first = std::max(top + event->rect().top() / height, 0);
  // With row 5 on top and rows of 20 pixels, a strip from y = 30 to 70 draws rows 6 to 8. For a
  // strip below the last row, last is less than first and nothing is drawn.
  const int last = std::min(top + event->rect().bottom() / height, rows - 1);
  const QModelIndex current = currentIndex();
  const bool focus = hasFocus() && current.isValid();
  for (int row = first; row <= last; ++row) {
    const QModelIndex index = model()->index(row, 0, rootIndex());
    QStyleOptionViewItem item = option;
    item.rect = QRect(0, (row - top) * height, viewport()->width(), height);
    if (selectionModel() != nullptr && selectionModel()->isSelected(index)) {
      item.state |= QStyle::State_Selected;
    }
    if (focus && index == current) item.state |= QStyle::State_HasFocus;
    itemDelegate()->paint(&painter, item, index);
  }
}

}  // namespace dbe
