// `dbtool show`: what the window shows of one object.
#pragma once

#include <string>

#include "tool/tool_context.h"

namespace dbe {

struct ShowOptions {
  std::string Record;  // a record number or an exact object name
  // Each display line begins with its number as #LINE names it: "#0 ".
  bool Numbered = false;
};

// The display lines, one a line; an empty line; the game name; the game
// description (its line ends as "\n"). Without a text record, the window's
// "Нет игрового имени" and "Нет игрового описания".
int ShowCommand(ToolContext& ctx, const ShowOptions& options);

}  // namespace dbe
