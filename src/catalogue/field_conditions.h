// Conditions on field values: "FIELD OP VALUE" picks the objects that have a
// field of that dictionary name whose value compares so with VALUE. Values
// compare as the window shows them: integers as the unsigned numbers of
// their display line, floats as numbers, texts as their bytes up to the
// first NUL. An object matches when any of its fields of that name does; a
// field of that name that has no value form (see value_forms.h) never does.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue/value_forms.h"
#include "db/database.h"

namespace dbe {

enum class CompareOp {
  kEqual,           // =
  kNotEqual,        // !=
  kLess,            // <
  kLessOrEqual,     // <=
  kGreater,         // >
  kGreaterOrEqual,  // >=
  kContains,        // ~  texts only, letter case ignored
};

struct FieldCondition {
  std::string Name;  // the dictionary name, Windows-1251
  CompareOp Op = CompareOp::kEqual;
  std::string Value;  // as written, Windows-1251
  ValueForm Form = ValueForm::kText;
  std::vector<bool> Ids;     // [Id]: the dictionary gives Id this name
  std::uint32_t Number = 0;  // an integer condition's value
  float Real = 0;            // a float condition's value
  std::string Folded;        // a ~ condition's value in lower case
};

// The operator written so: one of = != < <= > >= ~, or nothing.
std::optional<CompareOp> CompareOpNamed(std::string_view text);

// The condition on the fields of dictionary name `name` (Windows-1251, its
// bytes exactly, spaces and operator characters included). The name must be
// one whose fields are all of one value type (text, integer or float);
// `value` must be a whole number a field holds for integers (IsValidIntText),
// a float text for floats (IsValidFloatText), the spaces around a number not
// counting; a text value is taken byte for byte. Texts take = != and ~ only,
// numbers every operator but ~. Errors are UTF-8 and name the part that is
// wrong.
Status MakeFieldCondition(std::string_view name, CompareOp op, std::string_view value,
                          const TGXFieldList& fields, FieldCondition* condition);

// Reads "FIELD OP VALUE" (Windows-1251). OP is the first of = != < <= > >= ~
// in the text; FIELD and VALUE are what stands before and after it, without
// the spaces around them, and make the condition by MakeFieldCondition.
// Errors are UTF-8 and name the part that is wrong.
Status ParseFieldCondition(std::string_view text, const TGXFieldList& fields,
                           FieldCondition* condition);

// Whether one field meets the condition.
bool FieldMeets(const FieldView& field, const FieldCondition& condition,
                const TGXFieldList& fields);

// Whether the record at rec of the image has a field that meets the
// condition. Fields are looked at in place; a record whose last field runs
// past the end of the image is judged by the fields before it.
bool RecordMeets(const MemoryImage& image, const TRec& rec, const FieldCondition& condition,
                 const TGXFieldList& fields);

// Rebuilds ViewIndex, as the category filter and the name search do, from
// the objects that are of the category (kAllCategories: any), whose name
// contains `search` byte for byte (empty: any) and that meet every
// condition; returns the number of rows.
std::uint32_t FilterByConditions(DataBase& db, std::uint32_t category, std::string_view search,
                                 std::span<const FieldCondition> conditions);

}  // namespace dbe
