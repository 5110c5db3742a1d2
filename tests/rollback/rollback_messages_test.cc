#include "rollback/rollback_messages.h"

#include <gtest/gtest.h>

namespace dbe {
namespace {

// The messages are UTF-8, and an archive name from "Backup.ini" is
// converted from its Windows-1251 bytes into them.
TEST(RollbackMessagesTest, AreUtf8AndQuoteTheArchiveNameInUtf8) {
  EXPECT_EQ(kRollbackCreatedMessage, "Откат создан.");
  const struct {
    std::string archive;
    std::string message;
  } kCases[] = {
      {"Backup\\Backup0000.stb", "Данные восстановлены с отката Backup\\Backup0000.stb"},
      {"Backup\\\xCB\xE0\xE7\xE5\xF0.stb", "Данные восстановлены с отката Backup\\Лазер.stb"},
  };
  for (const auto& c : kCases) {
    const std::string message = RollbackRestoredMessage(c.archive);
    EXPECT_TRUE(IsValidUtf8(message)) << message;
    EXPECT_EQ(c.message, message);
  }
}

}  // namespace
}  // namespace dbe
