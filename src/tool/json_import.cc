#include "tool/json_import.h"

#include <simdjson.h>

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <optional>
#include <span>

#include "catalogue/float_text.h"
#include "catalogue/value_forms.h"
#include "platform/coding.h"
#include "platform/cp1251.h"
#include "tool/export_format.h"
#include "tool/field_values.h"
#include "tool/json_reader.h"

namespace dbe {
namespace {

namespace od = simdjson::ondemand;

constexpr std::uint64_t kMaxU32 = std::numeric_limits<std::uint32_t>::max();

// No record of either version takes fewer bytes of the text: {"kind":0,
// "name":"","bytes":""} and the comma or line feed after it.
constexpr std::uint64_t kMinRecordBytes = 32;

// One index and its record file as they are rebuilt.
struct RecordTable {
  MemoryImage image;
  TRecs recs;
};

// The parts of a field as read, before they are checked and stored; the
// views point into the parser's copy of the line's strings.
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

std::string_view TrimEnd(std::string_view line) {
  while (!line.empty() && (line.back() == ' ' || line.back() == '\t' || line.back() == '\r')) {
    line.remove_suffix(1);
  }
  return line;
}

bool IsBlank(std::string_view line) { return TrimEnd(line).empty(); }

// The text of a text value: its bytes up to the first NUL.
std::string_view ShownText(std::span<const std::uint8_t> bytes) {
  const auto* begin = reinterpret_cast<const char*>(bytes.data());
  const void* nul = bytes.empty() ? nullptr : std::memchr(begin, 0, bytes.size());
  return std::string_view(
      begin, nul == nullptr ? bytes.size()
                            : static_cast<std::size_t>(static_cast<const char*>(nul) - begin));
}

class Importer {
 public:
  Importer(JsonLineReader& lines, const TGXFieldList& fields) : lines_(lines), fields_(fields) {
    for (const TFieldDesc& desc : fields.Items) names_.push_back(Cp1251ToUtf8(NameText(desc.Name)));
    listed_.assign(fields.Items.size(), false);
  }

  Status Read(RecordTable* objects, RecordTable* texts) {
    objects_ = objects;
    texts_ = texts;
    std::string_view line;
    bool got = false;
    DBE_RETURN_IF_ERROR(NextLine(&line, &got));
    if (!got) {
      return Status::Error("the file is empty; it is not a data base written by dbtool export");
    }
    if (TrimEnd(line) == kExportVersion1Head) {
      version1_ = true;
      return ReadVersion1();
    }
    DBE_RETURN_IF_ERROR(ReadHead(line));
    return ReadVersion2();
  }

 private:
  enum class Section { kDictionary, kObjects, kTexts, kEnd };

  // The next line that is not blank.
  Status NextLine(std::string_view* line, bool* got) {
    do {
      DBE_RETURN_IF_ERROR(lines_.Next(line, got));
    } while (*got && IsBlank(*line));
    return Status::Ok();
  }

  // The head line of version 2: {"format": ..., "version": 2}.
  Status ReadHead(std::string_view line) {
    od::object head;
    if (Parse(line) != simdjson::SUCCESS) return NotOneValue();
    const simdjson::error_code error = doc_.get_object().get(head);
    if (error == simdjson::INCORRECT_TYPE) {
      return lines_.ErrorAt(1, "expected an object {\"format\": ..., \"version\": ...}");
    }
    if (error != simdjson::SUCCESS) return NotOneValue();
    bool seen_format = false, seen_version = false;
    std::uint64_t version = 0;
    for (auto member : head) {
      std::string_view key;
      if (member.unescaped_key().get(key) != simdjson::SUCCESS) return JsonError();
      od::value value;
      if (member.value().get(value) != simdjson::SUCCESS) return JsonError();
      if (key == "format" && !seen_format) {
        seen_format = true;
        std::string_view format;
        if (value.get_string().get(format) != simdjson::SUCCESS || format != kExportFormatName) {
          return lines_.ErrorAt(Column(),
                                "this is not a data base written by dbtool export "
                                "(\"format\" is not \"" +
                                    std::string(kExportFormatName) + "\")");
        }
      } else if (key == "version" && !seen_version) {
        seen_version = true;
        DBE_RETURN_IF_ERROR(ReadNumber(value, "\"version\"", &version));
      } else {
        return lines_.ErrorAt(Column(), "the first line holds only \"format\" and \"version\"");
      }
    }
    DBE_RETURN_IF_ERROR(CheckLineEnd());
    if (!seen_format || !seen_version) {
      return Status::Error(std::string("the file has no \"") +
                           (seen_format ? "version" : "format") +
                           "\" on its first line; it is not a data base written by dbtool export");
    }
    if (version == 1) {
      return lines_.ErrorAt(1,
                            "a file of version 1 of the format is read only in the layout "
                            "that dbtool export wrote, which starts with the line " +
                                std::string(kExportVersion1Head));
    }
    if (version != kExportFormatVersion) {
      return lines_.ErrorAt(1, "version " + std::to_string(version) +
                                   " of the format is not known; this dbtool reads versions 1 "
                                   "and " +
                                   std::to_string(kExportFormatVersion));
    }
    return Status::Ok();
  }

