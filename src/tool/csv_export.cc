/*
 * Writes the table in two passes over the records. The first decodes the objects to learn how many
 * columns a field name needs and whether a problem column is needed; the second decodes them again
 * and writes one row for each. The header stands before the rows, so both answers must be known
 * first. The text goes straight into the sink's buffer, and a failed flush ends the export.
 */
#include "tool/csv_export.h"

#include <algorithm>
#include <map>
#include <unordered_map>

#include "catalogue/game_texts.h"
#include "platform/cp1251.h"
#include "tool/csv_cell.h"
#include "tool/database_access.h"
#include "tool/field_values.h"

namespace dbe {
namespace {

void AppendCell(std::string_view utf8, std::string* out) { AppendCsvCell(utf8, ',', out); }

// The columns of one field name: where the first one is, how many there are.
struct ColumnGroup {
  std::string Name;  // Windows-1251
  // Index among the field cells of a row, not counting the five fixed columns before them.
  std::size_t First = 0;
  std::uint32_t Count = 0;
};

// Good for one Write only: PlanColumns adds to groups_ and columns_ without clearing them. Both
// passes reuse object_ and text_ for the record at hand.
class CsvExporter {
 public:
  CsvExporter(DataBase& db, OutputSink& sink) : db_(db), sink_(sink), out_(sink.buffer()) {}

  Status Write() {
    PlanColumns();
    out_ += "record,category,name,game name,game description";
    // A group with Count 0, a dictionary name that no decodable object uses, gets no column.
    for (const ColumnGroup& group : groups_) {
      for (std::uint32_t k = 0; k < group.Count; ++k) {
        out_ += ',';
        std::string header = Cp1251ToUtf8(group.Name);
        if (k > 0) header += " (" + std::to_string(k + 1) + ")";
        AppendCell(header, &out_);
      }
    }
    if (any_problem_) out_ += ",problem";
    out_ += '\n';

    std::vector<std::string> cells(columns_);
    std::vector<std::uint32_t> seen(groups_.size());
    for (std::uint32_t i = 0; i < db_.RecCount(); ++i) {
      std::fill(cells.begin(), cells.end(), std::string());
      std::fill(seen.begin(), seen.end(), 0);
      std::string problem;
      const Status decoded = Decode(i);
      if (decoded.ok()) {
        for (const TData& field : object_.Fields) {
          const std::size_t g = GroupOf(field);
          // With groups of Count 2 and 1, First is 0 and 2, and the second field of the first
          // group goes to cell 0 + 1. The index stays inside the group because PlanColumns took
          // Count from the same records.
          cells[groups_[g].First + seen[g]++] = Cp1251ToUtf8(FieldValueText(field, db_.FieldList));
        }
      } else {
        problem = decoded.message();
      }
      const TRec& rec = db_.Recs[i];
      out_ += std::to_string(i) + "," + std::to_string(rec.Kind) + ",";
      AppendCell(NameUtf8(rec), &out_);
      std::string name, description;
      GameTextsOf(i, &name, &description, &problem);
      out_ += ',';
      AppendCell(name, &out_);
      out_ += ',';
      AppendCell(description, &out_);
      for (const std::string& cell : cells) {
        out_ += ',';
        AppendCell(cell, &out_);
      }
      if (any_problem_) {
        out_ += ',';
        AppendCell(problem, &out_);
      }
      out_ += '\n';
      DBE_RETURN_IF_ERROR(sink_.Flush(false));
    }
    return sink_.Flush(true);
  }

 private:
  Status Decode(std::uint32_t i) {
    const TRec& rec = db_.Recs[i];
    Status status = DecodeWholeRecord(object_, *db_.DatImage, rec);
    if (status.ok()) return status;
    return Status::Error(
        Message::Plain("db.dat: " + RecordLabel(db_.Recs, i) + ": " + status.message()));
  }

