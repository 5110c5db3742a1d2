// A cell of a CSV table as the export writes it: as it is, or in double
// quotes with its quotes doubled where it holds the separator, a quote or a
// line break. The import tells by the same rule which rows it may compare
// with the export's text as they stand, so the two cannot drift apart.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace dbe {

void AppendCsvCell(std::string_view utf8, char separator, std::string* out);

// Whether AppendCsvCell puts the text in quotes.
bool CsvCellNeedsQuotes(std::string_view utf8, char separator);

// Whether a row of cells none of which holds the separator (so that single
// separators join them) has no cell that AppendCsvCell would put in quotes:
// it holds no quote and no line break.
bool CsvJoinedCellsNeedNoQuotes(std::string_view row);

}  // namespace dbe
