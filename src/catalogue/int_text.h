// The text form of integer field values: unsigned decimal out, and a lenient
// reader in that also takes a sign and hexadecimal ("$1F", "x1F", "0x1F").
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace dbe {

// The decimal digits of the value: no sign, no leading zeros, no separators.
std::string FormatIntValue(std::uint32_t value);

// The longest text: 4294967295.
constexpr std::size_t kMaxIntTextSize = 10;

// Writes the same text into out (room for kMaxIntTextSize bytes) and
// returns its length. For writers of many values.
std::size_t WriteIntValue(std::uint32_t value, char* out);

// Reads the number at the start of the text: leading spaces (only ' '), an
// optional sign, an optional hexadecimal prefix, then digits up to the first
// character that is not a digit of the base. Gives 0 when no digit is read;
// never fails. Digits are accumulated modulo 2^64 and the sign applied after,
// so a number past the signed 64-bit range wraps instead of overflowing; the
// low 32 bits, which is what a field keeps, are then still the text's value
// modulo 2^32.
std::int64_t ParseIntValue(std::string_view text);

// True when the whole text is a number of the form above (at least one digit,
// nothing but spaces after the digits) whose value a 32-bit field holds as written: from
// -2^31 to 2^32 - 1. ParseIntValue reads other texts too, by its rule, but
// their value is not what the text says.
bool IsValidIntText(std::string_view text);

}  // namespace dbe
