// A data base with only its index tables filled in, as a load leaves them:
// ViewIndex the identity and TextLink sized to RecCount().
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "db/database.h"
#include "platform/posix_file_system.h"

namespace dbe::testing {

struct Object {
  std::uint32_t kind;
  std::string name;  // up to 32 bytes; may hold a NUL with bytes after it
};

inline TRec RecNamed(std::uint32_t kind, const std::string& name) {
  TRec rec;
  rec.Kind = kind;
  for (std::size_t i = 0; i < name.size() && i < kNameSize; ++i) {
    rec.Name[i] = static_cast<std::uint8_t>(name[i]);
  }
  return rec;
}

class SmallIndex {
 public:
  SmallIndex(const std::vector<Object>& objects, const std::vector<std::string>& texts)
      : db_(files_) {
    for (const Object& object : objects) db_.Recs.push_back(RecNamed(object.kind, object.name));
    for (const std::string& text : texts) db_.QuestRecs.push_back(RecNamed(0, text));
    for (std::uint32_t i = 0; i < db_.RecCount(); ++i) db_.ViewIndex.push_back(i);
    db_.TextLink.assign(db_.RecCount(), 0x5A5A5A5Au);  // stale values to be overwritten
  }
  // The data base refers to the file system beside it.
  SmallIndex(const SmallIndex&) = delete;
  SmallIndex& operator=(const SmallIndex&) = delete;

  DataBase& db() { return db_; }

  // The rows listed after a filter or search that returned `count`.
  std::vector<std::uint32_t> Rows(std::uint32_t count) const {
    return std::vector<std::uint32_t>(db_.ViewIndex.begin(), db_.ViewIndex.begin() + count);
  }

 private:
  PosixFileSystem files_;
  DataBase db_;
};

}  // namespace dbe::testing
