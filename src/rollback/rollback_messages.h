// The texts the window and dbtool show after a rollback operation has
// worked, in UTF-8 like every message of the core; each edge converts them
// for its display. A failed operation shows its Status message instead.
#pragma once

#include <string>
#include <string_view>

#include "platform/cp1251.h"

namespace dbe {

inline constexpr std::string_view kRollbackCreatedMessage = "Откат создан.";

// The archive name follows.
inline constexpr std::string_view kRollbackRestoredMessagePrefix = "Данные восстановлены с отката ";

// The message after a restore, naming the archive exactly as "Backup.ini"
// holds it (Windows-1251 bytes).
inline std::string RollbackRestoredMessage(const std::string& archive_name) {
  return std::string(kRollbackRestoredMessagePrefix) + Cp1251ToUtf8(archive_name);
}

}  // namespace dbe
