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

// Whether the text is `cells` cells joined by separators (cells - 1 of
// them), none of which AppendCsvCell would put in quotes: then it is the
// row of those cells as the export writes it.
bool CsvRowNeedsNoQuotes(std::string_view row, char separator, std::size_t cells);

}  // namespace dbe
