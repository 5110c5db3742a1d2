/*
 * Holds the lines and announces each change to the views in the form that fits it: a reset for a
 * new list, row signals for single lines. SetLines and RefreshLines clear changed_, while the
 * editing methods raise it and never lower it.
 */
#include "ui/field_lines_model.h"

#include "ui/cp1251_text.h"

namespace dbe {

FieldLinesModel::FieldLinesModel(QObject* parent) : QAbstractListModel(parent) {}

void FieldLinesModel::SetLines(std::vector<std::string> lines) {
  beginResetModel();
  lines_ = std::move(lines);
  changed_ = false;
  endResetModel();
}

void FieldLinesModel::RefreshLines(std::vector<std::string> lines) {
  if (lines.size() != lines_.size()) {
    SetLines(std::move(lines));
    return;
  }
  // Because equal rows are skipped, a redo that alters one line of fifty sends one signal.
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (lines_[i] == lines[i]) continue;
    lines_[i] = std::move(lines[i]);
    const QModelIndex changed = index(static_cast<int>(i));
    emit dataChanged(changed, changed, {Qt::DisplayRole});
  }
  changed_ = false;
}

void FieldLinesModel::ReplaceLine(int row, std::string line) {
  std::string& old = lines_[static_cast<std::size_t>(row)];
  // Compared before the move overwrites the old text. A line edited from A to B and back to A
  // still counts as changed.
  if (old != line) changed_ = true;
  old = std::move(line);
  const QModelIndex changed = index(row);
  emit dataChanged(changed, changed, {Qt::DisplayRole});
}

void FieldLinesModel::InsertLine(int row, std::string line) {
  // The views must hear of the rows before and after the vector changes. The row is not checked
  // here: callers pass 0 to Count().
  beginInsertRows(QModelIndex(), row, row);
  lines_.insert(lines_.begin() + row, std::move(line));
  changed_ = true;
  endInsertRows();
}

void FieldLinesModel::RemoveLine(int row) {
  beginRemoveRows(QModelIndex(), row, row);
  lines_.erase(lines_.begin() + row);
  changed_ = true;
  endRemoveRows();
}

int FieldLinesModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : Count();
}

QVariant FieldLinesModel::data(const QModelIndex& index, int role) const {
  if (role != Qt::DisplayRole || !index.isValid() || index.row() >= Count()) return {};
  return FromCp1251(Line(index.row()));
}

}  // namespace dbe
