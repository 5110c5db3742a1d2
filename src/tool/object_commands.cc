#include "tool/object_commands.h"

#include "catalogue/object_edits.h"
#include "platform/cp1251.h"
#include "platform/quoted_text.h"
#include "tool/database_access.h"
#include "tool/window_texts.h"

namespace dbe {
namespace {

std::string TextLabel(const DataBase& db, std::uint32_t text) {
  return "text record " + std::to_string(text) + " " + Quoted(NameUtf8(db.QuestRecs[text]));
}

// Saves, then prints what was done and the window's message.
int SaveAndReport(ToolContext& ctx, DataBase& db, const std::string& done) {
  const Status status = SaveAndReload(db);
  if (!status.ok()) return ReportError(ctx, status);
  ctx.out << done << "\n" << kDataSavedText << "\n";
  return kExitOk;
}

}  // namespace

int CopyCommand(ToolContext& ctx, const CopyOptions& options) {
  DataBase db(ctx.fs);
  Status status = OpenDataBase(db);
  std::uint32_t record = 0;
  if (status.ok()) status = FindRecord(db, options.Record, &record);
  std::string name;
  if (status.ok()) status = NewObjectName(db, options.Name, &name);
  std::optional<std::string> game_name;
  if (status.ok() && options.GameName) {
    game_name.emplace();
    status = Utf8ToCp1251(*options.GameName, &*game_name).Within("the game name");
  }
  std::uint32_t copy = 0;
  if (status.ok()) status = CopyObject(db, record, name, game_name, &copy);
  if (!status.ok()) return ReportError(ctx, status);
  std::string done = RecordLabel(db.Recs, copy) + " is a copy of " + RecordLabel(db.Recs, record);
  if (db.TextLink[copy] != kNoRecord) done += ", with " + TextLabel(db, db.TextLink[copy]);
  return SaveAndReport(ctx, db, done);
}

int AddCommand(ToolContext& ctx, const AddOptions& options) {
  std::uint32_t kind = 0;
  Status status = ParseCategory(options.Category, &kind);
  if (!status.ok()) return ReportError(ctx, status);
  DataBase db(ctx.fs);
  status = OpenDataBase(db);
  std::string name;
  if (status.ok()) status = NewObjectName(db, options.Name, &name);
  std::uint32_t added = 0;
  if (status.ok()) status = AddObject(db, kind, name, &added);
  if (!status.ok()) return ReportError(ctx, status);
  return SaveAndReport(ctx, db,
                       RecordLabel(db.Recs, added) + " of category " + std::to_string(kind) +
                           " was added");
}

int RenameCommand(ToolContext& ctx, const RenameOptions& options) {
  DataBase db(ctx.fs);
  Status status = OpenDataBase(db);
  std::uint32_t record = 0;
  if (status.ok()) status = FindRecord(db, options.Record, &record);
  std::string name;
  if (status.ok()) status = Utf8ToCp1251(options.Name, &name).Within("the name");
  std::string old_label;
  if (status.ok()) {
    old_label = RecordLabel(db.Recs, record);
    status = RenameObject(db, record, name);
  }
  if (!status.ok()) return ReportError(ctx, status);
  std::string done = old_label + " is now " + Quoted(NameUtf8(db.Recs[record]));
  if (db.TextLink[record] != kNoRecord) done += ", with " + TextLabel(db, db.TextLink[record]);
  return SaveAndReport(ctx, db, done);
}

int DeleteCommand(ToolContext& ctx, const DeleteOptions& options) {
  DataBase db(ctx.fs);
  Status status = OpenDataBase(db);
  std::uint32_t record = 0;
  if (status.ok()) status = FindRecord(db, options.Record, &record);
  DeletedObject plan;
  if (status.ok()) status = PlanDeleteObject(db, record, &plan);
  if (!status.ok()) return ReportError(ctx, status);

  std::string done = RecordLabel(db.Recs, record);
  const std::uint32_t linked = db.TextLink[record];
  if (plan.text_record != kNoRecord) {
    done += " and its " + TextLabel(db, plan.text_record);
  } else if (linked != kNoRecord) {
    done += " (its " + TextLabel(db, linked) + " stays: other objects link to it)";
  }
  if (options.DryRun) {
    ctx.out << "would remove " << done << "\n";
    return kExitOk;
  }
  status = DeleteObject(db, record, &plan);
  if (!status.ok()) return ReportError(ctx, status);
  return SaveAndReport(ctx, db, "removed " + done);
}

}  // namespace dbe
