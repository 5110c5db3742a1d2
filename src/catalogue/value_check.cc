#include "catalogue/value_check.h"

#include "catalogue/float_text.h"
#include "catalogue/int_text.h"
#include "db/field_list.h"

namespace dbe {

ValueCheck CheckValueText(std::uint32_t value_type, std::string_view text) {
  ValueCheck check;
  switch (value_type) {
    case kIntValue:
      if (!IsValidIntText(text)) {
        check.exact = false;
        // A field keeps the low 32 bits of what is read.
        check.stored_text = FormatIntValue(static_cast<std::uint32_t>(ParseIntValue(text)));
      }
      break;
    case kFloatValue:
      if (!IsValidFloatText(text)) {
        check.exact = false;
        check.stored_text = FormatFloatValue(ParseFloatValue(text));
      }
      break;
    default:
      break;
  }
  return check;
}

}  // namespace dbe
