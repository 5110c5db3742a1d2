// A CSV table as spreadsheets save it, read a row at a time: UTF-8 with or
// without a byte-order mark; a comma or a semicolon between cells, whichever
// the head line uses outside quotes; CRLF, LF or a lone CR at line ends;
// cells in double quotes may hold separators, doubled quotes and line breaks
// (RFC 4180). None of the libraries we build on reads CSV, and the format is
// small enough to read here.
//
// The reader checks the table's shape only; whether the cells are UTF-8 is
// for the caller, which converts each cell anyway.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "platform/status.h"

namespace dbe {

class CsvReader {
 public:
  // The text must outlast the reader.
  explicit CsvReader(std::string_view text);

  char separator() const { return separator_; }

  // The next row's cells, quotes taken off, in *cells; *got is false at the
  // end of the text. The cells are views into the text (or, for a cell
  // with doubled quotes, into the reader) that last until the next call.
  // Empty lines, and rows whose every cell is empty, are passed over. A
  // quoted cell that is never closed, or that goes on after its closing
  // quote, is an error naming the line and the column.
  Status Next(std::vector<std::string_view>* cells, bool* got);

  // The line (from 1) on which the row handed out last starts.
  std::uint64_t line() const { return row_line_; }

 private:
  bool AtLineBreak() const;
  void SkipLineBreak();
  // Counts the line breaks of text that a quoted cell holds.
  void CountLines(std::string_view text);

  std::string_view text_;
  std::size_t pos_ = 0;
  char separator_ = ',';
  // The bytes that end a cell that is not quoted.
  std::array<bool, 256> ends_cell_ = {};
  std::uint64_t line_ = 1;
  // The cells of this row that had doubled quotes, with single ones.
  std::deque<std::string> unquoted_;
  std::uint64_t row_line_ = 0;
};

}  // namespace dbe
