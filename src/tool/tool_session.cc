/*
 * Runs the session's load and save for a command, putting before each failure which of the two
 * steps failed.
 */
#include "tool/tool_session.h"

namespace dbe {

Status OpenSession(EditingSession& session) {
  SessionChange change;
  Status status = session.Load(LoadMode::kEdit, &change);
  if (!status.ok()) return status.Within("the data base was not loaded");
  return Status::Ok();
}

Status SaveSession(EditingSession& session) {
  SaveOutcome outcome;
  SessionChange change;
  Status status = session.Save(std::nullopt, &outcome, &change);
  if (!status.ok()) return status.Within("the data base was not saved");
  // An outside change arrives with an ok status, so without this test an unsaved data base would
  // pass as saved.
  if (outcome.ChangedOutside) {
    return Status::Busy(
        "the data base was not saved: another program changed its files since they were loaded");
  }
  return Status::Ok();
}

}  // namespace dbe
