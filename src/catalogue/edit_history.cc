#include "catalogue/edit_history.h"

#include "catalogue/text_links.h"

namespace dbe {
namespace {

TRecs& TableOf(DataBase& db, IndexEdit::Table table) {
  return table == IndexEdit::Table::kObjects ? db.Recs : db.QuestRecs;
}

// Takes one edit back (undo) or makes it again; an edit that does not fit
// the table as it stands is left alone rather than trusted.
void StepEdit(DataBase& db, IndexEdit& edit, bool undo) {
  TRecs& table = TableOf(db, edit.Where);
  const std::size_t at = edit.Position;
  switch (edit.What) {
    case IndexEdit::Kind::kAppended:
      if (undo && at + 1 == table.size()) table.pop_back();
      if (!undo && at == table.size()) table.push_back(edit.Record);
      break;
    case IndexEdit::Kind::kReplaced:
      if (at < table.size()) std::swap(table[at], edit.Record);
      break;
    case IndexEdit::Kind::kErased:
      if (undo && at <= table.size()) table.insert(table.begin() + at, edit.Record);
      if (!undo && at < table.size()) table.erase(table.begin() + at);
      break;
  }
}

// After the index tables changed: every object is listed and linked anew.
void Relink(DataBase& db) {
  db.ViewIndex.resize(db.RecCount());
  for (std::uint32_t i = 0; i < db.RecCount(); ++i) db.ViewIndex[i] = i;
  BuildTextLinks(db);
}

}  // namespace

void EditHistory::NoteRecordWrite(const DataBase& db, std::uint32_t record,
                                  std::uint32_t text_record) {
  Change change;
  if (record < db.Recs.size()) change.objects.emplace_back(record, db.Recs[record]);
  if (text_record != kNoRecord && text_record < db.QuestRecs.size()) {
    change.texts.emplace_back(text_record, db.QuestRecs[text_record]);
  }
  undo_.push_back(std::move(change));
  redo_.clear();
}

void EditHistory::NoteIndexChange(IndexChange index) {
  Change change;
  change.of_index = true;
  change.index = std::move(index);
  undo_.push_back(std::move(change));
  redo_.clear();
}

HistoryStep EditHistory::Swap(DataBase& db, Change& change, bool undo) {
  if (change.of_index) {
    std::vector<IndexEdit>& edits = change.index.Edits;
    if (undo) {
      for (auto edit = edits.rbegin(); edit != edits.rend(); ++edit) StepEdit(db, *edit, true);
    } else {
      for (IndexEdit& edit : edits) StepEdit(db, edit, false);
    }
    Relink(db);
    return HistoryStep::kIndex;
  }
  for (auto& [number, rec] : change.objects) {
    if (number < db.Recs.size()) std::swap(db.Recs[number], rec);
  }
  for (auto& [number, rec] : change.texts) {
    if (number < db.QuestRecs.size()) std::swap(db.QuestRecs[number], rec);
  }
  return HistoryStep::kRecords;
}

HistoryStep EditHistory::Undo(DataBase& db) {
  if (undo_.empty()) return HistoryStep::kNone;
  Change change = std::move(undo_.back());
  undo_.pop_back();
  const HistoryStep step = Swap(db, change, /*undo=*/true);
  redo_.push_back(std::move(change));
  return step;
}

HistoryStep EditHistory::Redo(DataBase& db) {
  if (redo_.empty()) return HistoryStep::kNone;
  Change change = std::move(redo_.back());
  redo_.pop_back();
  const HistoryStep step = Swap(db, change, /*undo=*/false);
  undo_.push_back(std::move(change));
  return step;
}

void EditHistory::Clear() {
  undo_.clear();
  redo_.clear();
}

}  // namespace dbe