  // The first line is not a JSON value of its own.
  Status NotOneValue() {
    std::string what;
    const std::size_t bad = JsonLineReader::FindBadByte(line_, &what);
    if (bad != 0) return lines_.ErrorAt(bad, what);
    return lines_.ErrorAt(
        Column(),
        "the line is not one whole JSON value; dbtool import reads the files that "
        "dbtool export writes, each line a JSON value of its own (version 2), or "
        "the layout of version 1 as export wrote it");
  }

  // Version 2: a line for each dictionary entry, object and text record, in
  // that order, and the end line.
  Status ReadVersion2() {
    Section section = Section::kDictionary;
    std::string_view line;
    for (bool got;;) {
      DBE_RETURN_IF_ERROR(NextLine(&line, &got));
      if (!got) break;
      if (section == Section::kEnd) {
        return lines_.ErrorAt(1, "nothing may follow the end line");
      }
      if (Parse(line) != simdjson::SUCCESS) return JsonError();
      od::object object;
      const simdjson::error_code error = doc_.get_object().get(object);
      if (error == simdjson::INCORRECT_TYPE) {
        return lines_.ErrorAt(1, "expected an object: each line is one JSON object");
      }
      if (error != simdjson::SUCCESS) return JsonError();
      Section kind = Section::kEnd;
      DBE_RETURN_IF_ERROR(LineKind(line, object, &kind));
      if (kind < section) {
        return lines_.ErrorAt(1,
                              "the lines are out of order: the dictionary's come first, then "
                              "the objects', then the texts'");
      }
      section = kind;
      switch (kind) {
        case Section::kDictionary:
          DBE_RETURN_IF_ERROR(ReadDictionaryLine(object));
          break;
        case Section::kObjects:
          DBE_RETURN_IF_ERROR(ReadRecord(object, false, "object", *objects_));
          break;
        case Section::kTexts:
          DBE_RETURN_IF_ERROR(ReadRecord(object, true, "text", *texts_));
          break;
        case Section::kEnd:
          DBE_RETURN_IF_ERROR(ReadEndLine(object));
          break;
      }
      DBE_RETURN_IF_ERROR(CheckLineEnd());
    }
    if (section != Section::kEnd) return CutShort("its end line {\"end\": true, ...}");
    return Status::Ok();
  }

  // What a line of version 2 is, by the member that names it: the first one
  // as export writes it, or any.
  Status LineKind(std::string_view line, od::object& object, Section* kind) {
    static constexpr struct {
      std::string_view key;
      std::string_view start;  // the line's start when the key comes first
      Section section;
    } kKinds[] = {{"field", "{\"field\":", Section::kDictionary},
                  {"object", "{\"object\":", Section::kObjects},
                  {"text", "{\"text\":", Section::kTexts},
                  {"end", "{\"end\":", Section::kEnd}};
    for (const auto& [key, start, section] : kKinds) {
      if (line.starts_with(start)) {
        *kind = section;
        return Status::Ok();
      }
    }
    for (const auto& [key, start, section] : kKinds) {
      od::value value;
      const simdjson::error_code error = object.find_field_unordered(key).get(value);
      if (error == simdjson::SUCCESS) {
        *kind = section;
        bool ignored;
        if (object.reset().get(ignored) != simdjson::SUCCESS) return JsonError();
        return Status::Ok();
      }
      if (error != simdjson::NO_SUCH_FIELD) return JsonError();
    }
    return lines_.ErrorAt(1,
                          "the line has none of \"field\", \"object\", \"text\" and \"end\", "
                          "one of which says what it holds");
  }

  // {"field": ID, "name": NAME, "type": TYPE}
  Status ReadDictionaryLine(od::object& object) {
    std::uint64_t id = 0, type = 0;
    std::string_view name;
    int seen = 0;
    for (auto member : object) {
      std::string_view key;
      od::value value;
      if (member.unescaped_key().get(key) != simdjson::SUCCESS ||
          member.value().get(value) != simdjson::SUCCESS) {
        return JsonError();
      }
      const int bit = key == "field" ? 1 : key == "name" ? 2 : key == "type" ? 4 : 0;
      if (bit == 0 || (seen & bit) != 0) {
        return lines_.ErrorAt(Column(),
                              "a dictionary line is {\"field\": ID, \"name\": NAME, "
                              "\"type\": TYPE}");
      }
      seen |= bit;
      if (bit == 1) DBE_RETURN_IF_ERROR(ReadNumber(value, "the field's Id", &id));
      if (bit == 2) DBE_RETURN_IF_ERROR(ReadString(value, "the field's name", &name));
      if (bit == 4) DBE_RETURN_IF_ERROR(ReadNumber(value, "the field's type", &type));
    }
    if (seen != 7) {
      return lines_.ErrorAt(1,
                            "a dictionary line is {\"field\": ID, \"name\": NAME, "
                            "\"type\": TYPE}");
    }
    return CheckDictionaryEntry(id, name, type);
  }

