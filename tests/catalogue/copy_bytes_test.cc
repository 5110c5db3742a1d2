/*
 * Checks that CopyBytes copies exactly the count asked, refuses one that either range cannot hold,
 * and copes with overlapping ranges.
 */
#include "catalogue/copy_bytes.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace dbe {
namespace {

using Bytes = std::vector<std::uint8_t>;

TEST(CopyBytesTest, CopiesExactlyCountBytes) {
  const Bytes source = {'A', 'B', 'C', 0, 'D'};
  Bytes destination(6, 0xEE);
  ASSERT_TRUE(CopyBytes(source, destination, 4).ok());
  // The zero byte is copied like the others, and the 0xEE filling shows that nothing past the
  // count was written.
  EXPECT_EQ(Bytes({'A', 'B', 'C', 0, 0xEE, 0xEE}), destination);
  ASSERT_TRUE(CopyBytes(source, destination, 0).ok());
  EXPECT_EQ(Bytes({'A', 'B', 'C', 0, 0xEE, 0xEE}), destination);
}

TEST(CopyBytesTest, RefusesCountsPastEitherRange) {
  const Bytes source = {1, 2, 3};
  Bytes destination(5, 0xEE);
  const Status too_long_for_source = CopyBytes(source, destination, 4);
  EXPECT_FALSE(too_long_for_source.ok());
  EXPECT_EQ("cannot copy 4 bytes from 3 bytes into 5 bytes", too_long_for_source.message());
  Bytes small(2, 0xEE);
  EXPECT_FALSE(CopyBytes(source, small, 3).ok());
  // A refused copy must not write even the part that would have fitted.
  EXPECT_EQ(Bytes(5, 0xEE), destination);
  EXPECT_EQ(Bytes(2, 0xEE), small);
}

TEST(CopyBytesTest, AllowsOverlappingRanges) {
  Bytes bytes = {1, 2, 3, 4, 5};
  ASSERT_TRUE(CopyBytes(std::span<const std::uint8_t>(bytes.data(), 4),
                        std::span<std::uint8_t>(bytes.data() + 1, 4), 4)
                  .ok());
  // A plain forward loop would read bytes it had already overwritten and give 1, 1, 1, 1, 1.
  EXPECT_EQ(Bytes({1, 1, 2, 3, 4}), bytes);
}

}  // namespace
}  // namespace dbe
