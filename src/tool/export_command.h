// `dbtool export`: the whole data base as JSON (export_format.h), or its
// objects as a CSV table for spreadsheets.
#pragma once

#include <string>

#include "tool/tool_context.h"

namespace dbe {

struct ExportOptions {
  std::string Format = "json";  // "json" or "csv"
  std::string Output;           // a file; "" or "-" for the standard output
};

int ExportCommand(ToolContext& ctx, const ExportOptions& options);

}  // namespace dbe
