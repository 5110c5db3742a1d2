// `dbtool import --format csv`: a table that `export --format csv` wrote,
// edited in a spreadsheet and saved again, changes the objects of its rows
// (see csv_table_changes.h for how cells are read). Only the changed cells
// are stored, each as `set` stores a value; the other lines of an object
// keep their bytes. All changes are one write of the editing session and
// one save; a table that changes nothing writes nothing, not even the
// same files again.
#pragma once

#include "tool/import_command.h"
#include "tool/tool_context.h"

namespace dbe {

// Any error in the table (naming its line and column) writes nothing.
// With DryRun, or after the save, the changes are printed one a line:
// record, column, old value, new value, tab-separated, as `set` prints them.
int CsvImportCommand(ToolContext& ctx, const ImportOptions& options);

}  // namespace dbe
