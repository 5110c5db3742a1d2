#include "platform/memory_image.h"

#include <gtest/gtest.h>

#include <string>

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
