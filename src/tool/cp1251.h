// The tool's side of the text codec: the codec itself is the platform's; the
// tool adds how a message of the core reaches the terminal.
#pragma once

#include <string>
#include <string_view>

#include "platform/cp1251.h"

namespace dbe {

// A message of the core for the terminal. The core's messages are
// Windows-1251 (they quote object names), but a path the user typed comes
// back in them as UTF-8; a message that is valid UTF-8 is therefore kept,
// any other is converted. (Windows-1251 Cyrillic is almost never valid UTF-8.)
std::string MessageForTerminal(std::string_view message);

}  // namespace dbe
