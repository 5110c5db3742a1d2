// The objects of a loaded data base as a CSV table (RFC 4180 quoting, UTF-8,
// one line a row) for spreadsheets: one row an object, in index order, and
// one column a field name, holding the value text of its display line.
//
// Columns: record, category, name, game name, game description, then the
// field names in dictionary order ("#17" for an Id the dictionary does not
// describe, after them). A name that occurs several times in one object gets
// that many columns: "Урон", "Урон (2)", ... Import takes back the cells
// edited in it (csv_import.h); the JSON export is the one that gives the
// whole data base back.
#pragma once

#include "db/database.h"
#include "tool/output_sink.h"

namespace dbe {

// A record that cannot be decoded leaves its field cells empty; a last
// column "problem" then says why.
Status WriteCsvExport(DataBase& db, OutputSink& sink);

}  // namespace dbe
