/*
 * Checks how the game name and description are read from and written to a record's fields, on
 * records built in memory. The name sits in fields of id 1 and the description in fields of id 2.
 * Reading takes the last field of an id, up to its first NUL; writing replaces every field of both
 * ids and leaves the rest alone. HoldsGameTexts, which foretells whether a write changes anything,
 * is checked against a real write.
 */
#include "catalogue/game_texts.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace dbe {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Keeps the bytes exactly as given, so a text with a NUL in it needs a std::string with an
// explicit length; a bare "N" makes one byte and no terminator.
TData Field(std::uint32_t id, const std::string& bytes) {
  TData field;
  field.Id = id;
  field.Bytes.assign(bytes.begin(), bytes.end());
  field.Size = static_cast<std::uint32_t>(bytes.size());
  return field;
}

TGXObject Record(std::vector<TData> fields) {
  TGXObject record;
  // The write test expects this 7 back, so change both together.
  record.RecIndex = 7;
  record.Fields = std::move(fields);
  return record;
}

TEST(ReadGameTextsTest, TakesTheLastIdOneAndIdTwoFields) {
  const TGXObject record = Record({
      Field(0, std::string("Other\0", 6)),
      Field(1, std::string("First\0", 6)),
      Field(2, std::string("Described\0junk", 14)),
      Field(1, std::string("Second", 6)),  // no NUL: all its bytes
      Field(3, std::string("Not shown\0", 10)),
  });
  const GameTexts texts = ReadGameTexts(record);
  EXPECT_EQ("Second", texts.Name);
  EXPECT_EQ("Described", texts.Description);
}

TEST(ReadGameTextsTest, MissingFieldsGiveEmptyTexts) {
  EXPECT_EQ("", ReadGameTexts(Record({})).Name);
  const GameTexts texts =
      ReadGameTexts(Record({Field(1, std::string("\xCB\xE0\xE7\xE5\xF0\0", 6))}));
  EXPECT_EQ("\xCB\xE0\xE7\xE5\xF0", texts.Name);
  EXPECT_EQ("", texts.Description);
}

TEST(WriteGameTextsTest, ReplacesEveryIdOneAndIdTwoField) {
  TGXObject record = Record({
      Field(1, "a"),
      Field(5, std::string("keep\0me", 7)),
      Field(2, std::string("old description\0", 16)),
      Field(1, std::string("b\0", 2)),
  });
  WriteGameTexts(record, "Name", "");
  ASSERT_EQ(4u, record.Fields.size());
  EXPECT_EQ(4, record.Count());
  EXPECT_EQ(7, record.RecIndex);
  // Each replaced field ends in one NUL, and both id 1 fields get the name. Field 5 keeps its
  // inner NUL and gains none at the end.
  const std::vector<Bytes> expected = {
      {'N', 'a', 'm', 'e', 0},
      {'k', 'e', 'e', 'p', 0, 'm', 'e'},
      {0},
      {'N', 'a', 'm', 'e', 0},
  };
  const std::vector<std::uint32_t> ids = {1, 5, 2, 1};
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(ids[i], record.Fields[i].Id);
    EXPECT_EQ(expected[i], record.Fields[i].Bytes) << i;
    EXPECT_EQ(expected[i].size(), record.Fields[i].Size) << i;
  }
}

// HoldsGameTexts says exactly when WriteGameTexts leaves a record as it is.
TEST(WriteGameTextsTest, HoldsGameTextsTellsARecordLeftAsItIs) {
  // The table holds no expected answers: the write itself decides them. For instance "N\0x" reads
  // as "N", but a write would drop the x, so the record does not hold that text.
  const struct {
    std::vector<TData> fields;
    const char* name;
    const char* description;
  } cases[] = {
      {{Field(1, std::string("N\0", 2)), Field(2, std::string("D\0", 2))}, "N", "D"},
      {{Field(1, std::string("N\0", 2)), Field(2, std::string("D\0", 2))}, "M", "D"},
      {{Field(1, std::string("N\0", 2)), Field(2, std::string("D\0", 2))}, "N", ""},
      {{Field(1, std::string("N\0x", 3))}, "N", ""},
      {{Field(1, "N")}, "N", ""},
      {{Field(1, std::string("N\0", 2)), Field(1, std::string("N\0", 2))}, "N", "x"},
      {{Field(1, std::string("N\0", 2)), Field(1, std::string("O\0", 2))}, "N", ""},
      {{Field(0, "other"), Field(3, std::string("\0\0", 2))}, "any", "any"},
      {{Field(2, std::string("", 0))}, "", ""},
      {{Field(2, std::string("\0", 1))}, "", ""},
      {{}, "N", "D"},
  };
  for (const auto& c : cases) {
    TGXObject record = Record(c.fields);
    std::vector<FieldView> views;
    for (const TData& field : record.Fields) views.push_back({field.Id, field.Bytes});
    // Must be asked before the write, which changes the fields in question.
    const bool holds = HoldsGameTexts(views, c.name, c.description);
    WriteGameTexts(record, c.name, c.description);
    bool same = true;
    // c.fields still has the old bytes, since Record got a copy.
    for (std::size_t i = 0; i < c.fields.size(); ++i) {
      same = same && record.Fields[i].Bytes == c.fields[i].Bytes;
    }
    EXPECT_EQ(holds, same) << c.name << " / " << c.description;
  }
}

TEST(WriteGameTextsTest, AddsNoField) {
  TGXObject record = Record({Field(1, std::string("Old\0", 4)), Field(4, "x")});
  WriteGameTexts(record, "New", "A description typed for nothing");
  // With no id 2 field to replace, the description is dropped and reads back empty.
  ASSERT_EQ(2u, record.Fields.size());
  const GameTexts texts = ReadGameTexts(record);
  EXPECT_EQ("New", texts.Name);
  EXPECT_EQ("", texts.Description);
  EXPECT_EQ(Bytes({'x'}), record.Fields[1].Bytes);
}

}  // namespace
}  // namespace dbe
