/*
 * Checks whether values survive conversion: typed text is validated and, if refused, parsed and
 * formatted again to show what it reads as; a float is formatted and parsed back.
 */
#include "catalogue/value_check.h"

#include <bit>
#include <cmath>
#include <limits>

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
    // Other types are not checked: the result keeps its defaults.
    default:
      break;
  }
  return check;
}

bool FloatTextIsExact(float value) {
  constexpr float kSurelyExactFrom = 0.125f;
  constexpr float kShortTextFrom = 0x1p120f;
  const float magnitude = std::fabs(value);
  // NaN fails both comparisons and so takes the round trip.
  if (magnitude >= kSurelyExactFrom && magnitude < kShortTextFrom) return true;
  const float back = ParseFloatValue(FormatFloatValue(value));
  // Bits are compared because -0.0 equals 0.0 and NaN never equals itself.
  return std::bit_cast<std::uint32_t>(back) == std::bit_cast<std::uint32_t>(value);
}

}  // namespace dbe
