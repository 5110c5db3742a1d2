// When a value text is exactly a value of its field's type, both ways: a
// text typed or read for a field that is wholly a number of the type (and if
// it is not, what writing it back would store, so that the user can be asked
// before a typing slip becomes a value), and a value whose text gives it back.
#pragma once

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <system_error>

#include "catalogue/float_text.h"
#include "db/field_list.h"

namespace dbe {

struct ValueCheck {
  // The text is a number of the type as written (always so for texts and for
  // types that are not converted).
  bool exact = true;
  // When not exact: the value the write-back makes of the text, in its own
  // text form ("12" for "12x", "0.00000000" for "1,5").
  std::string stored_text;
};

ValueCheck CheckValueText(std::uint32_t value_type, std::string_view text);

// Reads the value text of an integer or float field strictly, as a file that
// is read as it stands or refused holds it: an integer in decimal digits
// alone, from 0 to 4294967295; a float in the form the float reader takes
// (IsValidFloatText), of a magnitude a float holds. The window's readers take
// other texts too, by their rule (CheckValueText tells those). False, *bits
// left alone, for any other text or type. Inline: an import reads millions.
inline bool ReadExactNumber(std::uint32_t value_type, std::string_view text, std::uint32_t* bits) {
  if (value_type == kIntValue) {
    std::uint32_t number = 0;
    const char* const end = text.data() + text.size();
    const std::from_chars_result read = std::from_chars(text.data(), end, number);
    if (read.ec != std::errc() || read.ptr != end) return false;
    *bits = number;
    return true;
  }
  if (value_type != kFloatValue) return false;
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

// Whether the 8-decimal text of a float reads back as the same float. Most
// do without a trial: from 0.125 on, the text's rounding error (at most half
// of 1e-8) is below half the distance to the next float, so the nearest
// float to the text is the value itself; at 2^120 and above the text keeps
// only two digits. Others are written and read back.
bool FloatTextIsExact(float value);

}  // namespace dbe
