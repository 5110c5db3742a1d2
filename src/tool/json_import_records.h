// The records of an import, as either version's reader hands them over:
// their names and fields checked against the folder's dictionary, their
// values stored by the catalogue's strict rule, and their bytes written into
// the record tables by the record layer (export_format.h gives the forms).
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "db/field_list.h"
#include "db/trec.h"
#include "platform/memory_image.h"
#include "tool/json_import_text.h"

namespace dbe {

// One index and its record file as they are rebuilt.
struct RecordTable {
  MemoryImage image;
  TRecs recs;
};

// The reader of records that the readers of both versions share. Made by
// NewRecordImporter: the work behind it stays inside one file, where the
// compiler can fold its steps into one another.
class RecordImporter {
 public:
  virtual ~RecordImporter() = default;

  // An entry of the file's dictionary, which must be the folder's own; `at`
  // is where it starts in the text.
  virtual Status CheckDictionaryEntry(std::uint64_t id, std::string_view name, std::uint64_t type,
                                      const char* at) = 0;

  // A record, of either version: {NUMBER: N, "kind": K, "name": NAME,
  // "name_bytes": HEX, "fields": [FIELD, ...] or "bytes": HEX}, where NUMBER
  // is "record" in version 1 (and may be left out there), "object" or "text"
  // in version 2 (where it must be the record's number). `at` is where it
  // starts in the text.
  virtual Status ReadRecord(od::object& object, bool texts, std::string_view number_key,
                            const char* at) = 0;

  virtual const RecordTable& objects() const = 0;
  virtual const RecordTable& texts() const = 0;
};

// Records into `objects` and `texts` from `text`, by the folder's
// dictionary `fields`. `version1`: each object field names its dictionary
// entry; otherwise the file's dictionary lines list the entries its fields
// may use.
std::unique_ptr<RecordImporter> NewRecordImporter(ImportText& text, const TGXFieldList& fields,
                                                  RecordTable& objects, RecordTable& texts,
                                                  bool version1);

}  // namespace dbe
