#include "tool/csv_table_changes.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <map>
#include <optional>
#include <unordered_map>

#include "catalogue/float_text.h"
#include "catalogue/game_texts.h"
#include "catalogue/int_text.h"
#include "catalogue/value_forms.h"
#include "platform/coding.h"
#include "platform/cp1251.h"
#include "platform/quoted_text.h"
#include "tool/csv_cell.h"
#include "tool/csv_reader.h"
#include "tool/database_access.h"
#include "tool/field_values.h"
#include "tool/value_arguments.h"

namespace dbe {
namespace {

// The columns that the export writes before and after the fields.
enum class ColumnKind { kRecord, kCategory, kName, kGameName, kGameDescription, kProblem, kField };

constexpr struct {
  std::string_view head;
  ColumnKind kind;
} kFixedColumns[] = {
    {"record", ColumnKind::kRecord},
    {"category", ColumnKind::kCategory},
    {"name", ColumnKind::kName},
    {"game name", ColumnKind::kGameName},
    {"game description", ColumnKind::kGameDescription},
    {"problem", ColumnKind::kProblem},
};

struct Column {
  ColumnKind kind = ColumnKind::kField;
  std::string head;       // UTF-8, as the head line gives it
  std::size_t group = 0;  // kField: the lines of this name...
  std::uint32_t nth = 0;  // ...the nth of them, from 0
};

// Text that differs only in how its line breaks are written: spreadsheets
// keep a line break inside a cell as LF whatever it was.
bool SameUpToLineEnds(std::string_view a, std::string_view b) {
  std::size_t i = 0, j = 0;
  while (i < a.size() && j < b.size()) {
    if (a.substr(i).starts_with("\r\n") && b[j] == '\n') {
      i += 2;
      ++j;
    } else if (b.substr(j).starts_with("\r\n") && a[i] == '\n') {
      ++i;
      j += 2;
    } else if (a[i] == b[j]) {
      ++i;
      ++j;
    } else {
      return false;
    }
  }
  return i == a.size() && j == b.size();
}

bool SameValueBytes(const TData& a, const TData& b) {
  return a.Size == b.Size && a.Bytes == b.Bytes;
}

// "12" as a whole decimal number.
std::optional<std::uint64_t> DecimalNumber(std::string_view text) {
  std::uint64_t value = 0;
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, value);
  if (text.empty() || ec != std::errc() || ptr != end) return std::nullopt;
  return value;
}

// The fields of a record where they lie, when they fill it exactly; else
// why the record cannot be decoded, as DecodeWholeRecord says it.
Status ViewWholeRecord(MemoryImage& image, const TRec& rec, std::vector<FieldView>* fields) {
  Status status = ViewFields(image, rec.Offset, rec.Size, fields);
  std::uint64_t walked = 0;
  for (const FieldView& field : *fields) walked += kFieldHeaderSize + field.Bytes.size();
  if (status.ok() && walked == rec.Size) return status;
  TGXObject object;
  status = DecodeWholeRecord(object, image, rec);
  return status.ok() ? Status::Error(Message::Plain("its fields do not fill it")) : status;
}

class TableReader {
 public:
  TableReader(DataBase& db, CsvReader& reader, bool as_window, std::vector<CsvCellChange>* changes)
      : db_(db), reader_(reader), as_window_(as_window), changes_(changes) {}

  Status Read() {
    PlanGroups();
    bool got = false;
    DBE_RETURN_IF_ERROR(reader_.Next(&filled_, &count_, &got));
    if (!got)
      return Status::BadArgument(Message::Plain("the file holds no table: it has no head line"));
    DBE_RETURN_IF_ERROR(ReadHead());
    seen_.assign(db_.RecCount(), 0);
    matched_.assign(columns_.size(), 0);
    row_columns_.assign((columns_.size() + 63) / 64, 0);
    line_of_column_.assign(columns_.size(), 0);
    for (;;) {
      for (const CsvCell& cell : filled_) {
        if (cell.column < cells_.size()) cells_[cell.column] = std::string_view();
      }
      filled_.clear();
      std::string_view row;
      DBE_RETURN_IF_ERROR(reader_.PeekRow(&row, &got));
      if (!got) return Status::Ok();
      if (RowAsExported(row)) {
        reader_.PassOverRow();
        continue;
      }
      DBE_RETURN_IF_ERROR(reader_.Next(&filled_, &count_, &got));
      if (!got) return Status::Ok();
      for (const CsvCell& cell : filled_) {
        if (cell.column < cells_.size()) cells_[cell.column] = cell.text;
      }
      DBE_RETURN_IF_ERROR(ReadRow());
    }
  }

