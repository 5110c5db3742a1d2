// The records of an import, as either version's reader hands them over:
// their names and fields checked against the folder's dictionary, their
// values stored by the catalogue's strict rule, and their bytes written into
// the record tables by the record layer (export_format.h gives the forms).
#pragma once

#include <array>
#include <cstdint>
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

class RecordImporter {
 public:
  // `version1`: each object field names its dictionary entry; otherwise the
  // file's dictionary lines list the entries its fields may use.
  RecordImporter(ImportText& text, const TGXFieldList& fields, RecordTable& objects,
                 RecordTable& texts, bool version1);

  // An entry of the file's dictionary, which must be the folder's own; `at`
  // is where it starts in the text.
  Status CheckDictionaryEntry(std::uint64_t id, std::string_view name, std::uint64_t type,
                              const char* at);

  // A record, of either version: {NUMBER: N, "kind": K, "name": NAME,
  // "name_bytes": HEX, "fields": [FIELD, ...] or "bytes": HEX}, where NUMBER
  // is "record" in version 1 (and may be left out there), "object" or "text"
  // in version 2 (where it must be the record's number). `at` is where it
  // starts in the text.
  Status ReadRecord(od::object& object, bool texts, std::string_view number_key, const char* at);

  const RecordTable& objects() const { return objects_; }
  const RecordTable& texts() const { return texts_; }

 private:
  // The parts of a field as read, before they are checked and stored; the
  // views point into the parser's copy of the text's strings.
  struct FieldParts {
    std::uint64_t Id = 0;
    bool HasName = false;
    std::string_view Name;
    bool HasType = false;
    std::uint64_t Type = 0;
    bool HasValue = false;
    std::string_view Value;
    bool HasHex = false;
    std::string_view Hex;
  };

  std::string DescribeOwnField(std::uint64_t id) const;
  Status SetName(std::string_view utf8, const std::array<std::uint8_t, kNameSize>* bytes,
                 TRec* rec);
  Status ReadFields(od::value& value, bool texts, MemoryImage& image);
  Status ReadFieldParts(od::value& item, bool texts, FieldParts* parts);
  Status StoreObjectField(const FieldParts& parts, MemoryImage& image);
  Status StoreTextField(const FieldParts& parts, MemoryImage& image);
  Status AppendHexField(std::uint32_t id, std::string_view hex, MemoryImage& image,
                        std::span<std::uint8_t>* bytes);
  Status AppendTextField(std::uint32_t id, std::string_view utf8, MemoryImage& image);

  ImportText& text_;
  const TGXFieldList& fields_;
  RecordTable& objects_;
  RecordTable& texts_;
  const bool version1_;
  std::vector<std::string> names_;  // the dictionary's names in UTF-8
  std::vector<bool> listed_;        // the entries the file's dictionary holds
  std::string scratch_;
};

}  // namespace dbe
