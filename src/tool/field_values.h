// The parts of a display line that the tool needs one at a time: the field's
// name, its value text, and which form the value takes. The display line
// itself (FieldLine of the catalogue) is name + ": " + value text; these
// functions follow the catalogue's rules for it, so that the tool shows,
// exports and compares exactly what the window shows.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue/value_check.h"
#include "catalogue/value_forms.h"
#include "db/field_list.h"
#include "db/object_record.h"
#include "platform/hex.h"

namespace dbe {

// The name part of the field's display line (Windows-1251): the dictionary
// name, or "#" and the Id for a field the dictionary does not describe.
std::string FieldName(const TData& field, const TGXFieldList& fields);
std::string FieldName(const FieldView& field, const TGXFieldList& fields);

}  // namespace dbe
