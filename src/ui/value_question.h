// The question put when a value typed for a number field is not wholly a
// number of its type: store what the write-back makes of it, or go back and
// correct it. The field lines and the table ask it alike.
#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>
#include <string>

#include "db/field_list.h"
#include "ui/cp1251_text.h"
#include "ui/window_text.h"

namespace dbe {

// The buttons: kNumberQuestionStore stores the value as the write-back reads
// it, kNumberQuestionCorrect (the safe one) goes back to the typing.
inline QStringList NumberQuestionButtons() {
  return {WindowText::tr("Сохранить"), WindowText::tr("Исправить")};
}
inline constexpr int kNumberQuestionStore = 0;
inline constexpr int kNumberQuestionCorrect = 1;

// "«12x» — не целое число": what is wrong with the typed text (Windows-1251).
inline QString NotWhollyNumber(std::uint32_t value_type, const std::string& typed) {
  const QString what =
      value_type == kIntValue ? WindowText::tr("не целое число") : WindowText::tr("не число");
  return WindowText::tr("«%1» — %2").arg(FromCp1251(typed), what);
}

// The question, with the text of what would be stored (Windows-1251).
inline QString NumberQuestion(std::uint32_t value_type, const std::string& typed,
                              const std::string& stored) {
  return WindowText::tr("%1. Сохранить %2?")
      .arg(NotWhollyNumber(value_type, typed), FromCp1251(stored));
}

}  // namespace dbe
