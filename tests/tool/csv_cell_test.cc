// Cells as the export quotes them, and rows that need no quotes: the
// import's rows compared whole rest on these two agreeing.
#include "tool/csv_cell.h"

#include <gtest/gtest.h>

#include <string>

namespace dbe::testing {
namespace {

TEST(CsvCellTest, QuotedExactlyWhereTheTextHoldsASeparatorQuoteOrLineBreak) {
  const struct {
    std::string text;
    char separator;
    std::string cell;
  } kCases[] = {
      {"", ',', ""},
      {"plain text; with a semicolon", ',', "plain text; with a semicolon"},
      {"a,b", ',', "\"a,b\""},
      {"a,b", ';', "a,b"},
      {"a;b", ';', "\"a;b\""},
      {"say \"hi\"", ',', "\"say \"\"hi\"\"\""},
      {"two\r\nlines", ';', "\"two\r\nlines\""},
      {"a long text of more than eight bytes, then a comma", ',',
       "\"a long text of more than eight bytes, then a comma\""},
      {"a long text of more than eight bytes, then a CR\r", ';',
       "\"a long text of more than eight bytes, then a CR\r\""},
  };
  for (const auto& c : kCases) {
    std::string cell;
    AppendCsvCell(c.text, c.separator, &cell);
    EXPECT_EQ(cell, c.cell) << c.text;
    EXPECT_EQ(CsvCellNeedsQuotes(c.text, c.separator), cell != c.text) << c.text;
  }
}

TEST(CsvCellTest, ARowNeedsNoQuotesWhenItsSeparatorsAreItsCellsOnes) {
  std::string long_row(3000, ',');  // 3001 empty cells
  const struct {
    std::string row;
    char separator;
    std::size_t cells;
    bool plain;
  } kCases[] = {
      {"", ',', 1, true},
      {"a,b,,c", ',', 4, true},
      {"a,b,,c", ',', 3, false},
      {"a,b,,c", ';', 1, true},
      {"a;b,c", ';', 2, true},
      {"a,\"b\",c", ',', 3, false},
      {"a,b\r,c", ',', 3, false},
      {"a,b\n,c", ',', 3, false},
      {long_row, ',', 3001, true},
      {long_row, ',', 3000, false},
      {long_row + "x\"", ',', 3001, false},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(CsvRowNeedsNoQuotes(c.row, c.separator, c.cells), c.plain)
        << c.row.substr(0, 20) << " " << c.cells;
  }
}

}  // namespace
}  // namespace dbe::testing
