// The data-base state the editor works on: the two record files as images,
// their indexes, the row map of the entry list, the links from objects to
// their text records, the field dictionary and the selected object. One
// DataBase is owned by the editor (or by a test); nothing here is global.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "db/field_list.h"
#include "db/object_record.h"
#include "db/trec.h"
#include "platform/file_system.h"
#include "platform/memory_image.h"

namespace dbe {

struct DataBase {
  // Every file name of the data base is relative to this file system's folder.
  explicit DataBase(FileSystem& fs) : Files(&fs) {}

  FileSystem* Files;

  std::optional<MemoryImage> DatImage;    // all of db.dat, plus records appended since
  std::optional<MemoryImage> QuestImage;  // the same for quest.dat
  TRecs Recs;
  TRecs QuestRecs;
  // How many records each index holds: its table's size, so that the two
  // cannot disagree. (Loads and edits keep the tables below 2^32 records.)
  std::uint32_t RecCount() const { return static_cast<std::uint32_t>(Recs.size()); }
  std::uint32_t QuestCount() const { return static_cast<std::uint32_t>(QuestRecs.size()); }
  std::vector<std::uint32_t> ViewIndex;  // row of the entry list -> record number
  std::vector<std::uint32_t> TextLink;   // record number -> text record number, or kNoRecord
  TGXFieldList FieldList;
  bool DbLoaded = false;
  TGXObject CurObject;
  TGXObject CurText;
  std::string DbPath;  // prefix of the data-base file names; empty in the editor
  // SaveDataBase pointed the index at the saved files while the images still
  // hold the old layout: nothing may be decoded, written back or saved from
  // this data base until it is loaded again (a successful load clears it).
  bool Spent = false;

  // Why the last LoadDataBase failed (empty after a load that worked), and
  // the kind of that failure (kBusy: another program held the folder).
  Message LoadError;
  Status::Kind LoadErrorKind = Status::Kind::kOk;
};

// The four files that a save writes and a rollback keeps, in archive order.
inline const std::vector<std::string>& DataBaseFileNames() {
  static const std::vector<std::string> names = {"db.dat", "db.ind", "quest.dat", "quest.ind"};
  return names;
}

}  // namespace dbe
