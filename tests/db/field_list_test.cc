#include "db/field_list.h"

#include <gtest/gtest.h>

#include "testing/db_bytes.h"

namespace dbe {
namespace {

using namespace dbe::testing;

TEST(FieldListTest, LeadingEntriesAreSkipped) {
  for (std::uint32_t leading : {0u, 2u}) {
    MemoryImage image = ImageOf(DictionaryBytes(leading, {{"Damage", 1}, {"Speed", 2}}));
    TGXFieldList list;
    ASSERT_TRUE(ReadFieldList(list, image, 0, "db.tab").ok());
    ASSERT_EQ(2u, list.Count);
    ASSERT_EQ(2u, list.Items.size());
    EXPECT_EQ("Damage", NameText(list.Items[0].Name));
    EXPECT_EQ(1u, list.Items[0].ValueType);
    EXPECT_EQ("Speed", NameText(list.Items[1].Name));
    EXPECT_EQ(0xA0, list.Items[1].Reserved[0]);
  }
}

TEST(FieldListTest, NamesOfAll32BytesAndUnknownTypesLoadAsTheyAre) {
  const std::string long_name(32, 'N');
  MemoryImage image = ImageOf(DictionaryBytes(0, {{long_name, 3}}));
  TGXFieldList list;
  ASSERT_TRUE(ReadFieldList(list, image, 0, "db.tab").ok());
  EXPECT_EQ(long_name, NameText(list.Items[0].Name));
  EXPECT_EQ(3u, list.Items[0].ValueType);
}

TEST(FieldListTest, EmptyDictionaryAndTrailingBytes) {
  Bytes bytes = DictionaryBytes(0, {});
  bytes.push_back(0x55);
  MemoryImage image = ImageOf(bytes);
  TGXFieldList list;
  list.Count = 7;
  list.Items.resize(7);
  ASSERT_TRUE(ReadFieldList(list, image, 0, "db.tab").ok());
  EXPECT_EQ(0u, list.Count);
  EXPECT_TRUE(list.Items.empty());
}

TEST(FieldListTest, DictionaryShorterThanItsCountsFailsAndKeepsTheOldList) {
  struct Case {
    const char* what;
    Bytes bytes;
  };
  Bytes cut = DictionaryBytes(1, {{"A", 0}, {"B", 1}});
  cut.pop_back();
  const Case kCases[] = {
      {"no header", Bytes{1, 0, 0}},
      {"one byte short", cut},
      {"huge count", Concat({U32(0), U32(0xFFFFFFFF)})},
      {"huge leading count", Concat({U32(0xFFFFFFFF), U32(1), Bytes(44, 0)})},
  };
  for (const Case& c : kCases) {
    MemoryImage image = ImageOf(c.bytes);
    TGXFieldList list;
    list.Count = 1;
    list.Items.resize(1);
    list.Items[0].ValueType = 2;
    Status status = ReadFieldList(list, image, 0, "fields.tab");
    ASSERT_FALSE(status.ok()) << c.what;
    EXPECT_EQ(0u, status.message().find("fields.tab: ")) << status.message();
    EXPECT_EQ(1u, list.Count) << c.what;
    EXPECT_EQ(2u, list.Items[0].ValueType) << c.what;
  }
}

}  // namespace
}  // namespace dbe
