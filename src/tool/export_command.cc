#include "tool/export_command.h"

#include "tool/cp1251.h"
#include "tool/csv_export.h"
#include "tool/database_access.h"
#include "tool/json_export.h"
#include "tool/output_sink.h"

namespace dbe {

int ExportCommand(ToolContext& ctx, const ExportOptions& options) {
  if (options.Format != "json" && options.Format != "csv") {
    return ReportError(ctx, "unknown format \"" + options.Format + "\": give json or csv");
  }
  DataBase db(ctx.fs);
  // JSON holds the records as they are; CSV shows each object's game texts.
  Status status = OpenDataBase(db, options.Format == "csv" ? TextLinks::kBuild : TextLinks::kSkip);
  if (!status.ok()) return ReportError(ctx, status);

  std::unique_ptr<OutputSink> sink;
  status = OpenOutput(ctx.fs, options.Output, ctx.out, &sink);
  if (status.ok()) {
    status = options.Format == "json" ? WriteJsonExport(db, *sink) : WriteCsvExport(db, *sink);
  }
  if (status.ok()) status = sink->Finish();
  if (!status.ok()) {
    return ReportError(ctx, "the export was not written: " + MessageForTerminal(status.message()));
  }
  return kExitOk;
}

}  // namespace dbe
