// Both index tables as a change of many records at once leaves them (a
// patch: records added, removed, renamed, moved and rewritten together), for
// the editing session to make in one step.
#pragma once

#include <cstdint>
#include <vector>

#include "db/trec.h"

namespace dbe {

// One record: the bytes of record `From` of the data base as it is, or new
// bytes.
struct PlannedRecord {
  TRec Rec;                        // its category and name (Offset, Size: From's)
  std::uint32_t From = kNoRecord;  // kNoRecord: Bytes are its record
  std::vector<std::uint8_t> Bytes;
};

struct RecordsPlan {
  std::vector<PlannedRecord> Objects;
  std::vector<PlannedRecord> Texts;
};

}  // namespace dbe
