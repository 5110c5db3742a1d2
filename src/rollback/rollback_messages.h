// The texts the window shows after a rollback operation has worked. They are
// Windows-1251 byte strings like every text of the core; the window converts
// them for display. A failed operation shows its Status message instead.
#pragma once

#include <string>
#include <string_view>

namespace dbe {

// "Откат создан."
inline constexpr std::string_view kRollbackCreatedMessage =
    "\xCE\xF2\xEA\xE0\xF2 \xF1\xEE\xE7\xE4\xE0\xED.";

// "Данные восстановлены с отката " (the archive name follows).
inline constexpr std::string_view kRollbackRestoredMessagePrefix =
    "\xC4\xE0\xED\xED\xFB\xE5 \xE2\xEE\xF1\xF1\xF2\xE0\xED\xEE\xE2\xEB\xE5\xED\xFB "
    "\xF1 \xEE\xF2\xEA\xE0\xF2\xE0 ";

// The message after a restore, naming the archive exactly as it was passed.
inline std::string RollbackRestoredMessage(const std::string& archive_name) {
  return std::string(kRollbackRestoredMessagePrefix) + archive_name;
}

}  // namespace dbe
