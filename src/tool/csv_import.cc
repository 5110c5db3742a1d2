/*
 * Turns an edited table into one write of the editing session. The table is compared with the
 * loaded data base to get a list of changed cells, neighbouring changes of the same record are
 * gathered into one draft, and the drafts are written together. An error in any of these steps
 * returns before the save.
 */
#include "tool/csv_import.h"

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "catalogue/editing_session.h"
#include "tool/csv_table_changes.h"
#include "tool/database_access.h"

namespace dbe {
namespace {

void PrintChanges(ToolContext& ctx, const std::vector<CsvCellChange>& changes) {
  std::string text;
  for (const CsvCellChange& change : changes) {
    const CsvShownChange& shown = change.Shown;
    text += std::to_string(shown.Record) + "\t" + shown.Field + "\t" + shown.Before + "\t" +
            shown.After + "\n";
  }
  ctx.out << text;
}

// The drafts of the changed objects, each shown as the window shows it and
// edited in the changed lines only.
Status MakeDrafts(const EditingSession& session, const std::vector<CsvCellChange>& changes,
                  std::vector<ObjectDraft>* drafts) {
  const TGXFieldList& fields = session.Db().FieldList;
  for (const CsvCellChange& change : changes) {
    // Only the last draft is looked at, so changes of one object share a draft when they follow
    // each other: records 5, 5, 9 make two drafts.
    if (drafts->empty() || drafts->back().Record != change.Shown.Record) {
      drafts->emplace_back();
      DBE_RETURN_IF_ERROR(session.Show(change.Shown.Record, &drafts->back()));
      drafts->back().OnlyChangedLines = true;
    }
    ObjectDraft& draft = drafts->back();
    switch (change.What) {
      case CsvCellChange::Target::kLine:
        DBE_RETURN_IF_ERROR(SetLineValue(draft, fields, change.Line, change.Value));
        break;
      case CsvCellChange::Target::kGameName:
        draft.GameName = change.Value;
        break;
      case CsvCellChange::Target::kGameDescription:
        draft.GameDescription = change.Value;
        break;
    }
  }
  return Status::Ok();
}

}  // namespace

int CsvImportCommand(ToolContext& ctx, const ImportOptions& options) {
  // The table is read a piece at a time, never held whole.
  std::unique_ptr<SequentialFile> file;
  // Opened before the session, so that a file that cannot be opened is reported without loading
  // the data base.
  Status status = ctx.fs.NewSequentialFile(options.File, &file);
  if (!status.ok()) return ReportError(ctx, status);

  EditingSession session(ctx.fs);
  status = OpenSession(session, options.DryRun ? LoadMode::kRead : LoadMode::kEdit);
  if (!status.ok()) return ReportError(ctx, status);

  std::vector<CsvCellChange> changes;
  {
    // The reader is built on the file, so its scope ends before the file is released below.
    CsvReader table(*file);
    status = ReadCsvChanges(session.Db(), table, options.AsWindow, &changes);
  }
  if (!status.ok()) return ReportError(ctx, status.Within(Message::Plain(options.File)));
  file.reset();
  if (changes.empty()) {
    ctx.out << "nothing to change: the table holds what the data base holds\n";
    return kExitOk;
  }

  // A dry run writes in memory too, so that it fails where the import would.
  SessionChange change;
  std::vector<ObjectDraft> drafts;
  status = MakeDrafts(session, changes, &drafts);
  // Runs only if every draft was made, so one value that cannot be set stops all the changes, not
  // just its own.
  if (status.ok()) status = session.WriteAll(&drafts, &change);
  if (!status.ok()) return ReportError(ctx, status);
  if (options.DryRun) {
    PrintChanges(ctx, changes);
    return kExitOk;
  }
  // The lambda holds ctx and changes by reference; both outlive the call.
  return SaveAndReport(ctx, session, [&] { PrintChanges(ctx, changes); });
}

}  // namespace dbe
