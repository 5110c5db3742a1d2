/*
 * Converts UTF-8 arguments to Windows-1251 and, for number fields, runs the window's number rule
 * on the result, accepting the text only when that rule reads it exactly.
 */
#include "tool/value_arguments.h"

#include "catalogue/value_check.h"
#include "db/field_list.h"
#include "platform/cp1251.h"
#include "platform/quoted_text.h"

namespace dbe {

Status TextArgument(std::string_view utf8, std::string* cp1251) {
  DBE_RETURN_IF_ERROR(Utf8ToCp1251(utf8, cp1251));
  if (cp1251->find('\0') != std::string::npos) {
    return Status::BadArgument(Message::Plain("a value cannot hold the character U+0000"));
  }
  return Status::Ok();
}

Status FieldValueArgument(std::string_view utf8, ValueForm form, bool as_window,
                          std::string* cp1251) {
  // Tested before as_window, which therefore cannot make such a field take text.
  if (form == ValueForm::kBytes) {
    return Status::BadArgument(Message::Plain("a field shown as its bytes takes no value text"));
  }
  // The output is already filled when the number check below refuses the text, so callers must go
  // by the status.
  DBE_RETURN_IF_ERROR(TextArgument(utf8, cp1251));
  // With as_window, "12x" for a whole-number field leaves here still as "12x", not as 12.
  if (as_window || form == ValueForm::kText) return Status::Ok();
  const ValueCheck check =
      CheckValueText(form == ValueForm::kInt ? kIntValue : kFloatValue, *cp1251);
  if (check.exact) return Status::Ok();
  return Status::BadArgument(Message::Plain(
      Quoted(utf8) +
      (form == ValueForm::kInt ? " is not a whole number" : " is not a number a float can hold") +
      " (the window would store " + check.stored_text + "; give --as-window to store that)"));
}

}  // namespace dbe
