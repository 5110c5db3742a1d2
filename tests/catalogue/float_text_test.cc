#include "catalogue/float_text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <bit>
#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <string_view>
#include <system_error>
#include <thread>
#include <vector>

namespace dbe {
namespace {

float Bits(std::uint32_t bits) { return std::bit_cast<float>(bits); }

struct FormatCase {
  float value;
  const char* text;
};

const FormatCase kFormatCases[] = {
    {1.5f, "1.50000000"},
    {0.5f, "0.50000000"},
    {12.5f, "12.50000000"},
    {100.0f, "100.00000000"},
    {-1.5f, "-1.50000000"},
    {0.000001f, "0.00000100"},
    {0.001953125f, "0.00195313"},  // a tie at the eighth decimal goes away from zero
    {-0.001953125f, "-0.00195313"},
    {1e-9f, "0.00000000"},
    {-1e-9f, "-0.00000000"},
    {-0.0f, "-0.00000000"},
    {0.0f, "0.00000000"},
    {1234567.0f, "1234567.00000000"},
    {std::numeric_limits<float>::max(), " 3.4E+0038"},
    {-std::numeric_limits<float>::max(), "-3.4E+0038"},
    {0x1p120f, " 1.3E+0036"},  // the least magnitude in the scientific form
    {9.96e37f, " 1.0E+0038"},  // the two digits round up to 10
    {std::numeric_limits<float>::quiet_NaN(), "       Nan"},
    {-std::numeric_limits<float>::infinity(), "      -Inf"},
    {std::numeric_limits<float>::infinity(), "      +Inf"},
    {std::numeric_limits<float>::denorm_min(), "0.00000000"},
};

TEST(FormatFloatValueTest, WritesTheKnownTexts) {
  for (const FormatCase& c : kFormatCases) {
    EXPECT_EQ(c.text, FormatFloatValue(c.value)) << std::bit_cast<std::uint32_t>(c.value);
  }
}

TEST(FormatFloatValueTest, WritesEveryDigitBelowTheScientificForm) {
  // The largest float below 2^120 (about 1.329E+36) keeps the fixed form
  // with all 37 integer digits: the 19 that the steps compute, then zeros.
  EXPECT_EQ("1329227916556753359000000000000000000.00000000",
            FormatFloatValue(std::nextafter(0x1p120f, 0.0f)));
}

TEST(FormatFloatValueTest, ScientificFormCutsAfterALeadingOne) {
  // Just below 2^123 the magnitude scales to 10.63..., so the lead digit is
  // 1: the digits are rounded two places after it and then cut to two, and
  // 1.063E+37 shows as 1.0 rather than 1.1.
  EXPECT_EQ(" 1.0E+0037", FormatFloatValue(std::nextafter(0x1p123f, 0.0f)));
  EXPECT_EQ(" 1.5E+0038", FormatFloatValue(1.58e38f));
  // Where the lead digit is 0 the two digits are rounded.
  EXPECT_EQ(" 1.1E+0037", FormatFloatValue(0x1p123f));  // 1.0633824E+37 scales to 1.06...
  EXPECT_EQ(" 2.0E+0038", FormatFloatValue(1.96e38f));
}

// ---- Reference: exact decimal expansion with simple big-number arithmetic.

// Non-negative integers as strings of decimal digits without leading zeros
// ("0" for zero).
std::string Trimmed(std::string digits) {
  const std::size_t first = digits.find_first_not_of('0');
  return first == std::string::npos ? "0" : digits.substr(first);
}

bool NotGreater(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return a.size() < b.size();
  return a <= b;
}

std::string Add(const std::string& a, const std::string& b) {
  std::string sum;
  int carry = 0;
  for (std::size_t i = 0; i < std::max(a.size(), b.size()) || carry; ++i) {
    int digit = carry;
    if (i < a.size()) digit += a[a.size() - 1 - i] - '0';
    if (i < b.size()) digit += b[b.size() - 1 - i] - '0';
    sum.insert(sum.begin(), static_cast<char>('0' + digit % 10));
    carry = digit / 10;
  }
  return Trimmed(sum);
}

// a - b for a >= b.
std::string Subtract(const std::string& a, const std::string& b) {
  std::string difference = a;
  int borrow = 0;
  for (std::size_t i = 0; i < a.size(); ++i) {
    int digit =
        (a[a.size() - 1 - i] - '0') - borrow - (i < b.size() ? b[b.size() - 1 - i] - '0' : 0);
    borrow = digit < 0;
    difference[a.size() - 1 - i] = static_cast<char>('0' + digit + 10 * borrow);
  }
  return Trimmed(difference);
}

std::string PowerOfTen(int exponent) {
  return "1" + std::string(static_cast<std::size_t>(exponent), '0');
}

// The magnitude of a finite float as digits * 10^-fraction_digits, exactly:
// it is m * 2^e, that is m * 2^e or m * 5^-e / 10^-e.
struct Exact {
  std::string digits;
  int fraction_digits;
};

Exact ExactDecimal(float value) {
  const std::uint32_t bits = std::bit_cast<std::uint32_t>(value) & 0x7FFFFFFFu;
  const std::uint32_t biased = bits >> 23;
  std::uint64_t mantissa = bits & 0x7FFFFFu;
  int exponent = -149;
  if (biased != 0) {
    mantissa |= 0x800000u;
    exponent = static_cast<int>(biased) - 150;
  }
  std::vector<std::uint64_t> limbs = {mantissa % 1000000000, mantissa / 1000000000};  // base 10^9
  const auto multiply = [&](std::uint64_t factor) {
    std::uint64_t carry = 0;
    for (std::uint64_t& limb : limbs) {
      const std::uint64_t product = limb * factor + carry;
      limb = product % 1000000000;
      carry = product / 1000000000;
    }
    while (carry != 0) {
      limbs.push_back(carry % 1000000000);
      carry /= 1000000000;
    }
  };
  for (int i = 0; i < std::abs(exponent); ++i) multiply(exponent > 0 ? 2 : 5);
  std::string digits;
  for (std::size_t i = limbs.size(); i-- > 0;) {
    std::string part = std::to_string(limbs[i]);
    digits += std::string(9 - part.size(), '0') + part;
  }
  return {Trimmed(digits), exponent < 0 ? -exponent : 0};
}

// The exact value rounded half up to 8 decimals: "int.dddddddd".
std::string RoundedFixed(const Exact& exact) {
  std::string digits = exact.digits;
  int fraction = exact.fraction_digits;
  if (fraction < 8) {
    digits += std::string(static_cast<std::size_t>(8 - fraction), '0');
    fraction = 8;
  }
  if (digits.size() < static_cast<std::size_t>(fraction) + 1) {
    digits.insert(0, static_cast<std::size_t>(fraction) + 1 - digits.size(), '0');
  }
  const std::size_t kept = digits.size() - static_cast<std::size_t>(fraction - 8);
  std::string rounded = digits.substr(0, kept);
  if (kept < digits.size() && digits[kept] >= '5') rounded = Add(rounded, "1");
  rounded = Trimmed(rounded);
  if (rounded.size() < 9) rounded.insert(0, 9 - rounded.size(), '0');
  return rounded.substr(0, rounded.size() - 8) + "." + rounded.substr(rounded.size() - 8);
}

// Two significant digits of an integer of 37 digits or more, rounded half
// up, or just cut (as where the scientific form has a lead digit of 1).
std::string ScientificText(const Exact& exact, bool negative, bool cut) {
  int power = static_cast<int>(exact.digits.size()) - 1;
  std::string two = exact.digits.substr(0, 2);
  if (!cut && exact.digits[2] >= '5') two = Add(two, "1");
  if (two.size() == 3) {
    two = "10";
    ++power;
  }
  std::string text = negative ? "-" : " ";
  text += two[0];
  text += '.';
  text += two[1];
  const std::string power_text = std::to_string(power);
  return text + "E+" + std::string(4 - power_text.size(), '0') + power_text;
}

// Whether a fixed text is the exact value to within half a unit of the
// eighth decimal plus the extended type's own error (a unit of the 17th
// significant digit, or 1e-16 below 1): the text may differ from the
// correctly rounded one only where digits past the ninth decide.
bool FixedTextIsClose(const std::string& text, const Exact& exact) {
  std::string text_digits;
  for (char c : text) {
    if (c >= '0' && c <= '9') text_digits += c;
  }
  const int lead_power = static_cast<int>(exact.digits.size()) - 1 - exact.fraction_digits;
  const int scale = std::max(exact.fraction_digits, 8) + 20;
  const std::string ours =
      Trimmed(text_digits + std::string(static_cast<std::size_t>(scale - 8), '0'));
  const std::string exact_scaled = Trimmed(
      exact.digits + std::string(static_cast<std::size_t>(scale - exact.fraction_digits), '0'));
  const std::string difference =
      NotGreater(ours, exact_scaled) ? Subtract(exact_scaled, ours) : Subtract(ours, exact_scaled);
  const std::string tolerance = Add("5" + std::string(static_cast<std::size_t>(scale - 9), '0'),
                                    PowerOfTen(scale + std::max(lead_power, 0) - 16));
  return NotGreater(difference, tolerance);
}

bool HasFixedShape(const std::string& text) {
  std::size_t i = text[0] == '-' ? 1 : 0;
  const std::size_t point = text.find('.');
  if (point == std::string::npos || point == i || text.size() - point != 9) return false;
  if (text[i] == '0' && point != i + 1) return false;  // no leading zeros
  for (std::size_t k = i; k < text.size(); ++k) {
    if (k != point && (text[k] < '0' || text[k] > '9')) return false;
  }
  return true;
}

void AddWithNeighbours(std::vector<float>& values, float value) {
  values.push_back(value);
  values.push_back(std::nextafter(value, 0.0f));
  values.push_back(std::nextafter(value, std::numeric_limits<float>::infinity()));
}

std::vector<float> SampleFloats() {
  std::mt19937 random(2024);
  std::vector<float> values;
  for (std::uint32_t biased = 0; biased < 255; ++biased) {  // every exponent, subnormals too
    for (std::uint32_t mantissa : {0u, 1u, 2u, 0x400000u, 0x7FFFFEu, 0x7FFFFFu}) {
      values.push_back(Bits(biased << 23 | mantissa));
    }
    for (int k = 0; k < 40; ++k) values.push_back(Bits(biased << 23 | (random() & 0x7FFFFFu)));
  }
  // Exact ties at the eighth decimal are the odd multiples of 2^-9; values
  // with a long binary fraction lie close to them.
  for (int k = 0; k < 4000; ++k) {
    const std::uint32_t odd = (random() & 0xFFFFFFu) | 1u;
    AddWithNeighbours(values, std::ldexp(static_cast<float>(odd), -9));
    AddWithNeighbours(values,
                      std::ldexp(static_cast<float>(odd), -9 - static_cast<int>(random() % 24)));
  }
  for (int power = -45; power <= 38; ++power) {
    AddWithNeighbours(values, static_cast<float>(std::pow(10.0L, power)));
  }
  AddWithNeighbours(values, 0x1p120f);
  const std::size_t positive = values.size();
  for (std::size_t i = 0; i < positive; ++i) values.push_back(-values[i]);
  return values;
}

TEST(FormatFloatValueTest, MatchesTheExactDecimalExpansion) {
  int differing = 0;
  int differing_below_ten_digits = 0;
  for (float value : SampleFloats()) {
    if (!std::isfinite(value)) continue;
    const std::string text = FormatFloatValue(value);
    const Exact exact = ExactDecimal(value);
    const bool negative = std::signbit(value);
    if (std::fabs(value) >= 0x1p120f) {
      // Magnitudes that begin with 10 to 15 may scale to a lead digit of 1,
      // whose second digit the scientific form cuts rather than rounds.
      const bool may_cut = exact.digits[0] == '1' && exact.digits[1] <= '5';
      if (text != ScientificText(exact, negative, /*cut=*/false)) {
        EXPECT_TRUE(may_cut) << value;
        EXPECT_EQ(ScientificText(exact, negative, /*cut=*/true), text) << value;
      }
      continue;
    }
    const std::string expected = (negative ? "-" : "") + RoundedFixed(exact);
    if (text == expected) continue;
    ++differing;
    if (std::fabs(value) < 1e10f) ++differing_below_ten_digits;
    EXPECT_TRUE(HasFixedShape(text)) << text;
    EXPECT_TRUE(FixedTextIsClose(text, exact))
        << "value " << std::bit_cast<std::uint32_t>(value) << ": ours " << text
        << ", exact rounding " << expected << ", exact " << exact.digits << "e-"
        << exact.fraction_digits;
  }
  // Past 18 significant digits a text holds zeros where the exact value has
  // more digits, so large values differ (within the bound above). Below
  // 1E+10 all 8 decimals lie within those 18 digits, and on this sample the
  // extended type gives exactly the correctly rounded text every time.
  EXPECT_GT(differing, 0);
  EXPECT_EQ(0, differing_below_ten_digits);
}

// ---- Reference: the formula as written, in extended precision.

// The texts were defined by these steps in the x87 extended type (64-bit
// mantissa, round to nearest); the writer does them in integers and must give
// the same text for every float.
static_assert(std::numeric_limits<long double>::digits == 64);

constexpr long double kReferencePowersOfTen[39] = {
    1e0L,  1e1L,  1e2L,  1e3L,  1e4L,  1e5L,  1e6L,  1e7L,  1e8L,  1e9L,  1e10L, 1e11L, 1e12L,
    1e13L, 1e14L, 1e15L, 1e16L, 1e17L, 1e18L, 1e19L, 1e20L, 1e21L, 1e22L, 1e23L, 1e24L, 1e25L,
    1e26L, 1e27L, 1e28L, 1e29L, 1e30L, 1e31L, 1e32L, 1e33L, 1e34L, 1e35L, 1e36L, 1e37L, 1e38L};

void ReferenceCutDigits(char* digits, int wanted) {
  if (wanted >= 18) {
    for (int i = 19; i <= wanted; ++i) digits[i] = '0';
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

struct ReferenceResult {
  std::string text;
  bool scaled = false;    // v was divided by powers of ten
  bool d_at_tie = false;  // v * 10^17 lay halfway between two integers
};

ReferenceResult ReferenceText(float value) {
  if (std::isnan(value)) return {"       Nan"};
  if (std::isinf(value)) return {value < 0 ? "      -Inf" : "      +Inf"};
  const bool negative = std::signbit(value);
  long double v = std::fabs(static_cast<long double>(value));
  int exponent = 0;
  if (v >= 10) {
    for (;;) {
      const int b = std::ilogb(v);
      const int k = b * 19728 / 65536;
      if (k == 0) break;
      v /= kReferencePowersOfTen[k];
      exponent += k;
    }
  }
  const long double product = v * kReferencePowersOfTen[17];
  std::int64_t d = std::llrint(product);
  ReferenceResult result;
  result.scaled = exponent > 0;
  result.d_at_tie = product - std::floor(product) == 0.5L;
  std::string& text = result.text;
  char digits[45];
  digits[0] = '0';
  if (d >= 1000000000000000000) {
    digits[0] = '1';
    d -= 1000000000000000000;
  }
  for (int i = 18; i >= 1; --i) {
    digits[i] = static_cast<char>('0' + d % 10);
    d /= 10;
  }
  if (exponent > 35) {
    ReferenceCutDigits(digits, 2);
    char first = digits[1];
    char second = digits[2];
    if (digits[0] != '0') {
      first = digits[0];
      second = digits[1];
      ++exponent;
    }
    text += negative ? '-' : ' ';
    text += first;
    text += '.';
    text += second;
    text += "E+";
    for (int divisor = 1000; divisor >= 1; divisor /= 10) {
      text += static_cast<char>('0' + exponent / divisor % 10);
    }
    return result;
  }
  const int wanted = exponent + 9;
  ReferenceCutDigits(digits, wanted);
  if (negative) text += '-';
  if (digits[0] != '0') text += digits[0];
  text.append(digits + 1, static_cast<std::size_t>(exponent + 1));
  text += '.';
  text.append(digits + 2 + exponent, 8);
  return result;
}

// Families of floats where an error in the integer steps would show: each
// adds its values; the test adds their negatives.
using AddSamples = void (*)(std::mt19937& random, std::vector<float>& values);

void AddAroundBits(std::vector<float>& values, std::uint32_t bits, std::uint32_t radius) {
  for (std::uint32_t b = bits - std::min(bits, radius); b <= bits + radius; ++b) {
    values.push_back(Bits(b));
  }
}

struct SampleFamily {
  const char* name;
  AddSamples add;
};

const SampleFamily kSampleFamilies[] = {
    {"every binary exponent, its first and last mantissas and random ones",
     [](std::mt19937& random, std::vector<float>& values) {
       for (std::uint32_t biased = 0; biased <= 255; ++biased) {  // subnormals, Inf and NaN too
         for (std::uint32_t mantissa :
              {0u, 1u, 2u, 3u, 0x400000u, 0x7FFFFDu, 0x7FFFFEu, 0x7FFFFFu}) {
           values.push_back(Bits(biased << 23 | mantissa));
         }
         for (int k = 0; k < 4096; ++k) {
           values.push_back(Bits(biased << 23 | (random() & 0x7FFFFFu)));
         }
       }
     }},
    {"around the powers of ten",
     [](std::mt19937&, std::vector<float>& values) {
       for (int power = -45; power <= 38; ++power) {
         const float nearest = static_cast<float>(std::pow(10.0L, power));
         AddAroundBits(values, std::bit_cast<std::uint32_t>(nearest), 512);
       }
     }},
    {"around 2^120, where the scientific form starts",
     [](std::mt19937&, std::vector<float>& values) {
       AddAroundBits(values, std::bit_cast<std::uint32_t>(0x1p120f), 20000);
     }},
    {"odd multiples of 2^-18 below 10, where v * 10^17 is an exact tie",
     [](std::mt19937& random, std::vector<float>& values) {
       for (std::uint32_t odd = 1; odd < 8192; odd += 2) {
         values.push_back(std::ldexp(static_cast<float>(odd), -18));
       }
       for (int k = 0; k < 200000; ++k) {
         const std::uint32_t odd = (random() % (10u << 18)) | 1u;
         values.push_back(std::ldexp(static_cast<float>(odd), -18));
       }
     }},
    {"around odd multiples of 2^-9, ties at the eighth decimal",
     [](std::mt19937& random, std::vector<float>& values) {
       for (int k = 0; k < 30000; ++k) {
         const std::uint32_t odd = (random() & 0xFFFFFFu) | 1u;
         AddAroundBits(values,
                       std::bit_cast<std::uint32_t>(std::ldexp(static_cast<float>(odd), -9)), 1);
       }
     }},
};

TEST(WriteFloatValueTest, MatchesTheExtendedPrecisionFormula) {
  std::mt19937 random(20240611);
  int scaled_ties = 0;
  int unscaled_ties = 0;
  for (const SampleFamily& family : kSampleFamilies) {
    std::vector<float> values;
    family.add(random, values);
    const std::size_t positive = values.size();
    for (std::size_t i = 0; i < positive; ++i) values.push_back(-values[i]);
    int differing = 0;
    for (float value : values) {
      const ReferenceResult expected = ReferenceText(value);
      (expected.scaled ? scaled_ties : unscaled_ties) += expected.d_at_tie;
      char out[kMaxFloatTextSize];
      const std::string_view written(out, WriteFloatValue(value, out));
      if (written == expected.text && FormatFloatValue(value) == expected.text) continue;
      if (++differing <= 5) {
        ADD_FAILURE() << family.name << ": bits " << std::hex << std::bit_cast<std::uint32_t>(value)
                      << " written \"" << written << "\", formatted \"" << FormatFloatValue(value)
                      << "\", the formula gives \"" << expected.text << '"';
      }
    }
    EXPECT_EQ(0, differing) << family.name << ", of " << values.size() << " values";
  }
  // The ties of D must have been met on both paths, or the sample proves little.
  EXPECT_GT(scaled_ties, 1000);
  EXPECT_GT(unscaled_ties, 1000);
}

// Every one of the 2^32 floats against the formula: some minutes on a few
// cores, so it runs with `scripts/test --long`; the families above are the
// sample the normal run checks.
TEST(WriteFloatValueLongTest, EveryFloatMatchesTheExtendedPrecisionFormula) {
  const unsigned threads = std::max(1u, std::thread::hardware_concurrency());
  std::atomic<std::uint64_t> differing{0};
  std::vector<std::thread> workers;
  for (unsigned t = 0; t < threads; ++t) {
    workers.emplace_back([t, threads, &differing] {
      char out[kMaxFloatTextSize];
      for (std::uint64_t bits = t; bits <= 0xFFFFFFFFu; bits += threads) {
        const float value = Bits(static_cast<std::uint32_t>(bits));
        const std::string_view written(out, WriteFloatValue(value, out));
        const std::string expected = ReferenceText(value).text;
        if (written != expected && differing++ < 5) {
          ADD_FAILURE() << "bits " << std::hex << bits << " written \"" << written
                        << "\", the formula gives \"" << expected << '"';
        }
      }
    });
  }
  for (std::thread& worker : workers) worker.join();
  EXPECT_EQ(0u, differing.load());
}

// The bits of what the value's text reads back as, the long way.
std::uint32_t ReadBackBits(float value) {
  return std::bit_cast<std::uint32_t>(ParseFloatValue(FormatFloatValue(value)));
}

TEST(FloatValueAgainTest, IsWhatTheTextReadsBackAs) {
  const std::uint32_t edges[] = {0x00000000,
                                 0x80000000,
                                 0x00000001,
                                 0x807FFFFF,
                                 0x00800000,  // zeros, subnormals, least normal
                                 0x3E7FFFFF,
                                 0x3E800000,
                                 0xBE800000,  // either side of 2^-2
                                 0x4DFFFFFF,
                                 0x4E000000,
                                 0xCE000000,  // either side of 2^29
                                 0x7F7FFFFF,
                                 0xFF7FFFFF,
                                 0x7F800000,
                                 0xFF800000,  // largest, infinities
                                 0x7F800001,
                                 0x7FC00000,
                                 0xFFFFFFFF,  // NaNs
                                 std::bit_cast<std::uint32_t>(1e-9f),
                                 std::bit_cast<std::uint32_t>(0.001f),
                                 std::bit_cast<std::uint32_t>(0.1f),
                                 std::bit_cast<std::uint32_t>(1e-8f)};
  for (const std::uint32_t bits : edges) {
    EXPECT_EQ(ReadBackBits(Bits(bits)), std::bit_cast<std::uint32_t>(FloatValueAgain(Bits(bits))))
        << std::hex << bits;
  }
  for (std::uint64_t bits = 0; bits <= 0xFFFFFFFFu; bits += 65521) {
    const float value = Bits(static_cast<std::uint32_t>(bits));
    ASSERT_EQ(ReadBackBits(value), std::bit_cast<std::uint32_t>(FloatValueAgain(value)))
        << std::hex << bits;
  }
}

TEST(FloatValueAgainLongTest, IsWhatTheTextReadsBackAsForEveryFloat) {
  const unsigned threads = std::max(1u, std::thread::hardware_concurrency());
  std::atomic<std::uint64_t> differing{0};
  std::vector<std::thread> workers;
  for (unsigned t = 0; t < threads; ++t) {
    workers.emplace_back([t, threads, &differing] {
      for (std::uint64_t bits = t; bits <= 0xFFFFFFFFu; bits += threads) {
        const float value = Bits(static_cast<std::uint32_t>(bits));
        if (ReadBackBits(value) != std::bit_cast<std::uint32_t>(FloatValueAgain(value)) &&
            differing++ < 5) {
          ADD_FAILURE() << "bits " << std::hex << bits;
        }
      }
    });
  }
  for (std::thread& worker : workers) worker.join();
  EXPECT_EQ(0u, differing.load());
}

TEST(WriteFloatValueTest, TheLongestTextFillsTheBuffer) {
  // "-", the 37 integer digits of the largest float below 2^120, "." and 8 decimals.
  char out[kMaxFloatTextSize];
  const float longest = -std::nextafter(0x1p120f, 0.0f);
  ASSERT_EQ(kMaxFloatTextSize, WriteFloatValue(longest, out));
  EXPECT_EQ("-1329227916556753359000000000000000000.00000000",
            std::string_view(out, kMaxFloatTextSize));
  EXPECT_EQ(10u, WriteFloatValue(-0x1p120f, out));
  EXPECT_EQ("-1.3E+0036", std::string_view(out, 10));
}

// ---- Reading float texts.

struct ParseCase {
  const char* text;
  float value;
  bool valid;
};

const ParseCase kParseCases[] = {
    {"2.5", 2.5f, true},
    {"   2.5", 2.5f, true},
    {"2.5   ", 2.5f, true},
    {"+2.5", 2.5f, true},
    {"-2.5", -2.5f, true},
    {".5", 0.5f, true},
    {"5.", 5.0f, true},
    {"1E3", 1000.0f, true},
    {"1e3", 1000.0f, true},
    {"1e+3", 1000.0f, true},
    {"-12.75e-2", -0.1275f, true},
    {"0.1", 0.1f, true},
    {"0.00195313", 0.00195313f, true},
    {"1.50000000", 1.5f, true},
    {"-0.00000000", -0.0f, true},
    {" 3.4E+0038", 3.4e38f, true},
    {"3.4028235e38", std::numeric_limits<float>::max(), true},
    {"16777217", 16777216.0f, true},  // halfway: to the even neighbour
    {"16777219", 16777220.0f, true},
    {"1e-45", std::numeric_limits<float>::denorm_min(), true},
    {"1e-50", 0.0f, true},  // below the least subnormal
    {"1e-99999999999999999999", 0.0f, true},
    {"0e99999999999999999999", 0.0f, true},
    {"1e39", std::numeric_limits<float>::max(), false},
    {"-1e39", -std::numeric_limits<float>::max(), false},
    {"3.5e38", std::numeric_limits<float>::max(), false},
    {"1e99999999999999999999", std::numeric_limits<float>::max(), false},
    {"", 0.0f, false},
    {"   ", 0.0f, false},
    {"abc", 0.0f, false},
    {"-", 0.0f, false},
    {".", 0.0f, false},
    {"e5", 0.0f, false},
    {"Nan", 0.0f, false},
    {"       Nan", 0.0f, false},
    {"+Inf", 0.0f, false},
    {"      -Inf", 0.0f, false},
    {"1,5", 0.0f, false},  // "." is the separator, whatever the regional settings
    {"-2x", 0.0f, false},
    {"1e", 0.0f, false},
    {"1e+", 0.0f, false},
    {"1.5.", 0.0f, false},
    {"0x10", 0.0f, false},
    {"1 000", 0.0f, false},
    {"\t1", 0.0f, false},
};

TEST(ParseFloatValueTest, ReadsTheForms) {
  for (const ParseCase& c : kParseCases) {
    const float value = ParseFloatValue(c.text);
    EXPECT_EQ(std::bit_cast<std::uint32_t>(c.value), std::bit_cast<std::uint32_t>(value))
        << '"' << c.text << "\" gave " << value;
    EXPECT_EQ(c.valid, IsValidFloatText(c.text)) << '"' << c.text << '"';
  }
}

TEST(ParseFloatValueTest, KeepsTheSignOfZero) {
  EXPECT_TRUE(std::signbit(ParseFloatValue("-0")));
  EXPECT_TRUE(std::signbit(ParseFloatValue("-1e-60")));
  EXPECT_FALSE(std::signbit(ParseFloatValue("-")));  // no number at all
}

TEST(ParseFloatValueTest, RoundsLongTextsCorrectly) {
  // 16777217 is halfway between two floats: any further digit decides, even
  // past the hundreds of digits that are handed on whole.
  const std::string just_above = "16777217." + std::string(400, '0') + "1";
  EXPECT_EQ(16777218.0f, ParseFloatValue(just_above));
  const std::string halfway = "16777217." + std::string(400, '0');
  EXPECT_EQ(16777216.0f, ParseFloatValue(halfway));
  const std::string many_zeros = "0." + std::string(1000, '0') + "1e1000";
  EXPECT_EQ(0.1f, ParseFloatValue(many_zeros));
  EXPECT_EQ(1.0f, ParseFloatValue("1" + std::string(1000, '0') + "e-1000"));
}

// Texts of up to 15 digits take a shorter road than longer ones; both must
// give the float nearest to the text, as the library's own correctly rounding
// reader does. Exact ties between two floats go to the even one.
TEST(ParseFloatValueTest, ShortTextsGiveTheNearestFloat) {
  const auto nearest = [](const std::string& text) {
    float value = 0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    EXPECT_EQ(result.ec, std::errc()) << text;
    return value;
  };
  for (const char* text :
       {"16777217", "16777219", "0.5", "3.4028235E+38", "1.17549435E-38", "33554435",
        "0.000000059604644775390625", "1e-22", "999999999999999e22"}) {
    EXPECT_EQ(std::bit_cast<std::uint32_t>(nearest(text)),
              std::bit_cast<std::uint32_t>(ParseFloatValue(text)))
        << text;
  }
  std::mt19937_64 random(20261214);
  for (int i = 0; i < 300000; ++i) {
    const int digits = 1 + static_cast<int>(random() % 17);
    std::string text = std::to_string(random() % 10 + (digits > 1 ? 1 : 0));
    while (static_cast<int>(text.size()) < digits) text += static_cast<char>('0' + random() % 10);
    const int point = static_cast<int>(random() % (text.size() + 1));
    text.insert(static_cast<std::size_t>(point), ".");
    // Exponents that keep every value inside the range of normal floats.
    if (random() % 3 == 0) text += "e" + std::to_string(static_cast<int>(random() % 41) - 20);
    if (random() % 2 == 0) text.insert(0, "-");
    ASSERT_EQ(std::bit_cast<std::uint32_t>(nearest(text)),
              std::bit_cast<std::uint32_t>(ParseFloatValue(text)))
        << text;
  }
}

// The written form, digits and exactly 8 decimals, is read 8 digits at a
// time: the same nearest float, and nothing taken that is not all digits.
TEST(ParseFloatValueTest, TheWrittenFormIsReadAsAnyOther) {
  std::mt19937_64 random(1214);
  for (int i = 0; i < 200000; ++i) {
    std::string text = std::to_string(random() % 100000000000ull >> (random() % 37));
    text += ".";
    for (int k = 0; k < 8; ++k) text += static_cast<char>('0' + random() % 10);
    if (random() % 2 == 0) text.insert(0, "-");
    float expected = 0;
    std::from_chars(text.data(), text.data() + text.size(), expected);
    ASSERT_EQ(std::bit_cast<std::uint32_t>(expected),
              std::bit_cast<std::uint32_t>(ParseFloatValue(text)))
        << text;
  }
  // n / 10^8 = m / 2^8 for n = 5^8 * m: with m of 25 significant bits the
  // value lies exactly halfway between two floats, and n + 1 and n - 1 just
  // beside that point.
  for (int i = 0; i < 30000; ++i) {
    const std::uint64_t m = ((random() & 0xFFFFFFu) | 0x1000001u) << (random() % 31);
    for (const std::uint64_t n : {390625 * m - 1, 390625 * m, 390625 * m + 1}) {
      std::string text = std::to_string(n);
      text.insert(0, text.size() < 9 ? 9 - text.size() : 0, '0');
      text.insert(text.size() - 8, ".");
      float expected = 0;
      std::from_chars(text.data(), text.data() + text.size(), expected);
      ASSERT_EQ(std::bit_cast<std::uint32_t>(expected),
                std::bit_cast<std::uint32_t>(ParseFloatValue(text)))
          << text;
    }
  }
  EXPECT_EQ(1.5f, ParseFloatValue("+1.50000000"));
  EXPECT_EQ(0.5f, ParseFloatValue(".500000000"));
  EXPECT_EQ(std::bit_cast<std::uint32_t>(-0.0f),
            std::bit_cast<std::uint32_t>(ParseFloatValue("-0.00000000")));
  EXPECT_EQ(12345678901.0f, ParseFloatValue("12345678901.00000000"));    // 19 digits
  EXPECT_EQ(123456789012.0f, ParseFloatValue("123456789012.00000000"));  // 20 digits
  for (const char* text : {"1.2345678a", "1.23 45678", "1.2345678-", "1.2345678/", "1.2345678:",
                           "1.\x80"
                           "34567 8",
                           "-.", "1a.00000000", "--1.00000000"}) {
    EXPECT_EQ(0.0f, ParseFloatValue(text)) << text;
    EXPECT_FALSE(IsValidFloatText(text)) << text;
  }
}

TEST(ParseFloatValueTest, WritingBackAnUneditedTextGivesTheNearestFloat) {
  EXPECT_EQ(0.0f, ParseFloatValue(FormatFloatValue(1e-9f)));
  EXPECT_EQ(0.0f, ParseFloatValue(FormatFloatValue(0.000000004f)));
  EXPECT_EQ(3.4e38f, ParseFloatValue(FormatFloatValue(std::numeric_limits<float>::max())));
  EXPECT_EQ(0.0f, ParseFloatValue(FormatFloatValue(std::numeric_limits<float>::quiet_NaN())));
  EXPECT_EQ(0.0f, ParseFloatValue(FormatFloatValue(-std::numeric_limits<float>::infinity())));
  for (float value : {1.5f, -2.25f, 100.0f, 1234567.0f, 0.125f}) {
    EXPECT_EQ(value, ParseFloatValue(FormatFloatValue(value)));
  }
}

// A locale whose decimal separator is "," must change neither direction.
class CommaLocaleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    previous_ = std::setlocale(LC_ALL, nullptr);
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "de_DE", "ru_RU.UTF-8", "ru_RU.utf8",
                             "ru_RU.CP1251", "ru_RU"}) {
      if (std::setlocale(LC_ALL, name) != nullptr) return;
    }
    GTEST_SKIP() << "no German or Russian locale is installed";
  }
  void TearDown() override { std::setlocale(LC_ALL, previous_.c_str()); }

 private:
  std::string previous_;
};

TEST_F(CommaLocaleTest, TextsUseThePointWhateverTheLocale) {
  ASSERT_STREQ(",", std::localeconv()->decimal_point);
  EXPECT_EQ("1.50000000", FormatFloatValue(1.5f));
  EXPECT_EQ("-1234567.00000000", FormatFloatValue(-1234567.0f));
  EXPECT_EQ(" 3.4E+0038", FormatFloatValue(std::numeric_limits<float>::max()));
  EXPECT_EQ(2.5f, ParseFloatValue("2.5"));
  EXPECT_EQ(-0.1275f, ParseFloatValue("-12.75e-2"));
  EXPECT_EQ(0.0f, ParseFloatValue("2,5"));
  EXPECT_FALSE(IsValidFloatText("2,5"));
}

}  // namespace
}  // namespace dbe
