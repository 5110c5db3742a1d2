// What a CSV table (as `export --format csv` writes it, maybe edited and
// saved again by a spreadsheet) changes in a data base: the cells whose
// value differs from what the object of their row holds.
//
// A row is an object, matched by its record number and its name, which must
// agree; its field columns are found by their heads ("Урон", "Урон (2)" for
// the second line of that name, "#17" for an Id the dictionary does not
// describe) and its "game name" and "game description" columns by name.
// Columns may be left out or put in any order; a row may end early, and the
// cells it leaves out change nothing. A cell changes its line only where
// storing its text would change the field's bytes, and where those differ
// from what the exported text itself would store: a spreadsheet that writes
// 1.5 for 1.50000000, or 0 for a float the export showed as 0.00000000,
// changes nothing. The category column must keep each row's category.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "db/database.h"
#include "tool/csv_reader.h"

namespace dbe {

// What a changed cell does, as the dry run and the report show it (UTF-8).
struct CsvShownChange {
  std::uint32_t Record = 0;
  std::string Field;  // the column's head
  std::string Before;
  std::string After;
};

// One cell that changes its object.
struct CsvCellChange {
  enum class Target { kLine, kGameName, kGameDescription };
  Target What = Target::kLine;
  std::size_t Line = 0;    // kLine: the object's line, from 0
  std::size_t Column = 0;  // the cell's column in the table, from 0
  std::string Value;       // Windows-1251, to be stored by the window's rule
  CsvShownChange Shown;
};

// Reads the whole table against the data base (its text links built) and
// gives every change in the table's order. Nothing is taken from a table
// that has an error: an unknown column or one given twice, a row with more
// cells than the head line, a record number that is not one of the data
// base or whose name is not the row's, a record given twice, a changed
// category, a number cell changed to a text that is not wholly a number of
// the field's type (unless as_window), a changed cell of a field shown as
// bytes, of an object that cannot be decoded, or where the object has no
// such line (or no text record), or a cell that Windows-1251 cannot hold.
// The error names the line and the column.
Status ReadCsvChanges(DataBase& db, CsvReader& table, bool as_window,
                      std::vector<CsvCellChange>* changes);

}  // namespace dbe
