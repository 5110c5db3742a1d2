// CsvReader's rows taken whole: a row peeked and passed over leaves the
// reader where reading it would have, on the same line; one peeked and then
// read is read as ever.
#include "tool/csv_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace dbe::testing {
namespace {

// Reads the text, passing over every row whose peek is `pass` and reading
// the others; gives each row as "line: peek" or "line: cells|...".
std::vector<std::string> Rows(std::string_view text, std::string_view pass) {
  CsvReader reader(text);
  std::vector<std::string> rows;
  std::vector<CsvCell> cells;
  for (;;) {
    std::string_view row;
    bool got = false;
    EXPECT_TRUE(reader.PeekRow(&row, &got).ok());
    if (!got) return rows;
    if (row == pass) {
      rows.push_back(std::to_string(reader.line()) + ": " + std::string(row));
      reader.PassOverRow();
      continue;
    }
    std::size_t count = 0;
    EXPECT_TRUE(reader.Next(&cells, &count, &got).ok());
    if (!got) return rows;
    std::string read = std::to_string(reader.line()) + ": cells";
    for (const CsvCell& cell : cells) read += "|" + std::string(cell.text);
    rows.push_back(read);
  }
}

TEST(CsvReaderTest, PeekedRowsPassedOverOrRead) {
  const struct {
    const char* what;
    std::string text;
    std::string pass;
    std::vector<std::string> rows;
  } kCases[] = {
      {"LF line ends", "h,i\na,b\nc,d\n", "a,b", {"1: cells|h|i", "2: a,b", "3: cells|c|d"}},
      {"CRLF line ends, the CR not part of the row",
       "h\r\na,b\r\nc\r\n",
       "a,b",
       {"1: cells|h", "2: a,b", "3: cells|c"}},
      {"empty lines before a row",
       "h\n\n\r\na,b\n\nc",
       "a,b",
       {"1: cells|h", "4: a,b", "6: cells|c"}},
      {"line breaks in quotes",
       "h\n\"x\r\ny\nz\",b\nc\n",
       "\"x\r\ny\nz\",b",
       {"1: cells|h", "2: \"x\r\ny\nz\",b", "5: cells|c"}},
      {"lone CR line ends: a peek runs to the next line feed, a read does not",
       "h\ra,b\rc",
       "",
       {"1: cells|h", "2: cells|a|b", "3: cells|c"}},
      {"the last row without a line end", "h\na,b", "a,b", {"1: cells|h", "2: a,b"}},
  };
  for (const auto& c : kCases) EXPECT_EQ(Rows(c.text, c.pass), c.rows) << c.what;
}

}  // namespace
}  // namespace dbe::testing
