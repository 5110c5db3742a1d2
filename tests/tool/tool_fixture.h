// Running dbtool in-process on a scratch folder, and loading that folder the
// way the window does, to compare the two.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "db/database.h"
#include "platform/posix_file_system.h"
#include "testing/db_bytes.h"
#include "testing/temp_folder.h"

namespace dbe::testing {

struct ToolRun {
  int status = -1;
  std::string out;
  std::string err;
};

// dbtool -C folder args...
ToolRun RunTool(const std::string& folder, const std::vector<std::string>& args);

// A scratch folder holding a generated data base.
class DemoFolder {
 public:
  explicit DemoFolder(std::uint32_t objects = 120, std::uint32_t seed = 5);

  const TempFolder& folder() const { return folder_; }
  const std::string& path() const { return folder_.path(); }
  ToolRun Run(const std::vector<std::string>& args) const { return RunTool(path(), args); }

  // The data base loaded as the window loads it, text links built.
  std::unique_ptr<DataBase> Load();

  // The four files a save writes, by name.
  std::map<std::string, Bytes> DataBaseFiles() const;

 private:
  TempFolder folder_;
  PosixFileSystem fs_;
};

// A small data base written byte by byte, for the cases a generated one
// does not hold. Records are packed in index order; names and texts are
// Windows-1251.
struct SmallRecord {
  std::uint32_t kind = 0;
  std::string name;
  std::vector<FieldBytes> fields;
};
void WriteSmallDataBase(const TempFolder& folder, const std::vector<FieldDescSpec>& dictionary,
                        const std::vector<SmallRecord>& objects,
                        const std::vector<SmallRecord>& texts);

// UTF-8 of Windows-1251 bytes and back, for expectations.
std::string Utf8(std::string_view cp1251);
std::string Cp1251(std::string_view utf8);

std::vector<std::string> Lines(const std::string& text);

}  // namespace dbe::testing
