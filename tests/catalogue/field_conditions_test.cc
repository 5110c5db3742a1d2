/*
 * Checks conditions on field values, from their text to the rows they select. The fixture builds a
 * small data base in memory: a dictionary, records laid end to end in dat_, and an image made from
 * those bytes. ParseFieldCondition splits a written condition, MakeFieldCondition takes name,
 * operator and value apart, and both look the name up in the dictionary. FilterByConditions then
 * puts the matching rows at the front of ViewIndex and returns their count. Literals here are
 * UTF-8 and pass through W, because the data base holds Cyrillic as CP1251 bytes.
 */
#include "catalogue/field_conditions.h"

#include <gtest/gtest.h>

#include <bit>
#include <optional>
#include <string>
#include <vector>

#include "catalogue/category_table.h"
#include "platform/cp1251.h"
#include "testing/db_bytes.h"
#include "testing/memory_file_system.h"

namespace dbe {
namespace {

using testing::Bytes;
using testing::FieldBytes;
using testing::MakeRec;
using testing::RecordBytes;
using testing::Text;
using testing::U32;

std::string W(const char* utf8) { return Utf8ToCp1251(std::string_view(utf8)); }

Bytes F32(float value) { return U32(std::bit_cast<std::uint32_t>(value)); }

// The name is copied without a length check, so it has to fit into the fixed room of Name.
TFieldDesc Desc(const char* utf8_name, std::uint32_t type) {
  TFieldDesc desc;
  const std::string name = W(utf8_name);
  std::copy(name.begin(), name.end(), desc.Name.begin());
  desc.ValueType = type;
  return desc;
}

// Ids: 0 Название (text), 1 Урон (integer), 2 Масса (float), 3 Флаги (no value
// form), 4 Урон again (integer).
class FieldConditionsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    db_.FieldList.Items = {Desc("Название", 0), Desc("Урон", 1), Desc("Масса", 2), Desc("Флаги", 3),
                           Desc("Урон", 1)};
    // A record numbers its fields from one, the dictionary ids from zero: field 2 is id 1, Урон,
    // and field 5 in Пушка is id 4, the second Урон.
    Add(9, "Лазер", {{1, Text(W("Лазер Тяжёлый"))}, {2, U32(150)}, {3, F32(2.5f)}});
    Add(9, "Пушка", {{2, U32(1000)}, {5, U32(5)}, {3, F32(10.0f)}, {4, U32(7)}});
    Add(6, "Глайдер", {{2, U32(0xFFFFFFFFu)}, {1, Text(W("ГЛАЙДЕР"))}});
    Add(9, "Пусто", {});
    Add(9, "Короткий", {{2, Bytes{1, 2}}});  // too short to be a number
    // Made after the last Add, since it must hold the bytes of every record. The row map likewise
    // gets one place for each object, enough for a filter that accepts them all.
    db_.DatImage.emplace(testing::ImageOf(dat_));
    db_.ViewIndex.assign(db_.RecCount(), 0);
  }

  void Add(std::uint32_t kind, const char* name, const std::vector<FieldBytes>& fields) {
    const Bytes record = RecordBytes(fields);
    // The offset is the length of dat_ before this record is appended, so the entry has to be made
    // ahead of the insert.
    db_.Recs.push_back(MakeRec(kind, W(name), static_cast<std::uint32_t>(dat_.size()),
                               static_cast<std::uint32_t>(record.size())));
    dat_.insert(dat_.end(), record.begin(), record.end());
  }

  // Parses the conditions, runs the filter and copies the first n rows of the map. The rest of the
  // map is left over and means nothing. With no conditions, only category and search decide.
  std::vector<std::uint32_t> Rows(const std::vector<std::string>& utf8_conditions,
                                  std::uint32_t category = kAllCategories,
                                  const std::string& search = "") {
    std::vector<FieldCondition> conditions;
    for (const std::string& text : utf8_conditions) {
      FieldCondition condition;
      const Status status = ParseFieldCondition(W(text.c_str()), db_.FieldList, &condition);
      EXPECT_TRUE(status.ok()) << text << ": " << status.message();
      conditions.push_back(condition);
    }
    const std::uint32_t n = FilterByConditions(db_, category, W(search.c_str()), conditions);
    return std::vector<std::uint32_t>(db_.ViewIndex.begin(), db_.ViewIndex.begin() + n);
  }