  // An entry of the exported dictionary must be the folder's own.
  Status CheckDictionaryEntry(std::uint64_t id, std::string_view name, std::uint64_t type) {
    if (id >= fields_.Items.size() || names_[id] != name || fields_.Items[id].ValueType != type) {
      return lines_.ErrorAt(1, "the file was written with another dictionary: its field " +
                                   std::to_string(id) + " is \"" + std::string(name) +
                                   "\" of type " + std::to_string(type) + ", " +
                                   DescribeOwnField(id));
    }
    listed_[id] = true;
    return Status::Ok();
  }

  std::string DescribeOwnField(std::uint64_t id) const {
    if (id >= fields_.Items.size()) {
      return "and this folder's dictionary has only " + std::to_string(fields_.Items.size()) +
             " fields";
    }
    return "here it is \"" + names_[id] + "\" of type " +
           std::to_string(fields_.Items[id].ValueType);
  }

  // {"end": true, "objects": N, "texts": M}: the file is whole.
  Status ReadEndLine(od::object& object) {
    std::uint64_t counts[2] = {};
    int seen = 0;
    for (auto member : object) {
      std::string_view key;
      od::value value;
      if (member.unescaped_key().get(key) != simdjson::SUCCESS ||
          member.value().get(value) != simdjson::SUCCESS) {
        return JsonError();
      }
      const int bit = key == "end" ? 1 : key == "objects" ? 2 : key == "texts" ? 4 : 0;
      if (bit == 0 || (seen & bit) != 0) {
        return lines_.ErrorAt(Column(),
                              "the end line is {\"end\": true, \"objects\": N, "
                              "\"texts\": M}");
      }
      seen |= bit;
      bool end = false;
      if (bit == 1 && (value.get_bool().get(end) != simdjson::SUCCESS || !end)) {
        return lines_.ErrorAt(Column(), "\"end\" must be true");
      }
      if (bit == 2) DBE_RETURN_IF_ERROR(ReadNumber(value, "\"objects\"", &counts[0]));
      if (bit == 4) DBE_RETURN_IF_ERROR(ReadNumber(value, "\"texts\"", &counts[1]));
    }
    if (seen != 7) {
      return lines_.ErrorAt(1, "the end line is {\"end\": true, \"objects\": N, \"texts\": M}");
    }
    const std::uint64_t held[2] = {objects_->recs.size(), texts_->recs.size()};
    static constexpr const char* kWhat[2] = {"objects", "text records"};
    for (int k = 0; k < 2; ++k) {
      if (counts[k] != held[k]) {
        return lines_.ErrorAt(1, "the file holds " + std::to_string(held[k]) + " " + kWhat[k] +
                                     " but its end line says " + std::to_string(counts[k]) +
                                     ": lines are missing or doubled");
      }
    }
    return Status::Ok();
  }

  // Version 1 as export wrote it: the document's members "dictionary",
  // "objects" and "texts", each array opened on a line of its own, then one
  // element a line with the comma that follows it, then the line that closes
  // it. Each element is read as a line of version 2 is.
  Status ReadVersion1() {
    static constexpr std::string_view kOpen[3] = {"\"dictionary\":[", "\"objects\":[",
                                                  "\"texts\":["};
    static constexpr std::string_view kClose[3] = {"],", "],", "]}"};
    std::size_t section = 0;
    bool inside = false;
    std::string_view line;
    for (bool got;;) {
      DBE_RETURN_IF_ERROR(NextLine(&line, &got));
      if (!got) break;
      line = TrimEnd(line);
      if (section == 3) return lines_.ErrorAt(1, "nothing may follow the end of the document");
      if (!inside) {
        if (line != kOpen[section]) {
          return lines_.ErrorAt(1, "expected the line " + std::string(kOpen[section]) +
                                       ": a file of version 1 is read only in the layout that "
                                       "dbtool export wrote");
        }
        inside = true;
        continue;
      }
      if (line == kClose[section]) {
        inside = false;
        ++section;
        continue;
      }
      if (line.ends_with(',')) line.remove_suffix(1);
      if (Parse(line) != simdjson::SUCCESS) return JsonError();
      if (section == 0) {
        DBE_RETURN_IF_ERROR(ReadVersion1DictionaryEntry());
      } else {
        od::object object;
        const simdjson::error_code error = doc_.get_object().get(object);
        if (error == simdjson::INCORRECT_TYPE) {
          return lines_.ErrorAt(1, "expected a record {\"record\": N, \"kind\": ...}");
        }
        if (error != simdjson::SUCCESS) return JsonError();
        DBE_RETURN_IF_ERROR(section == 1 ? ReadRecord(object, false, "record", *objects_)
                                         : ReadRecord(object, true, "record", *texts_));
      }
      DBE_RETURN_IF_ERROR(CheckLineEnd());
    }
    if (section != 3) return CutShort("the end of the document");
    return Status::Ok();
  }

