// `dbtool diff`: what changed from another data base (OTHER) to the folder's
// own: the objects added, removed and changed, and for each changed object
// its fields and game texts, before (in OTHER) and after (here).
//
// Objects are matched by name: the k-th object of a name here with the k-th
// object of that name in OTHER. Fields are matched alike by Id. Output, one
// object a line, tab-separated, with the changes of a changed object on the
// lines below it, each starting with a tab:
//   added    RECORD  CATEGORY  NAME
//   removed  RECORD  CATEGORY  NAME        (RECORD as in OTHER)
//   changed  RECORD  CATEGORY  NAME
//       Урон: 10 -> 12         a field, its value before and after
//       + Масса: 1.50000000    a field only here
//       - Цена: 100            a field only in OTHER
//       game name: old -> new
// Values are the value texts of the display lines (their bytes in hex when
// the texts are the same); control characters in them are written \n, \r, \t.
#pragma once

#include <string>

#include "tool/tool_context.h"

namespace dbe {

struct DiffOptions {
  // A data-base folder (its own dictionary is used), or a rollback archive
  // (read into a temporary folder, removed afterwards; the folder's
  // dictionary is used). Relative to the data-base folder.
  std::string Other;
};

// kExitOk when nothing differs, kExitFindings when something does.
int DiffCommand(ToolContext& ctx, const DiffOptions& options);

}  // namespace dbe