 private:
  static constexpr std::size_t kNoColumn = static_cast<std::size_t>(-1);

  // The lines of one field name (or of one Id the dictionary does not
  // describe), and the columns of their first, second... line.
  struct Group {
    std::vector<std::size_t> columns;  // kNoColumn where the table has none
  };

  Status ErrorAt(std::size_t column, const std::string& message) const {
    std::string place = "line " + std::to_string(reader_.line());
    if (column != kNoColumn) {
      place += ", column " + std::to_string(column + 1);
      if (column < columns_.size()) place += " (" + columns_[column].head + ")";
    }
    return Status::BadArgument(Message::Plain(place + ": " + message));
  }

  // Groups by name, as the export makes its columns: every dictionary Id of
  // one name belongs to one group.
  void PlanGroups() {
    for (const TFieldDesc& desc : db_.FieldList.Items) {
      const std::string name(NameText(desc.Name));
      auto [it, added] = group_by_name_.emplace(name, groups_.size());
      if (added) groups_.emplace_back();
      group_of_id_.push_back(it->second);
    }
  }

  // The group that a head names with its count stripped, or none.
  std::optional<std::size_t> GroupNamed(std::string_view head) {
    std::string name;
    if (Utf8ToCp1251(head, &name).ok()) {
      const auto it = group_by_name_.find(name);
      if (it != group_by_name_.end()) return it->second;
    }
    if (head.size() > 1 && head[0] == '#') {
      const std::optional<std::uint64_t> id = DecimalNumber(head.substr(1));
      if (id && *id < kNoRecord && *id >= db_.FieldList.Items.size()) {
        auto [it, added] = unknown_group_.emplace(static_cast<std::uint32_t>(*id), groups_.size());
        if (added) groups_.emplace_back();
        return it->second;
      }
    }
    return std::nullopt;
  }

  // A head as the export writes it: a fixed column, a field name, or a
  // field name followed by " (N)" for its Nth line.
  std::optional<Column> ColumnOf(std::string_view head) {
    for (const auto& fixed : kFixedColumns) {
      if (head == fixed.head) return Column{fixed.kind, std::string(head)};
    }
    if (const auto group = GroupNamed(head)) {
      return Column{ColumnKind::kField, std::string(head), *group, 0};
    }
    if (head.ends_with(")")) {
      const std::size_t open = head.rfind(" (");
      if (open != std::string::npos) {
        const std::optional<std::uint64_t> n =
            DecimalNumber(head.substr(open + 2, head.size() - open - 3));
        if (n && *n >= 2 && *n <= kMaxLinesOfAName) {
          if (const auto group = GroupNamed(head.substr(0, open))) {
            return Column{ColumnKind::kField, std::string(head), *group,
                          static_cast<std::uint32_t>(*n - 1)};
          }
        }
      }
    }
    return std::nullopt;
  }

