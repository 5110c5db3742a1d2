/*
 * Reads a file as one JSON document. The lines are gathered into a single padded string, which is
 * parsed once and then walked member by member in the order the file gives them; dictionary
 * entries and records go to the RecordImporter as they are met. Whether a member is missing can
 * therefore be told only after the walk, when earlier records have already been handed over. The
 * first failure ends the reading.
 */
#include "tool/json_import_v1.h"

#include <array>
#include <bitset>
#include <string>

#include "tool/export_format.h"

namespace dbe {
namespace {

class Version1Reader {
 public:
  Version1Reader(ImportText& text, RecordImporter& records) : text_(text), records_(records) {}

  // text_ keeps a view of the local `document`, so places in it have to be made into messages
  // before this returns.
  Status Read(std::string_view first_line) {
    std::string document;
    DBE_RETURN_IF_ERROR(Gather(first_line, &document));
    // The padding is left out of the view, so that the end of the text, for CheckEnd and for
    // messages, is the end of the file's own bytes.
    const std::string_view view(document.data(), document.size() - kLinePadding);
    if (text_.ParseDocument(view, first_line_) != simdjson::SUCCESS) return text_.JsonError();
    od::object top;
    const simdjson::error_code error = text_.doc().get_object().get(top);
    if (error == simdjson::INCORRECT_TYPE) {
      return text_.ErrorAt(view.data(), "expected an object {\"format\": ..., \"version\": ...}");
    }
    // The parser finds an object or array left open before it reads on.
    if (error == simdjson::INCOMPLETE_ARRAY_OR_OBJECT)
      return text_.CutShort("the end of the document");
    if (error != simdjson::SUCCESS) return text_.JsonError();

    enum Member { kFormat, kVersion, kDictionary, kObjects, kTexts, kMembers };
    // ReadMembers gives the index of the key in this table, so the keys must stand in the order of
    // the enumerators above.
    static constexpr std::array<std::string_view, kMembers> kKeys = {
        "format", "version", "dictionary", "objects", "texts"};
    std::bitset<kMembers> seen;
    DBE_RETURN_IF_ERROR(text_.ReadMembers(
        top, kKeys, &seen,
        [&](std::size_t k, od::value& value) -> Status {
          switch (k) {
            case kFormat:
              return text_.CheckFormat(value);
            case kVersion:
              return ReadVersion(value);
            case kDictionary:
              return ReadDictionary(value);
            // Only kObjects and kTexts come here, since ReadMembers refuses keys that are not in
            // the table.
            default:
              return ReadRecords(value, k == kTexts);
          }
        },
        [&](std::string_view key, bool repeated) {
          return text_.ErrorAt(text_.Here(),
                               repeated ? "\"" + std::string(key) + "\" is given twice"
                                        : "unknown member \"" + std::string(key) +
                                              "\": the document holds \"format\", \"version\", "
                                              "\"dictionary\", \"objects\" and \"texts\"");
        }));
    // When both are missing, the message names "format".
    if (!seen[kFormat] || !seen[kVersion]) {
      return Status::Error(Message::Plain(std::string("the file has no \"") +
                                          (seen[kFormat] ? "version" : "format") +
                                          "\"; it is not a data base written by dbtool export"));
    }
    // An empty array is enough for a member to count as given. One that is missing has no place of
    // its own, so the message points at the start of the document.
    for (const std::size_t k : {kDictionary, kObjects, kTexts}) {
      if (!seen[k]) {
        return text_.ErrorAt(view.data(), "the document has no \"" + std::string(kKeys[k]) + "\"");
      }
    }
    return text_.CheckEnd("nothing may follow the end of the document");
  }

 private:
  // The document's lines, each checked as it comes, so that a file that is
  // no text fails at its first bad byte; then the parser's padding.
  Status Gather(std::string_view first_line, std::string* document) {
    first_line_ = text_.lines().line_number();
    DBE_RETURN_IF_ERROR(CheckBytes(first_line));
    document->assign(first_line);
    std::string_view line;
    for (bool got;;) {
      // Next is used and not NextLine: blank lines must stay in the document, or the lines counted
      // from its newlines would fall behind those of the file.
      DBE_RETURN_IF_ERROR(text_.lines().Next(&line, &got));
      if (!got) break;
      DBE_RETURN_IF_ERROR(CheckBytes(line));
      *document += '\n';
      document->append(line);
    }
    document->append(kLinePadding, ' ');
    return Status::Ok();
  }

  Status CheckBytes(std::string_view line) {
    std::string what;
    const std::size_t bad = JsonLineReader::FindBadByte(line, &what);
    // The document is not parsed yet, so the place is given by the line reader, whose current line
    // this is, and not by text_.
    if (bad != 0) return text_.lines().ErrorAt(bad, what);
    return Status::Ok();
  }

