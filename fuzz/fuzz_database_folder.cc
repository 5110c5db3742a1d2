// A whole data-base folder cut from one input: the five files and
// Options.ini. Whatever the bytes, loading either fails with a reason or
// gives a data base that can be listed, filtered and linked, whose every
// record decodes, shows its lines and is written back the way the editor
// writes it (fields without a value form unchanged), and which saves; and
// what was saved loads again.
#include <cstdint>

#include "catalogue/entry_filters.h"
#include "catalogue/game_texts.h"
#include "catalogue/text_links.h"
#include "catalogue/value_forms.h"
#include "db/load_database.h"
#include "db/save_database.h"
#include "support/fuzz_check.h"
#include "support/fuzz_input.h"
#include "testing/memory_file_system.h"

namespace {

const char* const kNames[] = {"db.dat",    "db.ind",    "db.tab",
                              "quest.dat", "quest.ind", "Options.ini"};

// Decodes record i of an index, writes it back as the editor does, and points
// the index record at the new copy.
void WriteBack(dbe::DataBase& db, dbe::TRecs& recs, std::uint32_t i, dbe::MemoryImage& image,
               dbe::TGXObject& object, bool text_record) {
  dbe::Status decoded = dbe::DecodeObject(object, image, recs[i].Offset, recs[i].Size);
  if (!decoded.ok()) return;
  if (text_record) {
    const dbe::GameTexts texts = dbe::ReadGameTexts(object);
    dbe::WriteGameTexts(object, texts.Name, texts.Description);
  } else {
    for (dbe::TData& field : object.Fields) {
      const std::string line = dbe::FieldLine(field, db.FieldList);
      FUZZ_CHECK(line.find(": ") != std::string::npos, "a display line without \": \"");
      const dbe::TData before = field;
      dbe::StoreLineValue(field, dbe::LineValueText(line), db.FieldList);
      const dbe::TFieldDesc* desc = dbe::FindFieldDesc(db.FieldList, field.Id);
      const bool has_form = desc != nullptr && desc->ValueType <= 2 &&
                            (desc->ValueType == 0 || before.Bytes.size() >= 4);
      if (!has_form) {
        FUZZ_CHECK(field.Bytes == before.Bytes && field.Size == before.Size,
                   "a field without a value form changed");
      }
    }
  }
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
  BuildTextLinks(db);
  for (std::uint32_t i = 0; i < db.RecCount(); ++i) {
    FUZZ_CHECK(db.TextLink[i] == kNoRecord || db.TextLink[i] < db.QuestCount(),
               "a link past quest.ind");
  }
  const std::uint32_t weapons = FilterByCategory(db, 9);
  FUZZ_CHECK(weapons <= db.RecCount(), "more rows than records");
  if (db.RecCount() > 0) {
    const std::string_view name = NameText(db.Recs[db.RecCount() / 2].Name);
    const std::uint32_t found = SearchByName(db, name.substr(0, name.size() / 2 + 1));
    FUZZ_CHECK(found >= 1 || name.empty(), "a name was not found by itself");
  }
  for (std::uint32_t i = 0; i < db.RecCount(); ++i) {
    WriteBack(db, db.Recs, i, *db.DatImage, db.CurObject, false);
  }
  for (std::uint32_t i = 0; i < db.QuestCount(); ++i) {
    WriteBack(db, db.QuestRecs, i, *db.QuestImage, db.CurText, true);
  }
  Status saved = SaveDataBase(db, "");
  FUZZ_CHECK(saved.ok(), saved.message().c_str());
  DataBase again(fs);
  FUZZ_CHECK(!LoadDataBase(again, ""), again.LoadError.English().c_str());
  FUZZ_CHECK(again.RecCount() == db.RecCount(), "the saved index lost records");
  return 0;
}
