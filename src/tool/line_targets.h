// The lines of an object that a command line names: "NAME" (the lines of
// that field name), "NAME#K" (the K-th line of that name, counted from 1
// among them) or "#LINE" (the line's number, from 0, as `show --numbered`
// prints it). `set` and `remove-field` name lines by this one rule.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "db/field_list.h"
#include "db/object_record.h"
#include "platform/status.h"

namespace dbe {

struct LineTarget {
  std::string Given;          // as written, UTF-8, for messages
  std::string Name;           // the field name, Windows-1251; empty for "#LINE"
  std::uint32_t Ordinal = 0;  // K of "NAME#K"; 0 for a bare NAME
  std::size_t Line = 0;       // of "#LINE"
  std::vector<bool> Ids;      // [Id]: the dictionary gives Id the name
  bool ByNumber() const { return Name.empty(); }
};

// Reads a target. A name must be one of the dictionary's, so that a typing
// slip is an error and not an object that lacks the field; a dictionary name
// that itself ends in "#K" is taken as that name.
Status ParseLineTarget(std::string_view utf8, const TGXFieldList& fields, LineTarget* target);

// The lines of `object` that the target names, in order. None (and ok) when
// the object has no line of the name, or no K-th one: a command over many
// objects skips such an object. Errors: a line number past the last line; a
// bare name on several lines unless every_line. The refusal of a repeated
// name names its lines and suggests "#LINE", "NAME#K" and --every-line, each
// followed by `value_suffix` ("=VALUE" for set).
Status FindTargetLines(const TGXObject& object, const LineTarget& target, bool every_line,
                       std::string_view value_suffix, std::vector<std::size_t>* lines);
// The same of fields where they lie.
Status FindTargetLines(const std::vector<FieldView>& fields, const LineTarget& target,
                       bool every_line, std::string_view value_suffix,
                       std::vector<std::size_t>* lines);

// The refusal for an object of which FindTargetLines found no line: it has
// no field of the name, or fewer lines of it than K.
Status MissingLineError(const TGXObject& object, const LineTarget& target);
Status MissingLineError(const std::vector<FieldView>& fields, const LineTarget& target);

}  // namespace dbe
