// What the window shows of one object after a double-click on its entry:
// the display line of every field, and the game name and description of its
// text record, as the editing session shows it (Show). Building it leaves the
// decoded object in db.CurObject and its text record in db.CurText, for a
// command that writes them back by itself.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "db/database.h"

namespace dbe {

struct ObjectView {
  std::uint32_t Index = 0;
  std::vector<std::string> Lines;  // Windows-1251, line i for field i
  bool HasTextRecord = false;      // db.CurText.RecIndex is a text record
  std::string GameName;            // Windows-1251; empty without a text record
  std::string GameDescription;
};

// Fails, naming the record, when the object or its text record cannot be
// decoded (the window then refuses to write the object back).
Status ViewObject(DataBase& db, std::uint32_t index, ObjectView* view);

}  // namespace dbe
