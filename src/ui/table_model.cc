#include "ui/table_model.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <map>
#include <set>
#include <unordered_map>
#include <utility>

#include "catalogue/game_texts.h"
#include "platform/coding.h"
#include "ui/cp1251_text.h"

namespace dbe {
namespace {

const QString kSeveralLines = QStringLiteral(
    "У объекта несколько строк «%1»: их значения меняются в главном окне или по одной "
    "командой dbtool set «%1#K=ЗНАЧЕНИЕ».");
const QString kNoGameName = QStringLiteral("Нет игрового имени");
const QString kNoGameDescription = QStringLiteral("Нет игрового описания");
const QString kNoGameField = QStringLiteral("В текстовой записи объекта нет такого поля.");
const QString kNoLine = QStringLiteral("У объекта нет строки «%1».");
const QString kAsBytes = QStringLiteral("Значение показано байтами: его не меняют.");
const QString kFixedColumn = QStringLiteral("Номер записи и имя объекта здесь не меняются.");
const QString kUnreadable = QStringLiteral("Запись объекта не читается.");
const QString kLineBreaks =
    QStringLiteral("В описании есть переводы строк: оно меняется в главном окне.");

constexpr std::string_view kJoin = " | ";

// A field as a decoded field, for the value forms, which take one.
TData FieldOf(const FieldView& view) {
  TData field;
  field.Id = view.Id;
  field.Size = static_cast<std::uint32_t>(view.Bytes.size());
  field.Bytes.assign(view.Bytes.begin(), view.Bytes.end());
  return field;
}

// The decoded text record of the object, or nothing without one (or when it
// cannot be read).
std::optional<TGXObject> TextRecordOf(const DataBase& db, std::uint32_t record) {
  if (record >= db.TextLink.size() || !db.QuestImage) return std::nullopt;
  const std::uint32_t link = db.TextLink[record];
  if (link >= db.QuestRecs.size()) return std::nullopt;
  const TRec& rec = db.QuestRecs[link];
  FieldWalk walk(*db.QuestImage, rec.Offset, rec.Size);
  TGXObject text;
  for (FieldView view; walk.Next(&view);) text.Fields.push_back(FieldOf(view));
  if (walk.stop() != FieldWalk::Stop::kNone) return std::nullopt;
  return text;
}

bool HasField(const TGXObject& object, std::uint32_t id) {
  return std::any_of(object.Fields.begin(), object.Fields.end(),
                     [id](const TData& field) { return field.Id == id; });
}

bool IsGameColumn(TableModel::ColumnKind kind) {
  return kind == TableModel::ColumnKind::kGameName ||
         kind == TableModel::ColumnKind::kGameDescription;
}

}  // namespace

// What a cell sorts by: numbers before the texts of a column of mixed forms,
// empty cells after both.
struct TableModel::SortKey {
  enum Rank : std::uint8_t { kNumber, kNotANumber, kText, kEmpty };
  Rank rank = kEmpty;
  double number = 0;
  std::string text;
  std::uint32_t record = 0;
};

TableModel::TableModel(DataBaseSource source, QObject* parent)
    : QAbstractTableModel(parent), source_(std::move(source)) {}

const DataBase* TableModel::Db() const {
  const DataBase* db = source_ ? source_() : nullptr;
  return db != nullptr && db->DatImage ? db : nullptr;
}

bool TableModel::Holds(const Column& column, std::uint32_t id) const {
  if (column.Group == kNoGroup) return id >= group_of_id_.size() && id == column.Id;
  return id < group_of_id_.size() && group_of_id_[id] == column.Group;
}

std::vector<TableModel::Column> TableModel::ColumnsOfRows(const DataBase& db) {
  // Ids of one dictionary name share a group, placed by its first Id.
  group_of_id_.assign(db.FieldList.Items.size(), 0);
  std::vector<std::string> group_names;
  {
    std::map<std::string_view, std::uint32_t> by_name;
    for (std::size_t id = 0; id < db.FieldList.Items.size(); ++id) {
      const std::string_view name = NameText(db.FieldList.Items[id].Name);
      auto [it, added] = by_name.emplace(name, static_cast<std::uint32_t>(group_names.size()));
      if (added) group_names.emplace_back(name);
      group_of_id_[id] = it->second;
    }
  }
  groups_ = static_cast<std::uint32_t>(group_names.size());

  // Only the Ids are looked at: no value is turned into text here.
  std::vector<char> seen(groups_, 0);
  std::set<std::uint32_t> undescribed;
  bool game_texts = false;
  for (const std::uint32_t record : rows_) {
    if (record >= db.Recs.size()) continue;
    if (record < db.TextLink.size() && db.TextLink[record] < db.QuestRecs.size()) {
      game_texts = true;
    }
    const TRec& rec = db.Recs[record];
    FieldWalk walk(*db.DatImage, rec.Offset, rec.Size);
    for (FieldView field; walk.Next(&field);) {
      if (field.Id < group_of_id_.size()) {
        seen[group_of_id_[field.Id]] = 1;
      } else {
        undescribed.insert(field.Id);
      }
    }
  }

  std::vector<Column> columns = {{ColumnKind::kRecord, "", kNoGroup, 0},
                                 {ColumnKind::kName, "", kNoGroup, 0}};
  if (game_texts) {
    columns.push_back({ColumnKind::kGameName, "", kNoGroup, 0});
    columns.push_back({ColumnKind::kGameDescription, "", kNoGroup, 0});
  }
  for (std::uint32_t group = 0; group < groups_; ++group) {
    if (seen[group]) columns.push_back({ColumnKind::kField, group_names[group], group, 0});
  }
  for (const std::uint32_t id : undescribed) {
    columns.push_back({ColumnKind::kField, "#" + std::to_string(id), kNoGroup, id});
  }
  return columns;
}

void TableModel::ShowRows(std::uint32_t n) {
  beginResetModel();
  rows_.clear();
  columns_.clear();
  sort_column_ = -1;
  if (const DataBase* db = Db()) {
    const std::size_t count = std::min<std::size_t>(n, db->ViewIndex.size());
    rows_.assign(db->ViewIndex.begin(), db->ViewIndex.begin() + static_cast<std::ptrdiff_t>(count));
    rows_.shrink_to_fit();
    columns_ = ColumnsOfRows(*db);
    if (sort_by_) {
      const auto it = std::find(columns_.begin(), columns_.end(), *sort_by_);
      if (it != columns_.end()) {
        sort_column_ = static_cast<int>(it - columns_.begin());
        SortRows(*db);
      }
    }
  }
  endResetModel();
}

void TableModel::RecordsChanged() {
  const DataBase* db = Db();
  if (db == nullptr) return;
  std::vector<Column> columns = ColumnsOfRows(*db);
  if (columns != columns_) {
    // A field name came or went: the columns are laid out anew, the rows
    // stay in their order.
    beginResetModel();
    columns_ = std::move(columns);
    sort_column_ = -1;
    if (sort_by_) {
      const auto it = std::find(columns_.begin(), columns_.end(), *sort_by_);
      if (it != columns_.end()) sort_column_ = static_cast<int>(it - columns_.begin());
    }
    endResetModel();
    return;
  }
  if (rows_.empty()) return;
  // The view draws only the cells it shows, so announcing all costs no more.
  emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
}

std::uint32_t TableModel::RecordAt(int row) const {
  if (row < 0 || static_cast<std::size_t>(row) >= rows_.size()) return kNoRecord;
  return rows_[static_cast<std::size_t>(row)];
}

QString TableModel::ColumnTitle(int column) const {
  if (column < 0 || static_cast<std::size_t>(column) >= columns_.size()) return {};
  switch (ColumnAt(column).Kind) {
    case ColumnKind::kRecord:
      return QStringLiteral("Запись");
    case ColumnKind::kName:
      return QStringLiteral("Имя");
    case ColumnKind::kGameName:
      return QStringLiteral("Игровое имя");
    case ColumnKind::kGameDescription:
      return QStringLiteral("Игровое описание");
    case ColumnKind::kField:
      break;
  }
  return FromCp1251(ColumnAt(column).Name);
}

std::string TableModel::CellBytes(const DataBase& db, std::uint32_t record, const Column& column,
                                  std::size_t* lines) const {
  *lines = 0;
  if (record >= db.Recs.size()) return {};
  switch (column.Kind) {
    case ColumnKind::kRecord:
      return std::to_string(record);
    case ColumnKind::kName:
      return std::string(NameText(db.Recs[record].Name));
    case ColumnKind::kGameName:
    case ColumnKind::kGameDescription: {
      const std::optional<TGXObject> text = TextRecordOf(db, record);
      if (!text) return {};
      const GameTexts texts = ReadGameTexts(*text);
      return column.Kind == ColumnKind::kGameName ? texts.Name : texts.Description;
    }
    case ColumnKind::kField:
      break;
  }
  const TRec& rec = db.Recs[record];
  FieldWalk walk(*db.DatImage, rec.Offset, rec.Size);
  std::string text;
  for (FieldView field; walk.Next(&field);) {
    if (!Holds(column, field.Id)) continue;
    if (*lines > 0) text += kJoin;
    text += FieldValueText(FieldOf(field), db.FieldList);
    ++*lines;
  }
  return text;
}

QString TableModel::CellText(int row, int column) const {
  const DataBase* db = Db();
  if (db == nullptr || column < 0 || static_cast<std::size_t>(column) >= columns_.size()) {
    return {};
  }
  std::size_t lines = 0;
  return FromCp1251(CellBytes(*db, RecordAt(row), ColumnAt(column), &lines));
}

TableModel::CellTarget TableModel::Target(int row, int column) const {
  CellTarget target;
  const DataBase* db = Db();
  target.Record = RecordAt(row);
  if (db == nullptr || target.Record >= db->Recs.size() || column < 0 ||
      static_cast<std::size_t>(column) >= columns_.size()) {
    return target;
  }
  const Column& col = ColumnAt(column);
  target.Kind = col.Kind;
  switch (col.Kind) {
    case ColumnKind::kRecord:
    case ColumnKind::kName:
      target.Why = kFixedColumn;
      return target;
    case ColumnKind::kGameName:
    case ColumnKind::kGameDescription: {
      const bool name = col.Kind == ColumnKind::kGameName;
      const std::optional<TGXObject> text = TextRecordOf(*db, target.Record);
      if (!text) {
        target.Why = name ? kNoGameName : kNoGameDescription;
      } else if (!HasField(*text, name ? kGameNameId : kGameDescriptionId)) {
        // A text record without that field does not take the text up.
        target.Why = kNoGameField;
      } else if (!name &&
                 ReadGameTexts(*text).Description.find_first_of("\r\n") != std::string::npos) {
        // A cell's editor is one line: it would join the description's lines.
        target.Why = kLineBreaks;
      } else {
        target.Editable = true;
      }
      return target;
    }
    case ColumnKind::kField:
      break;
  }
  const TRec& rec = db->Recs[target.Record];
  FieldWalk walk(*db->DatImage, rec.Offset, rec.Size);
  std::size_t lines = 0;
  for (FieldView field; walk.Next(&field);) {
    if (!Holds(col, field.Id)) continue;
    if (++lines > 1) break;
    target.Line = walk.count() - 1;
    const ValueForm form = FormOf(field, db->FieldList);
    if (form == ValueForm::kBytes) {
      target.Why = kAsBytes;
      return target;
    }
    target.ValueType = db->FieldList.Items[field.Id].ValueType;
  }
  if (walk.stop() != FieldWalk::Stop::kNone) {
    target.Why = kUnreadable;
  } else if (lines == 0) {
    target.Why = kNoLine.arg(FromCp1251(col.Name));
  } else if (lines > 1) {
    target.Why = kSeveralLines.arg(FromCp1251(col.Name));
  } else {
    target.Editable = true;
  }
  return target;
}

int TableModel::rowCount(const QModelIndex& parent) const {
  if (parent.isValid()) return 0;
  return static_cast<int>(std::min<std::size_t>(rows_.size(), INT32_MAX));
}

int TableModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(columns_.size());
}

