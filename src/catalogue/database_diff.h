// What differs between two data bases, record by record, for both index
// tables (objects of db.ind, text records of quest.ind) alike.
//
// Records pair up by name: the k-th record of a name and category on one side
// with the k-th of that name and category on the other, except that where one
// side holds more of them, the records whose bytes are the same on both
// sides pair first, so that removing one of several namesakes is seen as that
// record removed. Records of a name left over on both sides pair in order
// (their category changed). A record left over on both sides at the same place
// among the paired records, with the same category, is the same record
// renamed. Of the records paired, those that are not in the longest run
// keeping their order are the ones that moved in the index.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "db/database.h"

namespace dbe {

struct RecordDifference {
  std::uint32_t Before = kNoRecord;  // record number before; kNoRecord: added
  std::uint32_t After = kNoRecord;   // record number after; kNoRecord: removed
  bool Renamed = false;              // the 32 bytes of the name differ
  bool KindChanged = false;
  bool BytesChanged = false;  // the record's bytes differ
  bool Moved = false;         // its place among the records kept changed

  bool Added() const { return Before == kNoRecord; }
  bool Removed() const { return After == kNoRecord; }
};

struct TableDifferences {
  // The records paired or added in the order of the after side, then the
  // removed ones in the order of the before side; only those that differ.
  std::vector<RecordDifference> Records;
  // After record number -> before record number (kNoRecord: added).
  std::vector<std::uint32_t> BeforeOf;
  // Before record number -> after record number (kNoRecord: removed).
  std::vector<std::uint32_t> AfterOf;
};

struct DataBaseDiff {
  TableDifferences Objects;
  TableDifferences Texts;
  // The two data bases would save to the same four files.
  bool Same() const { return Objects.Records.empty() && Texts.Records.empty(); }
};

// Both data bases must be loaded. Reads their index tables and images only.
DataBaseDiff CompareDataBases(const DataBase& before, const DataBase& after);

// The bytes of a record, empty when its stretch is not inside the image.
std::span<const std::uint8_t> RecordStretch(const MemoryImage& image, const TRec& rec);

}  // namespace dbe
