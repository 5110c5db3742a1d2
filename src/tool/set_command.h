// `dbtool set`: changes value texts of one object and writes it back and
// saves, exactly as the window's "Запись в БД" followed by "Сохранить": every
// display line is stored again (not only the changed ones), the object and
// its text record are appended to the images, and the save replaces the four
// files together, so that a crash leaves the old data base or the new one.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "tool/tool_context.h"

namespace dbe {

struct SetOptions {
  std::string Record;  // a record number or an exact object name
  // "NAME=VALUE" (the field's name, which must name one line) or
  // "#LINE=VALUE" (the line's number, from 0). The name or number ends at
  // the first "="; the value is everything after it.
  std::vector<std::string> Assignments;
  std::optional<std::string> GameName;
  std::optional<std::string> GameDescription;
  // Store a number field's value by the window's rule even when the text is
  // not wholly a number ("12x" as 12, "abc" as 0).
  bool AsWindow = false;
};

// Checks every assignment before anything is written: an unknown field
// name, a name on several lines, a line out of range or given twice, a field
// the window cannot edit (shown as bytes), a value that Windows-1251 cannot
// hold, a number field's value that is not wholly a number of its type
// (unless AsWindow), or a game text for an object without one is an error,
// and nothing on disk changes.
int SetCommand(ToolContext& ctx, const SetOptions& options);

}  // namespace dbe
