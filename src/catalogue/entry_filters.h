// The category filter and the name search behind the entry list. Each
// rebuilds the row map ViewIndex from its first entry over the whole index,
// in index order, and returns the number of rows; entries from that number on
// carry no meaning. They do not combine: whichever ran last decides.
//
// Both look at the RecCount() records of Recs and never write past
// ViewIndex: the number of rows is at most the size of each.
#pragma once

#include <cstdint>
#include <string_view>

#include "db/database.h"

namespace dbe {

// Code 0 (kAllCategories) lists every object; any other code the objects
// whose Kind equals it.
std::uint32_t FilterByCategory(DataBase& db, std::uint32_t code);

// Lists the objects whose name contains the text, compared byte for byte
// (letter case and spaces count). An empty text lists every object.
std::uint32_t SearchByName(DataBase& db, std::string_view text);

}  // namespace dbe
