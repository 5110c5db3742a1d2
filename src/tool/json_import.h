// Reading the JSON form of a data base (export_format.h) into a DataBase.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "db/database.h"
#include "platform/file_system.h"

namespace dbe {

// The JSON text to import: held in memory, or a file that is read a piece at
// a time (each run of it read ahead is read through a file of its own).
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

  // Up to n bytes from offset on: a view of the text, or of *scratch.
  Status Window(std::uint64_t offset, std::size_t n, std::string* scratch,
                std::string_view* bytes) const;

 private:
  friend Status ReadJsonImport(JsonInput& input, DataBase& db);
  // The file from offset on.
  Status Open(std::uint64_t offset, std::unique_ptr<SequentialFile>* file) const;

  std::string_view text_;
  FileSystem* fs_ = nullptr;  // none for text in memory
  std::string name_;
  std::uint64_t size_ = 0;
  std::unique_ptr<SequentialFile> first_;  // opened by OpenFile, read from the start
};

// Builds both images and both indexes, the records in the order of the
// input, from the JSON text; db.FieldList must hold the folder's dictionary,
// which gives the value types. On any error (its message is UTF-8 and names
// the line and column, the record and the field; or it is the file's read
// error) db is left as it was. A large text is read by two threads where
// there are two cores, each into memory of its own; the images then hold the
// parts one after another, with bytes between them that no record names,
// which a save drops. An input is read once.
Status ReadJsonImport(JsonInput& input, DataBase& db);
Status ReadJsonImport(std::string_view json, DataBase& db);

}  // namespace dbe