QVariant TableModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid()) return {};
  switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
      return CellText(index.row(), index.column());
    case Qt::ToolTipRole: {
      const ColumnKind kind = ColumnAt(index.column()).Kind;
      if (kind == ColumnKind::kRecord || kind == ColumnKind::kName) return {};
      const CellTarget target = Target(index.row(), index.column());
      if (!target.Editable) return target.Why;
      return {};
    }
    default:
      return {};
  }
}

QVariant TableModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation == Qt::Vertical) {
    if (role == Qt::DisplayRole) return section + 1;
    return {};
  }
  switch (role) {
    case Qt::DisplayRole:
    case Qt::ToolTipRole:
      return ColumnTitle(section);
    case Qt::InitialSortOrderRole:
      return static_cast<int>(Qt::AscendingOrder);
    default:
      return {};
  }
}

Qt::ItemFlags TableModel::flags(const QModelIndex& index) const {
  if (!index.isValid()) return Qt::NoItemFlags;
  Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
  if (Target(index.row(), index.column()).Editable) flags |= Qt::ItemIsEditable;
  return flags;
}

TableModel::SortKey TableModel::KeyOf(const DataBase& db, std::uint32_t record,
                                      const Column& column) const {
  SortKey key;
  key.record = record;
  if (record >= db.Recs.size()) return key;
  if (column.Kind == ColumnKind::kRecord) {
    key.rank = SortKey::kNumber;
    key.number = record;
    return key;
  }
  if (column.Kind == ColumnKind::kField) {
    // Numbers are read straight from their bytes; texts by their display text.
    const TRec& rec = db.Recs[record];
    FieldWalk walk(*db.DatImage, rec.Offset, rec.Size);
    for (FieldView field; walk.Next(&field);) {
      if (!Holds(column, field.Id)) continue;
      const ValueForm form = FormOf(field, db.FieldList);
      if (form == ValueForm::kInt) {
        key.rank = SortKey::kNumber;
        key.number = DecodeFixed32(field.Bytes.data());
        return key;
      }
      if (form == ValueForm::kFloat) {
        const float value = std::bit_cast<float>(DecodeFixed32(field.Bytes.data()));
        key.rank = std::isnan(value) ? SortKey::kNotANumber : SortKey::kNumber;
        key.number = std::isnan(value) ? 0 : value;
        return key;
      }
      break;
    }
  }
  std::size_t lines = 0;
  key.text = CellBytes(db, record, column, &lines);
  const bool empty = column.Kind == ColumnKind::kField
                         ? lines == 0
                         : IsGameColumn(column.Kind) && !TextRecordOf(db, record);
  key.rank = empty ? SortKey::kEmpty : SortKey::kText;
  return key;
}

