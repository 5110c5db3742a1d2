#include "tool/field_values.h"

namespace dbe {

std::string FieldName(const TData& field, const TGXFieldList& fields) {
  const TFieldDesc* desc = FindFieldDesc(fields, field.Id);
  if (desc != nullptr) return std::string(NameText(desc->Name));
  return "#" + std::to_string(field.Id);
}

}  // namespace dbe
