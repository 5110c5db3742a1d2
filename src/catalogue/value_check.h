// Whether a value text typed for a field is wholly a number of the field's
// type, and if it is not, the text of what writing it back would store, so
// that the user can be asked before a typing slip becomes a value.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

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

}  // namespace dbe
