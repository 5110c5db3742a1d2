/*
 * Exercises the conversion between a record's bytes inside a memory image and an object's list of
 * fields. Decoding reads a stretch given by offset and size; encoding appends at the image's end
 * and reports where the new record landed. A stored field is a 32-bit identifier, a 32-bit length
 * and then the value, and the identifier in memory is one less than the stored one. Records are
 * built as raw bytes beside the image, so the expected layout does not come from the encoder under
 * test.
 */
#include "db/object_record.h"

#include <gtest/gtest.h>

#include <cstring>

#include "testing/db_bytes.h"

namespace dbe {
namespace {

using namespace dbe::testing;

// Returns a copy, so the result stays valid when the image grows later; `from` must not exceed the
// image's size.
Bytes Tail(const MemoryImage& image, std::size_t from) {
  return Bytes(image.Data() + from, image.Data() + image.Size());
}

TEST(ObjectRecordTest, DecodeThenEncodeAppendsAByteForByteCopy) {
  const Bytes record = RecordBytes({{5, Text("abc")}, {1, U32(42)}, {9, {}}, {0, {7, 7}}});
  // Filler on both sides keeps the record from starting at 0 or ending with the image, so a
  // decoder that ignored offset or size would be caught.
  MemoryImage image = ImageOf(Concat({Bytes{0xEE, 0xEE}, record, Bytes{0xDD}}));
  TGXObject object;
  // Neither decoding nor encoding may touch RecIndex; the arbitrary 17 has to survive both.
  object.RecIndex = 17;
  ASSERT_TRUE(DecodeObject(object, image, 2, record.size()).ok());
  ASSERT_EQ(4, object.Count());
  ASSERT_EQ(4u, object.Fields.size());
  EXPECT_EQ(4u, object.Fields[0].Id);
  EXPECT_EQ(4u, object.Fields[0].Size);
  EXPECT_EQ(0u, object.Fields[2].Size);
  EXPECT_TRUE(object.Fields[2].Bytes.empty());
  EXPECT_EQ(0xFFFFFFFFu, object.Fields[3].Id);  // stored identifier 0
  EXPECT_EQ(17, object.RecIndex);

  // 2 filler bytes + a record of 12 + 12 + 8 + 10 = 42 bytes + 1 filler byte gives 45, the offset
  // the appended copy must get.
  const std::size_t before = image.Size();
  std::uint32_t offset = 0, size = 0;
  ASSERT_TRUE(EncodeObject(object, image, &offset, &size).ok());
  EXPECT_EQ(before, offset);
  EXPECT_EQ(record.size(), size);
  EXPECT_EQ(record, Tail(image, before));

  // The same object twice: two identical records, one after the other.
  std::uint32_t offset2 = 0, size2 = 0;
  ASSERT_TRUE(EncodeObject(object, image, &offset2, &size2).ok());
  EXPECT_EQ(offset + size, offset2);
  EXPECT_EQ(Concat({record, record}), Tail(image, before));
  EXPECT_EQ(17, object.RecIndex);
}

// A record written in place, a field at a time, is the record EncodeObject
// writes for the same fields, where it says; a value cut back after it was
// written takes only the bytes it kept.
TEST(ObjectRecordTest, FieldsAppendedInPlaceMakeTheEncodedRecord) {
  TGXObject object;
  // Identifiers here are the in-memory ones: 4 is stored as 5, and 0xFFFFFFFF wraps round to a
  // stored 0.
  object.Fields = {{4, 4, Text("abc")}, {0, 4, U32(42)}, {8, 0, {}}, {0xFFFFFFFF, 2, {7, 7}}};
  MemoryImage encoded = ImageOf(Bytes{0xEE, 0xEE});
  std::uint32_t offset = 0, size = 0;
  ASSERT_TRUE(EncodeObject(object, encoded, &offset, &size).ok());

  MemoryImage image = ImageOf(Bytes{0xEE, 0xEE});
  // Taken before the first append, because RecordSince measures the record from this point to the
  // image's end.
  const std::uint64_t start = image.Size();
  // The text is given room for more than it takes, then cut back.
  std::uint8_t* text = AppendField(image, 4, 10);
  std::memcpy(text, "abc", 4);
  // Has to come before the next append, as only the last field can be cut back; the stored length
  // must drop from 10 to 4 as well, or the images would differ.
  ShortenLastField(image, text, 4);
  EncodeFixed32(AppendField(image, 0, 4), 42);
  AppendField(image, 8, 0);
  std::memcpy(AppendField(image, 0xFFFFFFFF, 2), "\x07\x07", 2);
  std::uint32_t in_place_offset = 0, in_place_size = 0;
  ASSERT_TRUE(RecordSince(image, start, &in_place_offset, &in_place_size).ok());
  EXPECT_EQ(in_place_offset, offset);
  EXPECT_EQ(in_place_size, size);
  EXPECT_EQ(Tail(image, 0), Tail(encoded, 0));
  EXPECT_TRUE(RecordsFitOffsets(image));

  // A start past the end names no record.
  EXPECT_FALSE(RecordSince(image, image.Size() + 1, &in_place_offset, &in_place_size).ok());
}

TEST(ObjectRecordTest, EmptyRecordsAndEmptyObjects) {
  MemoryImage image = ImageOf(Bytes{1, 2, 3});
  TGXObject object;
  // Stale fields and the 9 below make sure that empty results are really written, not merely left
  // over.
  object.Fields.resize(3);
  ASSERT_TRUE(DecodeObject(object, image, 1, 0).ok());
  EXPECT_EQ(0, object.Count());
  EXPECT_TRUE(object.Fields.empty());
  std::uint32_t offset = 0, size = 9;
  ASSERT_TRUE(EncodeObject(object, image, &offset, &size).ok());
  EXPECT_EQ(3u, offset);
  EXPECT_EQ(0u, size);
  EXPECT_EQ(3u, image.Size());
}

TEST(ObjectRecordTest, DecodingReplacesEveryOldField) {
  const Bytes big = RecordBytes({{1, U32(1)}, {2, U32(2)}, {3, U32(3)}});
  const Bytes small = RecordBytes({{8, Text("x")}});
  MemoryImage image = ImageOf(Concat({big, small}));
  TGXObject object;
  ASSERT_TRUE(DecodeObject(object, image, 0, big.size()).ok());
  ASSERT_EQ(3, object.Count());
  // The second record starts at 36, after three fields of 12 bytes; no field of the first may
  // remain behind its single one.
  ASSERT_TRUE(DecodeObject(object, image, big.size(), small.size()).ok());
  ASSERT_EQ(1, object.Count());
  EXPECT_EQ(7u, object.Fields[0].Id);
}

TEST(ObjectRecordTest, FieldRunningPastTheRecordIsReadWholeFromWhatFollows) {
  // The index says 10 bytes, but the field inside is 8 + 4 bytes long: it is
  // counted and read whole, its bytes coming from past the record's end.
  const Bytes bytes = RecordBytes({{2, Bytes{1, 2, 3, 4}}});
  MemoryImage image = ImageOf(bytes);
  TGXObject object;
  // The image still holds all 12 bytes, so the read succeeds: the limit for a value is the image's
  // end, not the record's.
  ASSERT_TRUE(DecodeObject(object, image, 0, 10).ok());
  ASSERT_EQ(1, object.Count());
  EXPECT_EQ(Bytes({1, 2, 3, 4}), object.Fields[0].Bytes);
}

TEST(ObjectRecordTest, FieldRunningPastTheImageFailsWithoutReadingOutside) {
  struct Case {
    const char* what;
    Bytes image;
    std::uint64_t offset, size;
  };
  const Case kCases[] = {
      {"header cut", Concat({U32(1), Bytes{4, 0}}), 0, 6},
      {"value cut", Concat({U32(1), U32(100), Bytes(10, 1)}), 0, 108},
      {"huge length", Concat({U32(1), U32(0xFFFFFFFF)}), 0, 8},
      {"record after the end", RecordBytes({{1, U32(5)}}), 100, 12},
      {"size past the image", RecordBytes({{1, U32(5)}}), 0, 40},
  };
  for (const Case& c : kCases) {
    MemoryImage image = ImageOf(c.image);
    TGXObject object;
    Status status = DecodeObject(object, image, c.offset, c.size);
    EXPECT_FALSE(status.ok()) << c.what;
    EXPECT_NE(std::string::npos, status.message().find("past the end")) << status.message();
    EXPECT_EQ(0, object.Count()) << c.what;
    EXPECT_TRUE(object.Fields.empty()) << c.what;
  }
}

TEST(ObjectRecordTest, OnlyTheLow32BitsOfTheOffsetCount) {
  const Bytes record = RecordBytes({{3, U32(9)}});
  MemoryImage image = ImageOf(record);
  TGXObject object;
  // 0x100000000 is 2^32, whose low 32 bits are 0, so this reads the record at the image's start.
  ASSERT_TRUE(DecodeObject(object, image, 0x100000000ull, record.size()).ok());
  EXPECT_EQ(2u, object.Fields[0].Id);
}

}  // namespace
}  // namespace dbe
