// `dbtool import`: the JSON form of a data base (export_format.h) becomes the
// folder's data base, saved as "Сохранить" saves: the four files are
// replaced together, so that a crash leaves the old data base or the new one.
#pragma once

#include <string>

#include "tool/tool_context.h"

namespace dbe {

struct ImportOptions {
  std::string File;  // relative to the data-base folder
  // "json", or "csv" for a table of export --format csv (csv_import.h),
  // which alone takes the two options below.
  std::string Format = "json";
  bool DryRun = false;    // print what would change and write nothing
  bool AsWindow = false;  // store a number cell by the window's rule
};

// The folder's dictionary gives the value types; the folder's old data base
// need not load (an import can replace a damaged one). A file that is not
// valid JSON or not such a data base, or a value that does not fit its field,
// is an error, and nothing on disk changes.
int ImportCommand(ToolContext& ctx, const ImportOptions& options);

}  // namespace dbe
