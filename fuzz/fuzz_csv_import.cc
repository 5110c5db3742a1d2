// CSV tables as anybody may hand them to import --format csv: reading never
// crashes or reads outside the text, every change a table gives names a
// record of the data base and, for a field, a line that record has, and a
// table gives the same changes whether its rows are compared whole with the
// export's text or read cell by cell.
#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "catalogue/editing_session.h"
#include "demo_database.h"
#include "support/fuzz_check.h"
#include "testing/memory_file_system.h"
#include "tool/csv_reader.h"
#include "tool/csv_table_changes.h"

namespace {

using namespace dbe;

// The same table with its first two columns swapped in every row and every
// cell quoted, which no row can be passed over whole in (its record column
// is not the first, and its cells are in quotes), so that each is read cell
// by cell; none where the table cannot be read or a row has one cell.
std::optional<std::string> CellByCell(std::string_view text) {
  CsvReader reader(text);
  std::vector<CsvCell> filled;
  std::vector<std::string_view> cells;
  std::string out;
  for (;;) {
    std::size_t count = 0;
    bool got = false;
    if (!reader.Next(&filled, &count, &got).ok()) return std::nullopt;
    if (!got) return out;
    if (count < 2) return std::nullopt;
    cells.assign(count, std::string_view());
    for (const CsvCell& cell : filled) cells[cell.column] = cell.text;
    std::swap(cells[0], cells[1]);
    for (std::size_t c = 0; c < cells.size(); ++c) {
      if (c > 0) out += reader.separator();
      out += '"';
      for (const char ch : cells[c]) out += ch == '"' ? std::string("\"\"") : std::string(1, ch);
      out += '"';
    }
    out += '\n';
  }
}

auto Key(const CsvCellChange& c) {
  return std::tie(c.Shown.Record, c.Shown.Field, c.What, c.Line, c.Value, c.Shown.Before,
                  c.Shown.After);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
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
  const std::optional<std::string> cell_by_cell = CellByCell(text);
  for (const bool as_window : {false, true}) {
    CsvReader table(text);
    std::vector<CsvCellChange> changes;
    const bool read = ReadCsvChanges(session.Db(), table, as_window, &changes).ok();
    if (cell_by_cell) {
      CsvReader other(*cell_by_cell);
      std::vector<CsvCellChange> other_changes;
      const bool other_read = ReadCsvChanges(session.Db(), other, as_window, &other_changes).ok();
      FUZZ_CHECK(read == other_read, "the table is refused only when read one way");
      const auto by_key = [](const CsvCellChange& a, const CsvCellChange& b) {
        return Key(a) < Key(b);
      };
      std::vector<CsvCellChange> sorted = changes;
      std::sort(sorted.begin(), sorted.end(), by_key);
      std::sort(other_changes.begin(), other_changes.end(), by_key);
      FUZZ_CHECK(
          std::equal(
              sorted.begin(), sorted.end(), other_changes.begin(), other_changes.end(),
              [](const CsvCellChange& a, const CsvCellChange& b) { return Key(a) == Key(b); }),
          "the changes depend on how the rows are read");
    }
    if (!read) continue;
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
