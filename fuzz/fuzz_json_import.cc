// JSON files as anybody may hand them to import: reading never crashes or
// reads outside the text, every record it accepts lies inside its image, and
// what it accepts survives an export and a second import unchanged.
#include <cstdint>
#include <cstring>
#include <sstream>
#include <string_view>

#include "db/database.h"
#include "support/fuzz_check.h"
#include "testing/memory_file_system.h"
#include "tool/json_export.h"
#include "tool/json_import.h"
#include "tool/output_sink.h"

namespace {

using namespace dbe;

// A dictionary with a field of every value type, the names in Windows-1251.
TGXFieldList Dictionary() {
  TGXFieldList list;
  const struct {
    const char* name;
    std::uint32_t type;
  } kFields[] = {{"\xcd\xe0\xe7\xe2\xe0\xed\xe8\xe5", 0},  // "Название"
                 {"\xd3\xf0\xee\xed", 1},                  // "Урон"
                 {"\xd1\xea\xee\xf0\xee\xf1\xf2\xfc", 2},  // "Скорость"
                 {"Data", 3}};
  for (const auto& f : kFields) {
    TFieldDesc desc;
    std::memcpy(desc.Name.data(), f.name, std::strlen(f.name));
    desc.ValueType = f.type;
    list.Items.push_back(desc);
  }
  return list;
}

void CheckRecords(const TRecs& recs, std::uint32_t count, const MemoryImage& image) {
  FUZZ_CHECK(recs.size() == count, "the count is not the number of records");
  for (const TRec& rec : recs) {
    FUZZ_CHECK(image.Contains(rec.Offset, rec.Size), "a record lies outside its image");
  }
}

bool SameRecords(const TRecs& a, const MemoryImage& ia, const TRecs& b, const MemoryImage& ib) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (a[i].Kind != b[i].Kind || a[i].Name != b[i].Name || a[i].Size != b[i].Size ||
        (a[i].Size != 0 &&
         std::memcmp(ia.Data() + a[i].Offset, ib.Data() + b[i].Offset, a[i].Size) != 0)) {
      return false;
    }
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const TGXFieldList kDictionary = Dictionary();
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  MemoryFileSystem fs;
  DataBase db(fs);
  db.FieldList = kDictionary;
  if (!ReadJsonImport(text, db).ok()) return 0;
  CheckRecords(db.Recs, db.RecCount(), *db.DatImage);
  CheckRecords(db.QuestRecs, db.QuestCount(), *db.QuestImage);

  std::ostringstream exported;
  std::unique_ptr<OutputSink> sink;
  FUZZ_CHECK(OpenOutput(fs, OutputTarget(), exported, &sink).ok(), "no output");
  FUZZ_CHECK(WriteJsonExport(db, *sink).ok() && sink->Finish().ok(), "the export failed");
  DataBase again(fs);
  again.FieldList = kDictionary;
  FUZZ_CHECK(ReadJsonImport(exported.str(), again).ok(), "the export does not import");
  FUZZ_CHECK(SameRecords(db.Recs, *db.DatImage, again.Recs, *again.DatImage),
             "the objects changed on the way through export");
  FUZZ_CHECK(SameRecords(db.QuestRecs, *db.QuestImage, again.QuestRecs, *again.QuestImage),
             "the texts changed on the way through export");
  return 0;
}
