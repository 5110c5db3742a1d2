#include "catalogue/edit_history.h"

#include <algorithm>
#include <unordered_set>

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

// The object an index change was about, once it has been taken back (undo)
// or made again: its first edit of the objects' table names it. An object
// appended exists only when made again, an erased one only when taken back.
std::uint32_t FocusOf(const IndexChange& change, bool undo, std::uint32_t count) {
  for (const IndexEdit& edit : change.Edits) {
    if (edit.Where != IndexEdit::Table::kObjects) continue;
    bool exists = true;
    if (edit.What == IndexEdit::Kind::kAppended) exists = !undo;
    if (edit.What == IndexEdit::Kind::kErased) exists = undo;
    return exists && edit.Position < count ? edit.Position : kNoRecord;
  }
  return kNoRecord;
}

}  // namespace

void EditHistory::NoteRecordWrite(const DataBase& db, std::uint32_t record,
                                  std::uint32_t text_record) {
  NoteRecordWrites(db, {record}, {text_record});
}

void EditHistory::NoteRecordWrites(const DataBase& db, const std::vector<std::uint32_t>& records,
                                   const std::vector<std::uint32_t>& text_records) {
  // Each record once: the step swaps its value in and out, which a record
  // held twice would undo by halves.
  const auto keep = [](const TRecs& table, const std::vector<std::uint32_t>& numbers,
                       std::vector<std::pair<std::uint32_t, TRec>>* kept) {
    std::unordered_set<std::uint32_t> seen;
    // A write of one object (the most common step) needs no set, and nor
    // does a bulk write, which names each record once.
    bool once = numbers.size() <= 1;
    if (!once) {
      std::vector<std::uint32_t> sorted = numbers;
      std::sort(sorted.begin(), sorted.end());
      const auto named = std::lower_bound(sorted.begin(), sorted.end(), kNoRecord);
      once = std::adjacent_find(sorted.begin(), named) == named;
    }
    kept->reserve(numbers.size());
    for (const std::uint32_t number : numbers) {
      if (number == kNoRecord || number >= table.size()) continue;
      if (!once && !seen.insert(number).second) continue;
      kept->emplace_back(number, table[number]);
    }
  };
  Change change;
  keep(db.Recs, records, &change.objects);
  keep(db.QuestRecs, text_records, &change.texts);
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

HistoryStep EditHistory::Swap(DataBase& db, Change& change, bool undo, StepRecords* records) {
  StepRecords touched;
  if (change.of_index) {
    std::vector<IndexEdit>& edits = change.index.Edits;
    if (undo) {
      for (auto edit = edits.rbegin(); edit != edits.rend(); ++edit) StepEdit(db, *edit, true);
    } else {
      for (IndexEdit& edit : edits) StepEdit(db, edit, false);
    }
    Relink(db);
    touched.Focus = FocusOf(change.index, undo, db.RecCount());
    if (records != nullptr) *records = std::move(touched);
    return HistoryStep::kIndex;
  }
  for (auto& [number, rec] : change.objects) {
    if (number < db.Recs.size()) std::swap(db.Recs[number], rec);
    touched.Objects.push_back(number);
  }
  for (auto& [number, rec] : change.texts) {
    if (number < db.QuestRecs.size()) std::swap(db.QuestRecs[number], rec);
    touched.Texts.push_back(number);
  }
  if (touched.Objects.size() == 1) touched.Focus = touched.Objects.front();
  if (records != nullptr) *records = std::move(touched);
  return HistoryStep::kRecords;
}

HistoryStep EditHistory::Undo(DataBase& db, StepRecords* records) {
  if (records != nullptr) *records = StepRecords();
  if (undo_.empty()) return HistoryStep::kNone;
  Change change = std::move(undo_.back());
  undo_.pop_back();
  const HistoryStep step = Swap(db, change, /*undo=*/true, records);
  redo_.push_back(std::move(change));
  return step;
}

HistoryStep EditHistory::Redo(DataBase& db, StepRecords* records) {
  if (records != nullptr) *records = StepRecords();
  if (redo_.empty()) return HistoryStep::kNone;
  Change change = std::move(redo_.back());
  redo_.pop_back();
  const HistoryStep step = Swap(db, change, /*undo=*/false, records);
  undo_.push_back(std::move(change));
  return step;
}

void EditHistory::Clear() {
  undo_.clear();
  redo_.clear();
}

}  // namespace dbe
