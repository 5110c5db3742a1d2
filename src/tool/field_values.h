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

#include "catalogue/value_forms.h"
#include "db/field_list.h"
#include "db/object_record.h"
#include "platform/hex.h"

namespace dbe {

// The name part of the field's display line (Windows-1251): the dictionary
// name, or "#" and the Id for a field the dictionary does not describe.
std::string FieldName(const TData& field, const TGXFieldList& fields);

// True when storing the value text again (StoreLineValue into a field of the
// same Id) gives back exactly the field's bytes: a text of one trailing NUL,
// an integer of 4 bytes, a float of 4 bytes whose 8-decimal text reads back
// as the same bits.
bool ValueTextIsExact(const TData& field, const TGXFieldList& fields);

// Whether the 8-decimal text of a float reads back as the same float. Most
// do without a trial: from 0.125 on, the text's rounding error (at most half
// of 1e-8) is below half the distance to the next float, so the nearest
// float to the text is the value itself; at 2^120 and above the text keeps
// only two digits. Others are written and read back.
bool FloatTextIsExact(float value);

// A text record's field as a text value (its bytes up to the first NUL), and
// whether that text with one NUL is exactly its bytes.
bool TextValueIsExact(const TData& field);
bool TextValueIsExact(std::span<const std::uint8_t> bytes);

}  // namespace dbe
