#include "catalogue/float_text.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <system_error>

namespace dbe {
namespace {

// The layout of the text is defined by arithmetic in the x87 extended type
// (64-bit mantissa); a plain double would change the digits past the 15th.
static_assert(std::numeric_limits<long double>::digits == 64,
              "FormatFloatValue needs the 80-bit extended long double");

constexpr int kDecimals = 8;
constexpr int kDigitCount = 18;  // digits of D after the lead digit
constexpr int kMaxFixedExponent = 35;
constexpr int kScientificDigits = 2;

// 10^k correctly rounded to extended precision (exact up to 10^27).
constexpr std::array<long double, 39> kPowersOfTen = {
    1e0L,  1e1L,  1e2L,  1e3L,  1e4L,  1e5L,  1e6L,  1e7L,  1e8L,  1e9L,  1e10L, 1e11L, 1e12L,
    1e13L, 1e14L, 1e15L, 1e16L, 1e17L, 1e18L, 1e19L, 1e20L, 1e21L, 1e22L, 1e23L, 1e24L, 1e25L,
    1e26L, 1e27L, 1e28L, 1e29L, 1e30L, 1e31L, 1e32L, 1e33L, 1e34L, 1e35L, 1e36L, 1e37L, 1e38L};

// Room for the lead digit and the most digits a fixed text wants.
constexpr int kDigitBufferSize = 1 + kMaxFixedExponent + 1 + kDecimals;
static_assert(kDigitBufferSize >= 1 + kDigitCount + 1);

// Cuts the digit string (digits[0] the lead digit, digits[1..18] the digits
// of D) to `wanted` digits after the lead: padded with zeros past 18,
// otherwise rounded half up on the digit that follows, carrying towards the
// lead digit.
void CutDigits(char* digits, int wanted) {
  if (wanted >= kDigitCount) {
    for (int i = kDigitCount + 1; i <= wanted; ++i) digits[i] = '0';
    return;
  }
  if (digits[wanted + 1] < '5') return;
  for (int i = wanted; i >= 0; --i) {
    if (digits[i] != '9') {
      ++digits[i];
      return;
    }
    digits[i] = '0';
  }
}

}  // namespace

std::string FormatFloatValue(float value) {
  if (std::isnan(value)) return "       Nan";
  if (std::isinf(value)) return value < 0 ? "      -Inf" : "      +Inf";

  const bool negative = std::signbit(value);
  long double v = std::fabs(static_cast<long double>(value));

  // Scale into [1, 16) by powers of ten estimated from the binary exponent.
  int exponent = 0;
  if (v >= 10) {
    for (;;) {
      const int b = std::ilogb(v);
      const int k = b * 19728 / 65536;  // about b * log10(2), never above it
      if (k == 0) break;
      v /= kPowersOfTen[static_cast<std::size_t>(k)];
      exponent += k;
    }
  }

  // D = v * 10^17 rounded to an integer: below 1.6e18, so an int64 holds it.
  std::int64_t d = std::llrint(v * kPowersOfTen[17]);
  char digits[kDigitBufferSize];
  constexpr std::int64_t kLeadUnit = 1000000000000000000;  // 10^18
  digits[0] = '0';
  if (d >= kLeadUnit) {
    digits[0] = '1';
    d -= kLeadUnit;
  }
  for (int i = kDigitCount; i >= 1; --i) {
    digits[i] = static_cast<char>('0' + d % 10);
    d /= 10;
  }

  std::string text;
  if (exponent > kMaxFixedExponent) {
    CutDigits(digits, kScientificDigits);
    char first = digits[1];
    char second = digits[2];
    if (digits[0] != '0') {
      first = digits[0];
      second = digits[1];
      ++exponent;
    }
    text.reserve(10);
    text += negative ? '-' : ' ';
    text += first;
    text += '.';
    text += second;
    text += "E+";
    char exponent_digits[4];
    for (int i = 3, e = exponent; i >= 0; --i, e /= 10)
      exponent_digits[i] = static_cast<char>('0' + e % 10);
    text.append(exponent_digits, 4);
    return text;
  }

  const int wanted = exponent + 1 + kDecimals;
  CutDigits(digits, wanted);
  text.reserve(static_cast<std::size_t>(wanted) + 3);
  if (negative) text += '-';
  if (digits[0] != '0') text += digits[0];
  text.append(digits + 1, static_cast<std::size_t>(exponent + 1));
  text += '.';
  text.append(digits + 2 + exponent, kDecimals);
  return text;
}

namespace {

enum class FloatTextKind { kNumber, kNotANumber, kTooLarge };

struct FloatReading {
  FloatTextKind kind;
  float value;
};

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Past these decimal exponents of the lead digit a value is surely an
// infinity or surely rounds to 0; between them the library rounds exactly.
constexpr std::int64_t kSurelyTooLarge = 39;     // >= 1e39 > FLT_MAX
constexpr std::int64_t kSurelyUnderflows = -47;  // < 1e-46, under half the least subnormal
// Significant digits handed to the converter. A decision between two
// neighbouring floats never needs more than about 112 digits; the digits cut
// off are stood for by a final 1, which keeps any halfway point on its side.
constexpr std::size_t kMaxSignificantDigits = 200;
constexpr std::int64_t kExponentLimit = 1000000000;  // exponent digits saturate here

FloatReading ReadFloatText(std::string_view text) {
  const FloatReading kNothing{FloatTextKind::kNotANumber, 0.0f};
  const std::size_t n = text.size();
  std::size_t i = 0;
  while (i < n && text[i] == ' ') ++i;
  bool negative = false;
  if (i < n && (text[i] == '-' || text[i] == '+')) {
    negative = text[i] == '-';
    ++i;
  }
  const std::size_t int_begin = i;
  while (i < n && IsDigit(text[i])) ++i;
  const std::size_t int_end = i;
  std::size_t frac_begin = i, frac_end = i;
  if (i < n && text[i] == '.') {
    frac_begin = ++i;
    while (i < n && IsDigit(text[i])) ++i;
    frac_end = i;
  }
  if (int_begin == int_end && frac_begin == frac_end) return kNothing;
  std::int64_t exponent = 0;
  if (i < n && (text[i] == 'e' || text[i] == 'E')) {
    ++i;
    bool exponent_negative = false;
    if (i < n && (text[i] == '-' || text[i] == '+')) {
      exponent_negative = text[i] == '-';
      ++i;
    }
    if (i == n || !IsDigit(text[i])) return kNothing;
    for (; i < n && IsDigit(text[i]); ++i) {
      if (exponent < kExponentLimit) exponent = exponent * 10 + (text[i] - '0');
    }
    if (exponent_negative) exponent = -exponent;
  }
  while (i < n && text[i] == ' ') ++i;
  if (i != n) return kNothing;

  // The significant digits: the digits of both parts without leading and
  // trailing zeros; the value is digits * 10^scale.
  const auto digit_at = [&](std::size_t k) {
    const std::size_t int_count = int_end - int_begin;
    return k < int_count ? text[int_begin + k] : text[frac_begin + (k - int_count)];
  };
  const std::size_t total = (int_end - int_begin) + (frac_end - frac_begin);
  std::size_t first = 0;
  while (first < total && digit_at(first) == '0') ++first;
  const float zero = negative ? -0.0f : 0.0f;
  if (first == total) return {FloatTextKind::kNumber, zero};
  std::size_t last = total;
  while (digit_at(last - 1) == '0') --last;
  const std::int64_t significant = static_cast<std::int64_t>(last - first);
  // Both terms are bounded by the text length and the exponent limit.
  const std::int64_t scale = exponent - static_cast<std::int64_t>(frac_end - frac_begin) +
                             static_cast<std::int64_t>(total - last);
  const std::int64_t lead_exponent = scale + significant - 1;
  const float largest = std::numeric_limits<float>::max();
  if (lead_exponent >= kSurelyTooLarge) {
    return {FloatTextKind::kTooLarge, negative ? -largest : largest};
  }
  if (lead_exponent < kSurelyUnderflows) return {FloatTextKind::kNumber, zero};

  // A short normalised text "<digits>e<scale>" for the locale-independent,
  // correctly rounding std::from_chars.
  char buffer[kMaxSignificantDigits + 2 + 24];
  std::size_t length = 0;
  std::int64_t buffer_scale = scale;
  if (last - first <= kMaxSignificantDigits) {
    for (std::size_t k = first; k < last; ++k) buffer[length++] = digit_at(k);
  } else {
    for (std::size_t k = first; k < first + kMaxSignificantDigits - 1; ++k) {
      buffer[length++] = digit_at(k);
    }
    buffer[length++] = '1';
    buffer_scale +=
        static_cast<std::int64_t>(last - first) - static_cast<std::int64_t>(kMaxSignificantDigits);
  }
  buffer[length++] = 'e';
  const auto exponent_end = std::to_chars(buffer + length, buffer + sizeof buffer, buffer_scale);
  float magnitude = 0.0f;
  const auto result =
      std::from_chars(buffer, exponent_end.ptr, magnitude, std::chars_format::scientific);
  if (result.ec == std::errc::result_out_of_range) {
    // Past the range on one side or the other; the lead exponent tells which.
    if (lead_exponent > 0) return {FloatTextKind::kTooLarge, negative ? -largest : largest};
    return {FloatTextKind::kNumber, zero};
  }
  if (result.ec != std::errc()) return kNothing;  // not reached: the buffer is well formed
  return {FloatTextKind::kNumber, negative ? -magnitude : magnitude};
}

}  // namespace

float ParseFloatValue(std::string_view text) { return ReadFloatText(text).value; }

bool IsValidFloatText(std::string_view text) {
  return ReadFloatText(text).kind == FloatTextKind::kNumber;
}

}  // namespace dbe
