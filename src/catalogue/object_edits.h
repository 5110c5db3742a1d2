// Objects made, renamed and removed in the data base in memory, the way
// "Запись в БД" changes it: index records are added, renamed or dropped and
// new record bytes are appended to the images; nothing reaches the files
// before a save. Each operation can describe what it did to the index
// tables in an IndexChange, which the undo history keeps. The links from
// objects to their text records (by name) are kept: after each operation
// TextLink is rebuilt, ViewIndex and TextLink are RecCount() entries long, and
// ViewIndex lists every object (the caller applies its filter again).
//
// Names are Windows-1251 and must be 1 to 32 bytes without a control
// character (0x00 to 0x1F, 0x7F), and taken
// by no object and no text record, so that a name always leads to one text
// record. Errors are UTF-8; on an error nothing changed.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "catalogue/index_change.h"
#include "db/database.h"

namespace dbe {

// Checks a new name by the rules above.
Status CheckNewName(const DataBase& db, std::string_view name);

// A new object at the end of the index with the kind and the fields of
// `record` and the new name. When `record` has a text record, a copy of it
// under the new name goes to the end of quest.ind, with game_name as its
// in-game name when one is given. *copy gets the new object's number.
Status CopyObject(DataBase& db, std::uint32_t record, std::string_view name,
                  const std::optional<std::string>& game_name, std::uint32_t* copy,
                  IndexChange* change = nullptr);

// A new object of the category with no fields; *added gets its number. An
// object of a category that has game texts gets a text record of its name
// too, with an empty game name and description, for the user to fill in.
Status AddObject(DataBase& db, std::uint32_t kind, std::string_view name, std::uint32_t* added,
                 IndexChange* change = nullptr);

// Renames the object and the text record it links to, so that the link
// holds. A text record that other objects link to as well is left to them:
// the renamed object gets a copy of it under its new name.
Status RenameObject(DataBase& db, std::uint32_t record, std::string_view name,
                    IndexChange* change = nullptr);

// What DeleteObject removed (or would remove).
struct DeletedObject {
  std::uint32_t record = kNoRecord;
  std::uint32_t text_record = kNoRecord;  // kNoRecord when no text record went
};

// Removes the object from the index (later objects move down by one), and
// its text record when no other object links to it. The selected object is
// dropped when it is this one and renumbered when it comes after it.
Status DeleteObject(DataBase& db, std::uint32_t record, DeletedObject* deleted,
                    IndexChange* change = nullptr);

// What DeleteObject would remove, changing nothing.
Status PlanDeleteObject(const DataBase& db, std::uint32_t record, DeletedObject* deleted);

}  // namespace dbe