  Status ReadHead() {
    std::map<std::pair<int, std::pair<std::size_t, std::uint32_t>>, std::size_t> first;
    cells_.assign(count_, std::string_view());
    for (const CsvCell& cell : filled_) cells_[cell.column] = cell.text;
    for (std::size_t c = 0; c < cells_.size(); ++c) {
      const std::optional<Column> column = ColumnOf(cells_[c]);
      columns_.push_back(column.value_or(Column{ColumnKind::kProblem, std::string(cells_[c])}));
      if (!column) return ErrorAt(c, "unknown column " + Quoted(cells_[c]));
      const bool field = column->kind == ColumnKind::kField;
      const auto key = std::make_pair(static_cast<int>(column->kind),
                                      std::make_pair(field ? column->group : 0, column->nth));
      const auto [it, added] = first.emplace(key, c);
      if (!added) {
        return ErrorAt(c, "the column is there twice (column " + std::to_string(it->second + 1) +
                              " is the same)");
      }
      if (field) {
        std::vector<std::size_t>& of_group = groups_[column->group].columns;
        if (of_group.size() <= column->nth) of_group.resize(column->nth + 1, kNoColumn);
        of_group[column->nth] = c;
      } else {
        fixed_[static_cast<int>(column->kind)] = c;
      }
    }
    for (const ColumnKind kind : {ColumnKind::kRecord, ColumnKind::kName}) {
      if (fixed_[static_cast<int>(kind)] == kNoColumn) {
        return ErrorAt(kNoColumn, std::string("the table has no column \"") +
                                      (kind == ColumnKind::kRecord ? "record" : "name") +
                                      "\", which says the object of each row");
      }
    }
    return Status::Ok();
  }

  // The cell of a fixed column in this row, when the table has that column
  // and the row reaches it.
  const std::string_view* FixedCell(ColumnKind kind) const {
    const std::size_t c = fixed_[static_cast<int>(kind)];
    return c < count_ ? &cells_[c] : nullptr;
  }

  Status ReadRow() {
    if (count_ > columns_.size()) {
      return ErrorAt(columns_.size(), "the row has " + std::to_string(count_) +
                                          " cells, the head line " +
                                          std::to_string(columns_.size()));
    }
    std::uint32_t record = 0;
    DBE_RETURN_IF_ERROR(MatchRecord(&record));
    const std::size_t first_change = changes_->size();
    const TRec& rec = db_.Recs[record];

    const Status decoded = ViewWholeRecord(*db_.DatImage, rec, &fields_);
    if (!decoded.ok()) {
      // The export leaves the cells of such an object empty.
      for (const CsvCell& cell : filled_) {
        const std::size_t c = cell.column;
        if (columns_[c].kind == ColumnKind::kField) {
          return ErrorAt(c, RecordLabel(db_.Recs, record) + " cannot be decoded (" +
                                decoded.message() + "), so its fields cannot be changed");
        }
      }
    } else {
      DBE_RETURN_IF_ERROR(ReadFieldCells(record));
    }
    DBE_RETURN_IF_ERROR(ReadGameTextCells(record));
    // A row's changes in the order of its cells, as the table shows them.
    std::stable_sort(
        changes_->begin() + static_cast<std::ptrdiff_t>(first_change), changes_->end(),
        [](const CsvCellChange& a, const CsvCellChange& b) { return a.Column < b.Column; });
    return Status::Ok();
  }

  Status MatchRecord(std::uint32_t* record) {
    const std::size_t record_column = fixed_[static_cast<int>(ColumnKind::kRecord)];
    const std::string_view* number = FixedCell(ColumnKind::kRecord);
    const std::optional<std::uint64_t> value =
        number == nullptr ? std::nullopt : DecimalNumber(*number);
    if (!value || *value >= db_.RecCount()) {
      return ErrorAt(record_column,
                     (number == nullptr ? std::string("the row has no record number")
                                        : Quoted(*number) + " is not a record number") +
                         ": the data base has " + std::to_string(db_.RecCount()) +
                         " objects, numbered from 0");
    }
    *record = static_cast<std::uint32_t>(*value);
    const TRec& rec = db_.Recs[*record];
    const std::string_view* name = FixedCell(ColumnKind::kName);
    if (name != nullptr && !IsValidUtf8(*name)) {
      // A spreadsheet saved the table in its own code page.
      return ErrorAt(fixed_[static_cast<int>(ColumnKind::kName)],
                     "the cell is not UTF-8 text: save the table as CSV in UTF-8");
    }
    // The export shows a name's control bytes as escapes ("\t"): that is
    // its name in the table too.
    if (name == nullptr || !(SameText(NameText(rec.Name), *name) || *name == NameUtf8(rec))) {
      return ErrorAt(fixed_[static_cast<int>(ColumnKind::kName)],
                     RecordLabel(db_.Recs, *record) + " is not named " +
                         Quoted(name == nullptr ? "" : *name) +
                         ": a row's record number and name must agree");
    }
    if (seen_[*record] != 0) {
      return ErrorAt(record_column, RecordLabel(db_.Recs, *record) + " is on line " +
                                        std::to_string(seen_[*record]) + " too");
    }
    seen_[*record] = reader_.line();
    if (const std::string_view* category = FixedCell(ColumnKind::kCategory)) {
      const std::optional<std::uint64_t> kind = DecimalNumber(*category);
      if (!kind || *kind != rec.Kind) {
        return ErrorAt(fixed_[static_cast<int>(ColumnKind::kCategory)],
                       RecordLabel(db_.Recs, *record) + " is of category " +
                           std::to_string(rec.Kind) + ", not " + Quoted(*category) +
                           "; import does not change categories");
      }
    }
    return Status::Ok();
  }

