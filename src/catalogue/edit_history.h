// The writes made to the data base in memory since it was loaded or saved,
// so that they can be taken back and made again. A write only points index
// records at bytes appended to the images (the old bytes stay), so undoing
// it needs nothing but the index records it replaced: a write of one object
// keeps the two records it changed, and a change of the index itself (an
// object copied, added, renamed or deleted) keeps the records it appended,
// replaced or erased (see index_change.h), so the history grows by the
// changes made, whatever the size of the data base.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "catalogue/index_change.h"
#include "db/database.h"

namespace dbe {

// What Undo or Redo changed.
enum class HistoryStep {
  kNone,     // there was nothing to take back or make again
  kRecords,  // index records of objects or texts changed; no record moved or was renamed
  kIndex,    // the index tables were replaced: ViewIndex lists every object again
};

// Which records an Undo or Redo touched, for views that refresh only those.
struct StepRecords {
  // After kRecords: the objects and text records pointed at other bytes.
  std::vector<std::uint32_t> Objects;
  std::vector<std::uint32_t> Texts;
  // The object the step was about, as numbered after it: the written
  // object, or the object copied, added, renamed or deleted; kNoRecord when
  // the step leaves no such object (an add undone, a delete made again) or
  // wrote several objects.
  std::uint32_t Focus = kNoRecord;
};

class EditHistory {
 public:
  // Before a write that points object `record` and text record `text_record`
  // (kNoRecord: none) at new bytes. Forgets what was undone.
  void NoteRecordWrite(const DataBase& db, std::uint32_t record, std::uint32_t text_record);
  // The same for a write of many objects that is taken back and made again
  // as one step; a record named twice is kept once, with its value before
  // the step.
  void NoteRecordWrites(const DataBase& db, const std::vector<std::uint32_t>& records,
                        const std::vector<std::uint32_t>& text_records);
  // After a change that added, renamed or removed index records, as the
  // operation described it. Forgets what was undone.
  void NoteIndexChange(IndexChange change);

  bool CanUndo() const { return !undo_.empty(); }
  bool CanRedo() const { return !redo_.empty(); }

  // Puts the index back as it was before the last change not undone (or
  // makes the last undone change again), relinking texts after a change of
  // the index tables.
  HistoryStep Undo(DataBase& db, StepRecords* records = nullptr);
  HistoryStep Redo(DataBase& db, StepRecords* records = nullptr);

  // Forgets everything, after a load or a save.
  void Clear();

 private:
  struct Change {
    std::vector<std::pair<std::uint32_t, TRec>> objects;  // record number, its other value
    std::vector<std::pair<std::uint32_t, TRec>> texts;
    bool of_index = false;  // `index` holds a change of the index tables
    IndexChange index;
  };
  // Exchanges what the change holds with what the data base holds, so that
  // the same change undoes and redoes.
  static HistoryStep Swap(DataBase& db, Change& change, bool undo, StepRecords* records);

  std::vector<Change> undo_;
  std::vector<Change> redo_;
};

}  // namespace dbe