  // [ID, NAME, TYPE]
  Status ReadVersion1DictionaryEntry() {
    od::array entry;
    if (doc_.get_array().get(entry) != simdjson::SUCCESS) {
      return lines_.ErrorAt(1, "expected a dictionary entry [ID, NAME, TYPE]");
    }
    std::uint64_t id = 0, type = 0;
    std::string_view name;
    std::size_t count = 0;
    for (auto item : entry) {
      od::value value;
      if (item.get(value) != simdjson::SUCCESS) return JsonError();
      if (count == 0) DBE_RETURN_IF_ERROR(ReadNumber(value, "the field's Id", &id));
      if (count == 1) DBE_RETURN_IF_ERROR(ReadString(value, "the field's name", &name));
      if (count == 2) DBE_RETURN_IF_ERROR(ReadNumber(value, "the field's type", &type));
      if (count == 3) return lines_.ErrorAt(Column(), "a dictionary entry is [ID, NAME, TYPE]");
      ++count;
    }
    if (count != 3) return lines_.ErrorAt(1, "a dictionary entry is [ID, NAME, TYPE]");
    return CheckDictionaryEntry(id, name, type);
  }

  // A record, of either version: {NUMBER: N, "kind": K, "name": NAME,
  // "name_bytes": HEX, "fields": [FIELD, ...] or "bytes": HEX}, where NUMBER
  // is "record" in version 1 (and may be left out there), "object" or "text"
  // in version 2 (where it must be the record's number).
  Status ReadRecord(od::object& object, bool texts, std::string_view number_key,
                    RecordTable& table) {
    list_ = texts ? "texts" : "objects";
    record_ = table.recs.size();
    field_ = kNoField;
    in_record_ = true;
    if (record_ >= kMaxU32) return Fail(1, "too many records");
    static constexpr std::string_view kKeys[5] = {"kind", "name", "name_bytes", "fields", "bytes"};
    bool seen[6] = {};
    TRec rec;
    std::string_view name;
    std::array<std::uint8_t, kNameSize> name_bytes{};
    MemoryImage& image = table.image;
    const std::uint64_t start = image.Size();
    for (auto member : object) {
      std::string_view key;
      od::value value;
      if (member.unescaped_key().get(key) != simdjson::SUCCESS ||
          member.value().get(value) != simdjson::SUCCESS) {
        return JsonError();
      }
      std::size_t k = 0;
      while (k < 5 && kKeys[k] != key) ++k;
      if (k == 5 && key != number_key) {
        return Fail(Column(), "unknown member \"" + std::string(key) + "\"");
      }
      if (seen[k]) return Fail(Column(), "\"" + std::string(key) + "\" is given twice");
      seen[k] = true;
      std::uint64_t number = 0;
      std::string_view text;
      switch (k) {
        case 0:
          DBE_RETURN_IF_ERROR(ReadNumber(value, "\"kind\"", &number));
          rec.Kind = static_cast<std::uint32_t>(number);
          break;
        case 1:
          DBE_RETURN_IF_ERROR(ReadString(value, "\"name\"", &name));
          break;
        case 2:
          DBE_RETURN_IF_ERROR(ReadString(value, "\"name_bytes\"", &text));
          if (!ParseHex(text, name_bytes)) {
            return Fail(Column(), "\"name_bytes\" must be 64 hexadecimal digits");
          }
          break;
        case 3:
          DBE_RETURN_IF_ERROR(ReadFields(value, texts, image));
          field_ = kNoField;
          break;
        case 4:
          DBE_RETURN_IF_ERROR(ReadString(value, "\"bytes\"", &text));
          if (text.size() % 2 != 0 || !ParseHex(text, Append(image, text.size() / 2))) {
            return Fail(Column(), "\"bytes\" must be hexadecimal digits, two a byte");
          }
          break;
        default:
          DBE_RETURN_IF_ERROR(ReadNumber(value, number_key, &number));
          if (number_key != "record" && number != record_) {
            return Fail(Column(), "the line is that of record " + std::to_string(number) +
                                      ", where record " + std::to_string(record_) +
                                      " comes: records follow one another from 0, each on "
                                      "its line");
          }
          break;
      }
      if (image.Size() > kMaxU32) {
        return Fail(Column(), "the record does not fit: the file would grow past 4 GiB");
      }
    }
    if (!seen[0]) return Fail(1, "the record has no \"kind\"");
    if (!seen[1]) return Fail(1, "the record has no \"name\"");
    if (seen[3] == seen[4]) return Fail(1, "the record needs either \"fields\" or \"bytes\"");
    if (number_key != "record" && !seen[5]) {
      return Fail(1, "the record has no \"" + std::string(number_key) + "\"");
    }
    DBE_RETURN_IF_ERROR(SetName(name, seen[2] ? &name_bytes : nullptr, &rec));
    rec.Offset = static_cast<std::uint32_t>(start);
    rec.Size = static_cast<std::uint32_t>(image.Size() - start);
    table.recs.push_back(rec);
    in_record_ = false;
    return Status::Ok();
  }

