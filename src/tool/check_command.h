// `dbtool check`: an integrity check of the folder's data base. Each finding
// is one line; the last line counts them. Checked: that the data base loads
// at all (the index against the record file, the dictionary), that every
// record consists of whole fields, every object field against the dictionary
// (a known Id; integers and floats of 4 bytes; texts with exactly one NUL, at
// the end), the game texts of text records alike, and the text links (an
// object of a category with game texts and no text record, a text record that
// no object reaches, a linked text record without a name or description field).
#pragma once

#include "tool/tool_context.h"

namespace dbe {

// kExitOk only when there is no finding; kExitFindings otherwise. A check
// that cannot be made (another program holds the folder, a file is missing
// or cannot be read) is no finding: kExitError, with the reason. A data base
// that does not load for what its files hold is one finding.
int CheckCommand(ToolContext& ctx);

}  // namespace dbe
