#include "tool/field_values.h"

#include <gtest/gtest.h>

#include <cctype>

#include "catalogue/value_forms.h"
#include "tool_fixture.h"

namespace dbe::testing {
namespace {

// The parts the tool takes one at a time make up the catalogue's line, and
// the form the tool expects is the one the catalogue shows.
TEST(FieldValuesTest, NameAndValueTextMakeTheCataloguesLine) {
  DemoFolder demo(300, 13);
  auto db = demo.Load();
  int forms[4] = {};
  for (std::uint32_t i = 0; i < db->RecCount(); ++i) {
    TGXObject object;
    ASSERT_TRUE(DecodeObject(object, *db->DatImage, db->Recs[i].Offset, db->Recs[i].Size).ok());
    TData unknown{77, 2, {0xAB, 0xCD}};
    TData short_number{3, 2, {1, 2}};
    object.Fields.push_back(unknown);
    object.Fields.push_back(short_number);
    for (const TData& field : object.Fields) {
      const std::string line = FieldLine(field, db->FieldList);
      const std::string value = FieldValueText(field, db->FieldList);
      EXPECT_EQ(FieldName(field, db->FieldList) + ": " + value, line);
      const ValueForm form = FormOf(field, db->FieldList);
      ++forms[static_cast<int>(form)];
      const TFieldDesc* desc = FindFieldDesc(db->FieldList, field.Id);
      if (desc == nullptr || desc->ValueType != kTextValue) {
        EXPECT_EQ(form == ValueForm::kBytes, value.starts_with("<hex>")) << line;
      }
    }
  }
  for (int count : forms) EXPECT_GT(count, 0);
}

TEST(FieldValuesTest, HexDigitsAreReadInEitherCaseAndNothingElse) {
  std::vector<std::uint8_t> bytes;
  ASSERT_TRUE(ParseHex("0009aAfF7f", &bytes));
  EXPECT_EQ(bytes, (std::vector<std::uint8_t>{0x00, 0x09, 0xAA, 0xFF, 0x7F}));
  ASSERT_TRUE(ParseHex("", &bytes));
  EXPECT_TRUE(bytes.empty());
  EXPECT_FALSE(ParseHex("ABC", &bytes));
  // Every character that is no digit, first and last among digits.
  for (int c = 0; c < 256; ++c) {
    const char ch = static_cast<char>(c);
    if (std::isxdigit(c)) continue;
    for (const std::string hex : {std::string{ch, '0', '1', '2'}, std::string{'0', '1', '2', ch}}) {
      EXPECT_FALSE(ParseHex(hex, &bytes)) << c;
    }
  }
}

}  // namespace
}  // namespace dbe::testing