  Status SetName(std::string_view utf8, const std::array<std::uint8_t, kNameSize>* bytes,
                 TRec* rec) {
    Status status = Utf8ToCp1251(utf8, &scratch_);
    if (!status.ok()) return Fail(1, "the name: " + status.message());
    if (bytes != nullptr) {
      rec->Name = *bytes;
      if (NameText(rec->Name) != scratch_) {
        return Fail(1, "\"name\" is not the name that \"name_bytes\" hold");
      }
      return Status::Ok();
    }
    if (scratch_.size() > kNameSize) {
      return Fail(1, "the name is " + std::to_string(scratch_.size()) +
                         " bytes long in Windows-1251; a name holds at most 32");
    }
    if (scratch_.find('\0') != std::string::npos) return Fail(1, "a name cannot hold U+0000");
    rec->Name.fill(0);
    std::memcpy(rec->Name.data(), scratch_.data(), scratch_.size());
    return Status::Ok();
  }

  // The fields, appended to the record being written at the end of the image.
  Status ReadFields(od::value& value, bool texts, MemoryImage& image) {
    od::array fields;
    if (value.get_array().get(fields) != simdjson::SUCCESS) {
      return Fail(Column(), "\"fields\" must be an array");
    }
    field_ = 0;
    // One for all the fields: clearing a new one for each is a loop of its own.
    FieldParts parts;
    for (auto element : fields) {
      od::value item;
      if (element.get(item) != simdjson::SUCCESS) return JsonError();
      field_at_ = item.raw_json_token().data();
      DBE_RETURN_IF_ERROR(ReadFieldParts(item, texts, &parts));
      DBE_RETURN_IF_ERROR(texts ? StoreTextField(parts, image) : StoreObjectField(parts, image));
      if (image.Size() > kMaxU32) {
        return FieldFail("the record does not fit: the file would grow past 4 GiB");
      }
      ++field_;
    }
    return Status::Ok();
  }

  // Object fields: [ID, VALUE] or [ID, VALUE, HEX], in version 1
  // [ID, NAME, TYPE, VALUE] or [ID, NAME, TYPE, VALUE, HEX]; text record
  // fields: [ID, TEXT] or [ID, TEXT, HEX]. NAME, TYPE, VALUE and TEXT may be
  // null.
  Status ReadFieldParts(od::value& item, bool texts, FieldParts* parts) {
    // A part is looked at only where its flag says that it was read.
    parts->HasName = parts->HasType = parts->HasValue = parts->HasHex = false;
    const bool named = !texts && version1_;
    const char* const shape = texts   ? "a field of a text record is [ID, TEXT] or [ID, TEXT, HEX]"
                              : named ? "a field is [ID, NAME, TYPE, VALUE] or "
                                        "[ID, NAME, TYPE, VALUE, HEX]"
                                      : "a field is [ID, VALUE] or [ID, VALUE, HEX]";
    // The parts in order: what each element is.
    enum Part { kId, kName, kType, kValue, kHex };
    static constexpr Part kNamedParts[] = {kId, kName, kType, kValue, kHex};
    static constexpr Part kParts[] = {kId, kValue, kHex};
    const std::span<const Part> order =
        named ? std::span<const Part>(kNamedParts) : std::span<const Part>(kParts);
    od::array array;
    if (item.get_array().get(array) != simdjson::SUCCESS) return FieldFail(shape);
    // The parts in order: what each element is.
    std::size_t count = 0;
    for (auto element : array) {
      od::value value;
      if (element.get(value) != simdjson::SUCCESS) return JsonError();
      if (count == order.size()) return FieldFail(shape);
      const Part part = order[count++];
      switch (part) {
        case kId:
          DBE_RETURN_IF_ERROR(ReadNumber(value, "its Id", &parts->Id));
          break;
        case kName:
          DBE_RETURN_IF_ERROR(ReadStringOrNull(value, "its name", &parts->HasName, &parts->Name));
          break;
        case kType:
          DBE_RETURN_IF_ERROR(ReadNumberOrNull(value, "its type", &parts->HasType, &parts->Type));
          break;
        case kValue:
          DBE_RETURN_IF_ERROR(
              ReadStringOrNull(value, "its value", &parts->HasValue, &parts->Value));
          break;
        case kHex:
          parts->HasHex = true;
          DBE_RETURN_IF_ERROR(ReadString(value, "its bytes", &parts->Hex));
          break;
      }
    }
    if (count < order.size() - 1) return FieldFail(shape);
    return Status::Ok();
  }

