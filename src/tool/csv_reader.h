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

#include "platform/file_system.h"
#include "platform/status.h"

namespace dbe {

// A cell that is not empty, and its column.
struct CsvCell {
  std::size_t column = 0;
  std::string_view text;
};

class CsvReader {
 public:
  // A text in memory, which must outlast the reader.
  explicit CsvReader(std::string_view text);
  // A file, read a block at a time: the reader holds as much of it as its
  // longest row, never the whole file.
  explicit CsvReader(SequentialFile& file);
  ~CsvReader();
  CsvReader(const CsvReader&) = delete;
  CsvReader& operator=(const CsvReader&) = delete;

  // The separator that the head line uses; known once it has been read.
  char separator() const { return separator_; }

  // The next row: its cells that are not empty, with their columns (from
  // 0, in order) and quotes taken off, in *cells, and in *count how many
  // cells it has; *got is false at the end of the text. The cells are
  // views into the text (or into the reader) that last until the next
  // call. Empty lines, and rows whose every cell is empty, are passed over.
  // A quoted cell that is never closed, or that goes on after its closing
  // quote, is an error naming the line and the column; a failed read of
  // the file is its error.
  Status Next(std::vector<CsvCell>* cells, std::size_t* count, bool* got);

  // The next row as it stands in the text, without its line end, for a
  // caller that can tell from its bytes alone that it holds what it
  // expects: PassOverRow() then goes past it, and Next() would read it
  // cell by cell. Empty lines before it are passed over as Next passes
  // over them; *got is false at the end of the text. The view lasts until
  // the next call, and may run on over lines that a lone CR ends (never
  // over a line feed outside quotes).
  Status PeekRow(std::string_view* row, bool* got);
  // Goes past the row that PeekRow gave, which the caller found to be a
  // single row: no line break of it lies outside quotes.
  void PassOverRow();

  // The line (from 1) on which the row handed out last starts.
  std::uint64_t line() const { return row_line_; }

 private:
  // Makes sure that the text held from pos_ on holds a whole row (up to an
  // unquoted line feed, at row_end_), or all that is left of the file.
  Status HoldRow();
  // HoldRow past the empty lines at pos_; the head line's byte-order mark
  // and separator are taken on the first call.
  Status HoldNextRow();
  // Reads more of the file after what is held from pos_ on.
  Status Fill();
  bool AtLineBreak() const;
  void SkipLineBreak();
  // Where the run of separators from pos ends.
  std::size_t RunEnd(std::size_t pos) const;
  // Where the cell that is not quoted at pos ends.
  std::size_t CellEnd(std::size_t pos) const;
  // Reads the quoted cell at pos_, of that column.
  Status QuotedCell(std::size_t column, std::string_view* cell);
  // Counts the line breaks of text that a quoted cell holds.
  void CountLines(std::string_view text);

  static constexpr std::size_t kBlock = std::size_t{1} << 20;

  SequentialFile* file_ = nullptr;  // none for a text in memory
  std::string buffer_;              // what is held of the file
  std::string_view text_;           // the text held: the whole text, or part of buffer_
  bool ended_ = false;              // text_ runs to the end of the text
  bool started_ = false;            // the head line's byte-order mark and separator are known
  std::size_t pos_ = 0;             // in text_
  std::size_t scan_ = 0;            // HoldRow has looked at the bytes before this
  std::size_t row_end_ = 0;         // HoldRow's unquoted line feed, or the end of text_
  bool row_quoted_ = false;         // HoldRow met a quote before row_end_
  char separator_ = ',';
  // The bytes that end a cell that is not quoted.
  std::array<bool, 256> ends_cell_ = {};
  std::uint64_t line_ = 1;
  // The cells of this row that had doubled quotes, with single ones.
  std::deque<std::string> unquoted_;
  std::uint64_t row_line_ = 0;
};

}  // namespace dbe
