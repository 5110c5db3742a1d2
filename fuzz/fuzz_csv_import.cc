// CSV tables as anybody may hand them to import --format csv: reading never
// crashes or reads outside the text, and every change a table gives names a
// record of the data base and, for a field, a line that record has.
#include <cstdint>
#include <string_view>
#include <vector>

#include "catalogue/editing_session.h"
#include "demo_database.h"
#include "support/fuzz_check.h"
#include "testing/memory_file_system.h"
#include "tool/csv_reader.h"
#include "tool/csv_table_changes.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace dbe;
  MemoryFileSystem fs;
  // The demo the seeds were made from: make_demo_db FOLDER 30 3.
  DemoOptions demo;
  demo.objects = 30;
  demo.seed = 3;
  demo.odd_text_records = false;
  FUZZ_CHECK(WriteDemoDataBase(fs, demo).ok(), "no demo data base");
  EditingSession session(fs);
  SessionChange change;
  FUZZ_CHECK(session.Load(LoadMode::kEdit, &change).ok(), "the demo does not load");

  const std::string_view text(reinterpret_cast<const char*>(data), size);
  for (const bool as_window : {false, true}) {
    CsvReader table(text);
    std::vector<CsvCellChange> changes;
    if (!ReadCsvChanges(session.Db(), table, as_window, &changes).ok()) continue;
    for (const CsvCellChange& cell : changes) {
      const std::uint32_t record = cell.Shown.Record;
      FUZZ_CHECK(record < session.Db().RecCount(), "a change names no record");
      if (cell.What != CsvCellChange::Target::kLine) continue;
      ObjectDraft draft;
      FUZZ_CHECK(session.Show(record, &draft).ok(), "a changed object cannot be shown");
      FUZZ_CHECK(cell.Line < draft.Lines.size(), "a change names a line the object lacks");
    }
  }
  return 0;
}