  Status StoreObjectField(const FieldParts& parts, MemoryImage& image) {
    const auto id = static_cast<std::uint32_t>(parts.Id);
    const TFieldDesc* desc = FindFieldDesc(fields_, id);
    // Version 1 names each field's dictionary entry; version 2 lists the
    // entries once, and a field may only use those it listed.
    if (!version1_ && desc != nullptr && !listed_[id]) {
      return FieldFail("the file's dictionary lines do not list field " + std::to_string(id) +
                       ", " + DescribeOwnField(id));
    }
    if (version1_) {
      if (desc == nullptr ? parts.HasName : (!parts.HasName || parts.Name != names_[id])) {
        return FieldFail("its name is not the dictionary's: " + DescribeOwnField(id));
      }
      if (desc == nullptr ? parts.HasType : (!parts.HasType || parts.Type != desc->ValueType)) {
        return FieldFail("its type is not the dictionary's: " + DescribeOwnField(id));
      }
    }
    if (parts.HasHex) {
      std::span<std::uint8_t> bytes;
      DBE_RETURN_IF_ERROR(AppendHexField(id, parts.Hex, image, &bytes));
      if (parts.HasValue) {
        TData field;
        field.Id = id;
        field.Size = static_cast<std::uint32_t>(bytes.size());
        field.Bytes.assign(bytes.begin(), bytes.end());
        if (!SameText(FieldValueText(field, fields_), parts.Value)) {
          return FieldFail(
              "the value is not the one its bytes show; give either the value or the bytes");
        }
      }
      return Status::Ok();
    }
    if (!parts.HasValue) return FieldFail("it has neither a value nor bytes");
    if (desc == nullptr)
      return FieldFail("the dictionary has no such field, so it needs its bytes");
    const std::string_view value = parts.Value;
    switch (desc->ValueType) {
      case kTextValue:
        return AppendTextField(id, value, image);
      case kIntValue: {
        // Written in full, in decimal digits alone: the window's reader takes
        // other texts too, by its rule, but a file is read as it stands or
        // refused.
        std::uint32_t number = 0;
        const char* const end = value.data() + value.size();
        const std::from_chars_result read = std::from_chars(value.data(), end, number);
        if (read.ec != std::errc() || read.ptr != end) {
          return FieldFail("\"" + std::string(value) +
                           "\" is not an integer from 0 to 4294967295 in decimal digits");
        }
        EncodeFixed32(AppendField(id, kNumberValueSize, image), number);
        return Status::Ok();
      }
      case kFloatValue: {
        const float number = ParseFloatValue(value);
        // The reader gives 0 or the largest float for a text that is no such
        // number; only then need the text be looked at again.
        if ((number == 0 || std::fabs(number) == std::numeric_limits<float>::max()) &&
            !IsValidFloatText(value)) {
          return FieldFail("\"" + std::string(value) + "\" is not a number a float can hold");
        }
        EncodeFixed32(AppendField(id, kNumberValueSize, image),
                      std::bit_cast<std::uint32_t>(number));
        return Status::Ok();
      }
      default:
        return FieldFail("its type " + std::to_string(desc->ValueType) +
                         " has no value form, so it needs its bytes");
    }
  }

  Status StoreTextField(const FieldParts& parts, MemoryImage& image) {
    const auto id = static_cast<std::uint32_t>(parts.Id);
    if (parts.HasHex) {
      std::span<std::uint8_t> bytes;
      DBE_RETURN_IF_ERROR(AppendHexField(id, parts.Hex, image, &bytes));
      if (parts.HasValue && !SameText(ShownText(bytes), parts.Value)) {
        return FieldFail(
            "the text is not the one its bytes hold; give either the text or the bytes");
      }
      return Status::Ok();
    }
    if (!parts.HasValue) return FieldFail("it has neither a text nor bytes");
    return AppendTextField(id, parts.Value, image);
  }

  // A field's Id and length at the end of the image, and room for its bytes.
  std::uint8_t* AppendField(std::uint32_t id, std::size_t size, MemoryImage& image) {
    std::uint8_t* p = image.Extend(kFieldHeaderSize + size);
    EncodeFixed32(p, id + 1u);
    EncodeFixed32(p + 4, static_cast<std::uint32_t>(size));
    return p + kFieldHeaderSize;
  }

  static std::span<std::uint8_t> Append(MemoryImage& image, std::size_t size) {
    return std::span<std::uint8_t>(image.Extend(size), size);
  }

  Status AppendHexField(std::uint32_t id, std::string_view hex, MemoryImage& image,
                        std::span<std::uint8_t>* bytes) {
    if (hex.size() % 2 != 0 || hex.size() / 2 > kMaxU32) {
      return FieldFail("its bytes must be hexadecimal digits, two a byte");
    }
    *bytes = std::span<std::uint8_t>(AppendField(id, hex.size() / 2, image), hex.size() / 2);
    if (!ParseHex(hex, *bytes))
      return FieldFail("its bytes must be hexadecimal digits, two a byte");
    return Status::Ok();
  }

