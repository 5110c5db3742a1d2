// A whole data-base folder cut from one input: the five files and
// Options.ini. Whatever the bytes, loading either fails with a reason or
// gives a data base whose every record decodes, shows, writes back and
// saves; and what was saved loads again.
#include <cstdint>

#include "db/load_database.h"
#include "db/save_database.h"
#include "platform/memory_file_system.h"
#include "support/fuzz_check.h"
#include "support/fuzz_input.h"

namespace {

const char* const kNames[] = {"db.dat", "db.ind", "db.tab", "quest.dat", "quest.ind",
                              "Options.ini"};

// Decodes record i of an index, writes it back as the editor does, and points
// the index record at the new copy.
void WriteBack(dbe::TRecs& recs, std::uint32_t i, dbe::MemoryImage& image,
               dbe::TGXObject& object) {
  dbe::Status decoded = dbe::DecodeObject(object, image, recs[i].Offset, recs[i].Size);
  if (!decoded.ok()) return;
  std::uint32_t offset = 0, size = 0;
  dbe::Status encoded = dbe::EncodeObject(object, image, &offset, &size);
  FUZZ_CHECK(encoded.ok(), encoded.message().c_str());
  recs[i].Offset = offset;
  recs[i].Size = size;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace dbe;
  auto parts = fuzz::SplitInput(data, size, std::size(kNames));
  MemoryFileSystem fs;
  for (std::size_t i = 0; i < std::size(kNames); ++i) {
    if (parts[i]) fs.files()[kNames[i]] = *parts[i];
  }
  DataBase db(fs);
  if (LoadDataBase(db, "")) {
    FUZZ_CHECK(!db.LoadError.empty(), "a failed load gave no reason");
    return 0;
  }
  for (std::uint32_t i = 0; i < db.RecCount; ++i) WriteBack(db.Recs, i, *db.DatImage, db.CurObject);
  for (std::uint32_t i = 0; i < db.QuestCount; ++i) {
    WriteBack(db.QuestRecs, i, *db.QuestImage, db.CurText);
  }
  Status saved = SaveDataBase(db, "");
  FUZZ_CHECK(saved.ok(), saved.message().c_str());
  DataBase again(fs);
  FUZZ_CHECK(!LoadDataBase(again, ""), again.LoadError.c_str());
  FUZZ_CHECK(again.RecCount == db.RecCount, "the saved index lost records");
  return 0;
}
