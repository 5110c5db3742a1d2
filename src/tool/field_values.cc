#include "tool/field_values.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstring>

#include "catalogue/float_text.h"
#include "catalogue/value_forms.h"
#include "platform/coding.h"

namespace dbe {
namespace {

std::size_t HeldSize(const TData& field) {
  return std::min<std::size_t>(field.Size, field.Bytes.size());
}

std::uint32_t NumberBits(const TData& field) { return DecodeFixed32(field.Bytes.data()); }

// The value of each character as a hexadecimal digit, 0xFF for the others:
// a table, as the digits of random bytes would defeat any branch.
constexpr std::array<std::uint8_t, 256> kHexDigitValues = [] {
  std::array<std::uint8_t, 256> values{};
  values.fill(0xFF);
  for (int c = '0'; c <= '9'; ++c) {
    values[static_cast<std::size_t>(c)] = static_cast<std::uint8_t>(c - '0');
  }
  for (int c = 'A'; c <= 'F'; ++c) {
    values[static_cast<std::size_t>(c)] = static_cast<std::uint8_t>(c - 'A' + 10);
    values[static_cast<std::size_t>(c - 'A' + 'a')] = static_cast<std::uint8_t>(c - 'A' + 10);
  }
  return values;
}();

// The form of a field of the given Id of which `held` bytes are there.
ValueForm FormOfHeld(std::uint32_t id, std::size_t held, const TGXFieldList& fields) {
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

}  // namespace

ValueForm FormOf(const TData& field, const TGXFieldList& fields) {
  return FormOfHeld(field.Id, HeldSize(field), fields);
}

ValueForm FormOf(const FieldView& field, const TGXFieldList& fields) {
  return FormOfHeld(field.Id, field.Bytes.size(), fields);
}

std::string FieldName(const TData& field, const TGXFieldList& fields) {
  const TFieldDesc* desc = FindFieldDesc(fields, field.Id);
  if (desc != nullptr) return std::string(NameText(desc->Name));
  return "#" + std::to_string(field.Id);
}

bool FloatTextIsExact(float value) {
  constexpr float kSurelyExactFrom = 0.125f;
  constexpr float kShortTextFrom = 0x1p120f;
  const float magnitude = std::fabs(value);
  if (magnitude >= kSurelyExactFrom && magnitude < kShortTextFrom) return true;
  const float back = ParseFloatValue(FormatFloatValue(value));
  return std::bit_cast<std::uint32_t>(back) == std::bit_cast<std::uint32_t>(value);
}

bool TextValueIsExact(const TData& field) {
  return field.Size == field.Bytes.size() && TextValueIsExact(field.Bytes);
}

bool TextValueIsExact(std::span<const std::uint8_t> bytes) {
  const std::size_t size = bytes.size();
  if (size == 0 || bytes[size - 1] != 0) return false;
  return std::memchr(bytes.data(), 0, size - 1) == nullptr;
}

bool ValueTextIsExact(const TData& field, const TGXFieldList& fields) {
  switch (FormOf(field, fields)) {
    case ValueForm::kText:
      return TextValueIsExact(field);
    case ValueForm::kInt:
      return field.Size == kNumberValueSize && field.Bytes.size() == kNumberValueSize;
    case ValueForm::kFloat: {
      if (field.Size != kNumberValueSize || field.Bytes.size() != kNumberValueSize) return false;
      return FloatTextIsExact(std::bit_cast<float>(NumberBits(field)));
    }
    case ValueForm::kBytes:
      return false;
  }
  return false;
}

void AppendHex(std::span<const std::uint8_t> bytes, std::string* out) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  const std::size_t at = out->size();
  out->resize(at + 2 * bytes.size());
  char* p = out->data() + at;
  for (const std::uint8_t b : bytes) {
    *p++ = kDigits[b >> 4];
    *p++ = kDigits[b & 0xF];
  }
}

bool ParseHex(std::string_view hex, std::vector<std::uint8_t>* bytes) {
  if (hex.size() % 2 != 0) return false;
  bytes->resize(hex.size() / 2);
  return ParseHex(hex, std::span<std::uint8_t>(*bytes));
}

bool ParseHex(std::string_view hex, std::span<std::uint8_t> bytes) {
  if (hex.size() != 2 * bytes.size()) return false;
  unsigned seen = 0;  // the values of all digits or'ed: 0xFF among them for a non-digit
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const unsigned high = kHexDigitValues[static_cast<std::uint8_t>(hex[2 * i])];
    const unsigned low = kHexDigitValues[static_cast<std::uint8_t>(hex[2 * i + 1])];
    seen |= high | low;
    bytes[i] = static_cast<std::uint8_t>(high << 4 | low);
  }
  return seen < 16;
}

}  // namespace dbe
