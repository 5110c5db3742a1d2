/*
 * Copies, adds, renames and deletes objects through an EditingSession. Each command opens the
 * session, finds its record or checks its name, makes the change in the session and passes the
 * session to SaveAndReport with a callback that prints the result. Steps run only while status is
 * ok, so the first failure skips the rest and reaches ReportError before any save. The sentence to
 * print is built before SaveAndReport is called.
 */
#include "tool/object_commands.h"

#include "catalogue/object_edits.h"
#include "platform/cp1251.h"
#include "platform/quoted_text.h"
#include "tool/database_access.h"

namespace dbe {
namespace {

// The number indexes QuestRecs directly, so callers first rule out kNoRecord.
std::string TextLabel(const DataBase& db, std::uint32_t text) {
  return "text record " + std::to_string(text) + " " + Quoted(NameUtf8(db.QuestRecs[text]));
}

}  // namespace

int CopyCommand(ToolContext& ctx, const CopyOptions& options) {
  EditingSession session(ctx.fs);
  Status status = OpenSession(session, LoadMode::kEdit);
  std::uint32_t record = 0;
  if (status.ok()) status = FindRecord(session.Db(), options.Record, &record);
  std::string name;
  if (status.ok()) status = NewObjectName(session.Db(), options.Name, &name);
  // Stays without a value when no game name was given, which keeps that case apart from an empty
  // name.
  std::optional<std::string> game_name;
  if (status.ok() && options.GameName) {
    // The optional must hold a string before the conversion can write through it.
    game_name.emplace();
    status = Utf8ToCp1251(*options.GameName, &*game_name).Within(Message::Plain("the game name"));
  }
  SessionChange change;
  if (status.ok()) status = session.Copy(record, name, game_name, &change);
  if (!status.ok()) return ReportError(ctx, status);
  const DataBase& db = session.Db();
  // Focus is the number of the new record; record still names the source, and the message needs
  // both.
  const std::uint32_t copy = change.Focus;
  std::string done = RecordLabel(db.Recs, copy) + " is a copy of " + RecordLabel(db.Recs, record);
  if (db.TextLink[copy] != kNoRecord) done += ", with " + TextLabel(db, db.TextLink[copy]);
  return SaveAndReport(ctx, session, [&] { ctx.out << done << "\n"; });
}

int AddCommand(ToolContext& ctx, const AddOptions& options) {
  std::uint32_t kind = 0;
  // Parsed before the session exists, so a wrong category is refused without opening the data base
  // for editing.
  Status status = ParseCategory(options.Category, &kind);
  if (!status.ok()) return ReportError(ctx, status);
  EditingSession session(ctx.fs);
  status = OpenSession(session, LoadMode::kEdit);
  std::string name;
  if (status.ok()) status = NewObjectName(session.Db(), options.Name, &name);
  SessionChange change;
  if (status.ok()) status = session.Add(kind, name, &change);
  if (!status.ok()) return ReportError(ctx, status);
  const std::string done = RecordLabel(session.Db().Recs, change.Focus) + " of category " +
                           std::to_string(kind) + " was added";
  return SaveAndReport(ctx, session, [&] { ctx.out << done << "\n"; });
}

int RenameCommand(ToolContext& ctx, const RenameOptions& options) {
  EditingSession session(ctx.fs);
  Status status = OpenSession(session, LoadMode::kEdit);
  std::uint32_t record = 0;
  if (status.ok()) status = FindRecord(session.Db(), options.Record, &record);
  std::string name;
  // Only the encoding is converted here; unlike copy and add, this command does not go through
  // NewObjectName.
  if (status.ok()) status = Utf8ToCp1251(options.Name, &name).Within(Message::Plain("the name"));
  std::string old_label;
  SessionChange change;
  if (status.ok()) {
    // Taken before Rename, since the record's label afterwards would show the new name.
    old_label = RecordLabel(session.Db().Recs, record);
    status = session.Rename(record, name, &change);
  }
  if (!status.ok()) return ReportError(ctx, status);
  const DataBase& db = session.Db();
  // The new name is read back from the record, so the message shows what is stored and not what
  // was typed.
  std::string done = old_label + " is now " + Quoted(NameUtf8(db.Recs[record]));
  if (db.TextLink[record] != kNoRecord) done += ", with " + TextLabel(db, db.TextLink[record]);
  return SaveAndReport(ctx, session, [&] { ctx.out << done << "\n"; });
}

int DeleteCommand(ToolContext& ctx, const DeleteOptions& options) {
  EditingSession session(ctx.fs);
  // A dry run only reads, and holds no lock but a reader's.
  Status status = OpenSession(session, options.DryRun ? LoadMode::kRead : LoadMode::kEdit);
  std::uint32_t record = 0;
  if (status.ok()) status = FindRecord(session.Db(), options.Record, &record);
  DeletedObject plan;
  // The plan is made for a dry run and a real one alike, so both describe the same removal.
  if (status.ok()) status = PlanDeleteObject(session.Db(), record, &plan);
  if (!status.ok()) return ReportError(ctx, status);

  const DataBase& db = session.Db();
  // The text is completed before Delete, while the record and its text record can still be looked
  // up by these numbers.
  std::string done = RecordLabel(db.Recs, record);
  const std::uint32_t linked = db.TextLink[record];
  // There are three cases: the text record goes with the object, it stays because others link to
  // it, or the object has none and nothing is added.
  if (plan.text_record != kNoRecord) {
    done += " and its " + TextLabel(db, plan.text_record);
  } else if (linked != kNoRecord) {
    done += " (its " + TextLabel(db, linked) + " stays: other objects link to it)";
  }
  // Returns before Delete and SaveAndReport, which a session opened with kRead must not reach.
  if (options.DryRun) {
    ctx.out << "would remove " << done << "\n";
    return kExitOk;
  }
  SessionChange change;
  status = session.Delete(record, &change);
  if (!status.ok()) return ReportError(ctx, status);
  return SaveAndReport(ctx, session, [&] { ctx.out << "removed " << done << "\n"; });
}

}  // namespace dbe
