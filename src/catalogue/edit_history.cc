#include "catalogue/edit_history.h"

#include "catalogue/text_links.h"

namespace dbe {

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

void EditHistory::NoteIndexChange(const DataBase& db) {
  Change change;
  change.whole_index = true;
  change.recs = db.Recs;
  change.quest_recs = db.QuestRecs;
  undo_.push_back(std::move(change));
  redo_.clear();
}

void EditHistory::DropLastNote() {
  if (!undo_.empty()) undo_.pop_back();
}

HistoryStep EditHistory::Swap(DataBase& db, Change& change) {
  if (change.whole_index) {
    std::swap(db.Recs, change.recs);
    std::swap(db.QuestRecs, change.quest_recs);
    db.ViewIndex.resize(db.RecCount());
    for (std::uint32_t i = 0; i < db.RecCount(); ++i) db.ViewIndex[i] = i;
    db.TextLink.assign(db.RecCount(), kNoRecord);
    BuildTextLinks(db);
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
  const HistoryStep step = Swap(db, change);
  redo_.push_back(std::move(change));
  return step;
}

HistoryStep EditHistory::Redo(DataBase& db) {
  if (redo_.empty()) return HistoryStep::kNone;
  Change change = std::move(redo_.back());
  redo_.pop_back();
  const HistoryStep step = Swap(db, change);
  undo_.push_back(std::move(change));
  return step;
}

void EditHistory::Clear() {
  undo_.clear();
  redo_.clear();
}

}  // namespace dbe
