/*
 * Checks two rules about number texts. ReadExactNumber runs over a table of texts and value types
 * and has to give the exact bits or refuse. FloatTextIsExact is compared with a real round trip,
 * in which FormatFloatValue makes the text and ParseFloatValue reads it back, first on random bit
 * patterns and then on the floats next to two bounds.
 */
#include "catalogue/value_check.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <random>

#include "catalogue/float_text.h"
#include "db/field_list.h"

namespace dbe {
namespace {

// A number read strictly is exactly the value its text says, or refused:
// the lenient readers' other texts (signs, hexadecimal, trailing letters,
// commas) are not numbers here.
TEST(ReadExactNumberTest, TakesOnlyTextsThatAreExactlyANumberOfTheType) {
  const struct {
    std::uint32_t type;
    const char* text;
    bool read;
    std::uint32_t bits;
  } kCases[] = {
      {kIntValue, "0", true, 0},
      {kIntValue, "007", true, 7},
      {kIntValue, "00000000004294967295", true, 0xFFFFFFFF},
      {kIntValue, "4294967296", false, 0},
      {kIntValue, "-1", false, 0},
      {kIntValue, "+7", false, 0},
      {kIntValue, "0x10", false, 0},
      {kIntValue, "$1F", false, 0},
      {kIntValue, " 7", false, 0},
      {kIntValue, "7 ", false, 0},
      {kIntValue, "12:4", false, 0},
      {kIntValue, "", false, 0},
      {kFloatValue, "1.50000000", true, 0x3FC00000},
      {kFloatValue, " 1.5 ", true, 0x3FC00000},
      {kFloatValue, "1e3", true, 0x447A0000},
      {kFloatValue, "-0", true, 0x80000000},
      {kFloatValue, "0", true, 0},
      {kFloatValue, "1e-60", true, 0},  // underflows to 0, a value a float holds
      {kFloatValue, "3.4028234663852886e38", true, 0x7F7FFFFF},
      {kFloatValue, "1e99", false, 0},
      {kFloatValue, "1,5", false, 0},
      {kFloatValue, "Nan", false, 0},
      {kFloatValue, "", false, 0},
      {kTextValue, "7", false, 0},
      {3, "7", false, 0},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(std::string(c.text) + " as type " + std::to_string(c.type));
    // A pattern that no row expects, so that a refused text can be seen to leave the output
    // untouched.
    std::uint32_t bits = 0xDEADBEEF;
    EXPECT_EQ(ReadExactNumber(c.type, c.text, &bits), c.read);
    EXPECT_EQ(bits, c.read ? c.bits : 0xDEADBEEF);
  }
}

TEST(FloatTextIsExactTest, FloatsThatNeedTheirBytesAreFound) {
  std::mt19937 random(7);
  int inexact = 0;
  for (int k = 0; k < 200000; ++k) {
    const float value = std::bit_cast<float>(static_cast<std::uint32_t>(random()));
    // Bits are compared because == on floats would call a NaN different from itself and -0 equal
    // to 0.
    const bool exact = std::bit_cast<std::uint32_t>(ParseFloatValue(FormatFloatValue(value))) ==
                       std::bit_cast<std::uint32_t>(value);
    ASSERT_EQ(FloatTextIsExact(value), exact) << value;
    inexact += !exact;
  }
  // Shows that the random patterns reach the answer false often, not just the answer true.
  EXPECT_GT(inexact, 1000);
  // Around the bounds of the cases decided without a trial.
  for (const float bound : {0.125f, 0x1p120f}) {
    float value = bound;
    // Goes 1000 floats down from the bound, so that the 2000 steps up cover both sides of it and
    // the bound itself.
    for (int k = 0; k < 1000; ++k) value = std::nextafter(value, 0.0f);
    for (int k = 0; k < 2000; ++k, value = std::nextafter(value, 1e38f)) {
      for (const float v : {value, -value}) {
        EXPECT_EQ(FloatTextIsExact(v),
                  std::bit_cast<std::uint32_t>(ParseFloatValue(FormatFloatValue(v))) ==
                      std::bit_cast<std::uint32_t>(v));
      }
    }
  }
}

}  // namespace
}  // namespace dbe
