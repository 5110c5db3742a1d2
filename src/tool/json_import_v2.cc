/*
 * Reads a file in which each line that is not blank holds one JSON object, parsing one line at a
 * time. After the head line, LineKind tells what a line holds, Read checks that the kinds come in
 * order, and the line goes to the dictionary check, the record reader or the end line's check.
 * Between lines the reader itself keeps only the section reached. The end line closes the file:
 * its counts must agree with the record tables, and a file that stops before it is refused as cut
 * short.
 */
#include "tool/json_import_v2.h"

#include <array>
#include <bitset>
#include <string>

#include "tool/export_format.h"

namespace dbe {
namespace {

// The enumerators stand in the order the file must follow, and Read compares them with <, so their
// order matters.
enum class Section { kDictionary, kObjects, kTexts, kEnd };

class Version2Reader {
 public:
  Version2Reader(ImportText& text, RecordImporter& records) : text_(text), records_(records) {}

  Status Read(std::string_view head) {
    DBE_RETURN_IF_ERROR(ReadHead(head));
    // Starting at the lowest section lets the first line after the head be of any kind, so a
    // section may be empty.
    Section section = Section::kDictionary;
    std::string_view line;
    for (bool got;;) {
      DBE_RETURN_IF_ERROR(text_.NextLine(&line, &got));
      if (!got) break;
      // Tested before the line is parsed, so that whatever follows the end line gets this message,
      // even if it is not JSON. Blank lines are passed over by NextLine and may follow.
      if (section == Section::kEnd) {
        return text_.lines().ErrorAt(1, "nothing may follow the end line");
      }
      // Each parse takes the place of the one before, so values and places of the previous line
      // must not be used from here on.
      if (text_.ParseLine(line) != simdjson::SUCCESS) return text_.JsonError();
      od::object object;
      const simdjson::error_code error = text_.doc().get_object().get(object);
      if (error == simdjson::INCORRECT_TYPE) {
        return text_.ErrorAt(line.data(), "expected an object: each line is one JSON object");
      }
      if (error != simdjson::SUCCESS) return text_.JsonError();
      Section kind = Section::kEnd;
      DBE_RETURN_IF_ERROR(LineKind(line, object, &kind));
      // Equal kinds may follow one another and sections may be skipped: after an object line (1),
      // another object (1) or the end line (3) passes, but a dictionary line (0) is refused.
      if (kind < section) {
        return text_.ErrorAt(line.data(),
                             "the lines are out of order: the dictionary's come first, then "
                             "the objects', then the texts'");
      }
      section = kind;
      switch (kind) {
        case Section::kDictionary:
          DBE_RETURN_IF_ERROR(ReadDictionaryLine(object, line.data()));
          break;
        case Section::kObjects:
          DBE_RETURN_IF_ERROR(records_.ReadRecord(object, false, "object", line.data()));
          break;
        case Section::kTexts:
          DBE_RETURN_IF_ERROR(records_.ReadRecord(object, true, "text", line.data()));
          break;
        case Section::kEnd:
          DBE_RETURN_IF_ERROR(ReadEndLine(object, line.data()));
          break;
      }
      // Asked only after the line's members are read, when the parser stands behind the object and
      // can tell whether something follows it.
      DBE_RETURN_IF_ERROR(text_.CheckEnd("only one JSON value may stand on a line"));
    }
    // A file cut exactly between two lines has no broken JSON to show for it; only the missing end
    // line gives it away.
    if (section != Section::kEnd) return text_.CutShort("its end line {\"end\": true, ...}");
    return Status::Ok();
  }

