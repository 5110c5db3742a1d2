#include "catalogue/float_text.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <system_error>

#include "catalogue/decimal_digits.h"

namespace dbe {
namespace {

// The digits are defined by arithmetic in the x87 extended type: 64-bit
// mantissas, every step rounded to nearest, ties to even. The writer does
// the same steps exactly in integers, which costs a fraction of the long
// double divisions and libm calls; the powers of ten are still taken from the
// extended constants below, so they are rounded as the compiler rounded them.
static_assert(std::numeric_limits<long double>::digits == 64,
              "FormatFloatValue needs the 80-bit extended long double");

constexpr int kDecimals = 8;
constexpr int kDigitCount = 18;  // digits of D after the lead digit
constexpr int kMaxFixedExponent = 35;
constexpr int kScientificDigits = 2;

constexpr std::size_t kScientificTextSize = 10;  // " 3.4E+0038"
constexpr std::size_t kLongestFixedText = 1 + 1 + (kMaxFixedExponent + 1) + 1 + kDecimals;
static_assert(kMaxFloatTextSize == std::max(kLongestFixedText, kScientificTextSize));

// 10^k correctly rounded to extended precision (exact up to 10^27).
constexpr std::array<long double, 39> kPowersOfTen = {
    1e0L,  1e1L,  1e2L,  1e3L,  1e4L,  1e5L,  1e6L,  1e7L,  1e8L,  1e9L,  1e10L, 1e11L, 1e12L,
    1e13L, 1e14L, 1e15L, 1e16L, 1e17L, 1e18L, 1e19L, 1e20L, 1e21L, 1e22L, 1e23L, 1e24L, 1e25L,
    1e26L, 1e27L, 1e28L, 1e29L, 1e30L, 1e31L, 1e32L, 1e33L, 1e34L, 1e35L, 1e36L, 1e37L, 1e38L};

using Wide = unsigned __int128;
constexpr std::uint64_t kTopBit = std::uint64_t{1} << 63;

// A positive extended value: mantissa * 2^(exponent - 63), the mantissa's
// top bit set, so `exponent` is what ilogb gives.
struct Extended {
  std::uint64_t mantissa;
  int exponent;
};

// A power of ten, with floor((2^128 - 1) / mantissa) - 2^64 for dividing by
// it with multiplications (Moller and Granlund, "Improved division by
// invariant integers"): a 128-bit division costs several times more.
struct PowerOfTen {
  Extended value;
  std::uint64_t reciprocal;
};

PowerOfTen ToPowerOfTen(long double power) {
  int exponent = 0;
  const long double fraction = std::frexp(power, &exponent);  // in [0.5, 1)
  const auto mantissa = static_cast<std::uint64_t>(std::ldexp(fraction, 64));
  return {{mantissa, exponent - 1}, static_cast<std::uint64_t>(~Wide{0} / mantissa)};
}

const std::array<PowerOfTen, kPowersOfTen.size()>& PowersOfTen() {
  static const std::array<PowerOfTen, kPowersOfTen.size()> powers = [] {
    std::array<PowerOfTen, kPowersOfTen.size()> result{};
    for (std::size_t k = 0; k < kPowersOfTen.size(); ++k) {
      result[k] = ToPowerOfTen(kPowersOfTen[k]);
    }
    return result;
  }();
  return powers;
}

// The magnitude of a finite non-zero float, exactly.
Extended MagnitudeOf(std::uint32_t bits) {
  const std::uint32_t biased = (bits >> 23) & 0xFF;
  const std::uint64_t fraction = bits & 0x7FFFFF;
  // significand * 2^binary_exponent; subnormals have no hidden bit.
  const std::uint64_t significand = biased != 0 ? fraction | 0x800000 : fraction;
  const int binary_exponent = biased != 0 ? static_cast<int>(biased) - 150 : -149;
  const int shift = std::countl_zero(significand);
  return {significand << shift, binary_exponent + 63 - shift};
}

// The 64-bit mantissa `kept` rounded to nearest, ties to even, by what was
// dropped: above half a unit or exactly half. Which way a value rounds is a
// coin toss, so this and the steps below compute with the conditions rather
// than branch on them.
Extended RoundToEven(std::uint64_t kept, int exponent, bool above_half, bool at_half) {
  const std::uint64_t up = std::uint64_t{above_half} | (std::uint64_t{at_half} & kept & 1);
  const std::uint64_t rounded = kept + up;
  const std::uint64_t carried = rounded < kept;  // 2^64 is 2^63 one exponent up
  return {rounded | carried << 63, exponent + static_cast<int>(carried)};
}

// a / b as the x87 rounds it.
Extended Divide(Extended a, const PowerOfTen& b) {
  // The quotient of the mantissas lies in (1/2, 2): the dividend
  // <high, low> = a.mantissa * 2^63 or 2^64 gives a quotient of exactly
  // 64 bits, and high < d as the reciprocal method needs.
  const std::uint64_t d = b.value.mantissa;
  const std::uint64_t at_least_one = a.mantissa >= d;
  const std::uint64_t high = a.mantissa >> at_least_one;
  const std::uint64_t low = (a.mantissa & at_least_one) << 63;
  const Wide estimate =
      static_cast<Wide>(b.reciprocal) * high + (static_cast<Wide>(high) << 64 | low);
  std::uint64_t quotient = static_cast<std::uint64_t>(estimate >> 64) + 1;
  std::uint64_t remainder = low - quotient * d;
  const std::uint64_t over = remainder > static_cast<std::uint64_t>(estimate);
  quotient -= over;
  remainder += d & (0 - over);
  if (remainder >= d) {  // rare
    ++quotient;
    remainder -= d;
  }
  return RoundToEven(quotient, a.exponent - b.value.exponent - 1 + static_cast<int>(at_least_one),
                     remainder > d - remainder, remainder == d - remainder);
}

// a * b as the x87 rounds it.
Extended Multiply(Extended a, Extended b) {
  // The product of the mantissas lies in [2^126, 2^128): 64 bits are kept
  // from bit 63 + top on, top being its bit 127.
  const Wide product = static_cast<Wide>(a.mantissa) * b.mantissa;
  const auto high = static_cast<std::uint64_t>(product >> 64);
  const auto low = static_cast<std::uint64_t>(product);
  const bool top = (high >> 63) != 0;
  const std::uint64_t kept = top ? high : (high << 1 | low >> 63);
  const std::uint64_t dropped = top ? low : low & (kTopBit - 1);
  const std::uint64_t half = top ? kTopBit : kTopBit >> 1;
  return RoundToEven(kept, a.exponent + b.exponent + static_cast<int>(top), dropped > half,
                     dropped == half);
}

// llrint: the value rounded to an integer, ties to even. Values here are
// below 2^61, so at least 3 bits of the mantissa lie below the point; a
// value below one half gives 0, one in [1/2, 1) 1 unless it is exactly 1/2.
std::uint64_t RoundToInteger(Extended value) {
  const int fraction_bits = 63 - value.exponent;
  if (fraction_bits >= 64) return fraction_bits == 64 && value.mantissa > kTopBit ? 1 : 0;
  const std::uint64_t integer = value.mantissa >> fraction_bits;
  const std::uint64_t fraction = value.mantissa & ((std::uint64_t{1} << fraction_bits) - 1);
  const std::uint64_t half = std::uint64_t{1} << (fraction_bits - 1);
  return integer +
         (std::uint64_t{fraction > half} | (std::uint64_t{fraction == half} & integer & 1));
}

bool AtLeastTen(Extended value) {
  constexpr std::uint64_t kTenMantissa = std::uint64_t{10} << 60;  // 10 = 1.25 * 2^3
  return value.exponent > 3 || (value.exponent == 3 && value.mantissa >= kTenMantissa);
}

using decimal::kEightDigits;
using decimal::WriteEightDigits;
using decimal::WriteFourDigits;
using decimal::WriteLeadingDigits;
using decimal::WritePair;

constexpr std::uint64_t kLeadUnit = 1000000000000000000;       // 10^18, the lead digit of D
constexpr int kMaxIntegerDigits = decimal::kMaxLeadingDigits;  // of a fixed text below 10^9

// Writes D (below 2 * 10^18) as the lead digit and 18 more.
void WriteDigitsOfD(std::uint64_t d, char* digits) {
  const auto top = static_cast<std::uint32_t>(d / (std::uint64_t{kEightDigits} * kEightDigits));
  const std::uint64_t rest = d % (std::uint64_t{kEightDigits} * kEightDigits);
  digits[0] = static_cast<char>('0' + top / 100);
  WritePair(top % 100, digits + 1);
  WriteEightDigits(static_cast<std::uint32_t>(rest / kEightDigits), digits + 3);
  WriteEightDigits(static_cast<std::uint32_t>(rest % kEightDigits), digits + 11);
}

// Cutting the digits of D to the lead digit and `wanted` more rounds half up
// on the digit that follows, a carry running towards the lead digit: those
// are the leading digits of D plus half a unit of the last digit kept.
constexpr std::uint64_t HalfUnitBelow(int wanted) {
  std::uint64_t half = 5;
  for (int i = wanted + 1; i < kDigitCount; ++i) half *= 10;
  return half;
}

// floor(n / c) for n < 2^61 by a multiplication: with k = 63 + the bit width
// of c and m = floor(2^k / c) + 1, n * m / 2^k exceeds n / c by
// n * (m * c - 2^k) / (c * 2^k) < 1 / c, as m * c - 2^k <= c and n * c < 2^k.
struct Reciprocal {
  std::uint64_t multiplier;
  int shift;
};

constexpr Reciprocal ReciprocalOf(std::uint64_t divisor) {
  const int shift = 63 + std::bit_width(divisor);
  return {static_cast<std::uint64_t>((Wide{1} << shift) / divisor + 1), shift};
}

std::uint64_t DivideBy(std::uint64_t n, Reciprocal divisor) {
  return static_cast<std::uint64_t>((static_cast<Wide>(n) * divisor.multiplier) >> divisor.shift);
}

// How the fixed form of a decimal exponent below 9 cuts D: to the lead digit,
// exponent + 1 integer digits and the decimals, all among D's 18 digits.
struct FixedCut {
  std::uint64_t half_unit;  // added to D to round
  Reciprocal unit;          // the value of the last digit kept
};

constexpr int kExponentsCut = kDigitCount - kDecimals - 1;

constexpr std::array<FixedCut, kExponentsCut> kFixedCuts = [] {
  std::array<FixedCut, kExponentsCut> cuts{};
  for (int e = 0; e < kExponentsCut; ++e) {
    const int wanted = e + 1 + kDecimals;
    std::uint64_t unit = 1;
    for (int i = wanted; i < kDigitCount; ++i) unit *= 10;
    cuts[e] = {HalfUnitBelow(wanted), ReciprocalOf(unit)};
  }
  return cuts;
}();

// The fixed text of a magnitude whose 8 decimals, taken as an integer, are
// `shown`: the integer digits (at least one), the point and the decimals.
char* WriteFixed(std::uint64_t shown, int integer_digits, char* p) {
  static_assert(kMaxIntegerDigits <= 1 + kDecimals + 1, "the scratch lies within the text");
  WriteLeadingDigits(static_cast<std::uint32_t>(shown / kEightDigits), integer_digits, p);
  p += integer_digits;
  *p++ = '.';
  WriteEightDigits(static_cast<std::uint32_t>(shown % kEightDigits), p);
  return p + kDecimals;
}

// Below 2^29 the text is the exact value of the float times 10^8, rounded
// half up, and is made from that. The arithmetic above gives the same: there
// D, before it is rounded to an integer, lies within 3/8 of
// v * 10^(17 - exponent), being below 2^61 and rounded three times at most
// (two divisions and a multiplication), each time by at most 2^-64 of it.
// So D is that value itself where that is an integer, and is off by less
// than 1 elsewhere. Cutting D to 8 decimals leaves out at least one of its
// digits (the last digit kept is worth 10^(9 - exponent) >= 10^9 / v of
// D's last one), so the two cuts differ only where v * 10^8 lies within
// 10^-9 * v of a halfway point but not on it. Being a multiple of
// 2^(b - 23), b the binary exponent of v, it never does:
// 2^(b - 23) > 10^-9 * 2^(b + 1) > 10^-9 * v.
constexpr int kExactTextBelow = 29;  // binary exponent
// Below 2^-40 the value times 10^8 is below 2^-13: the text shows 0.
constexpr int kZeroTextBelow = -40;

// Writes the fixed text of a magnitude below 2^kExactTextBelow by the rule
// above and returns its end.
char* WriteExactFixed(std::uint32_t bits, char* p) {
  const int binary_exponent = static_cast<int>((bits >> 23) & 0xFF) - 127;
  std::uint64_t shown = 0;
  if (binary_exponent >= kZeroTextBelow) {
    // v * 10^8 = m * 10^8 * 2^(b - 23), m below 2^24; below 2^57 when shifted left.
    const std::uint64_t scaled = ((bits & 0x7FFFFF) | 0x800000) * std::uint64_t{kEightDigits};
    const int shift = 23 - binary_exponent;
    shown = shift <= 0 ? scaled << -shift : (scaled + (std::uint64_t{1} << (shift - 1))) >> shift;
  }
  // The integer part is below 2^29, so its digits and the point take 11
  // bytes at most, all within the text.
  p += decimal::WriteDigits(static_cast<std::uint32_t>(shown / kEightDigits), p);
  *p++ = '.';
  WriteEightDigits(static_cast<std::uint32_t>(shown % kEightDigits), p);
  return p + kDecimals;
}

}  // namespace

std::size_t WriteFloatValue(float value, char* out) {
  const std::uint32_t bits = std::bit_cast<std::uint32_t>(value);
  const bool negative = (bits >> 31) != 0;
  if ((bits & 0x7F800000) == 0x7F800000) {
    const char* text = (bits & 0x7FFFFF) != 0 ? "       Nan"
                       : negative             ? "      -Inf"
                                              : "      +Inf";
    std::memcpy(out, text, kScientificTextSize);
    return kScientificTextSize;
  }

  if (((bits >> 23) & 0xFF) < 127 + kExactTextBelow) {
    char* p = out;
    *p = '-';  // kept only for a negative value
    p += negative ? 1 : 0;
    return static_cast<std::size_t>(WriteExactFixed(bits, p) - out);
  }

  // D = v * 10^17 rounded to an integer, after scaling v into [1, 16) by
  // powers of ten estimated from the binary exponent. D is below 1.6e18.
  std::uint64_t d = 0;
  int exponent = 0;
  if ((bits & 0x7FFFFFFF) != 0) {
    const std::array<PowerOfTen, kPowersOfTen.size()>& powers = PowersOfTen();
    Extended v = MagnitudeOf(bits);
    if (AtLeastTen(v)) {
      for (;;) {
        const int k = v.exponent * 19728 / 65536;  // about b * log10(2), never above it
        if (k == 0) break;
        v = Divide(v, powers[static_cast<std::size_t>(k)]);
        exponent += k;
      }
    }
    d = RoundToInteger(Multiply(v, powers[17].value));
  }

  char* p = out;
  if (exponent > kMaxFixedExponent) {
    // The lead digit (0 or 1) and two more; after a lead 1 the third digit
    // is cut rather than rounded.
    const std::uint64_t rounded = d + HalfUnitBelow(kScientificDigits);
    const auto three = static_cast<std::uint32_t>(rounded / (kLeadUnit / 100));
    const bool lead = rounded >= kLeadUnit;
    const std::uint32_t shown = lead ? three / 10 : three % 100;
    *p++ = negative ? '-' : ' ';
    *p++ = static_cast<char>('0' + shown / 10);
    *p++ = '.';
    *p++ = static_cast<char>('0' + shown % 10);
    *p++ = 'E';
    *p++ = '+';
    WriteFourDigits(static_cast<std::uint32_t>(exponent + (lead ? 1 : 0)), p);
    return kScientificTextSize;
  }

  *p = '-';  // kept only for a negative value
  p += negative ? 1 : 0;
  if (exponent < kExponentsCut) {
    // The lead digit if not 0, exponent + 1 integer digits and 8 decimals.
    const FixedCut& cut = kFixedCuts[static_cast<std::size_t>(exponent)];
    const std::uint64_t rounded = d + cut.half_unit;
    const std::uint64_t shown = DivideBy(rounded, cut.unit);
    const int integer_digits = exponent + 1 + (rounded >= kLeadUnit ? 1 : 0);
    return static_cast<std::size_t>(WriteFixed(shown, integer_digits, p) - out);
  }

  // From 10^9 on all 18 digits of D are shown, then zeros.
  char digits[1 + kMaxFixedExponent + 1 + kDecimals];
  WriteDigitsOfD(d, digits);
  std::memset(digits + 1 + kDigitCount, '0', sizeof digits - (1 + kDigitCount));
  if (d >= kLeadUnit) *p++ = '1';
  const auto integer_digits = static_cast<std::size_t>(exponent + 1);
  std::memcpy(p, digits + 1, integer_digits);
  p += integer_digits;
  *p++ = '.';
  std::memcpy(p, digits + 1 + integer_digits, kDecimals);
  return static_cast<std::size_t>(p + kDecimals - out);
}

std::string FormatFloatValue(float value) {
  char text[kMaxFloatTextSize];
  return std::string(text, WriteFloatValue(value, text));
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
// Up to 15 significant digits are exact in a double, and so are the powers
// of ten up to 10^22: a quotient or product of the two is correctly rounded.
constexpr std::int64_t kFastDigits = 15;
constexpr std::int64_t kFastScale = 22;
constexpr std::array<double, kFastScale + 1> kExactPowersOfTen = {
    1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
    1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// The float nearest to digits * 10^scale, for digits of at most 2^53 and a
// scale of at most kFastScale either way: the double nearest to the value is
// one correctly rounded operation away, and the float nearest to the value
// is the float nearest to that double, unless the double falls exactly
// halfway between two floats. False then, for the general reader.
bool NearestByDouble(std::uint64_t digits, std::int64_t scale, float* magnitude) {
  const double power = kExactPowersOfTen[static_cast<std::size_t>(scale < 0 ? -scale : scale)];
  const double nearest =
      scale < 0 ? static_cast<double>(digits) / power : static_cast<double>(digits) * power;
  // The values here lie between 1e-22 and 1e37, where floats are normal and
  // have the exponents of doubles: a double is halfway between two floats
  // when the 29 bits of its fraction that a float has no room for are a
  // one followed by zeros.
  constexpr std::uint64_t kBelowFloat = (std::uint64_t{1} << 29) - 1;
  constexpr std::uint64_t kHalfway = std::uint64_t{1} << 28;
  if ((std::bit_cast<std::uint64_t>(nearest) & kBelowFloat) == kHalfway) return false;
  *magnitude = static_cast<float>(nearest);
  return true;
}

// The value of a plain decimal read as `digits` (at most 19 of them, so that
// they fit) with `fraction` of them after the point; false when the nearest
// float is not found by the double arithmetic.
bool PlainDecimalValue(std::uint64_t digits, int fraction, bool negative, FloatReading* reading) {
  if (digits == 0) {
    *reading = {FloatTextKind::kNumber, negative ? -0.0f : 0.0f};
    return true;
  }
  float magnitude = 0;
  if (digits > (std::uint64_t{1} << 53) || fraction > kFastScale ||
      !NearestByDouble(digits, -fraction, &magnitude)) {
    return false;
  }
  *reading = {FloatTextKind::kNumber, negative ? -magnitude : magnitude};
  return true;
}

// The form that FormatFloatValue writes: a sign, digits, "." and 8 digits.
// False for any other text.
bool ReadWrittenDecimal(std::string_view text, FloatReading* reading) {
  const std::size_t n = text.size();
  if (n < 2 + kDecimals || text[n - kDecimals - 1] != '.') return false;
  const char* p = text.data();
  const char* const point = p + n - kDecimals - 1;
  bool negative = false;
  if (*p == '-' || *p == '+') {
    negative = *p == '-';
    ++p;
  }
  // At most 19 digits in all, so that they fit.
  if (p == point || point - p > 19 - kDecimals) return false;
  const std::int64_t decimals = decimal::ReadEightDigits(point + 1);
  if (decimals < 0) return false;
  std::uint64_t whole = 0;
  for (const char* q = p; q != point; ++q) {
    const unsigned digit = static_cast<unsigned char>(*q) - unsigned{'0'};
    if (digit > 9) return false;
    whole = whole * 10 + digit;
  }
  return PlainDecimalValue(whole * 100000000u + static_cast<std::uint64_t>(decimals), kDecimals,
                           negative, reading);
}

// The form that FormatFloatValue writes and most people type: spaces, a
// sign, at most 19 digits with a point among them, spaces. Read in one pass;
// false for any other text, which the general reader then takes.
bool ReadPlainDecimal(std::string_view text, FloatReading* reading) {
  if (ReadWrittenDecimal(text, reading)) return true;
  const char* p = text.data();
  const char* const end = p + text.size();
  while (p != end && *p == ' ') ++p;
  bool negative = false;
  if (p != end && (*p == '-' || *p == '+')) {
    negative = *p == '-';
    ++p;
  }
  std::uint64_t digits = 0;
  int count = 0;
  int fraction = 0;
  bool point = false;
  for (; p != end; ++p) {
    const unsigned digit = static_cast<unsigned char>(*p) - unsigned{'0'};
    if (digit <= 9) {
      if (++count > 19) return false;
      digits = digits * 10 + digit;
      fraction += point ? 1 : 0;
    } else if (*p == '.' && !point) {
      point = true;
    } else {
      break;
    }
  }
  if (count == 0) return false;
  while (p != end && *p == ' ') ++p;
  if (p != end) return false;
  return PlainDecimalValue(digits, fraction, negative, reading);
}

FloatReading ReadFloatText(std::string_view text) {
  if (FloatReading plain{}; ReadPlainDecimal(text, &plain)) return plain;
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

  if (significant <= kFastDigits && scale >= -kFastScale && scale <= kFastScale) {
    std::uint64_t digits = 0;
    for (std::size_t k = first; k < last; ++k) digits = digits * 10 + (digit_at(k) - '0');
    float magnitude = 0;
    if (NearestByDouble(digits, scale, &magnitude)) {
      return {FloatTextKind::kNumber, negative ? -magnitude : magnitude};
    }
  }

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

namespace {

// From 2^-2 up to 2^kExactTextBelow the text is the value rounded to 8
// decimals (see WriteExactFixed), within 5e-9 of it, which is nearer than
// half the gap to either neighbouring float (2^-27 at least): the nearest
// float to the text is the value.
constexpr int kReadsBackFrom = -2;  // binary exponent

}  // namespace

float FloatValueAgain(float value) {
  const auto biased = static_cast<int>((std::bit_cast<std::uint32_t>(value) >> 23) & 0xFF);
  if (biased >= 127 + kReadsBackFrom && biased < 127 + kExactTextBelow) return value;
  char text[kMaxFloatTextSize];
  return ParseFloatValue(std::string_view(text, WriteFloatValue(value, text)));
}

bool IsValidFloatText(std::string_view text) {
  return ReadFloatText(text).kind == FloatTextKind::kNumber;
}

}  // namespace dbe
