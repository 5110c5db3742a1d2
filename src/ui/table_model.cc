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
#include "ui/window_text.h"

namespace dbe {
namespace {

const char* const kSeveralLines = QT_TRANSLATE_NOOP(
    "WindowText",
    "У объекта несколько строк «%1»: их значения меняются в главном окне или по одной "
    "командой dbtool set «%1#K=ЗНАЧЕНИЕ».");
const char* const kNoGameName = QT_TRANSLATE_NOOP("WindowText", "Нет игрового имени");
const char* const kNoGameDescription = QT_TRANSLATE_NOOP("WindowText", "Нет игрового описания");
const char* const kNoGameField =
    QT_TRANSLATE_NOOP("WindowText", "В текстовой записи объекта нет такого поля.");
const char* const kNoLine = QT_TRANSLATE_NOOP("WindowText", "У объекта нет строки «%1».");
const char* const kAsBytes =
    QT_TRANSLATE_NOOP("WindowText", "Значение показано байтами: его не меняют.");
const char* const kFixedColumn =
    QT_TRANSLATE_NOOP("WindowText", "Номер записи и имя объекта здесь не меняются.");
const char* const kUnreadable = QT_TRANSLATE_NOOP("WindowText", "Запись объекта не читается.");
const char* const kLineBreaks =
    QT_TRANSLATE_NOOP("WindowText", "В описании есть переводы строк: оно меняется в главном окне.");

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
// empty cells after both. `at` is the row's place in record order, which
// breaks ties; a text is kept aside (`text` indexes it), so that the keys
// stay small to sort.
struct TableModel::SortKey {
  enum Rank : std::uint8_t { kNumber, kNotANumber, kText, kEmpty };
  double number = 0;
  std::uint32_t at = 0;
  std::uint32_t text = 0;
  Rank rank = kEmpty;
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

void TableModel::CountRecord(const DataBase& db, std::uint32_t offset, std::uint32_t size,
                             int delta) {
  // Only the Ids are looked at: no value is turned into text here.
  ++stamp_;
  if (stamp_ == 0) {
    std::fill(seen_.begin(), seen_.end(), 0);
    stamp_ = 1;
  }
  std::vector<std::uint32_t> undescribed;
  FieldWalk walk(*db.DatImage, offset, size);
  for (FieldView field; walk.Next(&field);) {
    if (field.Id < group_of_id_.size()) {
      const std::uint32_t group = group_of_id_[field.Id];
      if (seen_[group] == stamp_) continue;
      seen_[group] = stamp_;
      holders_[group] += delta;
    } else if (std::find(undescribed.begin(), undescribed.end(), field.Id) == undescribed.end()) {
      undescribed.push_back(field.Id);
      std::int64_t& count = undescribed_[field.Id];
      count += delta;
      if (count <= 0) undescribed_.erase(field.Id);
    }
  }
}

void TableModel::CountAllRows(const DataBase& db) {
  // Ids of one dictionary name share a group, placed by its first Id.
  group_of_id_.assign(db.FieldList.Items.size(), 0);
  group_names_.clear();
  std::map<std::string_view, std::uint32_t> by_name;
  for (std::size_t id = 0; id < db.FieldList.Items.size(); ++id) {
    const std::string_view name = NameText(db.FieldList.Items[id].Name);
    auto [it, added] = by_name.emplace(name, static_cast<std::uint32_t>(group_names_.size()));
    if (added) group_names_.emplace_back(name);
    group_of_id_[id] = it->second;
  }
  holders_.assign(group_names_.size(), 0);
  seen_.assign(group_names_.size(), 0);
  stamp_ = 0;
  undescribed_.clear();
  rows_with_texts_ = 0;
  for (Row& row : rows_) {
    if (row.Record >= db.Recs.size()) continue;
    if (row.Record < db.TextLink.size() && db.TextLink[row.Record] < db.QuestRecs.size()) {
      ++rows_with_texts_;
    }
    const TRec& rec = db.Recs[row.Record];
    row.Offset = rec.Offset;
    row.Size = rec.Size;
    CountRecord(db, row.Offset, row.Size, +1);
  }
}

std::vector<TableModel::Column> TableModel::ColumnsOfCounts() const {
  std::vector<Column> columns = {{ColumnKind::kRecord, "", kNoGroup, 0},
                                 {ColumnKind::kName, "", kNoGroup, 0}};
  if (rows_with_texts_ > 0) {
    columns.push_back({ColumnKind::kGameName, "", kNoGroup, 0});
    columns.push_back({ColumnKind::kGameDescription, "", kNoGroup, 0});
  }
  for (std::uint32_t group = 0; group < holders_.size(); ++group) {
    if (holders_[group] > 0) {
      columns.push_back({ColumnKind::kField, group_names_[group], group, 0});
    }
  }
  for (const auto& [id, count] : undescribed_) {
    columns.push_back({ColumnKind::kField, "#" + std::to_string(id), kNoGroup, id});
  }
  return columns;
}

void TableModel::PlaceSortColumn() {
  sort_column_ = -1;
  if (!sort_by_) return;
  const auto it = std::find(columns_.begin(), columns_.end(), *sort_by_);
  if (it != columns_.end()) sort_column_ = static_cast<int>(it - columns_.begin());
}

void TableModel::ShowRows(std::span<const std::uint32_t> records) {
  beginResetModel();
  rows_.clear();
  columns_.clear();
  sort_column_ = -1;
  if (const DataBase* db = Db()) {
    // A record the index does not hold (a list made before a reload) has
    // no row.
    std::size_t count = 0;
    for (const std::uint32_t record : records) count += record < db->Recs.size() ? 1 : 0;
    rows_.resize(count);
    rows_.shrink_to_fit();
    std::size_t at = 0;
    for (const std::uint32_t record : records) {
      if (record < db->Recs.size()) rows_[at++].Record = record;
    }
    CountAllRows(*db);
    columns_ = ColumnsOfCounts();
    PlaceSortColumn();
    if (sort_column_ >= 0) SortRows(*db);
  }
  endResetModel();
}

void TableModel::RecordsChanged() {
  const DataBase* db = Db();
  if (db == nullptr || rows_.empty()) return;
  // A write points the record at new bytes; the old ones stay in the image
  // until the data base is saved (and a save reloads: the rows are shown
  // anew then), so both can be walked here.
  for (Row& row : rows_) {
    if (row.Record >= db->Recs.size()) continue;
    const TRec& rec = db->Recs[row.Record];
    if (rec.Offset == row.Offset && rec.Size == row.Size) continue;
    CountRecord(*db, row.Offset, row.Size, -1);
    row.Offset = rec.Offset;
    row.Size = rec.Size;
    CountRecord(*db, row.Offset, row.Size, +1);
  }
  std::vector<Column> columns = ColumnsOfCounts();
  if (columns != columns_) {
    // A field name came or went: the columns are laid out anew, the rows
    // stay in their order.
    beginResetModel();
    columns_ = std::move(columns);
    PlaceSortColumn();
    endResetModel();
    return;
  }
  // The view draws only the cells it shows, so announcing all costs no more.
  emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
}

std::uint32_t TableModel::RecordAt(int row) const {
  if (row < 0 || static_cast<std::size_t>(row) >= rows_.size()) return kNoRecord;
  return rows_[static_cast<std::size_t>(row)].Record;
}

QString TableModel::ColumnTitle(int column) const {
  if (column < 0 || static_cast<std::size_t>(column) >= columns_.size()) return {};
  switch (ColumnAt(column).Kind) {
    case ColumnKind::kRecord:
      return WindowText::tr("Запись");
    case ColumnKind::kName:
      return WindowText::tr("Имя");
    case ColumnKind::kGameName:
      return WindowText::tr("Игровое имя");
    case ColumnKind::kGameDescription:
      return WindowText::tr("Игровое описание");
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

std::string TableModel::CellBytes(int row, int column) const {
  const DataBase* db = Db();
  if (db == nullptr || column < 0 || static_cast<std::size_t>(column) >= columns_.size()) {
    return {};
  }
  std::size_t lines = 0;
  return CellBytes(*db, RecordAt(row), ColumnAt(column), &lines);
}

QString TableModel::CellText(int row, int column) const {
  return FromCp1251(CellBytes(row, column));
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
      target.Why = Tr(kFixedColumn);
      return target;
    case ColumnKind::kGameName:
    case ColumnKind::kGameDescription: {
      const bool name = col.Kind == ColumnKind::kGameName;
      const std::optional<TGXObject> text = TextRecordOf(*db, target.Record);
      if (!text) {
        target.Why = name ? Tr(kNoGameName) : Tr(kNoGameDescription);
      } else if (!HasField(*text, name ? kGameNameId : kGameDescriptionId)) {
        // A text record without that field does not take the text up.
        target.Why = Tr(kNoGameField);
      } else if (!name &&
                 ReadGameTexts(*text).Description.find_first_of("\r\n") != std::string::npos) {
        // A cell's editor is one line: it would join the description's lines.
        target.Why = Tr(kLineBreaks);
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
      target.Why = Tr(kAsBytes);
      return target;
    }
    target.ValueType = db->FieldList.Items[field.Id].ValueType;
  }
  if (walk.stop() != FieldWalk::Stop::kNone) {
    target.Why = Tr(kUnreadable);
  } else if (lines == 0) {
    target.Why = Tr(kNoLine).arg(FromCp1251(col.Name));
  } else if (lines > 1) {
    target.Why = Tr(kSeveralLines).arg(FromCp1251(col.Name));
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
                                      const Column& column, std::vector<std::string>* texts) const {
  SortKey key;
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
  std::string text = CellBytes(db, record, column, &lines);
  const bool empty = column.Kind == ColumnKind::kField
                         ? lines == 0
                         : IsGameColumn(column.Kind) && !TextRecordOf(db, record);
  key.rank = empty ? SortKey::kEmpty : SortKey::kText;
  if (!empty) {
    key.text = static_cast<std::uint32_t>(texts->size());
    texts->push_back(std::move(text));
  }
  return key;
}

void TableModel::SortRows(const DataBase& db) {
  const Column& column = ColumnAt(sort_column_);
  // Equal values keep record order, so the order the rows are in now plays
  // no part: they are put in record order first, which also walks the image
  // front to back.
  std::sort(rows_.begin(), rows_.end(),
            [](const Row& a, const Row& b) { return a.Record < b.Record; });
  std::vector<SortKey> keys;
  std::vector<std::string> texts;
  keys.reserve(rows_.size());
  for (std::size_t at = 0; at < rows_.size(); ++at) {
    keys.push_back(KeyOf(db, rows_[at].Record, column, &texts));
    keys.back().at = static_cast<std::uint32_t>(at);
  }
  const bool descending = sort_order_ == Qt::DescendingOrder;
  std::stable_sort(keys.begin(), keys.end(),
                   [descending, &texts](const SortKey& a, const SortKey& b) {
                     if (a.rank != b.rank) return a.rank < b.rank;
                     if (a.rank == SortKey::kNumber && a.number != b.number) {
                       return descending ? a.number > b.number : a.number < b.number;
                     }
                     if (a.rank == SortKey::kText) {
                       // Bytes compare unsigned: Cyrillic letters after Latin ones.
                       const int order =
                           std::string_view(texts[a.text]).compare(std::string_view(texts[b.text]));
                       if (order != 0) return descending ? order > 0 : order < 0;
                     }
                     return a.at < b.at;
                   });
  std::vector<Row> sorted;
  sorted.reserve(rows_.size());
  for (const SortKey& key : keys) sorted.push_back(rows_[key.at]);
  rows_ = std::move(sorted);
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
      const auto it = row_of.find(rows_[row].Record);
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
