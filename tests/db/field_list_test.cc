/*
 * Checks how ReadFieldList turns the bytes of a dictionary file into a TGXFieldList. The tests
 * build the bytes with DictionaryBytes, and ReadDictionary puts them into a file system in memory
 * and reads them from there. A successful read replaces the list as a whole, and a failed one
 * leaves the old list in place.
 */
#include "db/field_list.h"

#include <gtest/gtest.h>

#include "testing/db_bytes.h"
#include "testing/memory_file_system.h"

namespace dbe {
namespace {

using namespace dbe::testing;

// The source is both the name of the file in memory and the name that ReadFieldList puts in front
// of its messages.
Status ReadDictionary(const Bytes& bytes, TGXFieldList& list, const std::string& source) {
  MemoryFileSystem fs;
  fs.files()[source] = bytes;
  std::unique_ptr<SequentialFile> file;
  Status status = fs.NewSequentialFile(source, &file);
  if (!status.ok()) return status;
  return ReadFieldList(list, *file, 0, source);
}

TEST(FieldListTest, LeadingEntriesAreSkipped) {
  for (std::uint32_t leading : {0u, 2u}) {
    TGXFieldList list;
    ASSERT_TRUE(
        ReadDictionary(DictionaryBytes(leading, {{"Damage", 1}, {"Speed", 2}}), list, "db.tab")
            .ok());
    ASSERT_EQ(2u, list.Count());
    ASSERT_EQ(2u, list.Items.size());
    EXPECT_EQ("Damage", NameText(list.Items[0].Name));
    EXPECT_EQ(1u, list.Items[0].ValueType);
    EXPECT_EQ("Speed", NameText(list.Items[1].Name));
    // The reserved bytes of a description are kept as they stand in the file, not cleared.
    EXPECT_EQ(0xA0, list.Items[1].Reserved[0]);
  }
}

TEST(FieldListTest, NamesOfAll32BytesAndUnknownTypesLoadAsTheyAre) {
  const std::string long_name(32, 'N');
  TGXFieldList list;
  ASSERT_TRUE(ReadDictionary(DictionaryBytes(0, {{long_name, 3}}), list, "db.tab").ok());
  EXPECT_EQ(long_name, NameText(list.Items[0].Name));
  EXPECT_EQ(3u, list.Items[0].ValueType);
}

TEST(FieldListTest, EmptyDictionaryAndTrailingBytes) {
  Bytes bytes = DictionaryBytes(0, {});
  bytes.push_back(0x55);
  TGXFieldList list;
  // Seven old entries have to be gone afterwards: a count of 0 is a valid dictionary and empties
  // the list, and the extra byte behind it is no error.
  list.Items.resize(7);
  ASSERT_TRUE(ReadDictionary(bytes, list, "db.tab").ok());
  EXPECT_EQ(0u, list.Count());
  EXPECT_TRUE(list.Items.empty());
}

// Descriptions are read a piece at a time; the pieces join without a gap.
TEST(FieldListTest, ManyDescriptionsComeInFileOrder) {
  std::vector<FieldDescSpec> fields;
  // The types alternate between 1 and 2, so that a description shifted by one place would show in
  // its type as well as in its name.
  for (int i = 0; i < 2500; ++i) fields.push_back({"F" + std::to_string(i), 1u + i % 2});
  TGXFieldList list;
  ASSERT_TRUE(ReadDictionary(DictionaryBytes(3, fields), list, "db.tab").ok());
  ASSERT_EQ(2500u, list.Items.size());
  for (std::size_t i = 0; i < fields.size(); i += 499) {
    EXPECT_EQ(fields[i].name, NameText(list.Items[i].Name));
    EXPECT_EQ(fields[i].value_type, list.Items[i].ValueType);
  }
}

TEST(FieldListTest, DictionaryShorterThanItsCountsFailsAndKeepsTheOldList) {
  struct Case {
    const char* what;
    Bytes bytes;
  };
  Bytes cut = DictionaryBytes(1, {{"A", 0}, {"B", 1}});
  // One byte less than the counts ask for has to fail. The longer cut below does the same after
  // 1499 whole descriptions, when much of the file has been read already.
  cut.pop_back();
  Bytes cut_late = DictionaryBytes(0, std::vector<FieldDescSpec>(1500, {"X", 1}));
  cut_late.pop_back();
  const Case kCases[] = {
      {"no header", Bytes{1, 0, 0}},
      {"one byte short", cut},
      {"one byte short after many", cut_late},
      {"huge count", Concat({U32(0), U32(0xFFFFFFFF)})},
      {"huge leading count", Concat({U32(0xFFFFFFFF), U32(1), Bytes(44, 0)})},
  };
  for (const Case& c : kCases) {
    TGXFieldList list;
    // An entry of type 2, which the failed read must neither remove nor change.
    list.Items.resize(1);
    list.Items[0].ValueType = 2;
    Status status = ReadDictionary(c.bytes, list, "fields.tab");
    ASSERT_FALSE(status.ok()) << c.what;
    // Position 0 means that the message begins with the name of the file.
    EXPECT_EQ(0u, status.message().find("fields.tab: ")) << status.message();
    EXPECT_EQ(1u, list.Count()) << c.what;
    EXPECT_EQ(2u, list.Items[0].ValueType) << c.what;
  }
}

}  // namespace
}  // namespace dbe
