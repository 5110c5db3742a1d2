// A generator of plausible data bases for the demo, the tests and the
// benchmarks: any number of objects in every category, Cyrillic names and
// texts with their text records, all value types and an unknown one, fields
// repeated on several lines, a dictionary with leading entries, names of
// exactly 32 bytes, names with bytes after their NUL and empty records. All
// of that is valid: without odd_text_records the data base checks clean.
// The same options always give the same bytes.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/cp1251.h"
#include "platform/file_system.h"

namespace dbe {

struct DemoOptions {
  std::uint32_t objects = 3000;
  std::uint32_t seed = 1;
  // Some objects of categories with game texts without a text record, and
  // some with two of the same name, as in folders that modders have been
  // through: what the integrity check reports. The tests and benchmarks
  // keep them; the demo that make_demo_db writes for people does not.
  bool odd_text_records = true;
};

// Writes db.dat, db.ind, quest.dat, quest.ind and db.tab into the file
// system's folder, replacing files of those names.
Status WriteDemoDataBase(FileSystem& fs, const DemoOptions& options);

}  // namespace dbe