  // Has to stay above db_, which is constructed from it; members are initialised in the order they
  // are declared.
  MemoryFileSystem fs_;
  DataBase db_{fs_};
  Bytes dat_;
};

using RowList = std::vector<std::uint32_t>;

TEST_F(FieldConditionsTest, EachOperatorOnEachType) {
  const struct {
    const char* condition;
    RowList rows;
  } kCases[] = {
      // Integers compare as the unsigned numbers the window shows; an object
      // matches when any field of the name does (Пушка's second Урон is 5).
      {"Урон > 100", {0, 1, 2}},
      {"Урон >= 1000", {1, 2}},
      {"Урон = 150", {0}},
      {"Урон != 150", {1, 2}},
      {"Урон < 10", {1}},
      {"Урон <= 150", {0, 1}},
      {"Урон = 4294967295", {2}},
      {"Урон=0xFFFFFFFF", {2}},
      {"Урон > 4294967295", {}},
      // Floats as numbers, whatever way the value is written.
      {"Масса < 3", {0}},
      {"Масса = 2.5", {0}},
      {"Масса >= 2.50000000", {0, 1}},
      {"Масса > 1e1", {}},
      // Texts as shown, ~ ignoring letter case, Cyrillic included.
      {"Название = Лазер Тяжёлый", {0}},
      {"Название != Лазер Тяжёлый", {2}},
      {"Название ~ тЯжЁл", {0}},
      {"Название ~ глайд", {2}},
      {"Название ~", {0, 2}},
      {"Название = лазер тяжёлый", {}},
  };
  // An object without a readable value fails even "!=": "Урон != 150" lists rows 1 and 2, but
  // neither Пусто, which has no such field, nor Короткий, whose two bytes are no number. For the
  // same reason "Название ~" with nothing after it lists just the objects that have that text, 0
  // and 2.
  for (const auto& c : kCases) {
    EXPECT_EQ(Rows({c.condition}), c.rows) << c.condition;
  }
}

TEST_F(FieldConditionsTest, ConditionsCategoryAndSearchAllHold) {
  EXPECT_EQ(Rows({"Урон > 100"}, 9), (RowList{0, 1}));
  EXPECT_EQ(Rows({"Урон > 100", "Масса < 5"}), (RowList{0}));
  // The search looks at the object's name. "Пу" also begins Пусто, but that object has no Урон, so
  // Пушка alone is left.
  EXPECT_EQ(Rows({"Урон > 100"}, kAllCategories, "Пу"), (RowList{1}));
  EXPECT_EQ(Rows({}, 9), (RowList{0, 1, 3, 4}));
  // Глайдер is the only object in category 6 and its name lacks "Лазер"; row 0 has the name but
  // category 9.
  EXPECT_EQ(Rows({"Урон > 100"}, 6, "Лазер"), (RowList{}));
}

TEST_F(FieldConditionsTest, BadConditionsSayWhatIsWrong) {
  const struct {
    const char* condition;
    const char* message;  // UTF-8, part of the error
  } kCases[] = {
      {"Урон >> 5", "\"> 5\" is not a whole number"},
      {"Урон > abc", "\"abc\" is not a whole number"},
      {"Урон > 12x", "\"12x\" is not a whole number"},
      {"Урон = 4294967296", "is not a whole number"},
      // Never turned silently into the unsigned number of the same bits.
      {"Урон > -1",
       "\"-1\" is negative, but the field \"Урон\" holds integers that are shown and "
       "compared unsigned, from 0 to 4294967295 (\"-1\" would stand for 4294967295)"},
      {"Урон = -0x10", "is negative"},
      {"Масса = 1,5", "\"1,5\" is not a number"},
      {"Урон ~ 5", "~ looks for a part of a text"},
      {"Название < а", "compare only by =, != and ~"},
      {"Нет = 1", "no field named \"Нет\""},
      {"Флаги = 1", "no value form"},
      {"= 5", "names no field"},
      {"Урон 5", "is not a condition"},
      {"Урон ! 5", "\"!\" stands only in \"!=\""},
  };
  // In "Урон >> 5" the operator is read as ">", and what remains, "> 5", is refused as a number.
  // 4294967296 is one more than 32 bits can hold.
  for (const auto& c : kCases) {
    FieldCondition condition;
    const Status status = ParseFieldCondition(W(c.condition), db_.FieldList, &condition);
    // Stops the test here, since an accepted condition has no error message to compare.
    ASSERT_FALSE(status.ok()) << c.condition;
    EXPECT_NE(status.message().find(c.message), std::string::npos)
        << c.condition << ": " << status.message();
  }
}

