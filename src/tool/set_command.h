// `dbtool set`: changes value texts of one object and writes it back and
// saves, exactly as the window's "Запись в БД" followed by "Сохранить": every
// display line is stored again (not only the changed ones), the object and
// its text record are written back through the editing session, and the
// save replaces the four files together, so that a crash leaves the old
// data base or the new one.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "tool/tool_context.h"

namespace dbe {

struct SetOptions {
  std::string Record;  // a record number or an exact object name; none with Where
  // "NAME=VALUE" (the field's name, which must name one line unless
  // EveryLine), "NAME#K=VALUE" (the K-th line of that name, from 1) or
  // "#LINE=VALUE" (the line's number, from 0). The left side ends at the
  // first "="; the value is everything after it.
  std::vector<std::string> Assignments;
  std::optional<std::string> GameName;
  std::optional<std::string> GameDescription;
  // Store a number field's value by the window's rule even when the text is
  // not wholly a number ("12x" as 12, "abc" as 0).
  bool AsWindow = false;
  // A NAME on several lines sets every one of them.
  bool EveryLine = false;
  // Conditions "FIELD OP VALUE" that pick the objects to change, all of them
  // holding, within Category when it is given; then Record is not given.
  std::vector<std::string> Where;
  std::optional<std::string> Category;
  // Print what would change and write nothing.
  bool DryRun = false;
};

// Checks every assignment before anything is written: an unknown field
// name, a name on several lines (without EveryLine), a line out of range or
// given twice, a field the window cannot edit (shown as bytes), a value that
// Windows-1251 cannot hold, a number field's value that is not wholly a
// number of its type (unless AsWindow), or a game text for an object without
// one is an error, and nothing on disk changes; so is an object without a
// line an assignment names. With Where, the same assignments go to every
// object that the conditions pick, in one save: an object without a line an
// assignment names (no line of the name, or no K-th) is skipped and told on
// the error stream; any other error (naming the object) writes nothing; no
// object picked, or every one skipped, is status 1. With Where or DryRun the
// changes are printed, one line each: record, field, old value, new value,
// tab-separated.
int SetCommand(ToolContext& ctx, const SetOptions& options);

}  // namespace dbe
