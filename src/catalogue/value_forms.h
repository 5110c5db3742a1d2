// Field values as display lines and back: a line is the field's name, ": "
// and the value text. The dictionary entry of the field's Id gives the name
// and the value type (0 text, 1 integer, 2 float).
//
// Nothing of a field is lost to the editor's lack of a form for it. A field
// that cannot be shown as its type says so in its line and is never changed
// by StoreLineValue:
//   - an Id without a dictionary entry: "#17: <hex> 0A 0B" (the Id in
//     decimal after "#", then the value's bytes);
//   - a value type other than 0, 1, 2: "Name: <hex> 0A 0B";
//   - an integer or float value shorter than 4 bytes: "Name: <hex> 0A 0B".
// Long values show their first kMaxHexBytes bytes, then " ... (N bytes)".
// Integer and float values longer than 4 bytes show and take their first 4.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <string_view>

#include "catalogue/float_text.h"
#include "db/field_list.h"
#include "db/object_record.h"
#include "platform/coding.h"

namespace dbe {

// The line separator between a field's name and its value text.
inline constexpr std::string_view kLineSeparator = ": ";
// Starts the value text of a field shown as its bytes.
inline constexpr std::string_view kHexValueTag = "<hex>";
inline constexpr std::size_t kMaxHexBytes = 64;
// Integer and float values.
inline constexpr std::size_t kNumberValueSize = 4;

// How a field's value is shown and stored: by the value type its Id has in
// the dictionary. kBytes: the field has no value form (no dictionary entry, a
// value type other than 0, 1, 2, or an integer or float shorter than 4
// bytes); it is shown as its bytes and never changed by StoreLineValue.
enum class ValueForm { kText, kInt, kFloat, kBytes };

// The form of a field of that Id of which `held` value bytes are there.
inline ValueForm FormOfField(std::uint32_t id, std::size_t held, const TGXFieldList& fields) {
  const TFieldDesc* desc = FindFieldDesc(fields, id);
  if (desc == nullptr) return ValueForm::kBytes;
  switch (desc->ValueType) {
    case kTextValue:
      return ValueForm::kText;
    case kIntValue:
    case kFloatValue:
      if (held < kNumberValueSize) return ValueForm::kBytes;
      return desc->ValueType == kIntValue ? ValueForm::kInt : ValueForm::kFloat;
    default:
      return ValueForm::kBytes;
  }
}
ValueForm FormOf(const TData& field, const TGXFieldList& fields);
ValueForm FormOf(const FieldView& field, const TGXFieldList& fields);

// The display line of a field: FieldLineHead and FieldValueText.
std::string FieldLine(const TData& field, const TGXFieldList& fields);
// The same into *line, reusing its buffer.
void AssignFieldLine(const TData& field, const TGXFieldList& fields, std::string* line);

// The value part of the field's display line.
std::string FieldValueText(const TData& field, const TGXFieldList& fields);
std::string FieldValueText(const FieldView& field, const TGXFieldList& fields);
// The same of a field where it lies, appended to *out: for readers of many
// fields that keep none of their texts.
void AppendFieldValueText(const FieldView& field, const TGXFieldList& fields, std::string* out);

// The value text of a field shown as its bytes (see above): kHexValueTag
// and the bytes.
std::string HexValueText(std::span<const std::uint8_t> bytes);

// Everything after the first ": " of the line. A line without ": " is all
// value, so that LineHead(line) + LineValueText(line) is always the line.
std::string LineValueText(std::string_view line);

// The line up to and including its first ": " (empty when there is none).
std::string LineHead(std::string_view line);

// The start FieldLine gives the field's line: its name and ": ".
std::string FieldLineHead(const TData& field, const TGXFieldList& fields);

// As above, for the line of a known field: a dictionary name may itself hold
// ": ", so a line that starts with the field's head (FieldLineHead) is split
// after it, and only another line at its first ": ". Storing every line of an
// unedited object then gives its fields back as they were.
std::string LineValueText(std::string_view line, std::string_view head);
std::string LineHead(std::string_view line, std::string_view head);

// LineValueText(line, FieldLineHead(field, fields)) as a view into `line`,
// without making the head: a write stores every line of many objects.
std::string_view FieldLineValue(std::string_view line, const TData& field,
                                const TGXFieldList& fields);

// Whether `line` is the field's display line (FieldLine) as it is.
bool IsFieldLine(std::string_view line, const TData& field, const TGXFieldList& fields);

// Writes the value text into the field by its type: a text value becomes the
// text and one NUL; an integer the low 32 bits of ParseIntValue; a float
// ParseFloatValue. Fields shown as bytes (see above) stay as they are.
void StoreLineValue(TData& field, std::string_view value_text, const TGXFieldList& fields);

// Writes into `out` the value bytes that storing the field's own value text
// would give it (StoreLineValue of FieldValueText), without the text, and
// returns how many: an integer keeps its bytes, a text those before its
// first NUL and one NUL, a float takes what its text reads back as (see
// float_text.h), a field shown as bytes stays. `out` has room for
// ValueAgainRoom bytes and lies outside the field. A write stores every line
// of an object again, and a change of a few lines of many objects leaves
// most of them as shown.
std::size_t WriteValueAgain(const FieldView& field, const TGXFieldList& fields, std::uint8_t* out);
constexpr std::size_t ValueAgainRoom(const FieldView& field) { return field.Bytes.size() + 1; }

// What WriteValueAgain makes of the field's bytes: the same bytes (most
// fields), others as many (a float whose text reads back as another value),
// or another number of them (a text with bytes after its first NUL, or
// without one). A writer keeps or writes over the bytes of the first two.
enum class ValueAgain { kSame, kSameSize, kResized };
inline ValueAgain ValueAgainOf(const FieldView& field, const TGXFieldList& fields) {
  const std::span<const std::uint8_t> bytes = field.Bytes;
  switch (FormOfField(field.Id, bytes.size(), fields)) {
    case ValueForm::kText: {
      // Its text and one NUL, unless too long to be stored (see StoreTextValue).
      const void* nul = bytes.empty() ? nullptr : std::memchr(bytes.data(), 0, bytes.size());
      const std::size_t length =
          nul == nullptr
              ? bytes.size()
              : static_cast<std::size_t>(static_cast<const std::uint8_t*>(nul) - bytes.data());
      if (length >= UINT32_MAX) return ValueAgain::kSame;
      return length + 1 == bytes.size() ? ValueAgain::kSame : ValueAgain::kResized;
    }
    case ValueForm::kFloat: {
      const std::uint32_t bits = DecodeFixed32(bytes.data());
      const float again = FloatValueAgain(std::bit_cast<float>(bits));
      return std::bit_cast<std::uint32_t>(again) == bits ? ValueAgain::kSame
                                                         : ValueAgain::kSameSize;
    }
    case ValueForm::kInt:
    case ValueForm::kBytes:
      break;
  }
  return ValueAgain::kSame;
}

// The text form of a text value: its bytes up to the first NUL, all of them
// when none is NUL.
std::string TextValueText(const TData& field);
std::string_view TextValueText(std::span<const std::uint8_t> bytes);
inline std::string_view TextValueText(const FieldView& field) { return TextValueText(field.Bytes); }

// Makes the field a text value: the text's bytes and one NUL. A text too long
// for a 32-bit size leaves the field as it is.
void StoreTextValue(TData& field, std::string_view text);

}  // namespace dbe
