// `dbtool diff`: every difference from another data base (OTHER) to the
// folder's own, for objects and text records alike (how records pair up is
// in catalogue/database_diff.h). Output, one record a line, tab-separated,
// with the changes of a changed record on the lines below it, each starting
// with a tab:
//   added    RECORD  CATEGORY  NAME
//   removed  RECORD  CATEGORY  NAME        (RECORD as in OTHER)
//   changed  RECORD  CATEGORY  NAME  [(record N there)]
//   renamed  RECORD  CATEGORY  NAME  (was OLD[, record N])
//   moved    RECORD  CATEGORY  NAME  (record N there)
//       Урон: 10 -> 12         a field line, its value before and after
//       + Масса: 1.50000000    a line only here
//       - Цена: 100            a line only in OTHER
//       game name: old -> new
//       category: 9 -> 10, moved in the index, the lines are in another order
// then "text added", "text removed", "text changed", "text renamed" and
// "text moved" lines for the text records that no object reaches, or that
// moved. Values are the value texts of the display lines (their bytes in hex
// when the texts are the same); control characters in them are written \n,
// \r, \t.
//
// With a patch file, the changes are written there instead (patch_file.h).
#pragma once

#include <string>

#include "tool/tool_context.h"

namespace dbe {

struct DiffOptions {
  // A data-base folder (its own dictionary is used), or a rollback archive
  // (read into a temporary folder, removed afterwards; the folder's
  // dictionary is used). Relative to the data-base folder.
  std::string Other;
  // Where to write the changes from OTHER to this data base as a patch
  // ("-": the standard output); empty: list them.
  std::string Patch;
};

// kExitOk when nothing differs, kExitFindings when something does; with a
// patch, kExitOk once it is written.
int DiffCommand(ToolContext& ctx, const DiffOptions& options);

}  // namespace dbe
