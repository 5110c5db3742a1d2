// Value texts as a user may type them, and value bytes as a file may hold
// them: parsing never fails or overflows, and the text forms keep their
// promises.
#include <cstdint>
#include <cstring>
#include <string_view>

#include "catalogue/float_text.h"
#include "catalogue/int_text.h"
#include "support/fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace dbe;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  (void)ParseIntValue(text);
  const float parsed = ParseFloatValue(text);
  if (IsValidFloatText(text)) FUZZ_CHECK(parsed == parsed, "a valid text gave a not-a-number");

  if (size >= 4) {
    std::uint32_t bits;
    std::memcpy(&bits, data, 4);
    const std::string integer = FormatIntValue(bits);
    FUZZ_CHECK(static_cast<std::uint32_t>(ParseIntValue(integer)) == bits,
               "an integer text does not read back");
    float value;
    std::memcpy(&value, data, 4);
    const std::string shown = FormatFloatValue(value);
    FUZZ_CHECK(shown.size() >= 10, "a float text shorter than 10 characters");
    const float again = ParseFloatValue(shown);
    FUZZ_CHECK(again == again, "a float text reads back as a not-a-number");
    // Whole numbers below 2^24 are exact in a float and in its text.
    if (value < 16777216.0f && value > -16777216.0f &&
        value == static_cast<float>(static_cast<std::int32_t>(value))) {
      FUZZ_CHECK(again == value, "a whole number does not read back");
    }
  }
  return 0;
}