 private:
  // The head line: {"format": ..., "version": 2}.
  Status ReadHead(std::string_view line) {
    od::object head;
    // A line that fails here or at get_object may be the opening of a document laid out over
    // several lines, so the message tells of both versions.
    if (text_.ParseLine(line) != simdjson::SUCCESS) return NotOneValue(line);
    const simdjson::error_code error = text_.doc().get_object().get(head);
    if (error == simdjson::INCORRECT_TYPE) {
      return text_.ErrorAt(line.data(), "expected an object {\"format\": ..., \"version\": ...}");
    }
    if (error != simdjson::SUCCESS) return NotOneValue(line);
    enum Member { kFormat, kVersion, kMembers };
    static constexpr std::array<std::string_view, kMembers> kKeys = {"format", "version"};
    std::bitset<kMembers> seen;
    // The number is only stored during the walk and judged at the end, after the checks for
    // foreign members, trailing text and missing keys. The 0 is never judged as a version, since a
    // missing key is refused first.
    std::uint64_t version = 0;
    DBE_RETURN_IF_ERROR(text_.ReadMembers(
        head, kKeys, &seen,
        [&](std::size_t k, od::value& value) -> Status {
          if (k == kVersion) return text_.ReadNumber(value, "\"version\"", &version);
          return text_.CheckFormat(value);
        },
        [&](std::string_view, bool) {
          // Unknown and repeated keys get the same answer.
          return text_.ErrorAt(text_.Here(),
                               "the first line holds only \"format\" and \"version\"");
        }));
    DBE_RETURN_IF_ERROR(text_.CheckEnd("only one JSON value may stand on a line"));
    if (!seen[kFormat] || !seen[kVersion]) {
      return Status::Error(Message::Plain(
          std::string("the file has no \"") + (seen[kFormat] ? "version" : "format") +
          "\" on its first line; it is not a data base written by dbtool export"));
    }
    if (version != kExportFormatVersion) {
      return text_.ErrorAt(line.data(), "version " + std::to_string(version) +
                                            " of the format is not known; this dbtool reads "
                                            "versions 1 and " +
                                            std::to_string(kExportFormatVersion));
    }
    return Status::Ok();
  }

  // The first line is not a JSON value of its own.
  Status NotOneValue(std::string_view line) {
    std::string what;
    // A file that is no text is told of its first bad byte rather than of the two versions. The
    // line must be the one text_ parsed last, because ErrorAt measures places from its start.
    const std::size_t bad = JsonLineReader::FindBadByte(line, &what);
    if (bad != 0) return text_.ErrorAt(line.data() + bad - 1, what);
    return text_.ErrorAt(text_.Here(),
                         "the line is not one whole JSON value; dbtool import reads the files that "
                         "dbtool export writes, each line a JSON value of its own (version 2), or "
                         "a JSON document of version 1");
  }

  // What a line is, by the member that names it: the first one as export
  // writes it, or any.
  Status LineKind(std::string_view line, od::object& object, Section* kind) {
    static constexpr struct {
      std::string_view key;
      std::string_view start;  // the line's start when the key comes first
      Section section;
    } kKinds[] = {{"field", "{\"field\":", Section::kDictionary},
                  {"object", "{\"object\":", Section::kObjects},
                  {"text", "{\"text\":", Section::kTexts},
                  {"end", "{\"end\":", Section::kEnd}};
    // The quick way compares only the start of the line and leaves the parser alone, so `object`
    // still stands before its first member. It needs the exact spelling: {"object":5 is found
    // here, but a blank before the colon or another key in front leads to the search below.
    for (const auto& [key, start, section] : kKinds) {
      if (line.starts_with(start)) {
        *kind = section;
        return Status::Ok();
      }
    }
    // The search finds a key at any position. If a line holds several of them, the order of kKinds
    // decides, and not their order in the line.
    for (const auto& [key, start, section] : kKinds) {
      od::value value;
      const simdjson::error_code error = object.find_field_unordered(key).get(value);
      if (error == simdjson::SUCCESS) {
        *kind = section;
        bool ignored;
        // The search has moved the parser into the object. Without the reset, ReadMembers would
        // not begin at the first member and could miss some.
        if (object.reset().get(ignored) != simdjson::SUCCESS) return text_.JsonError();
        return Status::Ok();
      }
      // An absent key only means trying the next kind; other errors mean that the line is broken.
      if (error != simdjson::NO_SUCH_FIELD) return text_.JsonError();
    }
    return text_.ErrorAt(line.data(),
                         "the line has none of \"field\", \"object\", \"text\" and \"end\", "
                         "one of which says what it holds");
  }

