/*
 * Valid UTF-8 passes unchanged; other bytes are converted from Windows-1251.
 */
#include "tool/cp1251.h"

namespace dbe {

std::string MessageForTerminal(std::string_view message) {
  if (IsValidUtf8(message)) return std::string(message);
  return Cp1251ToUtf8(message);
}

}  // namespace dbe
