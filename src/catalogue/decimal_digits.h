// Decimal digits for writers and readers of many numbers (value texts of
// integers and floats): a fixed amount of work for each, without a loop over
// the digits, whose end a processor mispredicts from one value to the next.
#pragma once

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

namespace dbe::decimal {

inline constexpr char kDigitPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

inline constexpr std::uint32_t kEightDigits = 100000000;  // 10^8

// Writes the 2 digits of value (below 100).
inline void WritePair(std::uint32_t value, char* out) {
  std::memcpy(out, kDigitPairs + 2 * value, 2);
}

// Writes the 4 digits of value (below 10^4), leading zeros included.
inline void WriteFourDigits(std::uint32_t value, char* out) {
  WritePair(value / 100, out);
  WritePair(value % 100, out + 2);
}

// The 8 digits of value (below 10^8), leading zeros included, as the bytes
// of a word, the first digit in the lowest byte: all at once, as two numbers
// of 4 digits in 32-bit lanes, then four of 2 digits in 16-bit lanes, then
// eight of one in bytes; the divisions by 100 and 10 are multiplications,
// exact for lanes below 10^4 and 10^2.
inline std::uint64_t EightDigitLanes(std::uint32_t value) {
  std::uint64_t lanes = (value / 10000) | (static_cast<std::uint64_t>(value % 10000) << 32);
  std::uint64_t tens = ((lanes * 10486) >> 20) & 0x0000007F0000007FULL;
  lanes = tens | ((lanes - tens * 100) << 16);
  tens = ((lanes * 103) >> 10) & 0x000F000F000F000FULL;
  return tens | ((lanes - tens * 10) << 8);
}

inline constexpr std::uint64_t kZeroInEveryByte = 0x3030303030303030ULL;
static_assert(std::endian::native == std::endian::little, "the first digit is the lowest byte");

// Writes the 8 digits of value (below 10^8), leading zeros included.
inline void WriteEightDigits(std::uint32_t value, char* out) {
  const std::uint64_t text = EightDigitLanes(value) + kZeroInEveryByte;
  std::memcpy(out, &text, sizeof text);
}

// Writes the digits of value (below 10^8) without leading zeros ("0" for 0)
// and returns how many there are. Writes 8 bytes whatever their number; the
// caller overwrites what follows the digits.
inline int WriteShortDigits(std::uint32_t value, char* out) {
  const std::uint64_t lanes = EightDigitLanes(value);
  // The leading zeros are the low zero bytes; the last digit always stays.
  const int zeros = std::countr_zero(lanes | std::uint64_t{1} << 56) / 8;
  const std::uint64_t text = (lanes + kZeroInEveryByte) >> (8 * zeros);
  std::memcpy(out, &text, sizeof text);
  return 8 - zeros;
}

// The longest text of WriteDigits: 4294967295.
inline constexpr int kMaxDigits = 10;

// Writes the digits of value without leading zeros ("0" for 0) and returns
// how many there are. Writes up to kMaxDigits bytes whatever their number.
inline int WriteDigits(std::uint32_t value, char* out) {
  if (value < kEightDigits) return WriteShortDigits(value, out);
  const std::uint32_t high = value / kEightDigits;  // 1 to 42
  if (high < 10) {
    out[0] = static_cast<char>('0' + high);
    WriteEightDigits(value % kEightDigits, out + 1);
    return 9;
  }
  WritePair(high, out);
  WriteEightDigits(value % kEightDigits, out + 2);
  return 10;
}

inline constexpr int kMaxLeadingDigits = 10;

// Writes the `count` digits of value (below 10^count, count at most
// kMaxLeadingDigits), leading zeros included, as the first of
// kMaxLeadingDigits bytes at out; the caller overwrites the rest.
inline void WriteLeadingDigits(std::uint32_t value, int count, char* out) {
  constexpr std::array<std::uint64_t, kMaxLeadingDigits + 1> kScales = [] {
    std::array<std::uint64_t, kMaxLeadingDigits + 1> scales{};
    scales[0] = 1;
    for (std::size_t i = 1; i < scales.size(); ++i) scales[i] = scales[i - 1] * 10;
    return scales;
  }();
  const std::uint64_t aligned =
      value * kScales[static_cast<std::size_t>(kMaxLeadingDigits - count)];
  WritePair(static_cast<std::uint32_t>(aligned / kEightDigits), out);
  WriteEightDigits(static_cast<std::uint32_t>(aligned % kEightDigits), out + 2);
}

// The number of the 8 ASCII digits in v, loaded as a word with the first
// (the highest digit) in its lowest byte, or -1 when they are not all
// digits. Eight at a time, as in simdjson.
inline std::int64_t ReadEightDigitWord(std::uint64_t v) {
  if (((v & 0xF0F0F0F0F0F0F0F0ull) |
       (((v + 0x0606060606060606ull) & 0xF0F0F0F0F0F0F0F0ull) >> 4)) != 0x3333333333333333ull) {
    return -1;
  }
  v -= 0x3030303030303030ull;
  v = v * 10 + (v >> 8);
  v = (((v & 0x000000FF000000FFull) * (100 + (1000000ull << 32))) +
       (((v >> 16) & 0x000000FF000000FFull) * (1 + (10000ull << 32)))) >>
      32;
  return static_cast<std::int64_t>(v & 0xFFFFFFFFu);
}

// The number of the 8 ASCII digits at p, or -1.
inline std::int64_t ReadEightDigits(const char* p) {
  std::uint64_t v;
  std::memcpy(&v, p, sizeof v);
  return ReadEightDigitWord(v);
}

}  // namespace dbe::decimal
