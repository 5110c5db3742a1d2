/*
 * Names a field by its Id alone, so that TData and FieldView go through one lookup and get the
 * same name.
 */
#include "tool/field_values.h"

namespace dbe {

namespace {

std::string NameOf(std::uint32_t id, const TGXFieldList& fields) {
  const TFieldDesc* desc = FindFieldDesc(fields, id);
  if (desc != nullptr) return std::string(NameText(desc->Name));
  // Id 900 without a dictionary entry gives "#900".
  return "#" + std::to_string(id);
}

}  // namespace

std::string FieldName(const TData& field, const TGXFieldList& fields) {
  return NameOf(field.Id, fields);
}

std::string FieldName(const FieldView& field, const TGXFieldList& fields) {
  return NameOf(field.Id, fields);
}

}  // namespace dbe
