#include "catalogue/int_text.h"

#include "catalogue/decimal_digits.h"

namespace dbe {

std::string FormatIntValue(std::uint32_t value) {
  char buffer[kMaxIntTextSize];
  return std::string(buffer, WriteIntValue(value, buffer));
}

std::size_t WriteIntValue(std::uint32_t value, char* out) {
  static_assert(decimal::kMaxDigits == kMaxIntTextSize);
  return static_cast<std::size_t>(decimal::WriteDigits(value, out));
}

namespace {

// The value of c as a digit of base 10 or 16, or 16 when it is none.
unsigned DigitValue(char c) {
  if (c >= '0' && c <= '9') return static_cast<unsigned>(c - '0');
  if (c >= 'a' && c <= 'f') return static_cast<unsigned>(c - 'a' + 10);
  if (c >= 'A' && c <= 'F') return static_cast<unsigned>(c - 'A' + 10);
  return 16;
}

// Where the digits of an integer text start: after leading spaces, a sign
// and a hexadecimal prefix.
struct IntTextStart {
  std::size_t digits = 0;
  bool negative = false;
  unsigned base = 10;
};

IntTextStart ReadIntTextStart(std::string_view text) {
  IntTextStart start;
  std::size_t& i = start.digits;
  const std::size_t n = text.size();
  while (i < n && text[i] == ' ') ++i;
  if (i < n && (text[i] == '-' || text[i] == '+')) {
    start.negative = text[i] == '-';
    ++i;
  }
  if (i < n && (text[i] == '$' || text[i] == 'x' || text[i] == 'X')) {
    start.base = 16;
    ++i;
  } else if (i + 1 < n && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X')) {
    start.base = 16;
    i += 2;
  }
  return start;
}

}  // namespace

std::int64_t ParseIntValue(std::string_view text) {
  const IntTextStart start = ReadIntTextStart(text);
  std::uint64_t value = 0;  // unsigned, so that long texts wrap instead of overflowing
  for (std::size_t i = start.digits; i < text.size(); ++i) {
    const unsigned digit = DigitValue(text[i]);
    if (digit >= start.base) break;
    value = value * start.base + digit;
  }
  if (start.negative) value = 0 - value;
  return static_cast<std::int64_t>(value);
}

bool IsValidIntText(std::string_view text) {
  const IntTextStart start = ReadIntTextStart(text);
  constexpr std::uint64_t kLargest = 0xFFFFFFFFull;  // 2^32 - 1
  std::uint64_t value = 0;
  std::size_t i = start.digits;
  for (; i < text.size(); ++i) {
    const unsigned digit = DigitValue(text[i]);
    if (digit >= start.base) break;
    value = value * start.base + digit;
    if (value > kLargest) return false;
  }
  if (i == start.digits) return false;
  // Spaces may follow the number, as they may follow a float's.
  for (; i < text.size(); ++i) {
    if (text[i] != ' ') return false;
  }
  return !start.negative || value <= 0x80000000ull;
}

}  // namespace dbe
