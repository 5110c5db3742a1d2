/*
 * Checks the conversion between Windows-1251 bytes and UTF-8 in both directions, first over all
 * 256 byte values and then on known pairs. A text must come back as the bytes it started from, and
 * SameText has to give the answer that converting and comparing would give. Texts the code page
 * cannot hold, and bytes that are not UTF-8, must fail with a message saying which. The last test
 * covers messages that may arrive in either encoding.
 */
#include "tool/cp1251.h"

#include <gtest/gtest.h>

namespace dbe {
namespace {

TEST(Cp1251Test, EveryByteComesBackByteForByte) {
  std::string all;
  // The counter is an int because an unsigned char would wrap to 0 before reaching 256. Byte 0 is
  // included, so a NUL inside the text must survive too.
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
  // Each pair is also converted and compared, which proves that the table itself lists real
  // differences and SameText is not just failing on equal texts.
  for (const auto& c : kDiffer) {
    EXPECT_FALSE(SameText(c.cp1251, c.utf8)) << c.utf8;
    EXPECT_NE(Cp1251ToUtf8(c.cp1251), c.utf8);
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
  // The byte named is where the bad sequence starts, not where it breaks: in D0 7F the 7F is
  // wrong, yet the message says byte 0.
  for (const auto& c : kCases) {
    std::string bytes;
    const Status status = Utf8ToCp1251(c.utf8, &bytes);
    ASSERT_FALSE(status.ok()) << c.utf8;
    EXPECT_NE(status.message().find(c.message), std::string::npos) << status.message();
  }
}

TEST(Cp1251Test, MessagesOfTheCoreAreShownInUtf8) {
  // The name's bytes are not valid UTF-8, as E0 cannot follow CB, so they are converted; the path
  // below is valid already and must stay as it is.
  EXPECT_EQ(MessageForTerminal("db.ind: record 3 \"\xCB\xE0\xE7\xE5\xF0\""),
            "db.ind: record 3 \"Лазер\"");
  EXPECT_EQ(MessageForTerminal("/tmp/Игра/db.dat: cannot open"), "/tmp/Игра/db.dat: cannot open");
}

}  // namespace
}  // namespace dbe
