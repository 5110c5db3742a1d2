/*
 * Splits the rule into two calls: the text is converted first, and the number check takes the
 * converted bytes. A caller that wants the lenient reading leaves out the second.
 */
#include "tool/value_assignment.h"

#include "catalogue/value_check.h"
#include "db/field_list.h"
#include "platform/cp1251.h"
#include "platform/quoted_text.h"

namespace dbe {

Status ValueBytes(std::string_view utf8, std::string* cp1251) {
  DBE_RETURN_IF_ERROR(Utf8ToCp1251(utf8, cp1251));
  if (cp1251->find('\0') != std::string::npos) {
    return Status::Error("a value cannot hold the character U+0000");
  }
  return Status::Ok();
}

Status CheckNumberText(ValueForm form, const std::string& cp1251) {
  // kBytes passes here as well as kText, because only the two number forms are looked at.
  if (form != ValueForm::kInt && form != ValueForm::kFloat) return Status::Ok();
  const ValueCheck check =
      CheckValueText(form == ValueForm::kInt ? kIntValue : kFloatValue, cp1251);
  if (check.exact) return Status::Ok();
  // The message is UTF-8, so the Windows-1251 value is converted back before it is quoted.
  return Status::Error(
      Quoted(Cp1251ToUtf8(cp1251)) +
      (form == ValueForm::kInt ? " is not a whole number" : " is not a number a float can hold") +
      " (the window would store " + check.stored_text + "; give --as-window to store that)");
}

}  // namespace dbe
