#include "catalogue/value_check.h"

#include <bit>
#include <charconv>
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
    default:
      break;
  }
  return check;
}

bool ReadExactNumber(std::uint32_t value_type, std::string_view text, std::uint32_t* bits) {
  switch (value_type) {
    case kIntValue: {
      std::uint32_t number = 0;
      const char* const end = text.data() + text.size();
      const std::from_chars_result read = std::from_chars(text.data(), end, number);
      if (read.ec != std::errc() || read.ptr != end) return false;
      *bits = number;
      return true;
    }
    case kFloatValue: {
      const float number = ParseFloatValue(text);
      // The reader gives 0 or the largest float for a text that is no such
      // number; only then need the text be looked at again.
      if ((number == 0 || std::fabs(number) == std::numeric_limits<float>::max()) &&
          !IsValidFloatText(text)) {
        return false;
      }
      *bits = std::bit_cast<std::uint32_t>(number);
      return true;
    }
    default:
      return false;
  }
}

bool FloatTextIsExact(float value) {
  constexpr float kSurelyExactFrom = 0.125f;
  constexpr float kShortTextFrom = 0x1p120f;
  const float magnitude = std::fabs(value);
  if (magnitude >= kSurelyExactFrom && magnitude < kShortTextFrom) return true;
  const float back = ParseFloatValue(FormatFloatValue(value));
  return std::bit_cast<std::uint32_t>(back) == std::bit_cast<std::uint32_t>(value);
}

}  // namespace dbe
