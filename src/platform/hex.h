// Bytes as hexadecimal digits and back: the one hex codec of the program.
// Written upper case, two digits a byte; read in either case.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace dbe {

// The digit of a value from 0 to 15.
inline constexpr char kHexDigits[] = "0123456789ABCDEF";

// Appends two digits a byte, with `separator` before every byte when it is
// not NUL ("0A 0B" is AppendHex(bytes, out, ' ') after a leading tag).
void AppendHex(std::span<const std::uint8_t> bytes, std::string* out, char separator = '\0');

// Reads such digits (without separators); false for an odd count or a
// non-digit.
bool ParseHex(std::string_view hex, std::vector<std::uint8_t>* bytes);
// The same into bytes, which the digits must fill exactly (and which hold
// anything after a false).
bool ParseHex(std::string_view hex, std::span<std::uint8_t> bytes);

}  // namespace dbe
