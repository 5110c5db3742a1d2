#include "tool/json_import.h"

#include <algorithm>
#include <optional>

#include "tool/json_import_records.h"
#include "tool/json_import_text.h"
#include "tool/json_import_v1.h"
#include "tool/json_import_v2.h"
#include "tool/json_reader.h"

namespace dbe {
namespace {

// No record of either version takes fewer bytes of the text: {"kind":0,
// "name":"","bytes":""} and the comma or line feed after it.
constexpr std::uint64_t kMinRecordBytes = 32;

// Whether the first JSON value of the line ends on it. A document of
// version 1 laid out on several lines opens on its first line an object
// that a later line closes; the head line of version 2 is whole. Strings are
// passed over, so that a bracket inside one does not count; a line that is
// no JSON at all counts as ending, for the reader of lines to refuse.
bool FirstValueEndsOnLine(std::string_view line) {
  int depth = 0;
  bool in_string = false, escaped = false;
  for (const char c : line) {
    if (in_string) {
      if (escaped) {
        escaped = false;
      } else if (c == '\\') {
        escaped = true;
      } else if (c == '"') {
        in_string = false;
      }
      continue;
    }
    switch (c) {
      case '"':
        in_string = true;
        break;
      case '{':
      case '[':
        ++depth;
        break;
      case '}':
      case ']':
        if (--depth <= 0) return true;
        break;
      default:
        break;
    }
  }
  return depth <= 0;
}

// The first line starts a document of version 1: it does not end on the
// line, or it does and says that it is of version 1 (the whole document on
// one line).
bool StartsVersion1(ImportText& text, std::string_view line) {
  if (!FirstValueEndsOnLine(line)) return true;
  od::object object;
  od::value version;
  std::uint64_t number = 0;
  return text.ParseLine(line) == simdjson::SUCCESS &&
         text.doc().get_object().get(object) == simdjson::SUCCESS &&
         object.find_field_unordered("version").get(version) == simdjson::SUCCESS &&
         version.get_uint64().get(number) == simdjson::SUCCESS && number == 1;
}

Status ReadRecords(JsonLineReader& lines, const TGXFieldList& fields, RecordTable& objects,
                   RecordTable& texts) {
  ImportText text(lines);
  std::string_view line;
  bool got = false;
  DBE_RETURN_IF_ERROR(text.NextLine(&line, &got));
  if (!got) {
    return Status::Error(
        Message::Plain("the file is empty; it is not a data base written by dbtool export"));
  }
  const bool version1 = StartsVersion1(text, line);
  const std::unique_ptr<RecordImporter> records =
      NewRecordImporter(text, fields, objects, texts, version1);
  return version1 ? ReadJsonVersion1(text, *records, line) : ReadJsonVersion2(text, *records, line);
}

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

  DBE_RETURN_IF_ERROR(ReadRecords(*lines, db.FieldList, objects, texts));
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
