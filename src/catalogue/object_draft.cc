/*
 * Changes the field list of one draft in memory: the value text of a line is replaced, a field is
 * inserted with its line, or both are removed. Each edit first checks that lines and fields are
 * equally many, then the line number, and alters the draft only after its last check, so a failed
 * edit leaves it as it was. A replaced value reaches only the display line, while an inserted
 * field gets its stored bytes at once.
 */
#include "catalogue/object_draft.h"

#include "catalogue/value_forms.h"
#include "platform/message_catalogue.h"
#include "platform/quoted_text.h"

namespace dbe {
namespace {

Status CheckInStep(const ObjectDraft& draft) {
  if (draft.Lines.size() != draft.Object.Fields.size()) {
    return Status::Error(
        Message(CoreMessage::kLinesOutOfStep,
                {{"count", draft.Lines.size()}, {"fields", draft.Object.Fields.size()}}));
  }
  return Status::Ok();
}

Status NoSuchLine(const ObjectDraft& draft, std::size_t line) {
  return Status::BadArgument(
      Message(CoreMessage::kNoSuchLine, {{"line", line}, {"count", draft.Lines.size()}}));
}

}  // namespace

Status SetLineValue(ObjectDraft& draft, const TGXFieldList& fields, std::size_t line,
                    std::string_view value) {
  DBE_RETURN_IF_ERROR(CheckInStep(draft));
  if (line >= draft.Lines.size()) return NoSuchLine(draft, line);
  std::string& text = draft.Lines[line];
  // The head is what comes before the value text (the line is head and
  // value), and stays where it is.
  const std::size_t head =
      text.size() - FieldLineValue(text, draft.Object.Fields[line], fields).size();
  // For a line "Price: 15" the value is 2 of 9 characters, so head is 7 and the new value replaces
  // everything from there to the end.
  text.replace(head, std::string::npos, value);
  return Status::Ok();
}

Status InsertFieldLine(ObjectDraft& draft, const TGXFieldList& fields, std::size_t at,
                       std::uint32_t id, std::string_view value) {
  DBE_RETURN_IF_ERROR(CheckInStep(draft));
  if (at > draft.Lines.size()) {
    return Status::BadArgument(
        Message(CoreMessage::kNoLineToGoBefore, {{"line", at}, {"count", draft.Lines.size()}}));
  }
  const TFieldDesc* desc = FindFieldDesc(fields, id);
  if (desc == nullptr) {
    return Status::BadArgument(
        Message(CoreMessage::kNoSuchFieldNumber, {{"number", id}, {"count", fields.Count()}}));
  }
  // The field's form follows the bytes it holds, so it gets bytes of its
  // type first: its line and its stored value then both follow its type.
  TData field;
  field.Id = id;
  switch (desc->ValueType) {
    case kTextValue:
      StoreTextValue(field, "");
      break;
    case kIntValue:
    case kFloatValue:
      field.Bytes.assign(kNumberValueSize, 0);
      field.Size = static_cast<std::uint32_t>(kNumberValueSize);
      break;
    // An unsupported type is refused here, before either list has grown.
    default:
      return Status::BadArgument(
          Message(CoreMessage::kFieldTypeNotWritable,
                  {{"name", QuotedCp1251(NameText(desc->Name))}, {"number", desc->ValueType}}));
  }
  StoreLineValue(field, value, fields);
  // The line is made from the stored bytes, not from the text passed in, so it shows what the
  // field now holds.
  std::string line = FieldLine(field, fields);
  draft.Object.Fields.insert(draft.Object.Fields.begin() + static_cast<std::ptrdiff_t>(at),
                             std::move(field));
  draft.Lines.insert(draft.Lines.begin() + static_cast<std::ptrdiff_t>(at), std::move(line));
  return Status::Ok();
}

Status RemoveFieldLine(ObjectDraft& draft, std::size_t line) {
  DBE_RETURN_IF_ERROR(CheckInStep(draft));
  if (line >= draft.Lines.size()) return NoSuchLine(draft, line);
  // Both erasures use the same number, which keeps each later line beside its field as they move
  // down by one.
  draft.Object.Fields.erase(draft.Object.Fields.begin() + static_cast<std::ptrdiff_t>(line));
  draft.Lines.erase(draft.Lines.begin() + static_cast<std::ptrdiff_t>(line));
  return Status::Ok();
}

}  // namespace dbe