void TableModel::SortRows(const DataBase& db) {
  const Column& column = ColumnAt(sort_column_);
  std::vector<SortKey> keys;
  keys.reserve(rows_.size());
  for (const std::uint32_t record : rows_) keys.push_back(KeyOf(db, record, column));
  const bool descending = sort_order_ == Qt::DescendingOrder;
  std::stable_sort(keys.begin(), keys.end(), [descending](const SortKey& a, const SortKey& b) {
    if (a.rank != b.rank) return a.rank < b.rank;
    if (a.rank == SortKey::kNumber && a.number != b.number) {
      return descending ? a.number > b.number : a.number < b.number;
    }
    if (a.rank == SortKey::kText && a.text != b.text) {
      // Bytes compare unsigned: Cyrillic letters after Latin ones.
      const bool less = std::lexicographical_compare(
          a.text.begin(), a.text.end(), b.text.begin(), b.text.end(), [](char x, char y) {
            return static_cast<unsigned char>(x) < static_cast<unsigned char>(y);
          });
      return descending ? !less : less;
    }
    return a.record < b.record;
  });
  for (std::size_t i = 0; i < keys.size(); ++i) rows_[i] = keys[i].record;
}

void TableModel::sort(int column, Qt::SortOrder order) {
  const DataBase* db = Db();
  if (db == nullptr || column < 0 || static_cast<std::size_t>(column) >= columns_.size()) return;
  emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
  const QModelIndexList before = persistentIndexList();
  std::vector<std::uint32_t> records_before;
  records_before.reserve(static_cast<std::size_t>(before.size()));
  for (const QModelIndex& index : before) records_before.push_back(RecordAt(index.row()));
  sort_by_ = ColumnAt(column);
  sort_column_ = column;
  sort_order_ = order;
  SortRows(*db);
  // Persistent indexes (the current cell, the selection) follow their records.
  if (!before.isEmpty()) {
    std::unordered_map<std::uint32_t, int> row_of;
    for (const std::uint32_t record : records_before) row_of.emplace(record, -1);
    for (std::size_t row = 0; row < rows_.size(); ++row) {
      const auto it = row_of.find(rows_[row]);
      if (it != row_of.end()) it->second = static_cast<int>(row);
    }
    QModelIndexList after;
    after.reserve(before.size());
    for (qsizetype i = 0; i < before.size(); ++i) {
      const auto it = row_of.find(records_before[static_cast<std::size_t>(i)]);
      after.push_back(it == row_of.end() || it->second < 0 ? QModelIndex()
                                                           : index(it->second, before[i].column()));
    }
    changePersistentIndexList(before, after);
  }
  emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

}  // namespace dbe
