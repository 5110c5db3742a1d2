/*
 * Turns a field into a "name: value" line and a value text back into the field's bytes. Both
 * directions choose text, integer, float or raw bytes through FormOf, from the dictionary entry
 * and the bytes really held, so what is shown and what is stored follow the same rule. For
 * storing, a line is first split, preferably after the known head of its field, and StoreLineValue
 * then takes the value part alone. WriteValueAgain gives the bytes of that round trip without
 * making the text, so a change to how a form is shown or stored must be made there too.
 */
#include "catalogue/value_forms.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <limits>
#include <optional>

#include "catalogue/float_text.h"
#include "catalogue/int_text.h"
#include "platform/coding.h"
#include "platform/hex.h"

namespace dbe {
namespace {

// The value bytes that really exist, should Size and Bytes ever disagree.
std::size_t HeldSize(const TData& field) {
  return std::min<std::size_t>(field.Size, field.Bytes.size());
}

// The value bytes the field really holds.
FieldView ViewOf(const TData& field) {
  return {field.Id, std::span(field.Bytes.data(), HeldSize(field))};
}

// Everything after the first ": " of the line; all of it without one.
std::string_view ValueAfterSeparator(std::string_view line) {
  const std::size_t at = line.find(kLineSeparator);
  if (at == std::string_view::npos) return line;
  return line.substr(at + kLineSeparator.size());
}

// The value part of a line split after `head` when it starts with it.
std::string_view ValueAfterHead(std::string_view line, std::string_view head) {
  if (!head.empty() && line.starts_with(head)) return line.substr(head.size());
  return ValueAfterSeparator(line);
}

// The field's head (FieldLineHead) in `buffer` or in the dictionary, so that
// no string is made for it.
struct HeadView {
  std::string_view Name;  // the dictionary name, or "#" and the Id
  // Room for "#" and the ten digits of the largest 32-bit Id, 4294967295: 11 characters, with no
  // NUL after them.
  char Buffer[16];
};

// The caller owns the HeadView because Name may point into its Buffer: a copy of it would still
// refer to the characters of the first one. In the other case Name comes from the dictionary
// entry, so the field list must stay unchanged while the head is in use.
void ViewHeadName(const TData& field, const TGXFieldList& fields, HeadView* head) {
  const TFieldDesc* desc = FindFieldDesc(fields, field.Id);
  if (desc != nullptr) {
    head->Name = NameText(desc->Name);
    return;
  }
  head->Buffer[0] = '#';
  const auto end = std::to_chars(head->Buffer + 1, head->Buffer + sizeof head->Buffer, field.Id);
  head->Name = std::string_view(head->Buffer, static_cast<std::size_t>(end.ptr - head->Buffer));
}

// The rest of `line` after the field's head, when it starts with it.
std::optional<std::string_view> AfterFieldHead(std::string_view line, const TData& field,
                                               const TGXFieldList& fields) {
  // Name and separator are matched one after the other, so the head is never joined into a string.
  // With the name "Cost: gold", the line "Cost: gold: 5" gives "5", where a split at the first
  // separator would give "gold: 5".
  HeadView head;
  ViewHeadName(field, fields, &head);
  if (!line.starts_with(head.Name)) return std::nullopt;
  const std::string_view rest = line.substr(head.Name.size());
  if (!rest.starts_with(kLineSeparator)) return std::nullopt;
  return rest.substr(kLineSeparator.size());
}

}  // namespace

// The size counted is that of the bytes held, not the Size field alone, so kInt and kFloat promise
// four bytes that can be decoded.
ValueForm FormOf(const TData& field, const TGXFieldList& fields) {
  return FormOfField(field.Id, HeldSize(field), fields);
}

ValueForm FormOf(const FieldView& field, const TGXFieldList& fields) {
  return FormOfField(field.Id, field.Bytes.size(), fields);
}

std::string HexValueText(std::span<const std::uint8_t> bytes) {
  const std::size_t size = bytes.size();
  // A value of 64 bytes is shown whole; one of 65 shows 64 and then " ... (65 bytes)".
  const std::size_t shown = std::min(size, kMaxHexBytes);
  // The tag, then " XX" a byte.
  std::string text(kHexValueTag);
  AppendHex(bytes.first(shown), &text, ' ');
  if (shown < size) text += " ... (" + std::to_string(size) + " bytes)";
  return text;
}

std::string TextValueText(const TData& field) {
  return std::string(TextValueText(std::span(field.Bytes.data(), HeldSize(field))));
}

// The result is a view into `bytes` and lasts only as long as they do.
std::string_view TextValueText(std::span<const std::uint8_t> bytes) {
  const std::size_t size = bytes.size();
  const auto* begin = reinterpret_cast<const char*>(bytes.data());
  // An empty span may have a null pointer, which memchr must not be given even for a length of 0.
  const void* nul = size == 0 ? nullptr : std::memchr(begin, 0, size);
  const std::size_t length =
      nul == nullptr ? size : static_cast<std::size_t>(static_cast<const char*>(nul) - begin);
  return std::string_view(begin, length);
}

void StoreTextValue(TData& field, std::string_view text) {
  // The NUL needs a place too: a text of 4294967295 bytes would make 2^32 with it, and Size would
  // wrap to 0.
  if (text.size() >= std::numeric_limits<std::uint32_t>::max()) return;
  // The text must not lie in field.Bytes itself, as assign overwrites them while it reads.
  field.Bytes.assign(text.begin(), text.end());
  field.Bytes.push_back(0);
  field.Size = static_cast<std::uint32_t>(field.Bytes.size());
}

std::string FieldLineHead(const TData& field, const TGXFieldList& fields) {
  HeadView view;
  ViewHeadName(field, fields, &view);
  std::string head;
  head.reserve(view.Name.size() + kLineSeparator.size());
  head += view.Name;
  head += kLineSeparator;
  return head;
}

std::string FieldValueText(const TData& field, const TGXFieldList& fields) {
  return FieldValueText(ViewOf(field), fields);
}

std::string FieldValueText(const FieldView& field, const TGXFieldList& fields) {
  std::string text;
  AppendFieldValueText(field, fields, &text);
  return text;
}

void AppendFieldValueText(const FieldView& field, const TGXFieldList& fields, std::string* out) {
  switch (FormOf(field, fields)) {
    case ValueForm::kText:
      out->append(TextValueText(field));
      return;
    case ValueForm::kInt: {
      char digits[kMaxIntTextSize];
      // FormOf has already made sure of the four bytes read here and in the float case; a shorter
      // number goes to the hex text below.
      out->append(digits, WriteIntValue(DecodeFixed32(field.Bytes.data()), digits));
      return;
    }
    case ValueForm::kFloat: {
      char digits[kMaxFloatTextSize];
      out->append(digits,
                  WriteFloatValue(std::bit_cast<float>(DecodeFixed32(field.Bytes.data())), digits));
      return;
    }
    case ValueForm::kBytes:
      break;
  }
  out->append(HexValueText(field.Bytes));
}

std::string FieldLine(const TData& field, const TGXFieldList& fields) {
  std::string line;
  AssignFieldLine(field, fields, &line);
  return line;
}

void AssignFieldLine(const TData& field, const TGXFieldList& fields, std::string* line) {
  HeadView head;
  ViewHeadName(field, fields, &head);
  line->assign(head.Name);
  line->append(kLineSeparator);
  // A text value goes in where it lies, with no string made for it.
  if (FormOf(field, fields) == ValueForm::kText) {
    line->append(TextValueText(std::span(field.Bytes.data(), HeldSize(field))));
  } else {
    line->append(FieldValueText(field, fields));
  }
}

std::string LineValueText(std::string_view line) { return std::string(ValueAfterSeparator(line)); }

std::string LineHead(std::string_view line) {
  const std::size_t at = line.find(kLineSeparator);
  if (at == std::string_view::npos) return std::string();
  return std::string(line.substr(0, at + kLineSeparator.size()));
}

std::string LineValueText(std::string_view line, std::string_view head) {
  return std::string(ValueAfterHead(line, head));
}

std::string_view FieldLineValue(std::string_view line, const TData& field,
                                const TGXFieldList& fields) {
  const std::optional<std::string_view> value = AfterFieldHead(line, field, fields);
  // Tests whether the head was found, not whether the value is empty: "Name: " gives an empty
  // value here and is not split again.
  return value ? *value : ValueAfterSeparator(line);
}

bool IsFieldLine(std::string_view line, const TData& field, const TGXFieldList& fields) {
  const std::optional<std::string_view> value = AfterFieldHead(line, field, fields);
  // The value text is made only once the head matches.
  return value && *value == FieldValueText(field, fields);
}

// Makes the same choice as LineValueText with a head, so that the two parts, given the same
// arguments, join to the whole line again.
std::string LineHead(std::string_view line, std::string_view head) {
  if (!head.empty() && line.starts_with(head)) return std::string(head);
  return LineHead(line);
}

void StoreLineValue(TData& field, std::string_view value_text, const TGXFieldList& fields) {
  switch (FormOf(field, fields)) {
    case ValueForm::kText:
      StoreTextValue(field, value_text);
      break;
    case ValueForm::kInt:
      // Numbers are written over the first four bytes in place; Size and later bytes stay.
      EncodeFixed32(field.Bytes.data(), static_cast<std::uint32_t>(ParseIntValue(value_text)));
      break;
    case ValueForm::kFloat:
      EncodeFixed32(field.Bytes.data(), std::bit_cast<std::uint32_t>(ParseFloatValue(value_text)));
      break;
    case ValueForm::kBytes:
      break;
  }
}

std::size_t WriteValueAgain(const FieldView& field, const TGXFieldList& fields, std::uint8_t* out) {
  const std::span<const std::uint8_t> bytes = field.Bytes;
  switch (FormOf(field, fields)) {
    case ValueForm::kText: {
      const std::string_view text = TextValueText(bytes);
      if (text.size() >= std::numeric_limits<std::uint32_t>::max()) break;  // as StoreTextValue
      if (!text.empty()) std::memcpy(out, text.data(), text.size());
      // This is the byte that ValueAgainRoom adds: "abc" held without a NUL takes 4 bytes, while
      // "a", NUL, "b" shrinks to 2.
      out[text.size()] = 0;
      return text.size() + 1;
    }
    case ValueForm::kInt:
      // Its decimal digits read back as the same 32 bits.
      break;
    case ValueForm::kFloat: {
      // The whole value is copied first so that bytes after the fourth are kept; then the float is
      // written over the first four.
      std::memcpy(out, bytes.data(), bytes.size());
      const float again = FloatValueAgain(std::bit_cast<float>(DecodeFixed32(bytes.data())));
      EncodeFixed32(out, std::bit_cast<std::uint32_t>(again));
      return bytes.size();
    }
    case ValueForm::kBytes:
      break;
  }
  // Integers, fields shown as bytes and texts too long to store all end here, copied unchanged.
  if (!bytes.empty()) std::memcpy(out, bytes.data(), bytes.size());
  return bytes.size();
}

}  // namespace dbe
