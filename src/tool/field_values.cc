#include "tool/field_values.h"

#include <algorithm>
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

}  // namespace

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

}  // namespace dbe