  // The column of the object's next line of that Id, going over its lines
  // in order (counts_ cleared for each object), or kNoColumn where the
  // table has none.
  std::size_t ColumnOfNextLine(std::uint32_t id) {
    std::size_t group = kNoColumn;
    if (id < group_of_id_.size()) {
      group = group_of_id_[id];
    } else if (const auto it = unknown_group_.find(id); it != unknown_group_.end()) {
      group = it->second;
    }
    if (group == kNoColumn) return kNoColumn;
    const std::uint32_t nth = counts_[group]++;
    const std::vector<std::size_t>& columns = groups_[group].columns;
    return nth < columns.size() ? columns[nth] : kNoColumn;
  }

  // Whether the row is, byte for byte, what the export writes for its
  // object in this table's columns (with the table's separator): then every
  // cell is the text the export shows, which changes nothing, and the row
  // need not be read cell by cell. Any other row, and a row that would be an
  // error, is left to ReadRow.
  bool RowAsExported(std::string_view row) {
    if (fixed_[static_cast<int>(ColumnKind::kRecord)] != 0) return false;
    std::uint64_t number = 0;
    const auto [end, ec] = std::from_chars(row.data(), row.data() + row.size(), number);
    if (ec != std::errc() || number >= db_.RecCount() || seen_[number] != 0) return false;
    const auto record = static_cast<std::uint32_t>(number);
    const TRec& rec = db_.Recs[record];
    if (!ViewWholeRecord(*db_.DatImage, rec, &fields_).ok()) return false;
    GameTextViews texts;
    const std::uint32_t link = db_.TextLink[record];
    if (link != kNoRecord) {
      if (!ViewWholeRecord(*db_.QuestImage, db_.QuestRecs[link], &text_fields_).ok()) return false;
      texts = ReadGameTexts(text_fields_);
    }

    // The columns of this row that hold something, in order, as bits.
    std::fill(row_columns_.begin(), row_columns_.end(), 0);
    const auto hold = [&](std::size_t c, std::size_t line) {
      row_columns_[c / 64] |= std::uint64_t{1} << (c % 64);
      line_of_column_[c] = line;
    };
    counts_.assign(groups_.size(), 0);
    for (std::size_t line = 0; line < fields_.size(); ++line) {
      const std::size_t c = ColumnOfNextLine(fields_[line].Id);
      if (c != kNoColumn) hold(c, line);
    }
    for (const ColumnKind kind : {ColumnKind::kRecord, ColumnKind::kCategory, ColumnKind::kName,
                                  ColumnKind::kGameName, ColumnKind::kGameDescription}) {
      const std::size_t c = fixed_[static_cast<int>(kind)];
      if (c != kNoColumn) hold(c, kNoColumn);
    }

    // The row as the export writes it, in UTF-8: each cell followed by a
    // separator, the last one taken off after. A cell that holds the
    // separator is quoted there; such rows are rare and are read cell by
    // cell.
    const char separator = reader_.separator();
    expected_.clear();
    std::size_t next = 0;  // the cells before this one are written
    for (std::size_t word = 0; word < row_columns_.size(); ++word) {
      for (std::uint64_t bits = row_columns_[word]; bits != 0; bits &= bits - 1) {
        const std::size_t c = word * 64 + static_cast<std::size_t>(std::countr_zero(bits));
        expected_.append(c - next, separator);
        const std::size_t start = expected_.size();
        AppendExportedText(c, record, texts, &expected_);
        if (!CellToUtf8(start, separator)) return false;
        expected_.push_back(separator);
        next = c + 1;
      }
    }
    expected_.append(columns_.size() - next, separator);
    expected_.pop_back();
    if (row.size() != expected_.size() ||
        std::memcmp(row.data(), expected_.data(), row.size()) != 0) {
      return false;
    }
    if (!CsvJoinedCellsNeedNoQuotes(row)) return false;
    seen_[record] = reader_.line();
    return true;
  }

