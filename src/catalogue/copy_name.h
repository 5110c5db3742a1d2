// The name offered for a copy of an object: its name with the first free
// number after it ("Лазер" -> "Лазер 2", "Лазер 2" -> "Лазер 3"), free by the
// rules of CheckNewName, so that accepting the offer as it stands works.
#pragma once

#include <string>
#include <string_view>

#include "db/database.h"

namespace dbe {

// Windows-1251 in and out. A name too long for the number is cut at its end
// to make room. Reads the index tables once or, rarely, a few times.
std::string FreeCopyName(const DataBase& db, std::string_view name);

}  // namespace dbe
