// The links from objects to their text records: TextLink[i] is the record
// number in QuestRecs of the text record of object i, or kNoRecord.
#pragma once

#include "db/database.h"

namespace dbe {

// Makes TextLink one entry per record of Recs, whatever its length was. An
// object of a category in LinkedKinds is linked to the lowest-numbered text
// record whose name equals its own (same length, same bytes); every other
// entry is kNoRecord.
//
// Takes time in proportion to the number of records, and for the while some
// 40 bytes of scratch memory per record on each side (std::bad_alloc, as
// from any container, when there is none).
void BuildTextLinks(DataBase& db);

}  // namespace dbe