  // A text value: its Windows-1251 bytes and one NUL.
  // Converted straight into the image: the Windows-1251 text is never longer
  // than its UTF-8.
  Status AppendTextField(std::uint32_t id, std::string_view utf8, MemoryImage& image) {
    const std::uint64_t start = image.Size();
    std::uint8_t* p = AppendField(id, utf8.size() + 1, image);
    const std::size_t size = ConvertUtf8ToCp1251(utf8, p);
    if (size == kNotCp1251) {
      Status status = Utf8ToCp1251(utf8, &scratch_);
      return FieldFail("the value: " + status.message());
    }
    // Only an escape, or a NUL byte in the line, can put a NUL into a text.
    if (!line_plain_ && std::memchr(p, 0, size) != nullptr) {
      return FieldFail("a text value cannot hold U+0000; give its bytes in hex");
    }
    p[size] = 0;
    EncodeFixed32(p - 4, static_cast<std::uint32_t>(size + 1));
    image.Truncate(static_cast<std::size_t>(start) + kFieldHeaderSize + size + 1);
    return Status::Ok();
  }

  // A string value. One without escapes is taken as it stands in the line,
  // which lasts as long as the parser's copy would; only one with escapes
  // is copied out unescaped. A plain line has none to look for.
  simdjson::error_code GetString(od::value& value, std::string_view* text) const {
    // The token runs to the next structural character: white space may
    // follow the closing quote.
    std::string_view raw = value.raw_json_token();
    while (!raw.empty() &&
           (raw.back() == ' ' || raw.back() == '\t' || raw.back() == '\r' || raw.back() == '\n')) {
      raw.remove_suffix(1);
    }
    if (raw.size() >= 2 && raw.front() == '"' && raw.back() == '"' &&
        (line_plain_ || raw.find('\\') == std::string_view::npos)) {
      od::raw_json_string string;
      const simdjson::error_code error = value.get_raw_json_string().get(string);
      if (error == simdjson::SUCCESS) *text = raw.substr(1, raw.size() - 2);
      return error;
    }
    return value.get_string().get(*text);
  }

  // `what` names the value in the message of a failure.
  Status ReadNumber(od::value& value, std::string_view what, std::uint64_t* number) {
    const char* const at = value.raw_json_token().data();
    if (value.get_uint64().get(*number) != simdjson::SUCCESS || *number > kMaxU32) {
      return Fail(ColumnOf(at), std::string(what) + " must be a whole number from 0 to 4294967295");
    }
    return Status::Ok();
  }

  Status ReadString(od::value& value, std::string_view what, std::string_view* text) {
    const char* const at = value.raw_json_token().data();
    const simdjson::error_code error = GetString(value, text);
    if (error == simdjson::INCORRECT_TYPE) {
      return Fail(ColumnOf(at), std::string(what) + " must be a string");
    }
    if (error != simdjson::SUCCESS) return JsonError();
    return Status::Ok();
  }

  // Parses the line as a document of its own.
  simdjson::error_code Parse(std::string_view line) {
    line_ = line;
    line_plain_ = std::memchr(line.data(), '\\', line.size()) == nullptr &&
                  std::memchr(line.data(), 0, line.size()) == nullptr;
    const simdjson::error_code error =
        parser_
            .iterate(
                simdjson::padded_string_view(line.data(), line.size(), line.size() + kLinePadding))
            .get(doc_);
    parsed_ = error == simdjson::SUCCESS;
    return error;
  }

  // The line holds nothing after its value: the parser has gone past its
  // last token.
  Status CheckLineEnd() {
    const char* at = nullptr;
    if (doc_.current_location().get(at) != simdjson::OUT_OF_BOUNDS) {
      return lines_.ErrorAt(Column(), "only one JSON value may stand on a line");
    }
    return Status::Ok();
  }

  // The same, or null (*has false). A value of the wrong type can be read
  // again as another.
  Status ReadStringOrNull(od::value& value, std::string_view what, bool* has,
                          std::string_view* text) {
    const char* const at = value.raw_json_token().data();
    simdjson::error_code error = GetString(value, text);
    *has = error == simdjson::SUCCESS;
    if (error == simdjson::INCORRECT_TYPE) {
      bool null = false;
      error = value.is_null().get(null);
      if (error == simdjson::SUCCESS && !null) {
        return Fail(ColumnOf(at), std::string(what) + " must be a string or null");
      }
    }
    if (error != simdjson::SUCCESS) return JsonError();
    return Status::Ok();
  }

  Status ReadNumberOrNull(od::value& value, std::string_view what, bool* has,
                          std::uint64_t* number) {
    const char* const at = value.raw_json_token().data();
    simdjson::error_code error = value.get_uint64().get(*number);
    *has = error == simdjson::SUCCESS;
    if (error == simdjson::INCORRECT_TYPE) {
      bool null = false;
      if (value.is_null().get(null) == simdjson::SUCCESS && null) return Status::Ok();
    }
    if (error != simdjson::SUCCESS || *number > kMaxU32) {
      return Fail(ColumnOf(at),
                  std::string(what) + " must be a whole number from 0 to 4294967295, or null");
    }
    return Status::Ok();
  }

