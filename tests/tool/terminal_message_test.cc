/*
 * Checks that MessageForTerminal turns the Windows-1251 bytes in a message into UTF-8 and leaves a
 * message already in UTF-8 alone.
 */
#include <gtest/gtest.h>

#include "tool/cp1251.h"

namespace dbe {
namespace {

TEST(MessageForTerminalTest, MessagesOfTheCoreAreShownInUtf8) {
  EXPECT_EQ(MessageForTerminal("db.ind: record 3 \"\xCB\xE0\xE7\xE5\xF0\""),
            "db.ind: record 3 \"Лазер\"");
  EXPECT_EQ(MessageForTerminal("/tmp/Игра/db.dat: cannot open"), "/tmp/Игра/db.dat: cannot open");
}

}  // namespace
}  // namespace dbe
