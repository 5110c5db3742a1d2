#include "platform/hex.h"

#include <array>

namespace dbe {
namespace {

// The value of each character as a hexadecimal digit, 0xFF for the others:
// a table, as the digits of random bytes would defeat any branch.
constexpr std::array<std::uint8_t, 256> kHexDigitValues = [] {
  std::array<std::uint8_t, 256> values{};
  values.fill(0xFF);
  for (int c = '0'; c <= '9'; ++c) {
    values[static_cast<std::size_t>(c)] = static_cast<std::uint8_t>(c - '0');
  }
  for (int c = 'A'; c <= 'F'; ++c) {
    values[static_cast<std::size_t>(c)] = static_cast<std::uint8_t>(c - 'A' + 10);
    values[static_cast<std::size_t>(c - 'A' + 'a')] = static_cast<std::uint8_t>(c - 'A' + 10);
  }
  return values;
}();

}  // namespace

void AppendHex(std::span<const std::uint8_t> bytes, std::string* out, char separator) {
  const std::size_t per_byte = separator == '\0' ? 2 : 3;
  const std::size_t at = out->size();
  out->resize(at + per_byte * bytes.size());
  char* p = out->data() + at;
  for (const std::uint8_t b : bytes) {
    if (separator != '\0') *p++ = separator;
    *p++ = kHexDigits[b >> 4];
    *p++ = kHexDigits[b & 0xF];
  }
}

bool ParseHex(std::string_view hex, std::vector<std::uint8_t>* bytes) {
  if (hex.size() % 2 != 0) return false;
  bytes->resize(hex.size() / 2);
  return ParseHex(hex, std::span<std::uint8_t>(*bytes));
}

bool ParseHex(std::string_view hex, std::span<std::uint8_t> bytes) {
  if (hex.size() != 2 * bytes.size()) return false;
  unsigned seen = 0;  // the values of all digits or'ed: 0xFF among them for a non-digit
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const unsigned high = kHexDigitValues[static_cast<std::uint8_t>(hex[2 * i])];
    const unsigned low = kHexDigitValues[static_cast<std::uint8_t>(hex[2 * i + 1])];
    seen |= high | low;
    bytes[i] = static_cast<std::uint8_t>(high << 4 | low);
  }
  return seen < 16;
}

}  // namespace dbe