  // The column of a place in the line, from 1.
  std::size_t ColumnOf(const char* at) const {
    if (at < line_.data()) return 1;
    return std::min<std::size_t>(static_cast<std::size_t>(at - line_.data()), line_.size()) + 1;
  }

  // Where the parser is in the line.
  std::size_t Column() {
    // A document that did not parse has no place to ask for.
    if (!parsed_) return 1;
    const char* at = nullptr;
    if (doc_.current_location().get(at) != simdjson::SUCCESS || at < line_.data()) {
      return line_.size() + 1;
    }
    return std::min<std::size_t>(static_cast<std::size_t>(at - line_.data()), line_.size()) + 1;
  }

  // The line is not JSON: where and why, as closely as can be told.
  Status JsonError() {
    std::string what;
    const std::size_t bad = JsonLineReader::FindBadByte(line_, &what);
    const std::string where = in_record_ ? Where() + ": " : "";
    if (bad != 0) return lines_.ErrorAt(bad, where + what);
    return lines_.ErrorAt(Column(), where + "the line is not valid JSON");
  }

  Status CutShort(const std::string& what) {
    return Status::Error("line " + std::to_string(lines_.line_number()) +
                         " (at the end of the file): the file ends before " + what +
                         "; it was cut short");
  }

  // The record being read, for messages: "objects[12]", and the field:
  // "objects[12]: field 3".
  std::string Where() const {
    std::string where = std::string(list_) + "[" + std::to_string(record_) + "]";
    if (field_ != kNoField) where += ": field " + std::to_string(field_);
    return where;
  }
  Status Fail(std::size_t column, const std::string& message) {
    return lines_.ErrorAt(column, in_record_ ? Where() + ": " + message : message);
  }
  Status FieldFail(const std::string& message) { return Fail(ColumnOf(field_at_), message); }

  static constexpr std::size_t kNoField = static_cast<std::size_t>(-1);

  JsonLineReader& lines_;
  const TGXFieldList& fields_;
  std::vector<std::string> names_;  // the dictionary's names in UTF-8
  std::vector<bool> listed_;        // the entries the file's dictionary holds
  RecordTable* objects_ = nullptr;
  RecordTable* texts_ = nullptr;
  od::parser parser_;
  od::document doc_;
  std::string_view line_;  // the line being parsed
  bool version1_ = false;
  bool parsed_ = false;  // doc_ holds the line being read
  // The line holds no backslash and no NUL byte: its strings have no escapes
  // and its texts no NUL. Most lines are such.
  bool line_plain_ = false;
  std::string scratch_;
  std::string_view list_ = "objects";
  std::size_t record_ = 0;
  std::size_t field_ = kNoField;
  bool in_record_ = false;          // a record's line is being read
  const char* field_at_ = nullptr;  // where the field being read starts
};

}  // namespace

JsonInput::JsonInput(std::string_view text) : text_(text), size_(text.size()) {}
JsonInput::~JsonInput() = default;

Status JsonInput::OpenFile(FileSystem& fs, const std::string& name,
                           std::unique_ptr<JsonInput>* input) {
  std::unique_ptr<SequentialFile> file;
  DBE_RETURN_IF_ERROR(fs.NewSequentialFile(name, &file));
  std::uint64_t size = 0;
  DBE_RETURN_IF_ERROR(fs.GetFileSize(name, &size));
  input->reset(new JsonInput(std::string_view()));
  (*input)->file_ = std::move(file);
  (*input)->size_ = size;
  return Status::Ok();
}

Status ReadJsonImport(JsonInput& input, DataBase& db, const ExpectedRecords& expected) {
  std::optional<JsonLineReader> lines;
  if (input.file_ != nullptr) {
    lines.emplace(*input.file_);
  } else {
    lines.emplace(input.text_);
  }
  RecordTable objects, texts;
  const std::uint64_t most = input.size() / kMinRecordBytes;
  objects.recs.reserve(static_cast<std::size_t>(std::min(expected.objects, most)));
  texts.recs.reserve(static_cast<std::size_t>(std::min(expected.texts, most)));
  // A value takes fewer bytes in its record file than in the text, but for
  // the shortest numbers.
  objects.image.Reserve(static_cast<std::size_t>(std::min(expected.object_bytes, input.size())));
  texts.image.Reserve(static_cast<std::size_t>(std::min(expected.text_bytes, input.size())));

  Importer importer(*lines, db.FieldList);
  DBE_RETURN_IF_ERROR(importer.Read(&objects, &texts));
  db.DatImage = std::move(objects.image);
  db.QuestImage = std::move(texts.image);
  db.Recs = std::move(objects.recs);
  db.QuestRecs = std::move(texts.recs);
  db.ViewIndex.resize(db.RecCount());
  for (std::uint32_t i = 0; i < db.RecCount(); ++i) db.ViewIndex[i] = i;
  db.TextLink.assign(db.RecCount(), kNoRecord);
  return Status::Ok();
}

Status ReadJsonImport(std::string_view json, DataBase& db) {
  JsonInput input(json);
  return ReadJsonImport(input, db);
}

}  // namespace dbe
