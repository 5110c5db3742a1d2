// `dbtool add-field` and `dbtool remove-field`: a field line added to or
// removed from an object (or every object that --where picks), written back
// and saved as `set` does, through the editing session. The object keeps its
// name, and so its game texts, whatever lines it gains or loses.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "tool/tool_context.h"

namespace dbe {

struct AddFieldOptions {
  std::string Record;      // a record number or an exact object name; none with Where
  std::string Assignment;  // NAME=VALUE: a name of the dictionary and the value text
  // Before this line (numbered from 0); at the end without it. Not with Where.
  std::optional<std::size_t> At;
  // Store a number field's value by the window's rule even when the text is
  // not wholly a number, as `set --as-window` does.
  bool AsWindow = false;
  std::vector<std::string> Where;  // as `set --where`
  std::optional<std::string> Category;
  bool DryRun = false;
};

// Adds one line of the named field with the value, checked by `set`'s rule.
// An unknown name, a name the dictionary gives several fields, a field
// without a value form, a value not of the field's type or a line past the
// end is refused (status 2) and nothing changes. With Where, the line goes
// at the end of every picked object that has no line of the name; those
// that have one are skipped and told on the error stream. With Where or
// DryRun each added line is printed: record, line, field, value,
// tab-separated.
int AddFieldCommand(ToolContext& ctx, const AddFieldOptions& options);

struct RemoveFieldOptions {
  std::string Record;      // a record number or an exact object name; none with Where
  std::string Target;      // NAME, NAME#K or #LINE, as `set` names lines
  bool EveryLine = false;  // a NAME on several lines removes all of them
  std::vector<std::string> Where;
  std::optional<std::string> Category;
  bool DryRun = false;
};

// Removes the named line (or lines). A missing line, or a NAME on several
// lines without EveryLine, is refused (status 2) and nothing changes. With
// Where, the objects without the line are skipped and told on the error
// stream. With Where or DryRun each removed line is printed: record, line,
// field, value, tab-separated.
int RemoveFieldCommand(ToolContext& ctx, const RemoveFieldOptions& options);

}  // namespace dbe
