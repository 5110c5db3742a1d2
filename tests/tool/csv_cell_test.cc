// Cells as the export quotes them, and rows that need none: the import's
// rows compared whole rest on these two agreeing.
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

// Rows whose cells hold no separator, as the import checks them.
TEST(CsvCellTest, JoinedCellsNeedNoQuotesWithoutQuotesOrLineBreaks) {
  const std::string long_row(3000, ',');
  const struct {
    std::string row;
    bool plain;
  } kCases[] = {
      {"", true},         {"a,b,,c", true},   {"a;b,c", true},  {"a,\"b\",c", false},
      {"a,b\r,c", false}, {"a,b\n,c", false}, {long_row, true}, {long_row + "x\"", false},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(CsvJoinedCellsNeedNoQuotes(c.row), c.plain) << c.row.substr(0, 20);
  }
}

}  // namespace
}  // namespace dbe::testing
