// The rule for a value text that a command assigns to a field (set, and an
// edited cell of an imported table): it must fit Windows-1251 without a NUL,
// and a number field takes only a text that is wholly a number of its type,
// unless the caller asks for the window's lenient reading.
#pragma once

#include <string>
#include <string_view>

#include "catalogue/value_forms.h"
#include "platform/status.h"

namespace dbe {

// The Windows-1251 bytes of a UTF-8 value text; an error when the code page
// cannot hold it or it holds U+0000.
Status ValueBytes(std::string_view utf8, std::string* cp1251);

// A number field takes only a text that is wholly a number of its type; the
// window's rule would store "12x" as 12 and "abc" as 0 without a word. The
// error says what that rule would have stored. Other forms take any text.
Status CheckNumberText(ValueForm form, const std::string& cp1251);

}  // namespace dbe
