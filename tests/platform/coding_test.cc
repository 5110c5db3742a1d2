/*
 * Pins the byte order of 32-bit values in both directions, and checks that a reader refusing a
 * read stays where it was.
 */
#include "platform/coding.h"

#include <gtest/gtest.h>

namespace dbe {
namespace {

TEST(CodingTest, Fixed32IsLittleEndian) {
  constexpr struct {
    std::uint32_t value;
    std::uint8_t bytes[4];
  } kCases[] = {
      {0, {0, 0, 0, 0}},
      {1, {1, 0, 0, 0}},
      {0x12345678, {0x78, 0x56, 0x34, 0x12}},
      {0xFFFFFFFF, {0xFF, 0xFF, 0xFF, 0xFF}},
  };
  for (const auto& c : kCases) {
    std::uint8_t buf[4];
    EncodeFixed32(buf, c.value);
    EXPECT_EQ(0, std::memcmp(buf, c.bytes, 4)) << c.value;
    EXPECT_EQ(c.value, DecodeFixed32(c.bytes));
  }
}

TEST(CodingTest, ReaderRefusesShortReadsWithoutConsuming) {
  const std::uint8_t bytes[] = {1, 0, 0, 0, 9, 9};
  ByteReader reader(bytes);
  std::uint32_t value = 0;
  ASSERT_TRUE(reader.ReadFixed32(&value));
  EXPECT_EQ(1u, value);
  // Two of the six bytes remain, too few for a 32-bit value; the count must still be 2 afterwards.
  EXPECT_FALSE(reader.ReadFixed32(&value));
  EXPECT_EQ(2u, reader.remaining());
  std::span<const std::uint8_t> run;
  EXPECT_FALSE(reader.ReadBytes(3, &run));
  // Works only if the refused three-byte read left both 9s unread; it empties the reader, so
  // Skip(1) must fail.
  ASSERT_TRUE(reader.ReadBytes(2, &run));
  EXPECT_EQ(9, run[1]);
  EXPECT_FALSE(reader.Skip(1));
}

}  // namespace
}  // namespace dbe