TEST_F(FieldConditionsTest, OneNameOfTwoTypesCannotBeCompared) {
  // Масса is now both a float and an integer, so one written value has no single reading. Урон
  // also stands twice in the dictionary, but with the same type, and stays usable.
  db_.FieldList.Items.push_back(Desc("Масса", 1));
  FieldCondition condition;
  const Status status = ParseFieldCondition(W("Масса > 1"), db_.FieldList, &condition);
  ASSERT_FALSE(status.ok());
  EXPECT_NE(status.message().find("different value types"), std::string::npos) << status.message();
}

TEST_F(FieldConditionsTest, AnyDictionaryNameCanBeLookedForByItsParts) {
  // Names a text condition cannot write: an operator inside, spaces around.
  db_.FieldList.Items.push_back(Desc("a<b", 1));           // id 5
  db_.FieldList.Items.push_back(Desc(" Сила удара ", 0));  // id 6
  Add(9, "Знак", {{6, U32(3)}, {7, Text(W(" x "))}});
  Add(9, "Знак 2", {{6, U32(30)}, {7, Text("x")}});
  // SetUp made the image and the row map for five objects. Both are made again, or the two new
  // records would be missing from the image and the map would lack room for rows 5 and 6.
  db_.DatImage.emplace(testing::ImageOf(dat_));
  db_.ViewIndex.assign(db_.RecCount(), 0);

  const struct {
    const char* name;
    CompareOp op;
    const char* value;
    RowList rows;
  } kCases[] = {
      {"a<b", CompareOp::kLess, "10", {5}},
      {"a<b", CompareOp::kGreaterOrEqual, " 3 ", {5, 6}},  // spaces around a number do not count
      {" Сила удара ", CompareOp::kEqual, " x ", {5}},     // a text is taken byte for byte
      {" Сила удара ", CompareOp::kEqual, "x", {6}},
      {" Сила удара ", CompareOp::kContains, "X", {5, 6}},
  };
  for (const auto& c : kCases) {
    FieldCondition condition;
    const Status status =
        MakeFieldCondition(W(c.name), c.op, W(c.value), db_.FieldList, &condition);
    ASSERT_TRUE(status.ok()) << c.name << ": " << status.message();
    // The braces pass the single condition as a list of one, by pointer and length.
    const std::uint32_t n = FilterByConditions(db_, kAllCategories, {}, {&condition, 1});
    EXPECT_EQ(RowList(db_.ViewIndex.begin(), db_.ViewIndex.begin() + n), c.rows)
        << c.name << " " << c.value;
  }

  FieldCondition condition;
  // The dictionary name has a space at each end, and names are matched with them, so the trimmed
  // spelling finds no field.
  const Status trimmed =
      MakeFieldCondition(W("Сила удара"), CompareOp::kEqual, "x", db_.FieldList, &condition);
  EXPECT_NE(trimmed.message().find("no field named"), std::string::npos) << trimmed.message();
  const Status contains =
      MakeFieldCondition("a<b", CompareOp::kContains, "1", db_.FieldList, &condition);
  EXPECT_NE(contains.message().find("~ looks for a part of a text"), std::string::npos)
      << contains.message();
  // Written out, such a name splits at its "<".
  EXPECT_FALSE(ParseFieldCondition("a<b < 10", db_.FieldList, &condition).ok());
}

// The spelling has to match whole: "==" is not taken for "=", and a leading space is not skipped.
// Anything else gives nullopt instead of a default operator.
TEST(CompareOpNamedTest, EachOperatorByItsSpellingAndNothingElse) {
  const struct {
    const char* text;
    std::optional<CompareOp> op;
  } kCases[] = {
      {"=", CompareOp::kEqual},    {"!=", CompareOp::kNotEqual},
      {"<", CompareOp::kLess},     {"<=", CompareOp::kLessOrEqual},
      {">", CompareOp::kGreater},  {">=", CompareOp::kGreaterOrEqual},
      {"~", CompareOp::kContains}, {"==", std::nullopt},
      {"!", std::nullopt},         {" =", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& c : kCases) EXPECT_EQ(CompareOpNamed(c.text), c.op) << c.text;
}

}  // namespace
}  // namespace dbe
