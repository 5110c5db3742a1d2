/*
 * Turns a condition into a FieldCondition checked against the dictionary, then evaluates it over
 * records. ParseFieldCondition splits the text and hands the parts to MakeFieldCondition, which
 * resolves the name to flags by Id and converts the value once, so that FieldMeets has only to
 * test a flag and compare. FilterByConditions calls RecordMeets for each condition, and that tries
 * FieldMeets on the record's fields in turn. A condition belongs to the field list it was made
 * with, because Ids is indexed by position in that list.
 */
#include "catalogue/field_conditions.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "catalogue/category_table.h"
#include "catalogue/float_text.h"
#include "catalogue/int_text.h"
#include "platform/coding.h"
#include "platform/cp1251.h"
#include "platform/message_catalogue.h"
#include "platform/quoted_text.h"

namespace dbe {
namespace {

// The bytes that can begin an operator. A "!" is among them although it is none by itself, so that
// a lone one gets its own error message.
constexpr std::string_view kOperatorStart = "=!<>~";

// Strips the space character only, so tabs stay. The result points into the caller's text; a text
// of spaces alone gives an empty view.
std::string_view TrimSpaces(std::string_view text) {
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  const std::size_t last = text.find_last_not_of(' ');
  return text.substr(first, last - first + 1);
}

// Maps byte for byte, so the length stays the same and ContainsFolded can compare position by
// position.
std::string Folded(std::string_view text) {
  std::string folded(text);
  for (char& c : folded) c = static_cast<char>(Cp1251Lower(static_cast<std::uint8_t>(c)));
  return folded;
}

// The text value of a field as the window shows it: its bytes up to the
// first NUL.
std::string_view TextOf(const FieldView& field) {
  const auto* bytes = reinterpret_cast<const char*>(field.Bytes.data());
  // An empty span may have a null data pointer, which memchr must not be given even for a length
  // of 0.
  const void* nul = field.Bytes.empty() ? nullptr : std::memchr(bytes, 0, field.Bytes.size());
  const std::size_t length = nul == nullptr
                                 ? field.Bytes.size()
                                 : static_cast<std::size_t>(static_cast<const char*>(nul) - bytes);
  return std::string_view(bytes, length);
}

// Containment is no ordering, so it yields false here; FieldMeets sends texts with that operator
// to ContainsFolded instead.
template <typename T>
bool Compares(const T& a, CompareOp op, const T& b) {
  switch (op) {
    case CompareOp::kEqual:
      return a == b;
    case CompareOp::kNotEqual:
      return a != b;
    case CompareOp::kLess:
      return a < b;
    case CompareOp::kLessOrEqual:
      return a <= b;
    case CompareOp::kGreater:
      return a > b;
    case CompareOp::kGreaterOrEqual:
      return a >= b;
    case CompareOp::kContains:
      return false;
  }
  return false;
}

// Expects `folded` in lower case already and folds only `text`, one byte at a time, without making
// a copy. An empty `folded` is found in every text, so "NAME ~" with nothing after it picks each
// object that has a text field of that name.
bool ContainsFolded(std::string_view text, std::string_view folded) {
  if (folded.empty()) return true;
  if (text.size() < folded.size()) return false;
  for (std::size_t at = 0; at + folded.size() <= text.size(); ++at) {
    std::size_t i = 0;
    while (i < folded.size() &&
           static_cast<char>(Cp1251Lower(static_cast<std::uint8_t>(text[at + i]))) == folded[i]) {
      ++i;
    }
    if (i == folded.size()) return true;
  }
  return false;
}

}  // namespace

std::optional<CompareOp> CompareOpNamed(std::string_view text) {
  static constexpr std::pair<std::string_view, CompareOp> kNames[] = {
      {"=", CompareOp::kEqual},    {"!=", CompareOp::kNotEqual},
      {"<", CompareOp::kLess},     {"<=", CompareOp::kLessOrEqual},
      {">", CompareOp::kGreater},  {">=", CompareOp::kGreaterOrEqual},
      {"~", CompareOp::kContains},
  };
  for (const auto& [name, op] : kNames) {
    if (name == text) return op;
  }
  return std::nullopt;
}

// In "HP >= 10" the operator starts at 3 and takes two bytes, leaving "HP" and "10". Since the
// first operator character ends the name, a field whose own name holds one can be reached only
// through MakeFieldCondition.
Status ParseFieldCondition(std::string_view text, const TGXFieldList& fields,
                           FieldCondition* condition) {
  const std::size_t at = text.find_first_of(kOperatorStart);
  if (at == std::string_view::npos) {
    return Status::BadArgument(
        Message(CoreMessage::kNotACondition, {{"condition", QuotedCp1251(text)}}));
  }
  // A two-character operator is one of != <= >=; "==" or "~=" is "=" or "~"
  // with a value that starts with "=".
  const bool then_equal = at + 1 < text.size() && text[at + 1] == '=';
  const std::size_t op_size =
      then_equal && std::string_view("!<>").find(text[at]) != std::string_view::npos ? 2 : 1;
  const std::optional<CompareOp> op = CompareOpNamed(text.substr(at, op_size));
  // Only a "!" without "=" after it fails the lookup, as the other starting characters are
  // operators on their own.
  if (!op) {
    return Status::BadArgument(
        Message(CoreMessage::kConditionBang, {{"condition", QuotedCp1251(text)}}));
  }
  const std::string_view name = TrimSpaces(text.substr(0, at));
  if (name.empty()) {
    return Status::BadArgument(
        Message(CoreMessage::kConditionWithoutField, {{"condition", QuotedCp1251(text)}}));
  }
  return MakeFieldCondition(name, *op, TrimSpaces(text.substr(at + op_size)), fields, condition);
}

// Builds the condition in a local and moves it out as the last step, so a refused one leaves
// *condition untouched.
Status MakeFieldCondition(std::string_view name, CompareOp op, std::string_view value,
                          const TGXFieldList& fields, FieldCondition* condition) {
  FieldCondition parsed;
  parsed.Name = std::string(name);
  parsed.Op = op;
  parsed.Value = std::string(value);
  parsed.Ids.assign(fields.Items.size(), false);
  bool found = false;
  std::uint32_t type = 0;
  for (std::size_t id = 0; id < fields.Items.size(); ++id) {
    if (NameText(fields.Items[id].Name) != parsed.Name) continue;
    // Several Ids may share a name, but the condition holds one Form and one converted value, so
    // their types must agree.
    if (found && fields.Items[id].ValueType != type) {
      return Status::BadArgument(
          Message(CoreMessage::kFieldsOfDifferentTypes, {{"name", QuotedCp1251(parsed.Name)}}));
    }
    found = true;
    type = fields.Items[id].ValueType;
    parsed.Ids[id] = true;
  }
  if (!found) {
    return Status::BadArgument(
        Message(CoreMessage::kNoFieldNamed, {{"name", QuotedCp1251(parsed.Name)}}));
  }
  const std::string quoted_name = QuotedCp1251(parsed.Name);
  switch (type) {
    case kTextValue:
      parsed.Form = ValueForm::kText;
      if (parsed.Op != CompareOp::kEqual && parsed.Op != CompareOp::kNotEqual &&
          parsed.Op != CompareOp::kContains) {
        return Status::BadArgument(
            Message(CoreMessage::kTextsCompareByEquality, {{"name", quoted_name}}));
      }
      parsed.Folded = Folded(parsed.Value);
      break;
    case kIntValue:
      parsed.Form = ValueForm::kInt;
      // Direct callers may pass spaces around a number. Text values are not trimmed here, as their
      // spaces count.
      parsed.Value = std::string(TrimSpaces(parsed.Value));
      if (!IsValidIntText(parsed.Value)) {
        return Status::BadArgument(
            Message(CoreMessage::kNotAWholeNumber,
                    {{"value", QuotedCp1251(parsed.Value)}, {"name", quoted_name}}));
      }
      // A negative number would be compared as the unsigned number of its
      // bits, which is not what the condition says.
      if (ParseIntValue(parsed.Value) < 0) {
        return Status::BadArgument(
            Message(CoreMessage::kNegativeInteger,
                    {{"value", QuotedCp1251(parsed.Value)},
                     {"name", quoted_name},
                     {"number", static_cast<std::uint32_t>(ParseIntValue(parsed.Value))}}));
      }
      parsed.Number = static_cast<std::uint32_t>(ParseIntValue(parsed.Value));
      break;
    case kFloatValue:
      parsed.Form = ValueForm::kFloat;
      parsed.Value = std::string(TrimSpaces(parsed.Value));
      if (!IsValidFloatText(parsed.Value)) {
        return Status::BadArgument(
            Message(CoreMessage::kNotAFloat,
                    {{"value", QuotedCp1251(parsed.Value)}, {"name", quoted_name}}));
      }
      parsed.Real = ParseFloatValue(parsed.Value);
      break;
    default:
      return Status::BadArgument(
          Message(CoreMessage::kTypeNotComparable, {{"name", quoted_name}, {"number", type}}));
  }
  // This stands after the switch, so for a numeric field a malformed value is reported before the
  // unsuitable operator.
  if (parsed.Op == CompareOp::kContains && parsed.Form != ValueForm::kText) {
    // Only numbers are left here: texts took ~ above, other types were refused.
    return Status::BadArgument(Message(parsed.Form == ValueForm::kInt
                                           ? CoreMessage::kContainsOnIntegers
                                           : CoreMessage::kContainsOnFloats,
                                       {{"name", quoted_name}}));
  }
  *condition = std::move(parsed);
  return Status::Ok();
}

bool FieldMeets(const FieldView& field, const FieldCondition& condition,
                const TGXFieldList& fields) {
  // The size test must come first: a record can carry an Id beyond the dictionary, and the flag
  // lookup does no bounds check.
  if (field.Id >= condition.Ids.size() || !condition.Ids[field.Id]) return false;
  const ValueForm form = FormOf(field, fields);
  if (form != condition.Form) return false;  // a number too short to have a value
  switch (form) {
    case ValueForm::kText: {
      const std::string_view text = TextOf(field);
      if (condition.Op == CompareOp::kContains) return ContainsFolded(text, condition.Folded);
      // Equality respects letter case while ~ does not: "ABC" meets "~ abc" but not "= abc".
      return Compares(text, condition.Op, std::string_view(condition.Value));
    }
    case ValueForm::kInt:
      return Compares(DecodeFixed32(field.Bytes.data()), condition.Op, condition.Number);
    case ValueForm::kFloat:
      // The four bytes are reinterpreted as a float and compared exactly, with no tolerance. A NaN
      // in the field meets != and no other operator.
      return Compares(std::bit_cast<float>(DecodeFixed32(field.Bytes.data())), condition.Op,
                      condition.Real);
    case ValueForm::kBytes:
      break;
  }
  return false;
}

// One matching field is enough, which matters for !=: a record with the values 1 and 2 meets "!=
// 1" through the 2, while a record with no field of that name does not meet it.
bool RecordMeets(const MemoryImage& image, const TRec& rec, const FieldCondition& condition,
                 const TGXFieldList& fields) {
  FieldWalk walk(image, rec.Offset, rec.Size);
  FieldView field;
  while (walk.Next(&field)) {
    if (FieldMeets(field, condition, fields)) return true;
  }
  return false;
}

std::uint32_t FilterByConditions(DataBase& db, std::uint32_t category, std::string_view search,
                                 std::span<const FieldCondition> conditions) {
  // Since rows never exceeds i, and i stays below this count, the writes to ViewIndex stay inside
  // it.
  const std::size_t count = std::min<std::size_t>(db.RecCount(), db.ViewIndex.size());
  std::uint32_t rows = 0;
  for (std::size_t i = 0; i < count; ++i) {
    const TRec& rec = db.Recs[i];
    // The category and name tests need only the TRec, so they run before the walk through the
    // record's fields.
    if (category != kAllCategories && rec.Kind != category) continue;
    if (!search.empty() && NameText(rec.Name).find(search) == std::string_view::npos) continue;
    bool meets = true;
    for (const FieldCondition& condition : conditions) {
      // Without an image no condition can be met, so the result is empty; with no conditions the
      // image is not needed.
      if (!db.DatImage || !RecordMeets(*db.DatImage, rec, condition, db.FieldList)) {
        meets = false;
        break;
      }
    }
    if (meets) db.ViewIndex[rows++] = static_cast<std::uint32_t>(i);
  }
  return rows;
}

}  // namespace dbe
