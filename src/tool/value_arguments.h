// Values that a command line gives for a field or a game text: UTF-8 made
// the Windows-1251 bytes that are stored. `set` and `add-field` take values
// by this one rule, so that both refuse and accept the same texts.
#pragma once

#include <string>
#include <string_view>

#include "catalogue/value_forms.h"
#include "platform/status.h"

namespace dbe {

// A text as it is stored: it must be written in Windows-1251 and hold no
// U+0000, which would end it early.
Status TextArgument(std::string_view utf8, std::string* cp1251);

// The value text for a field of that form. A number field takes only a text
// that is wholly a number of its type: the window's rule would store "12x"
// as 12 and "abc" as 0 without a word, so the error says what it would have
// stored and that --as-window stores that. With as_window any text is taken.
// A field without a value form (kBytes) takes no value.
Status FieldValueArgument(std::string_view utf8, ValueForm form, bool as_window,
                          std::string* cp1251);

}  // namespace dbe
