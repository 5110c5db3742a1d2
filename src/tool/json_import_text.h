// The JSON text an import parses, and where a fault stands in it: a line of
// its own (version 2), or a document of several lines (version 1). Its value
// readers take simdjson's values as the import wants them, each refusal
// naming the place, and the record and field being read.
#pragma once

#include <simdjson.h>

#include <array>
#include <bitset>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/status.h"
#include "tool/export_format.h"
#include "tool/json_reader.h"

namespace dbe {

namespace od = simdjson::ondemand;

inline constexpr std::uint64_t kMaxJsonU32 = 0xFFFFFFFFu;

class ImportText {
 public:
  explicit ImportText(JsonLineReader& lines) : lines_(lines) {}
  ImportText(const ImportText&) = delete;
  ImportText& operator=(const ImportText&) = delete;

  JsonLineReader& lines() { return lines_; }

  // The next line that is not blank.
  Status NextLine(std::string_view* line, bool* got);

  // Parses the line handed out last as a document of its own.
  simdjson::error_code ParseLine(std::string_view line);
  // Parses a document of several lines, the first of them line `first_line`
  // of the file, up to the last line handed out; kLinePadding bytes of the
  // caller's follow it in memory.
  simdjson::error_code ParseDocument(std::string_view document, std::uint64_t first_line);

  od::document& doc() { return doc_; }
  // The text parsed last, and where the parser is in it (its end once the
  // parser has passed its last token).
  std::string_view text() const { return text_; }
  const char* Here();

  // "line N, column C: message" for a place in the text parsed last.
  Status ErrorAt(const char* at, const std::string& message) const;
  // The same, after the record and field being read (see EnterRecord).
  Status Fail(const char* at, const std::string& message) const;
  Status RecordFail(const std::string& message) const { return Fail(record_at_, message); }
  Status FieldFail(const std::string& message) const { return Fail(field_at_, message); }
  // The text is not JSON: where and why, as closely as can be told.
  Status JsonError();
  // The parser has passed the last token of the text, or `message` says
  // what stands after it.
  // (A view: it is asked of every line, and rarely said.)
  Status CheckEnd(std::string_view message);
  // The file ends before `what`.
  Status CutShort(const std::string& what) const;

  // The record being read, for messages: "objects[12]", starting at `at`;
  // and its field: "objects[12]: field 3", starting at `at`.
  void EnterRecord(std::string_view list, std::size_t record, const char* at) {
    list_ = list;
    record_ = record;
    record_at_ = at;
    field_ = kNoField;
    in_record_ = true;
  }
  void EnterField(std::size_t field, const char* at) {
    field_ = field;
    field_at_ = at;
  }
  void LeaveField() { field_ = kNoField; }
  void LeaveRecord() { in_record_ = false; }
  std::size_t field() const { return field_; }

  // The text holds no backslash and no NUL byte: its strings have no
  // escapes and its texts no NUL. Most lines are such.
  bool plain() const { return plain_; }

  // A string value. One without escapes is taken as it stands in the text,
  // which lasts as long as the parser's copy would; only one with escapes
  // is copied out unescaped. A plain text has none to look for.
  simdjson::error_code GetString(od::value& value, std::string_view* text) const {
    // The token runs to the next structural character: white space may
    // follow the closing quote.
    std::string_view raw = value.raw_json_token();
    while (!raw.empty() &&
           (raw.back() == ' ' || raw.back() == '\t' || raw.back() == '\r' || raw.back() == '\n')) {
      raw.remove_suffix(1);
    }
    if (raw.size() >= 2 && raw.front() == '"' && raw.back() == '"' &&
        (plain_ || raw.find('\\') == std::string_view::npos)) {
      od::raw_json_string string;
      const simdjson::error_code error = value.get_raw_json_string().get(string);
      if (error == simdjson::SUCCESS) *text = raw.substr(1, raw.size() - 2);
      return error;
    }
    return value.get_string().get(*text);
  }

  // The "format" member of the first line: export's name, or this is no
  // data base of ours.
  Status CheckFormat(od::value& value) {
    std::string_view format;
    if (value.get_string().get(format) != simdjson::SUCCESS || format != kExportFormatName) {
      return ErrorAt(Here(),
                     "this is not a data base written by dbtool export (\"format\" is not \"" +
                         std::string(kExportFormatName) + "\")");
    }
    return Status::Ok();
  }

  // `what` names the value in the message of a failure.
  Status ReadNumber(od::value& value, std::string_view what, std::uint64_t* number) {
    const char* const at = value.raw_json_token().data();
    if (value.get_uint64().get(*number) != simdjson::SUCCESS || *number > kMaxJsonU32) {
      return Fail(at, std::string(what) + " must be a whole number from 0 to 4294967295");
    }
    return Status::Ok();
  }

  Status ReadString(od::value& value, std::string_view what, std::string_view* text) {
    const char* const at = value.raw_json_token().data();
    const simdjson::error_code error = GetString(value, text);
    if (error == simdjson::INCORRECT_TYPE) return Fail(at, std::string(what) + " must be a string");
    if (error != simdjson::SUCCESS) return JsonError();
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
        return Fail(at, std::string(what) + " must be a string or null");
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
    if (error != simdjson::SUCCESS || *number > kMaxJsonU32) {
      return Fail(at, std::string(what) + " must be a whole number from 0 to 4294967295, or null");
    }
    return Status::Ok();
  }

  // Reads the members of an object by a table of the keys it may hold, each
  // at most once: read(k, value) takes the value of keys[k]; refuse(key,
  // repeated) gives the error for a key not in the table or given again.
  // `seen` says which keys were there.
  template <std::size_t N, typename Read, typename Refuse>
  Status ReadMembers(od::object& object, const std::array<std::string_view, N>& keys,
                     std::bitset<N>* seen, Read&& read, Refuse&& refuse) {
    for (auto member : object) {
      std::string_view key;
      od::value value;
      if (member.unescaped_key().get(key) != simdjson::SUCCESS ||
          member.value().get(value) != simdjson::SUCCESS) {
        return JsonError();
      }
      std::size_t k = 0;
      while (k < N && keys[k] != key) ++k;
      if (k == N || seen->test(k)) return refuse(key, k < N);
      seen->set(k);
      DBE_RETURN_IF_ERROR(read(k, value));
    }
    return Status::Ok();
  }

 private:
  static constexpr std::size_t kNoField = static_cast<std::size_t>(-1);

  simdjson::error_code Parse(std::string_view text, std::size_t capacity);
  // "objects[12]" or "objects[12]: field 3".
  std::string Where() const;

  JsonLineReader& lines_;
  od::parser parser_;
  od::document doc_;
  std::string_view text_;
  bool parsed_ = false;  // doc_ holds the text
  simdjson::error_code parse_error_ = simdjson::SUCCESS;
  bool document_ = false;         // the text is a document of several lines
  std::uint64_t first_line_ = 0;  // of a document
  bool plain_ = false;
  std::string_view list_ = "objects";
  std::size_t record_ = 0;
  std::size_t field_ = kNoField;
  bool in_record_ = false;
  const char* record_at_ = nullptr;
  const char* field_at_ = nullptr;
};

}  // namespace dbe
