#include "ui/entry_list_model.h"

#include <algorithm>

#include "ui/cp1251_text.h"

namespace dbe {

EntryListModel::EntryListModel(const DataBase& db, QObject* parent)
    : QAbstractListModel(parent), db_(db) {}

void EntryListModel::ShowEntries(std::uint32_t n) {
  beginResetModel();
  // A row count beyond ViewIndex would name rows that do not exist.
  rows_ = static_cast<std::uint32_t>(std::min<std::size_t>(n, db_.ViewIndex.size()));
  endResetModel();
}

int EntryListModel::rowCount(const QModelIndex& parent) const {
  if (parent.isValid()) return 0;
  return static_cast<int>(std::min<std::uint32_t>(rows_, INT32_MAX));
}

QVariant EntryListModel::data(const QModelIndex& index, int role) const {
  if (role != Qt::DisplayRole || !index.isValid() || index.row() < 0) return {};
  const auto row = static_cast<std::size_t>(index.row());
  // The data base may have been reloaded under the list; such rows show nothing.
  if (row >= rows_ || row >= db_.ViewIndex.size()) return {};
  const std::uint32_t rec = db_.ViewIndex[row];
  if (rec >= db_.Recs.size()) return {};
  return FromCp1251(NameText(db_.Recs[rec].Name));
}

}  // namespace dbe
