// EditingSession::ReplaceRecords: many records of both tables in one step.
#include <numeric>

#include "catalogue/editing_session.h"
#include "catalogue/text_links.h"
#include "platform/message_catalogue.h"

namespace dbe {
namespace {

// Appends new records to the image and gives each planned record its place;
// false, with the image as it was, when the image would outgrow a 32-bit
// offset.
bool Place(const std::vector<PlannedRecord>& planned, const TRecs& old, MemoryImage& image,
           TRecs* table) {
  const std::uint64_t start = image.Size();
  table->clear();
  table->reserve(planned.size());
  for (const PlannedRecord& record : planned) {
    TRec rec = record.Rec;
    if (record.From != kNoRecord && record.From < old.size()) {
      rec.Offset = old[record.From].Offset;
      rec.Size = old[record.From].Size;
    } else {
      const std::uint64_t at = image.Size();
      if (at + record.Bytes.size() > 0xFFFFFFFFu) {
        image.Truncate(static_cast<std::size_t>(start));
        return false;
      }
      if (!record.Bytes.empty()) {
        std::uint8_t* to = image.Extend(record.Bytes.size());
        std::copy(record.Bytes.begin(), record.Bytes.end(), to);
      }
      rec.Offset = static_cast<std::uint32_t>(at);
      rec.Size = static_cast<std::uint32_t>(record.Bytes.size());
    }
    table->push_back(rec);
  }
  return true;
}

bool SameRec(const TRec& a, const TRec& b) {
  return a.Kind == b.Kind && a.Name == b.Name && a.Offset == b.Offset && a.Size == b.Size;
}

// The edits that turn table `from` into `to`, in the history's terms: the
// records replaced where both have one, then those appended or erased at
// the end.
void Edits(IndexEdit::Table which, const TRecs& from, const TRecs& to, IndexChange* change) {
  const std::size_t common = std::min(from.size(), to.size());
  for (std::size_t i = 0; i < common; ++i) {
    if (!SameRec(from[i], to[i])) change->Replaced(which, static_cast<std::uint32_t>(i), from[i]);
  }
  for (std::size_t i = common; i < to.size(); ++i) {
    change->Appended(which, static_cast<std::uint32_t>(i), to[i]);
  }
  for (std::size_t i = from.size(); i-- > common;) {
    change->Erased(which, static_cast<std::uint32_t>(i), from[i]);
  }
}

}  // namespace

Status EditingSession::ReplaceRecords(const RecordsPlan& plan, SessionChange* change) {
  *change = SessionChange();
  DBE_RETURN_IF_ERROR(Usable());
  DataBase& db = *db_;
  const std::uint64_t dat_size = db.DatImage->Size();
  TRecs objects, texts;
  if (!Place(plan.Objects, db.Recs, *db.DatImage, &objects)) {
    return Status::Error(Message(CoreMessage::kRecordsDoNotFit, {{"file", "db.dat"}}));
  }
  if (!Place(plan.Texts, db.QuestRecs, *db.QuestImage, &texts)) {
    db.DatImage->Truncate(static_cast<std::size_t>(dat_size));
    return Status::Error(Message(CoreMessage::kRecordsDoNotFit, {{"file", "quest.dat"}}));
  }
  IndexChange index;
  Edits(IndexEdit::Table::kObjects, db.Recs, objects, &index);
  Edits(IndexEdit::Table::kTexts, db.QuestRecs, texts, &index);
  if (index.Edits.empty()) return Status::Ok();
  db.Recs = std::move(objects);
  db.QuestRecs = std::move(texts);
  db.ViewIndex.resize(db.RecCount());
  std::iota(db.ViewIndex.begin(), db.ViewIndex.end(), 0u);
  BuildTextLinks(db);
  return NoteIndexChange(std::move(index), kNoRecord, change);
}

}  // namespace dbe
