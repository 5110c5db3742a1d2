#include "catalogue/int_text.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace dbe {
namespace {

TEST(FormatIntValueTest, WritesPlainUnsignedDecimal) {
  EXPECT_EQ("0", FormatIntValue(0));
  EXPECT_EQ("42", FormatIntValue(42));
  EXPECT_EQ("1000000", FormatIntValue(1000000));
  EXPECT_EQ("4294967295", FormatIntValue(0xFFFFFFFFu));  // never negative
}

TEST(FormatIntValueTest, EveryCountOfDigitsAndItsEdges) {
  // Each power of ten and the number before it, and a value of every length.
  std::vector<std::uint32_t> values = {0, 1, 0xFFFFFFFFu};
  for (std::uint64_t power = 10; power <= 1000000000; power *= 10) {
    values.push_back(static_cast<std::uint32_t>(power - 1));
    values.push_back(static_cast<std::uint32_t>(power));
    values.push_back(static_cast<std::uint32_t>(power + power / 3));
  }
  for (const std::uint32_t value : values) {
    char out[kMaxIntTextSize];
    EXPECT_EQ(std::to_string(value), std::string(out, WriteIntValue(value, out)));
    EXPECT_EQ(std::to_string(value), FormatIntValue(value));
  }
}

// Every 32-bit value, as the library writes it: a minute or so, so it runs
// with `scripts/test --long`; the test above samples every length.
TEST(FormatIntValueLongTest, EveryValueIsWrittenAsTheLibraryWritesIt) {
  std::uint64_t differing = 0;
  for (std::uint64_t value = 0; value <= 0xFFFFFFFFu; ++value) {
    char out[kMaxIntTextSize];
    char expected[kMaxIntTextSize];
    const std::string_view written(out, WriteIntValue(static_cast<std::uint32_t>(value), out));
    const char* end = std::to_chars(expected, expected + sizeof expected, value).ptr;
    if (written != std::string_view(expected, static_cast<std::size_t>(end - expected)) &&
        differing++ < 5) {
      ADD_FAILURE() << value << " is written \"" << written << '"';
    }
  }
  EXPECT_EQ(0u, differing);
}

struct IntTextCase {
  const char* text;
  std::uint32_t stored;  // the low 32 bits that a field keeps
};

// Texts as a user may type them, and the four bytes each leaves in a field.
constexpr IntTextCase kIntTexts[] = {
    {"42", 42},
    {"   42", 42},
    {"42   ", 42},
    {"+42", 42},
    {"-1", 0xFFFFFFFFu},
    {"4294967295", 0xFFFFFFFFu},
    {"4294967296", 0},
    {"4294967297", 1},
    {"12abc", 12},
    {"-12abc", 0xFFFFFFF4u},
    {"0x1F", 31},
    {"0X1F", 31},
    {"$1F", 31},
    {"x1F", 31},
    {"X1f", 31},
    {"-$10", 0xFFFFFFF0u},
    {"0xFFFFFFFF", 0xFFFFFFFFu},
    {"1F", 1},
    {"007", 7},
    {"", 0},
    {"abc", 0},
    {"-", 0},
    {"0x", 0},
    {"$", 0},
    {"- 5", 0},
    {"\t5", 0},  // only the space is skipped
    {"5 6", 5},
    // Past 64 bits the digits wrap, so the field still gets the value
    // modulo 2^32 and nothing overflows.
    {"1234567890123456789012345678901234567890", 0xCE3F0AD2u},
    {"-1234567890123456789012345678901234567890", 0x31C0F52Eu},
    {"0xFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF", 0xFFFFFFFFu},
};

TEST(ParseIntValueTest, StoresTheLow32BitsOfEachForm) {
  for (const IntTextCase& c : kIntTexts) {
    EXPECT_EQ(c.stored, static_cast<std::uint32_t>(ParseIntValue(c.text))) << '"' << c.text << '"';
  }
}

TEST(ParseIntValueTest, GivesTheSigned64BitValueWhereItFits) {
  EXPECT_EQ(-12, ParseIntValue("-12"));
  EXPECT_EQ(4294967296, ParseIntValue("4294967296"));
  EXPECT_EQ(INT64_MAX, ParseIntValue("9223372036854775807"));
  EXPECT_EQ(INT64_MIN, ParseIntValue("-9223372036854775808"));
  // One past the signed range wraps rather than being undefined.
  EXPECT_EQ(INT64_MIN, ParseIntValue("9223372036854775808"));
  EXPECT_EQ(0, ParseIntValue("18446744073709551616"));
}

TEST(ParseIntValueTest, ReadsBackEveryFormattedValue) {
  for (std::uint32_t value : {0u, 1u, 9u, 10u, 65535u, 2147483648u, 4294967295u}) {
    EXPECT_EQ(value, static_cast<std::uint32_t>(ParseIntValue(FormatIntValue(value))));
  }
}

// Whether a text says exactly the number a field will hold.
constexpr struct {
  const char* text;
  bool valid;
} kValidityCases[] = {
    {"0", true},           {"12", true},          {"  12", true},       {"+12", true},
    {"-12", true},         {"$ff", true},         {"0xFF", true},       {"xA", true},
    {"4294967295", true},  {"-2147483648", true}, {"0xFFFFFFFF", true}, {"", false},
    {" ", false},          {"12x", false},        {"abc", false},       {"1,5", false},
    {"1.5", false},        {"12 ", true},        {"-", false},         {"0x", false},
    {"$", false},          {"- 5", false},        {"5 6", false},        {"\t5", false},      {"4294967296", false},
    {"-2147483649", false}, {"0x100000000", false},
    {"1234567890123456789012345678901234567890", false},
};

TEST(IsValidIntTextTest, AcceptsOnlyWholeNumbersAFieldHolds) {
  for (const auto& c : kValidityCases) {
    EXPECT_EQ(c.valid, IsValidIntText(c.text)) << '"' << c.text << '"';
  }
}

TEST(IsValidIntTextTest, EveryValidTextReadsAsItsValue) {
  for (const auto& c : kValidityCases) {
    if (!c.valid) continue;
    const std::int64_t value = ParseIntValue(c.text);
    EXPECT_TRUE(value >= -2147483648LL && value <= 4294967295LL) << c.text;
  }
}

}  // namespace
}  // namespace dbe