  // Makes the cell that expected_ holds from `start` on, in Windows-1251,
  // UTF-8; false where it holds the separator.
  bool CellToUtf8(std::size_t start, char separator) {
    const std::string_view cell = std::string_view(expected_).substr(start);
    if (std::memchr(cell.data(), separator, cell.size()) != nullptr) return false;
    // Numbers, most cells, are the same in both.
    unsigned char upper = 0;
    for (const char ch : cell) upper |= static_cast<unsigned char>(ch);
    if (upper < 0x80) return true;
    cell_.assign(cell);
    expected_.resize(start);
    AppendCp1251AsUtf8(cell_, &expected_);
    return true;
  }

  // Appends the text (Windows-1251) that the export writes in column c for
  // the object, its fields in fields_ and its game texts given;
  // line_of_column_ says which line a field column shows.
  void AppendExportedText(std::size_t c, std::uint32_t record, const GameTextViews& texts,
                          std::string* out) {
    const TRec& rec = db_.Recs[record];
    const auto number = [&](std::uint64_t value) {
      char digits[20];
      const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
      out->append(digits, static_cast<std::size_t>(end - digits));
    };
    switch (columns_[c].kind) {
      case ColumnKind::kRecord:
        return number(record);
      case ColumnKind::kCategory:
        return number(rec.Kind);
      case ColumnKind::kName:
        out->append(NameText(rec.Name));
        return;
      case ColumnKind::kGameName:
        out->append(texts.Name);
        return;
      case ColumnKind::kGameDescription:
        out->append(texts.Description);
        return;
      case ColumnKind::kProblem:
        return;
      case ColumnKind::kField:
        AppendFieldValueText(fields_[line_of_column_[c]], db_.FieldList, out);
        return;
    }
  }

  // Each line of the object against the cell of its column.
  Status ReadFieldCells(std::uint32_t record) {
    counts_.assign(groups_.size(), 0);
    ++row_;
    std::size_t filled = 0;  // cells with a value that found their line
    for (std::size_t line = 0; line < fields_.size(); ++line) {
      const std::size_t c = ColumnOfNextLine(fields_[line].Id);
      if (c >= count_) continue;
      matched_[c] = row_;
      filled += !cells_[c].empty();
      DBE_RETURN_IF_ERROR(ReadFieldCell(record, c, line));
    }
    // Every other cell with a value is one where the object has no line.
    std::size_t fixed_filled = 0;
    for (const std::size_t c : fixed_) fixed_filled += c < count_ && !cells_[c].empty();
    if (filled + fixed_filled == filled_.size()) return Status::Ok();
    for (const CsvCell& cell : filled_) {
      const std::size_t c = cell.column;
      if (columns_[c].kind == ColumnKind::kField && matched_[c] != row_) {
        return ErrorAt(
            c, RecordLabel(db_.Recs, record) + " has no such line to take " + Quoted(cells_[c]));
      }
    }
    return Status::Ok();
  }

