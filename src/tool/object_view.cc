#include "tool/object_view.h"

#include <memory>
#include <utility>

#include "catalogue/editing_session.h"

namespace dbe {

Status ViewObject(DataBase& db, std::uint32_t index, ObjectView* view) {
  *view = ObjectView();
  view->Index = index;
  if (!db.DatImage || index >= db.Recs.size()) {
    return Status::Error("there is no record " + std::to_string(index));
  }
  // Shown by the session, as every view shows an object; the data base is
  // lent to it for the while (moving it moves no records).
  EditingSession session(*db.Files);
  SessionChange change;
  (void)session.Adopt({Status::Ok(), std::make_unique<DataBase>(std::move(db)), {}}, &change);
  ObjectDraft draft;
  const Status status = session.Show(index, &draft);
  db = std::move(session.Db());

  db.CurObject = std::move(draft.Object);
  db.CurObject.RecIndex = static_cast<std::int32_t>(index);
  db.CurText = std::move(draft.Text);
  db.CurText.RecIndex = static_cast<std::int32_t>(draft.TextRecord);
  if (!status.ok()) return status;
  view->Lines = std::move(draft.Lines);
  view->HasTextRecord = draft.TextRecord != kNoRecord;
  view->GameName = std::move(draft.GameName);
  view->GameDescription = std::move(draft.GameDescription);
  return Status::Ok();
}

}  // namespace dbe
