#include "tool/object_view.h"

#include "catalogue/game_texts.h"
#include "catalogue/value_forms.h"
#include "db/object_record.h"
#include "platform/cp1251.h"
#include "tool/database_access.h"

namespace dbe {

Status ViewObject(DataBase& db, std::uint32_t index, ObjectView* view) {
  *view = ObjectView();
  view->Index = index;
  if (!db.DatImage || index >= db.Recs.size()) {
    return Status::Error("there is no record " + std::to_string(index));
  }
  const TRec& rec = db.Recs[index];
  Status status = DecodeObject(db.CurObject, *db.DatImage, rec.Offset, rec.Size);
  db.CurObject.RecIndex = static_cast<std::int32_t>(index);
  if (!status.ok()) {
    return Status::Error("db.dat: " + RecordLabel(db.Recs, index) + ": " + status.message());
  }
  view->Lines.reserve(db.CurObject.Fields.size());
  for (const TData& field : db.CurObject.Fields) {
    view->Lines.push_back(FieldLine(field, db.FieldList));
  }

  const std::uint32_t link = db.TextLink[index];
  db.CurText.RecIndex = static_cast<std::int32_t>(link);
  if (link == kNoRecord) return Status::Ok();
  if (link >= db.QuestRecs.size() || !db.QuestImage) {
    return Status::Error("db.dat: " + RecordLabel(db.Recs, index) + ": its text record " +
                         std::to_string(link) + " is not in quest.ind");
  }
  const TRec& text_rec = db.QuestRecs[link];
  status = DecodeObject(db.CurText, *db.QuestImage, text_rec.Offset, text_rec.Size);
  if (!status.ok()) {
    return Status::Error("quest.dat: " + RecordLabel(db.QuestRecs, link) + ": " + status.message());
  }
  const GameTexts texts = ReadGameTexts(db.CurText);
  view->HasTextRecord = true;
  view->GameName = texts.Name;
  view->GameDescription = texts.Description;
  return Status::Ok();
}

}  // namespace dbe
