/*
 * Checks the format and the output target before it loads the data base, then opens the output and
 * lets the JSON or CSV writer fill the sink. A failure at any step skips the steps after it and
 * ends in an error report.
 */
#include "tool/export_command.h"

#include <vector>

#include "platform/quoted_text.h"
#include "tool/csv_export.h"
#include "tool/database_access.h"
#include "tool/json_export.h"
#include "tool/output_guard.h"
#include "tool/output_sink.h"

namespace dbe {

int ExportCommand(ToolContext& ctx, const ExportOptions& options) {
  if (options.Format != "json" && options.Format != "csv") {
    return ReportError(ctx, "unknown format " + Quoted(options.Format) + ": give json or csv");
  }
  OutputTarget target;
  Status status = FindGuardedTarget(ctx.fs, ctx.folder, options.Output, "the export", &target);
  if (!status.ok()) return ReportError(ctx, status);
  EditingSession session(ctx.fs);
  // JSON holds the records as they are; CSV shows each object's game texts.
  status = OpenSession(session, LoadMode::kRead,
                       options.Format == "csv" ? TextLinks::kBuild : TextLinks::kSkip);
  if (!status.ok()) return ReportError(ctx, status);
  DataBase& db = session.Db();

  std::unique_ptr<OutputSink> sink;
  status = OpenOutput(ctx.fs, target, ctx.out, &sink);
  if (status.ok()) {
    status = options.Format == "json" ? WriteJsonExport(db, *sink) : WriteCsvExport(db, *sink);
  }
  // Finish belongs to the write: its failure is reported like one from the writer, so kExitOk is
  // returned only once it has succeeded.
  if (status.ok()) status = sink->Finish();
  if (!status.ok()) {
    return ReportError(ctx, "the export was not written: " + status.message());
  }
  return kExitOk;
}

}  // namespace dbe
