// The rows of the entry list, read straight from the data base: row r shows
// the name of Recs[ViewIndex[r]]. Only the number of rows is kept here, so
// the list costs nothing per row beyond the data base itself, and showing a
// filter's result of a million rows is one reset.
#pragma once

#include <QAbstractListModel>
#include <cstdint>

#include "db/database.h"

namespace dbe {

class EntryListModel : public QAbstractListModel {
 public:
  explicit EntryListModel(const DataBase& db, QObject* parent = nullptr);

  // The list becomes the first n rows of ViewIndex (n = 0 empties it).
  void ShowEntries(std::uint32_t n);

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role) const override;

 private:
  const DataBase& db_;
  std::uint32_t rows_ = 0;
};

}  // namespace dbe