  // {"field": ID, "name": NAME, "type": TYPE}
  Status ReadDictionaryLine(od::object& object, const char* at) {
    static constexpr const char* kShape =
        "a dictionary line is {\"field\": ID, \"name\": NAME, \"type\": TYPE}";
    enum Member { kField, kName, kType, kMembers };
    static constexpr std::array<std::string_view, kMembers> kKeys = {"field", "name", "type"};
    std::bitset<kMembers> seen;
    std::uint64_t id = 0, type = 0;
    std::string_view name;
    DBE_RETURN_IF_ERROR(text_.ReadMembers(
        object, kKeys, &seen,
        [&](std::size_t k, od::value& value) -> Status {
          switch (k) {
            case kField:
              return text_.ReadNumber(value, "the field's Id", &id);
            case kName:
              return text_.ReadString(value, "the field's name", &name);
            default:
              return text_.ReadNumber(value, "the field's type", &type);
          }
        },
        [&](std::string_view, bool) { return text_.ErrorAt(text_.Here(), kShape); }));
    // The members may come in any order, so a missing one is known only now, and the start of the
    // line stands in for its place.
    if (!seen.all()) return text_.ErrorAt(at, kShape);
    return records_.CheckDictionaryEntry(id, name, type, at);
  }

  // {"end": true, "objects": N, "texts": M}: the file is whole.
  Status ReadEndLine(od::object& object, const char* at) {
    static constexpr const char* kShape =
        "the end line is {\"end\": true, \"objects\": N, \"texts\": M}";
    enum Member { kEnd, kObjects, kTexts, kMembers };
    static constexpr std::array<std::string_view, kMembers> kKeys = {"end", "objects", "texts"};
    std::bitset<kMembers> seen;
    std::uint64_t counts[2] = {};
    DBE_RETURN_IF_ERROR(text_.ReadMembers(
        object, kKeys, &seen,
        [&](std::size_t k, od::value& value) -> Status {
          if (k == kObjects) return text_.ReadNumber(value, "\"objects\"", &counts[0]);
          if (k == kTexts) return text_.ReadNumber(value, "\"texts\"", &counts[1]);
          // Only the key "end" is left here. A value such as false, 1 or "true" is refused.
          bool end = false;
          if (value.get_bool().get(end) != simdjson::SUCCESS || !end) {
            return text_.ErrorAt(text_.Here(), "\"end\" must be true");
          }
          return Status::Ok();
        },
        [&](std::string_view, bool) { return text_.ErrorAt(text_.Here(), kShape); }));
    if (!seen.all()) return text_.ErrorAt(at, kShape);
    // The order check in Read puts the end line after the records, so the tables have their final
    // sizes here.
    const std::uint64_t held[2] = {records_.objects().recs.size(), records_.texts().recs.size()};
    static constexpr const char* kWhat[2] = {"objects", "text records"};
    for (int k = 0; k < 2; ++k) {
      // With 11 entries in the objects table and "objects": 12 in the line, the message gives 11
      // as held and 12 as said. Objects are compared first, so if both counts differ, only theirs
      // is reported.
      if (counts[k] != held[k]) {
        return text_.ErrorAt(at, "the file holds " + std::to_string(held[k]) + " " + kWhat[k] +
                                     " but its end line says " + std::to_string(counts[k]) +
                                     ": lines are missing or doubled");
      }
    }
    return Status::Ok();
  }

  ImportText& text_;
  RecordImporter& records_;
};

}  // namespace

// `head` must be the line handed out last, since faults in it are placed by the line reader's
// current line.
Status ReadJsonVersion2(ImportText& text, RecordImporter& records, std::string_view head) {
  return Version2Reader(text, records).Read(head);
}

}  // namespace dbe
