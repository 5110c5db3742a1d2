#include "platform/cp1251.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace dbe {
namespace {

TEST(Cp1251Test, EveryByteComesBackByteForByte) {
  std::string all;
  for (int b = 0; b < 256; ++b) all.push_back(static_cast<char>(b));
  const std::string utf8 = Cp1251ToUtf8(all);
  EXPECT_TRUE(IsValidUtf8(utf8));
  std::string back;
  ASSERT_TRUE(Utf8ToCp1251(utf8, &back).ok());
  EXPECT_EQ(back, all);
}

// SameText must agree with comparing the conversion, also where one text
// is a prefix of the other or a character differs only in its last byte.
TEST(Cp1251Test, SameTextAgreesWithTheConversion) {
  std::string all;
  for (int b = 0; b < 256; ++b) all.push_back(static_cast<char>(b));
  const std::string utf8 = Cp1251ToUtf8(all);
  EXPECT_TRUE(SameText(all, utf8));
  EXPECT_TRUE(SameText("", ""));
  const struct {
    std::string cp1251, utf8;
  } kDiffer[] = {
      {all, utf8.substr(0, utf8.size() - 1)},
      {all.substr(0, 255), utf8},
      {"\xC0", "\xD0\x91"},  // "А" against "Б"
      {"\xC0", "\xD0"},
      {"a", ""},
      {"", "a"},
      {"ab", "ac"},
  };
  for (const auto& c : kDiffer) {
    EXPECT_FALSE(SameText(c.cp1251, c.utf8)) << c.utf8;
    EXPECT_NE(Cp1251ToUtf8(c.cp1251), c.utf8);
  }
}

// Long text of Russian letters, ASCII and the rest of the upper half: the
// bytes must come back, and text that is not UTF-8 anywhere in it must be
// refused.
TEST(Cp1251Test, LongMixedTextComesBackWhereverItsRunsStartAndEnd) {
  std::mt19937 random(1251);
  const auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
  // Mostly letters, some ASCII, and the upper-half bytes that are not letters
  // (Ё, ё, №, the unassigned 0x98) now and then.
  const auto some_byte = [&]() -> char {
    const int kind = pick(10);
    if (kind < 6) return static_cast<char>(0xC0 + pick(64));
    if (kind < 9) return static_cast<char>(0x20 + pick(0x60));
    return static_cast<char>(0x80 + pick(64));
  };
  for (int round = 0; round < 3000; ++round) {
    std::string cp1251;
    for (int n = pick(70); n > 0; --n) cp1251 += some_byte();
    const std::string utf8 = Cp1251ToUtf8(cp1251);
    // The comparisons agree with the conversion wherever the runs of either
    // half start and end, and a text that differs in any one bit differs.
    EXPECT_TRUE(SameText(cp1251, utf8)) << utf8;
    std::size_t length = 0;
    EXPECT_TRUE(StartsWithText(utf8 + "tail", cp1251, &length)) << utf8;
    EXPECT_EQ(length, utf8.size());
    if (!utf8.empty()) {
      std::string other = utf8;
      other[static_cast<std::size_t>(pick(static_cast<int>(utf8.size())))] ^=
          static_cast<char>(1 << pick(8));
      EXPECT_FALSE(SameText(cp1251, other)) << other;
      EXPECT_FALSE(StartsWithText(other, cp1251, &length)) << other;
    }
    std::vector<std::uint8_t> out(utf8.size());
    const std::size_t size = ConvertUtf8ToCp1251(utf8, out.data());
    ASSERT_EQ(std::string(out.begin(), out.begin() + static_cast<std::ptrdiff_t>(size)), cp1251)
        << utf8;
    // A continuation byte turned into ASCII, or a character cut short at the
    // end, leaves a sequence that is not UTF-8.
    std::vector<std::size_t> continuations;
    for (std::size_t i = 0; i < utf8.size(); ++i) {
      if ((static_cast<std::uint8_t>(utf8[i]) & 0xC0) == 0x80) continuations.push_back(i);
    }
    if (continuations.empty()) continue;
    std::string broken = utf8;
    broken[continuations[static_cast<std::size_t>(pick(static_cast<int>(continuations.size())))]] =
        'x';
    EXPECT_EQ(ConvertUtf8ToCp1251(broken, out.data()), kNotCp1251) << broken;
    const std::string cut = utf8.substr(0, continuations.back());
    EXPECT_EQ(ConvertUtf8ToCp1251(cut, out.data()), kNotCp1251) << cut;
  }
}

TEST(Cp1251Test, BytesBecomeTheirCharacters) {
  constexpr struct {
    const char* cp1251;
    const char* utf8;
  } kCases[] = {
      {"Laser 1", "Laser 1"},
      {"\xCB\xE0\xE7\xE5\xF0", "Лазер"},
      {"\xC0\xDF\xE0\xFF", "АЯая"},
      {"\xA8\xB8", "Ёё"},
      {"\x88", "€"},
      {"\xB9", "№"},
      {"\x99", "™"},
      {"\xA0", "\u00A0"},
      {"\x98", "\u0098"},  // unassigned in the code page; kept reversibly
      {"\xA5\xB4\xAA\xBA\xAF\xBF\xB2\xB3", "ҐґЄєЇїІі"},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(Cp1251ToUtf8(c.cp1251), c.utf8);
    std::string back;
    ASSERT_TRUE(Utf8ToCp1251(c.utf8, &back).ok()) << c.utf8;
    EXPECT_EQ(back, c.cp1251);
  }
}

TEST(Cp1251Test, TextTheCodePageCannotHoldIsAnErrorThatSaysSo) {
  constexpr struct {
    const char* utf8;
    const char* message;
  } kCases[] = {
      {"Лазер 中", "cannot be written in Windows-1251 (\"中\", U+4E2D"},
      {"\xF0\x9F\x98\x80", "cannot be written in Windows-1251"},
      {"\u00E9", "U+00E9"},
      {"\u0450", "U+0450"},  // next to the Russian alphabet, not in the code page
      {"\u0080", "U+0080"},
      {"ok\x80", "not valid UTF-8 (at byte 2)"},
      {"\xC0\x80", "not valid UTF-8"},      // overlong NUL
      {"\xED\xA0\x80", "not valid UTF-8"},  // a surrogate
      {"\xD0", "not valid UTF-8"},          // cut short
      {"\xD0\x7F", "not valid UTF-8 (at byte 0)"},
      {"abcdefghij\x80", "not valid UTF-8 (at byte 10)"},
      {"abcdefg\xD1\xC0hijklmno", "not valid UTF-8 (at byte 7)"},
      {"\xF5\x80\x80\x80", "not valid UTF-8"},
  };
  for (const auto& c : kCases) {
    std::string bytes;
    const Status status = Utf8ToCp1251(c.utf8, &bytes);
    ASSERT_FALSE(status.ok()) << c.utf8;
    EXPECT_NE(status.message().find(c.message), std::string::npos) << status.message();
  }
}

TEST(Cp1251Test, LowerCaseOfEveryLetter) {
  constexpr struct {
    const char* upper;
    const char* lower;
  } kLetters[] = {
      {"LASER", "laser"},
      {"ЛАЗЕР ТЯЖЁЛЫЙ", "лазер тяжёлый"},
      {"ЂЃЉЊЌЋЏЎЈҐЁЄЅІЇ", "ђѓљњќћџўјґёєѕії"},
  };
  for (const auto& c : kLetters) {
    std::string upper;
    std::string lower;
    ASSERT_TRUE(Utf8ToCp1251(c.upper, &upper).ok());
    ASSERT_TRUE(Utf8ToCp1251(c.lower, &lower).ok());
    for (std::size_t i = 0; i < upper.size(); ++i) {
      EXPECT_EQ(Cp1251Lower(static_cast<std::uint8_t>(upper[i])),
                static_cast<std::uint8_t>(lower[i]))
          << c.upper << " at " << i;
    }
  }
  // Small letters and everything that is no letter stay as they are.
  std::size_t changed = 0;
  for (int b = 0; b < 256; ++b) changed += Cp1251Lower(static_cast<std::uint8_t>(b)) != b;
  EXPECT_EQ(26u + 32u + 15u, changed);
}

}  // namespace
}  // namespace dbe