  void GameTextsOf(std::uint32_t i, std::string* name, std::string* description,
                   std::string* problem) {
    const std::uint32_t link = db_.TextLink[i];
    if (link == kNoRecord) return;
    const TRec& rec = db_.QuestRecs[link];
    Status status = DecodeWholeRecord(text_, *db_.QuestImage, rec);
    if (!status.ok()) {
      // The object's own problem wins; a text that fails as well is then not mentioned, as a row
      // has one problem cell.
      if (problem->empty()) {
        *problem = "quest.dat: " + RecordLabel(db_.QuestRecs, link) + ": " + status.message();
      }
      return;
    }
    const GameTexts texts = ReadGameTexts(text_);
    *name = Cp1251ToUtf8(texts.Name);
    *description = Cp1251ToUtf8(texts.Description);
  }

  std::size_t GroupOf(const TData& field) {
    if (field.Id < dictionary_group_.size()) return dictionary_group_[field.Id];
    // The Id is found because PlanColumns entered the unknown Ids of all objects that decode.
    return unknown_group_.at(field.Id);
  }

  // Groups in dictionary order, unknown Ids after; as many columns in each
  // as its name occurs at most in one object.
  void PlanColumns() {
    std::map<std::string, std::size_t> by_name;
    for (const TFieldDesc& desc : db_.FieldList.Items) {
      const std::string name(NameText(desc.Name));
      // Descriptions that share a name share a group: if Ids 3 and 8 have the same name, an object
      // with one of each needs two columns under it. The position in Items serves as the Id.
      auto [it, added] = by_name.emplace(name, groups_.size());
      if (added) groups_.push_back({name, 0, 0});
      dictionary_group_.push_back(it->second);
    }
    std::map<std::uint32_t, std::uint32_t> unknown_counts;
    std::vector<std::uint32_t> counts(groups_.size());
    for (std::uint32_t i = 0; i < db_.RecCount(); ++i) {
      if (!Decode(i).ok()) {
        any_problem_ = true;
        continue;
      }
      std::fill(counts.begin(), counts.end(), 0);
      std::map<std::uint32_t, std::uint32_t> unknown_here;
      for (const TData& field : object_.Fields) {
        if (field.Id < dictionary_group_.size()) {
          const std::size_t g = dictionary_group_[field.Id];
          groups_[g].Count = std::max(groups_[g].Count, ++counts[g]);
        } else {
          std::uint32_t& most = unknown_counts[field.Id];
          most = std::max(most, ++unknown_here[field.Id]);
        }
      }
      if (db_.TextLink[i] != kNoRecord) {
        const TRec& rec = db_.QuestRecs[db_.TextLink[i]];
        if (!DecodeWholeRecord(text_, *db_.QuestImage, rec).ok()) any_problem_ = true;
      }
    }
    // The map yields unknown Ids in ascending order. They join groups_ only now, after counts was
    // sized for the dictionary groups alone.
    for (const auto& [id, count] : unknown_counts) {
      unknown_group_[id] = groups_.size();
      groups_.push_back({"#" + std::to_string(id), 0, count});
    }
    for (ColumnGroup& group : groups_) {
      group.First = columns_;
      columns_ += group.Count;
    }
  }

  DataBase& db_;
  OutputSink& sink_;
  std::string& out_;
  std::vector<ColumnGroup> groups_;
  std::vector<std::size_t> dictionary_group_;  // Id -> group
  std::unordered_map<std::uint32_t, std::size_t> unknown_group_;
  std::size_t columns_ = 0;
  bool any_problem_ = false;
  TGXObject object_;
  TGXObject text_;
};

}  // namespace

Status WriteCsvExport(DataBase& db, OutputSink& sink) {
  // Decoding dereferences both images, so they are checked before the exporter runs.
  if (!db.DatImage || !db.QuestImage)
    return Status::Error(Message::Plain("no data base is loaded"));
  return CsvExporter(db, sink).Write();
}

}  // namespace dbe
