// The text form of float field values: fixed point with 8 decimals, digits
// as arithmetic in the 80-bit extended type gives them, and the reader of
// such texts.
//
// Written texts are at least 10 characters: "1.50000000", "-0.00000000",
// "1234567.00000000"; magnitudes of 2^120 and more take the scientific form
// " 3.4E+0038" (space or "-", two digits, a 4-digit exponent); "       Nan",
// "      +Inf" and "      -Inf" for the values that are no numbers.
//
// Read texts: spaces, an optional sign, digits with an optional "." (digits
// may be missing on either side of it), an optional exponent ("E" or "e", an
// optional sign, at least one digit), and nothing after but spaces. The
// decimal separator is "." whatever the process's locale.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace dbe {

// The longest text: "-", 37 integer digits (just below 2^120), "." and 8
// decimals.
constexpr std::size_t kMaxFloatTextSize = 47;

// Writes the text of the value into out (kMaxFloatTextSize bytes at least, no
// terminating NUL) and returns its length. For writers of many values.
std::size_t WriteFloatValue(float value, char* out);

std::string FormatFloatValue(float value);

// The float nearest to the text's value; a value too small for a float gives
// 0 (with the text's sign) or the nearest subnormal. Never fails:
//  - a text that is not a number of the form above (empty, "abc", "Nan",
//    "+Inf", "1,5", "2x", "1e") gives 0;
//  - a number beyond the largest float gives the largest float of its sign,
//    the nearest value a field can hold.
// IsValidFloatText tells these cases apart from a number read as written.
float ParseFloatValue(std::string_view text);

// What the value's text reads back as, ParseFloatValue(FormatFloatValue(
// value)), without the text where that is the value itself: a write stores
// every line of an object again, most of them as they were.
float FloatValueAgain(float value);

// True when the text is a number of the form above whose magnitude a float
// can hold (one that underflows to 0 counts; one that needs an infinity does
// not). ParseFloatValue gives the value of exactly these texts.
bool IsValidFloatText(std::string_view text);

}  // namespace dbe
