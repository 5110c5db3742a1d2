// The check of an index file against its record file, run on bytes that the
// test writes, through a file that records how far it was read.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "db/load_database.h"
#include "testing/db_bytes.h"

namespace dbe {
namespace {

using namespace dbe::testing;

// Bytes read a piece at a time (at most `piece` per call, as a stream may
// deliver them); remembers the furthest byte handed out.
class BytesFile : public SequentialFile {
 public:
  BytesFile(const Bytes& bytes, std::size_t piece) : bytes_(bytes), piece_(piece) {}
  Status Read(std::size_t n, std::uint8_t* buffer, std::size_t* got) override {
    *got = std::min({n, piece_, bytes_.size() - position_});
    std::memcpy(buffer, bytes_.data() + position_, *got);
    position_ += *got;
    return Status::Ok();
  }
  std::size_t position() const { return position_; }

 private:
  const Bytes& bytes_;
  std::size_t piece_;
  std::size_t position_ = 0;
};

TEST(CheckIndexFileTest, ChecksCountAndRecordsAsALoadDoes) {
  struct Case {
    const char* what;
    Bytes index;
    std::uint64_t file_size;  // as the caller was told; 0: the bytes' own size
    std::uint64_t record_file_size;
    const char* expected;  // part of the error; nullptr: the index is sound
  };
  const Bytes two = IndexBytes({MakeRec(1, "a", 0, 10), MakeRec(2, "b", 10, 5)});
  const Case cases[] = {
      {"sound", two, 0, 15, nullptr},
      {"empty index", IndexBytes({}), 0, 0, nullptr},
      {"records up to the last byte of a larger file", two, 0, 100, nullptr},
      {"a tail after the records", Concat({two, Bytes(1000, 0xEE)}), 0, 15, nullptr},
      {"too short for the count", Bytes{1, 0}, 0, 15, "db.ind: 2 bytes, too short"},
      {"count beyond the records", Concat({U32(3), Bytes(two.begin() + 4, two.end())}), 0, 15,
       "db.ind: count 3 but only 2 records in the file"},
      {"part of a record after the last one", Concat({two, Bytes(43, 0)}), 0, 15, nullptr},
      {"a record past the end", two, 0, 14,
       "db.ind: record 1 \"b\" names bytes 10 to 15 of db.dat, which holds only 14 bytes"},
      {"an offset past the end with no bytes", IndexBytes({MakeRec(1, "z", 16, 0)}), 0, 15,
       "names bytes 16 to 16 of db.dat"},
      {"an offset that wraps around", IndexBytes({MakeRec(1, "w", 0xFFFFFFF0, 0x20)}), 0,
       0xFFFFFFFF, "names bytes 4294967280 to 4294967312"},
      {"a file that ends before the size it had",
       Concat({U32(3), Bytes(two.begin() + 4, two.end())}), 4 + 3 * kRecSize, 15,
       "db.ind: the file ended early"},
  };
  for (const Case& c : cases) {
    for (const std::size_t piece : {std::size_t{1}, std::size_t{7}, std::size_t{1} << 20}) {
      SCOPED_TRACE(std::string(c.what) + ", pieces of " + std::to_string(piece));
      BytesFile file(c.index, piece);
      TRecs recs = {MakeRec(9, "stale", 0, 0)};
      const Status status = CheckIndexFile(file, c.file_size == 0 ? c.index.size() : c.file_size,
                                           "db.ind", "db.dat", c.record_file_size, &recs);
      if (c.expected != nullptr) {
        ASSERT_FALSE(status.ok());
        EXPECT_NE(status.message().find(c.expected), std::string::npos) << status.message();
        continue;
      }
      ASSERT_TRUE(status.ok()) << status.message();
      const std::uint32_t count = DecodeFixed32(c.index.data());
      ASSERT_EQ(recs.size(), count);
      for (std::uint32_t i = 0; i < count; ++i) {
        std::uint8_t encoded[kRecSize];
        EncodeRec(recs[i], encoded);
        EXPECT_TRUE(std::equal(encoded, encoded + kRecSize, c.index.begin() + 4 + i * kRecSize));
      }
      // Nothing after the records the count covers is read.
      EXPECT_EQ(file.position(), 4 + count * kRecSize);
    }
  }
}

}  // namespace
}  // namespace dbe