  Status ReadVersion(od::value& value) {
    // The place is noted before the value is read, because reading moves the parser on.
    const char* const at = value.raw_json_token().data();
    std::uint64_t version = 0;
    DBE_RETURN_IF_ERROR(text_.ReadNumber(value, "\"version\"", &version));
    // This test has to come before the next one, which would call version 2 unknown. The version
    // is right in itself here, but the layout of the file is not the one that goes with it.
    if (version == kExportFormatVersion) {
      return text_.ErrorAt(at, "a file of version " + std::to_string(version) +
                                   " holds one whole JSON value on each line, as dbtool export "
                                   "writes it, and the first line of this one does not");
    }
    if (version != 1) {
      return text_.ErrorAt(at, "version " + std::to_string(version) +
                                   " of the format is not known; this dbtool reads versions 1 "
                                   "and " +
                                   std::to_string(kExportFormatVersion));
    }
    return Status::Ok();
  }

  Status ReadArray(od::value& value, std::string_view name, od::array* array) {
    // A failure of any sort, not just a wrong type, gets this message.
    if (value.get_array().get(*array) != simdjson::SUCCESS) {
      return text_.ErrorAt(text_.Here(), "\"" + std::string(name) + "\" must be an array");
    }
    return Status::Ok();
  }

  // [[ID, NAME, TYPE], ...]
  Status ReadDictionary(od::value& value) {
    od::array entries;
    DBE_RETURN_IF_ERROR(ReadArray(value, "dictionary", &entries));
    for (auto element : entries) {
      od::value entry;
      // The parser checks the text as it goes, so broken JSON between two entries shows up here
      // and not when the document was parsed.
      if (element.get(entry) != simdjson::SUCCESS) return text_.JsonError();
      DBE_RETURN_IF_ERROR(ReadDictionaryEntry(entry));
    }
    return Status::Ok();
  }

  Status ReadDictionaryEntry(od::value& value) {
    static constexpr const char* kShape = "a dictionary entry is [ID, NAME, TYPE]";
    const char* const at = value.raw_json_token().data();
    od::array entry;
    if (value.get_array().get(entry) != simdjson::SUCCESS) {
      return text_.ErrorAt(at, "expected a dictionary entry [ID, NAME, TYPE]");
    }
    std::uint64_t id = 0, type = 0;
    std::string_view name;
    std::size_t count = 0;
    // The position decides what a part is: 0 the Id, 1 the name, 2 the type. A fourth part is
    // refused where it stands, while [7, "A"] leaves count at 2 and is refused after the loop, at
    // the start of the entry.
    for (auto item : entry) {
      od::value part;
      if (item.get(part) != simdjson::SUCCESS) return text_.JsonError();
      if (count == 0) DBE_RETURN_IF_ERROR(text_.ReadNumber(part, "the field's Id", &id));
      if (count == 1) DBE_RETURN_IF_ERROR(text_.ReadString(part, "the field's name", &name));
      if (count == 2) DBE_RETURN_IF_ERROR(text_.ReadNumber(part, "the field's type", &type));
      if (count == 3) return text_.ErrorAt(text_.Here(), kShape);
      ++count;
    }
    if (count != 3) return text_.ErrorAt(at, kShape);
    return records_.CheckDictionaryEntry(id, name, type, at);
  }

  // [RECORD, ...]
  Status ReadRecords(od::value& value, bool texts) {
    od::array records;
    DBE_RETURN_IF_ERROR(ReadArray(value, texts ? "texts" : "objects", &records));
    for (auto element : records) {
      od::value record;
      if (element.get(record) != simdjson::SUCCESS) return text_.JsonError();
      // Noted before get_object moves the parser, so that messages about the record can point at
      // its opening brace.
      const char* const at = record.raw_json_token().data();
      od::object object;
      const simdjson::error_code error = record.get_object().get(object);
      if (error == simdjson::INCORRECT_TYPE) {
        return text_.ErrorAt(at, "expected a record {\"record\": N, \"kind\": ...}");
      }
      if (error != simdjson::SUCCESS) return text_.JsonError();
      // Both lists use the key "record" for the number, so `texts` alone tells the importer which
      // table the record is for.
      DBE_RETURN_IF_ERROR(records_.ReadRecord(object, texts, "record", at));
    }
    return Status::Ok();
  }

  ImportText& text_;
  RecordImporter& records_;
  std::uint64_t first_line_ = 0;
};

}  // namespace

// `first_line` must still be the line handed out last, since Gather takes its line number from the
// line reader.
Status ReadJsonVersion1(ImportText& text, RecordImporter& records, std::string_view first_line) {
  return Version1Reader(text, records).Read(first_line);
}

}  // namespace dbe
