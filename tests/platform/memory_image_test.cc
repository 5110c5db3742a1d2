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
  EXPECT_EQ(5u, image.Seek(3, MemoryImage::Origin::kCurrent));
  EXPECT_EQ(4u, image.Seek(-2, MemoryImage::Origin::kEnd));
  EXPECT_EQ(6u, image.Seek(0, MemoryImage::Origin::kEnd));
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
  image.Seek(100, MemoryImage::Origin::kBegin);
  EXPECT_EQ(0u, image.Read(buf, 8));
}

TEST(MemoryImageTest, WritesOverwriteAndGrow) {
  MemoryImage image;
  image.Write("abcdef", 6);
  image.Seek(4, MemoryImage::Origin::kBegin);
  image.Write("XYZ", 3);
  EXPECT_EQ("abcdXYZ", Content(image));
  image.Seek(9, MemoryImage::Origin::kBegin);
  image.Write("!", 1);
  EXPECT_EQ(std::string("abcdXYZ\0\0!", 10), Content(image));
  for (int i = 0; i < 10000; ++i) image.Write("0123456789", 10);
  EXPECT_EQ(100010u, image.Size());
  EXPECT_EQ(100010u, image.Position());
}

// Large images move to memory of their own pages and grow there: the content
// must survive every step, by Write, by Extend, and through copies and moves.
TEST(MemoryImageTest, KeepsItsContentWhileGrowingLarge) {
  const auto byte_at = [](std::size_t i) { return static_cast<char>((i * 131 + i / 4096) & 0xFF); };
  MemoryImage image;
  std::size_t size = 0;
  while (size < (9u << 20)) {
    // Pieces of uneven sizes, every third one written in place, with some
    // bytes too many that are taken back.
    const std::size_t n = 1 + (size * 7 + 12345) % 70001;
    if (size % 3 == 0) {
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

// Appending hands over a large image's pages instead of copying them; the
// content must come out whole wherever the join falls, and the result must
// still grow (it is then made of several mappings) and copy. Appending with
// a gap puts the content where it says, after the first image's content and
// less than a huge page after it.
TEST(MemoryImageTest, AppendKeepsBothContents) {
  constexpr std::size_t kMiB = std::size_t{1} << 20;
  const auto fill = [](MemoryImage& image, std::size_t n, std::uint8_t seed) {
    std::uint8_t* p = image.Extend(n);
    for (std::size_t i = 0; i < n; ++i) p[i] = static_cast<std::uint8_t>(seed + i * 7 + i / 4096);
  };
  const auto holds = [](const MemoryImage& image, std::size_t from, std::size_t n,
                        std::uint8_t seed) {
    for (std::size_t i = 0; i < n; ++i) {
      if (image.Data()[from + i] != static_cast<std::uint8_t>(seed + i * 7 + i / 4096))
        return false;
    }
    return true;
  };
  const struct {
    std::size_t first, second;
  } kCases[] = {{0, 5 * kMiB},
                {3, 5 * kMiB},
                {2 * kMiB, 4 * kMiB + 1},
                {5 * kMiB + 123, 3 * kMiB + 7},
                {100, 10},
                {5 * kMiB, 100},
                {1000, 0}};
  for (const bool gap : {false, true}) {
    for (const auto& c : kCases) {
      SCOPED_TRACE(std::to_string(c.first) + " + " + std::to_string(c.second) +
                   (gap ? " with a gap" : ""));
      MemoryImage a, b;
      fill(a, c.first, 1);
      fill(b, c.second, 2);
      std::size_t at = c.first;
      if (gap) {
        at = static_cast<std::size_t>(a.AppendWithGap(std::move(b)));
        ASSERT_GE(at, c.first);
        ASSERT_LT(at - c.first, 2 * kMiB);
      } else {
        a.Append(std::move(b));
      }
      ASSERT_EQ(at + c.second, a.Size());
      EXPECT_EQ(a.Size(), a.Position());
      EXPECT_EQ(0u, b.Size());  // NOLINT(bugprone-use-after-move): an appended image is empty
      EXPECT_TRUE(holds(a, 0, c.first, 1));
      EXPECT_TRUE(holds(a, at, c.second, 2));
      fill(a, 20 * kMiB, 3);
      EXPECT_TRUE(holds(a, 0, c.first, 1));
      EXPECT_TRUE(holds(a, at, c.second, 2));
      EXPECT_TRUE(holds(a, at + c.second, 20 * kMiB, 3));
      const MemoryImage copy = a;
      EXPECT_TRUE(holds(copy, at, c.second, 2));
    }
  }
}

TEST(MemoryImageTest, ContainsChecksWithoutOverflow) {
  MemoryImage image;
  image.Write("abcdef", 6);
  EXPECT_TRUE(image.Contains(0, 6));
  EXPECT_TRUE(image.Contains(6, 0));
  EXPECT_FALSE(image.Contains(6, 1));
  EXPECT_FALSE(image.Contains(7, 0));
  EXPECT_FALSE(image.Contains(2, 0xFFFFFFFFFFFFFFFFull));
}

}  // namespace
}  // namespace dbe
