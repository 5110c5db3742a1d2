#include "rollback/rollback_messages.h"

#include <gtest/gtest.h>

#include "demo_database.h"

namespace dbe {
namespace {

// The messages are Windows-1251 bytes; the generator's converter gives them
// independently from the Russian text.
TEST(RollbackMessagesTest, AreTheRussianTextsInWindows1251) {
  EXPECT_EQ(std::string(kRollbackCreatedMessage), Utf8ToCp1251("Откат создан."));
  EXPECT_EQ(RollbackRestoredMessage("Backup\\Backup0000.stb"),
            Utf8ToCp1251("Данные восстановлены с отката ") + "Backup\\Backup0000.stb");
}

}  // namespace
}  // namespace dbe
