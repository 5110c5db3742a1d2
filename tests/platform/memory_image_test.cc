/*
 * Pins down how MemoryImage behaves as a growable byte buffer with a read and write position.
 * Writing, reading and seeking share that one position, so the tests seek explicitly before they
 * read or overwrite. The long test grows an image past 9 MiB and compares it with a computed byte
 * pattern, then checks copying, moving and reuse after Clear.
 */
#include "platform/memory_image.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <utility>

namespace dbe {
namespace {

std::string Content(const MemoryImage& image) {
  return std::string(reinterpret_cast<const char*>(image.Data()), image.Size());
}

TEST(MemoryImageTest, SeekFromEveryOriginReturnsTheNewPosition) {
  MemoryImage image;
  image.Write("abcdef", 6);
  EXPECT_EQ(2u, image.Seek(2, MemoryImage::Origin::kBegin));
  // Counts from the position the previous line left: 2 + 3 = 5.
  EXPECT_EQ(5u, image.Seek(3, MemoryImage::Origin::kCurrent));
  EXPECT_EQ(4u, image.Seek(-2, MemoryImage::Origin::kEnd));
  EXPECT_EQ(6u, image.Seek(0, MemoryImage::Origin::kEnd));
  // The position is 6 here, so -100 would land before the start; it stops at 0 instead of wrapping
  // round.
  EXPECT_EQ(0u, image.Seek(-100, MemoryImage::Origin::kCurrent));
}

TEST(MemoryImageTest, ReadStopsAtTheEnd) {
  MemoryImage image;
  image.Write("abcdef", 6);
  image.Seek(4, MemoryImage::Origin::kBegin);
  char buf[8] = {};
  EXPECT_EQ(2u, image.Read(buf, 8));
  EXPECT_EQ("ef", std::string(buf, 2));
  EXPECT_EQ(0u, image.Read(buf, 8));
  // Seeking past the end is allowed and leaves the size alone; only a read there yields nothing.
  image.Seek(100, MemoryImage::Origin::kBegin);
  EXPECT_EQ(0u, image.Read(buf, 8));
}

TEST(MemoryImageTest, WritesOverwriteAndGrow) {
  MemoryImage image;
  image.Write("abcdef", 6);
  image.Seek(4, MemoryImage::Origin::kBegin);
  image.Write("XYZ", 3);
  EXPECT_EQ("abcdXYZ", Content(image));
  // The image holds 7 bytes, so writing at 9 leaves a gap at 7 and 8, which must be filled with
  // zeros.
  image.Seek(9, MemoryImage::Origin::kBegin);
  image.Write("!", 1);
  // The length is given because the literal contains zero bytes, at which the string would
  // otherwise end.
  EXPECT_EQ(std::string("abcdXYZ\0\0!", 10), Content(image));
  for (int i = 0; i < 10000; ++i) image.Write("0123456789", 10);
  EXPECT_EQ(100010u, image.Size());
  EXPECT_EQ(100010u, image.Position());
}

// Large images move to memory of their own pages and grow there: the content
// must survive every step, by Write, by Extend, and through copies and moves.
TEST(MemoryImageTest, KeepsItsContentWhileGrowingLarge) {
  // i * 131 alone repeats every 256 bytes, so all 4096-byte pages would look alike. Adding i /
  // 4096 shifts each page by one, and a page copied to the wrong place is noticed.
  const auto byte_at = [](std::size_t i) { return static_cast<char>((i * 131 + i / 4096) & 0xFF); };
  MemoryImage image;
  std::size_t size = 0;
  while (size < (9u << 20)) {
    // Pieces of uneven sizes, every third one written in place, with some
    // bytes too many that are taken back.
    const std::size_t n = 1 + (size * 7 + 12345) % 70001;
    if (size % 3 == 0) {
      // Extend hands out the new bytes for filling in place. The 100 surplus bytes get another
      // value, so any that outlive Truncate spoil the pattern.
      std::uint8_t* p = image.Extend(n + 100);
      for (std::size_t i = 0; i < n; ++i) p[i] = static_cast<std::uint8_t>(byte_at(size + i));
      std::memset(p + n, 0xEE, 100);
      image.Truncate(size + n);
      image.Truncate(size + n + 1);  // never grows
    } else {
      std::string piece(n, '\0');
      for (std::size_t i = 0; i < n; ++i) piece[i] = byte_at(size + i);
      image.Write(piece.data(), n);
    }
    size += n;
    ASSERT_EQ(size, image.Size());
    ASSERT_EQ(size, image.Position());
  }
  const auto intact = [&](const MemoryImage& m) {
    if (m.Size() != size) return false;
    for (std::size_t i = 0; i < size; ++i) {
      if (static_cast<char>(m.Data()[i]) != byte_at(i)) return false;
    }
    return true;
  };
  EXPECT_TRUE(intact(image));

  // The target already has content, which the assignment must replace and not append to.
  MemoryImage copy;
  copy.Write("small", 5);
  copy = image;
  EXPECT_TRUE(intact(copy));
  MemoryImage moved(std::move(copy));
  EXPECT_TRUE(intact(moved));
  EXPECT_EQ(0u, copy.Size());  // NOLINT(bugprone-use-after-move): a moved-from image is empty
  MemoryImage small;
  small.Write("abc", 3);
  moved = std::move(small);
  EXPECT_EQ("abc", Content(moved));
  image.Clear();
  EXPECT_EQ(0u, image.Size());
  image.Write("again", 5);
  EXPECT_EQ("again", Content(image));
}

TEST(MemoryImageTest, ContainsChecksWithoutOverflow) {
  MemoryImage image;
  image.Write("abcdef", 6);
  EXPECT_TRUE(image.Contains(0, 6));
  EXPECT_TRUE(image.Contains(6, 0));
  EXPECT_FALSE(image.Contains(6, 1));
  // Offset 6 is the end and still valid for an empty range; 7 lies outside even when no bytes are
  // asked for.
  EXPECT_FALSE(image.Contains(7, 0));
  // 2 plus this length wraps to 1 in 64 bits, so a check that compared the sum with the size would
  // accept it.
  EXPECT_FALSE(image.Contains(2, 0xFFFFFFFFFFFFFFFFull));
}

}  // namespace
}  // namespace dbe
