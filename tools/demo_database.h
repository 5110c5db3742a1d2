// A generator of plausible data bases for the demo, the tests and the
// benchmarks: any number of objects in every category, Cyrillic names and
// texts, text records (some missing, some doubled), all value types and an
// unknown one, a dictionary with leading entries, names of exactly 32 bytes
// and empty records. The same options always give the same bytes.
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
};

// Writes db.dat, db.ind, quest.dat, quest.ind and db.tab into the file
// system's folder, replacing files of those names.
Status WriteDemoDataBase(FileSystem& fs, const DemoOptions& options);

}  // namespace dbe
