// Reading the JSON form of a data base (export_format.h) into a DataBase.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "db/database.h"
#include "platform/file_system.h"

namespace dbe {

// How many objects and text records an import expects, and how many bytes
// their record files (see ReadJsonImport).
struct ExpectedRecords {
  std::uint64_t objects = 0;
  std::uint64_t texts = 0;
  std::uint64_t object_bytes = 0;
  std::uint64_t text_bytes = 0;
};

// The JSON text to import: held in memory, or a file that is read a line at
// a time.
class JsonInput {
 public:
  explicit JsonInput(std::string_view text);
  ~JsonInput();
  JsonInput(const JsonInput&) = delete;
  JsonInput& operator=(const JsonInput&) = delete;

  // Opens the file of fs; fails as opening it fails.
  static Status OpenFile(FileSystem& fs, const std::string& name,
                         std::unique_ptr<JsonInput>* input);

  std::uint64_t size() const { return size_; }

 private:
  friend Status ReadJsonImport(JsonInput& input, DataBase& db, const ExpectedRecords& expected);

  std::string_view text_;
  std::unique_ptr<SequentialFile> file_;  // none for text in memory
  std::uint64_t size_ = 0;
};

// Builds both images and both indexes, the records in the order of the
// input, from the JSON text; db.FieldList must hold the folder's dictionary,
// which gives the value types. Reads the file one line at a time, so that
// what it holds besides the records is one line. On any error (its message
// is UTF-8 and names the line and column, the record and the field; or it is
// the file's read error) db is left as it was. An input is read once.
//
// `expected` is what the caller thinks the text holds: the tables and images
// are made that large at once instead of growing, but never larger than the
// text could fill. It is only a size; the text's own records are what count.
Status ReadJsonImport(JsonInput& input, DataBase& db, const ExpectedRecords& expected = {});
Status ReadJsonImport(std::string_view json, DataBase& db);

}  // namespace dbe
