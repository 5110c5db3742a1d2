// The rows of an entry list, read straight from the data base: row r shows
// the name of record rows[r]. Only the number of rows is kept here, so the
// list costs nothing per row beyond the data base itself, and showing a
// filter's result of a million rows is one reset. The index records are
// asked for at each read, since a load or a save replaces the data base
// under the list.
#pragma once

#include <QAbstractListModel>
#include <cstdint>
#include <functional>
#include <vector>

#include "db/trec.h"

namespace dbe {

class EntryListModel : public QAbstractListModel {
 public:
  // recs: the index records now, or null while there are none. Both must
  // outlive the model.
  EntryListModel(std::function<const TRecs*()> recs, const std::vector<std::uint32_t>& rows,
                 QObject* parent = nullptr);

  // The list becomes the first n rows (n = 0 empties it).
  void ShowEntries(std::uint32_t n);

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role) const override;

 private:
  std::function<const TRecs*()> recs_;
  const std::vector<std::uint32_t>& view_index_;
  std::uint32_t rows_ = 0;
};

}  // namespace dbe
