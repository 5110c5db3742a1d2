#include "ui/entry_list_model.h"

#include <algorithm>
#include <utility>

#include "ui/cp1251_text.h"

namespace dbe {

EntryListModel::EntryListModel(std::function<const TRecs*()> recs,
                               const std::vector<std::uint32_t>& rows, QObject* parent)
    : QAbstractListModel(parent), recs_(std::move(recs)), view_index_(rows) {}

void EntryListModel::ShowEntries(std::uint32_t n) {
  beginResetModel();
  // A row count beyond the row map would name rows that do not exist.
  rows_ = static_cast<std::uint32_t>(std::min<std::size_t>(n, view_index_.size()));
  endResetModel();
}

int EntryListModel::rowCount(const QModelIndex& parent) const {
  if (parent.isValid()) return 0;
  return static_cast<int>(std::min<std::uint32_t>(rows_, INT32_MAX));
}

QVariant EntryListModel::data(const QModelIndex& index, int role) const {
  if (role != Qt::DisplayRole || !index.isValid() || index.row() < 0) return {};
  const auto row = static_cast<std::size_t>(index.row());
  // The data base may have been replaced under the list; such rows show nothing.
  const TRecs* recs = recs_();
  if (recs == nullptr || row >= rows_ || row >= view_index_.size()) return {};
  const std::uint32_t rec = view_index_[row];
  if (rec >= recs->size()) return {};
  return FromCp1251(NameText((*recs)[rec].Name));
}

}  // namespace dbe