  // Whether the cell stores what the field holds, without making its text:
  // the common case of a cell as exported, or as a spreadsheet shortened it.
  bool HoldsTheSame(const FieldView& field, ValueForm form, std::string_view cell) const {
    switch (form) {
      case ValueForm::kText:
        return SameText(TextValueText(field.Bytes), cell);
      case ValueForm::kInt: {
        // Plain decimal digits, as exported, are read here; any other form
        // by the window's rule.
        const std::optional<std::uint64_t> digits = DecimalNumber(cell);
        if (digits && cell.size() <= 10 && cell[0] != '+') {
          return *digits == DecodeFixed32(field.Bytes.data());
        }
        return IsValidIntText(cell) &&
               static_cast<std::uint32_t>(ParseIntValue(cell)) == DecodeFixed32(field.Bytes.data());
      }
      case ValueForm::kFloat: {
        const float value = ParseFloatValue(cell);
        if (std::bit_cast<std::uint32_t>(value) != DecodeFixed32(field.Bytes.data())) return false;
        // Only a text that is not wholly a number reads as 0 or, beyond the
        // range, as the largest float: any other value comes from a number.
        return (value != 0 && std::fabs(value) != std::numeric_limits<float>::max()) ||
               IsValidFloatText(cell);
      }
      case ValueForm::kBytes:
        return SameText(HexValueText(field.Bytes), cell);
    }
    return false;
  }

  Status ReadFieldCell(std::uint32_t record, std::size_t c, std::size_t line) {
    const FieldView& view = fields_[line];
    const std::string_view cell = cells_[c];
    const ValueForm form = FormOf(view, db_.FieldList);
    if (HoldsTheSame(view, form, cell)) return Status::Ok();
    TData field;
    field.Id = view.Id;
    field.Size = static_cast<std::uint32_t>(view.Bytes.size());
    field.Bytes.assign(view.Bytes.begin(), view.Bytes.end());
    const std::string shown = FieldValueText(field, db_.FieldList);
    // The text exported, or one that says the same in other words.
    if (SameText(shown, cell)) return Status::Ok();
    std::string value;
    Status status = TextArgument(cell, &value);
    if (!status.ok()) return ErrorAt(c, status.message());
    if (form == ValueForm::kText) {
      if (SameUpToLineEnds(shown, value)) return Status::Ok();
    } else if (form == ValueForm::kBytes) {
      return ErrorAt(c, "the field has no value form that can be edited; its bytes are " +
                            Cp1251ToUtf8(shown));
    } else {
      // A text typed over a number is checked even where it would store the
      // same bytes: "abc" over 0 is a slip, not the same value.
      status = FieldValueArgument(cell, form, as_window_, &value);
      if (!status.ok()) return ErrorAt(c, status.message());
      TData stored = field;
      StoreLineValue(stored, value, db_.FieldList);
      if (SameValueBytes(stored, field)) return Status::Ok();
      TData exported = field;
      StoreLineValue(exported, shown, db_.FieldList);
      if (SameValueBytes(stored, exported)) return Status::Ok();
      changes_->push_back({CsvCellChange::Target::kLine,
                           line,
                           c,
                           std::move(value),
                           {record, columns_[c].head, Cp1251ToUtf8(shown),
                            Cp1251ToUtf8(FieldValueText(stored, db_.FieldList))}});
      return Status::Ok();
    }
    changes_->push_back({CsvCellChange::Target::kLine,
                         line,
                         c,
                         value,
                         {record, columns_[c].head, Cp1251ToUtf8(shown), std::string(cell)}});
    return Status::Ok();
  }

