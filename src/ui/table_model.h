// The table of a list's objects side by side: one row per listed object, in
// the list's order (or sorted by a column), one column per field name that
// any of them holds. Cells are read from the data base's images when they
// are drawn or sorted; the model itself keeps only the record of each row
// and where its bytes lay (12 bytes a row), and how many rows hold each
// field name.
//
// Columns: the record number, the object name, the game name and the game
// description when some listed object has a text record, then the field
// names in dictionary order (the first entry of a name places it), then the
// Ids the dictionary does not describe ("#17"). A cell of a field column
// shows the value text of the object's line of that name, as the field
// lines show it; the values of several lines, joined by " | ".
#pragma once

#include <QAbstractTableModel>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "catalogue/value_forms.h"
#include "db/database.h"

namespace dbe {

class TableModel : public QAbstractTableModel {
 public:
  // Where the model finds the data base: it may be replaced (a load, a
  // save's reload), so the model asks each time; nullptr while none is loaded.
  using DataBaseSource = std::function<const DataBase*()>;

  enum class ColumnKind { kRecord, kName, kGameName, kGameDescription, kField };
  struct Column {
    ColumnKind Kind = ColumnKind::kField;
    std::string Name;  // the header: a dictionary name or "#Id", Windows-1251
    // kField: the dictionary Ids of this name share Group; an Id the
    // dictionary does not describe has a column of its own (Group kNoGroup).
    std::uint32_t Group = kNoGroup;
    std::uint32_t Id = 0;  // the undescribed Id
    bool operator==(const Column&) const = default;
  };
  static constexpr std::uint32_t kNoGroup = 0xFFFFFFFFu;

  // What storing into one cell would take.
  struct CellTarget {
    bool Editable = false;
    QString Why;  // why not, when not editable
    std::uint32_t Record = kNoRecord;
    ColumnKind Kind = ColumnKind::kField;
    std::size_t Line = 0;         // kField: the line of the object's draft
    std::uint32_t ValueType = 0;  // kField: the dictionary's type of that line's field
  };

  explicit TableModel(DataBaseSource source, QObject* parent = nullptr);

  // The rows become these records in their order (a list's rows), sorted
  // again by the column last sorted by; the columns are found anew.
  void ShowRows(std::span<const std::uint32_t> records);
  // Records changed in place (their bytes, not the index): their cells are
  // drawn anew, and the columns follow when a field name came or went.
  void RecordsChanged();

  std::uint32_t RecordAt(int row) const;
  const Column& ColumnAt(int column) const { return columns_[static_cast<std::size_t>(column)]; }
  // The header of a column as shown (Unicode).
  QString ColumnTitle(int column) const;
  CellTarget Target(int row, int column) const;
  // The cell's text as shown (Unicode), empty for none, and its
  // Windows-1251 bytes.
  QString CellText(int row, int column) const;
  std::string CellBytes(int row, int column) const;
  // The memory the model holds for its rows.
  std::size_t RowBytes() const { return rows_.capacity() * sizeof(Row); }

  // The column last sorted by, -1 for the list's order.
  int SortColumn() const { return sort_column_; }
  Qt::SortOrder SortOrder() const { return sort_order_; }

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  // Ascending or descending by the column's values: numbers by value, texts
  // by their bytes, empty cells last either way; equal values in record
  // order. The rows keep their order until the next sort.
  void sort(int column, Qt::SortOrder order) override;

 private:
  // A row: its record, and where the record's bytes lay when the row's
  // fields were last counted, so that a write (which points the record at
  // new bytes and leaves the old ones in the image until the next save) is
  // seen and its field names counted anew.
  struct Row {
    std::uint32_t Record = 0;
    std::uint32_t Offset = 0;
    std::uint32_t Size = 0;
  };
  static_assert(sizeof(Row) == 12);
  struct SortKey;

  const DataBase* Db() const;
  bool Holds(const Column& column, std::uint32_t id) const;
  // The groups of the dictionary's names, and the rows' counts made anew.
  void CountAllRows(const DataBase& db);
  // Counts (delta +1) or uncounts (-1) the names of the record at offset/size.
  void CountRecord(const DataBase& db, std::uint32_t offset, std::uint32_t size, int delta);
  std::vector<Column> ColumnsOfCounts() const;
  void PlaceSortColumn();
  void SortRows(const DataBase& db);
  SortKey KeyOf(const DataBase& db, std::uint32_t record, const Column& column,
                std::vector<std::string>* texts) const;
  // The Windows-1251 text of a cell, and through *lines how many lines of
  // the column's name the object has (field columns).
  std::string CellBytes(const DataBase& db, std::uint32_t record, const Column& column,
                        std::size_t* lines) const;

  DataBaseSource source_;
  std::vector<Row> rows_;
  std::vector<Column> columns_;
  // Dictionary Id -> group: Ids of one name share a group.
  std::vector<std::uint32_t> group_of_id_;
  std::vector<std::string> group_names_;
  // How many rows hold each group, each undescribed Id, and a text record.
  std::vector<std::int64_t> holders_;
  std::map<std::uint32_t, std::int64_t> undescribed_;
  std::size_t rows_with_texts_ = 0;
  // Scratch for counting each name of a record once.
  std::vector<std::uint32_t> seen_;
  std::uint32_t stamp_ = 0;
  // The column last sorted by, kept by what it is, since the columns are
  // found anew with the rows.
  std::optional<Column> sort_by_;
  int sort_column_ = -1;
  Qt::SortOrder sort_order_ = Qt::AscendingOrder;
};

}  // namespace dbe