  Status ReadGameTextCells(std::uint32_t record) {
    const std::string_view* name = FixedCell(ColumnKind::kGameName);
    const std::string_view* description = FixedCell(ColumnKind::kGameDescription);
    if (name == nullptr && description == nullptr) return Status::Ok();
    const std::uint32_t link = db_.TextLink[record];
    GameTextViews texts;
    Status decoded = Status::Ok();
    if (link != kNoRecord) {
      decoded = ViewWholeRecord(*db_.QuestImage, db_.QuestRecs[link], &text_fields_);
      if (decoded.ok()) texts = ReadGameTexts(text_fields_);
    }
    // Why the row's object cannot take a game text, made only when needed.
    const auto problem = [&](const char* what) {
      if (link == kNoRecord) {
        return RecordLabel(db_.Recs, record) + " has no text record, so it has no " + what;
      }
      return "the text record of " + RecordLabel(db_.Recs, record) + " cannot be decoded (" +
             decoded.message() + "), so it cannot take a " + what;
    };
    const struct {
      const std::string_view* cell;
      ColumnKind kind;
      CsvCellChange::Target target;
      std::uint32_t id;
      const char* what;
      std::string_view now;
    } game_texts[] = {
        {name, ColumnKind::kGameName, CsvCellChange::Target::kGameName, kGameNameId, "game name",
         texts.Name},
        {description, ColumnKind::kGameDescription, CsvCellChange::Target::kGameDescription,
         kGameDescriptionId, "game description", texts.Description},
    };
    for (const auto& t : game_texts) {
      if (t.cell == nullptr) continue;
      const std::size_t c = fixed_[static_cast<int>(t.kind)];
      if (SameText(t.now, *t.cell)) continue;
      if (link == kNoRecord || !decoded.ok()) return ErrorAt(c, problem(t.what));
      std::string value;
      const Status status = TextArgument(*t.cell, &value);
      if (!status.ok()) return ErrorAt(c, status.message());
      if (SameUpToLineEnds(t.now, value)) continue;
      bool has_field = false;
      for (const FieldView& field : text_fields_) has_field = has_field || field.Id == t.id;
      if (!has_field) {
        return ErrorAt(c, "the text record of " + RecordLabel(db_.Recs, record) + " has no field " +
                              std::to_string(t.id) + " to hold the " + t.what);
      }
      changes_->push_back({t.target,
                           0,
                           c,
                           std::move(value),
                           {record, t.what, Cp1251ToUtf8(t.now), std::string(*t.cell)}});
    }
    return Status::Ok();
  }

  // More lines of one name than any object could hold.
  static constexpr std::uint64_t kMaxLinesOfAName = std::uint64_t{1} << 28;

  DataBase& db_;
  CsvReader& reader_;
  const bool as_window_;
  std::vector<CsvCellChange>* changes_;

  std::map<std::string, std::size_t> group_by_name_;  // Windows-1251 name -> group
  std::vector<std::size_t> group_of_id_;              // dictionary Id -> group
  std::unordered_map<std::uint32_t, std::size_t> unknown_group_;
  std::vector<Group> groups_;
  std::vector<Column> columns_;
  std::size_t fixed_[static_cast<int>(ColumnKind::kField)] = {kNoColumn, kNoColumn, kNoColumn,
                                                              kNoColumn, kNoColumn, kNoColumn};

  std::vector<CsvCell> filled_;          // the row's cells that are not empty
  std::size_t count_ = 0;                // how many cells the row has
  std::vector<std::string_view> cells_;  // column -> this row's cell (the head's: its cells)
  std::vector<std::uint64_t> seen_;      // record -> the line of its row, 0 for none yet
  std::uint64_t row_ = 0;                // rows read
  std::vector<std::uint64_t> matched_;   // column -> the last row in which it found a line
  std::vector<std::uint32_t> counts_;    // group -> lines seen in this row
  std::vector<FieldView> fields_;        // of the row's object
  std::vector<FieldView> text_fields_;   // of its text record

  // RowAsExported's: the row's columns that hold something (bits), the
  // line each field column of them shows, and the row it expects.
  std::vector<std::uint64_t> row_columns_;
  std::vector<std::size_t> line_of_column_;
  std::string expected_, cell_;
};

}  // namespace

Status ReadCsvChanges(DataBase& db, CsvReader& table, bool as_window,
                      std::vector<CsvCellChange>* changes) {
  changes->clear();
  const Status status = TableReader(db, table, as_window, changes).Read();
  if (!status.ok()) changes->clear();
  return status;
}

}  // namespace dbe
