/*
 * Splits CSV text into rows and cells, over a text in memory or a file read through a sliding
 * buffer. Next and PeekRow both go through HoldNextRow, where HoldRow looks for the row's end and
 * calls Fill until it is held; only then are cells cut out as views. The calls share pos_, up to
 * which the text is consumed, and line_, which follows it. Fill may move the buffer, so views do
 * not outlast the next call, and PassOverRow relies on the row_end_ and row_quoted_ that PeekRow
 * has just left.
 */
#include "tool/csv_reader.h"

#include <bit>
#include <cstring>

namespace dbe {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// The separator that the head line uses outside quotes; a comma when it
// uses neither or both as often.
char HeadSeparator(std::string_view text) {
  std::size_t commas = 0, semicolons = 0;
  // A doubled quote flips this twice and so changes nothing; a line break inside quotes does not
  // end the head line.
  bool quoted = false;
  for (const char c : text) {
    if (c == '"') {
      quoted = !quoted;
    } else if (!quoted) {
      if (c == '\n' || c == '\r') break;
      commas += c == ',';
      semicolons += c == ';';
    }
  }
  return semicolons > commas ? ';' : ',';
}

}  // namespace

// With ended_ set from the start, HoldRow never calls Fill, which would need file_.
CsvReader::CsvReader(std::string_view text) : text_(text), ended_(true) {}

CsvReader::CsvReader(SequentialFile& file) : file_(&file) {}

CsvReader::~CsvReader() = default;

Status CsvReader::Fill() {
  const std::size_t kept = text_.size() - pos_;
  if (pos_ > 0) std::memmove(buffer_.data(), buffer_.data() + pos_, kept);
  // HoldRow starts scan_ at pos_ and only moves it on, so this cannot wrap; the bytes already
  // looked at are not scanned again.
  scan_ -= pos_;
  pos_ = 0;
  // Doubling keeps the copying for a very long row in proportion to its length. The first call
  // makes one block; with a quarter of a block kept in a one-block buffer, the size goes to two
  // blocks.
  if (buffer_.size() < kept + kBlock) buffer_.resize(std::max(2 * buffer_.size(), kept + kBlock));
  const std::size_t wanted = buffer_.size() - kept;
  std::size_t got = 0;
  DBE_RETURN_IF_ERROR(
      ReadUpTo(*file_, wanted, reinterpret_cast<std::uint8_t*>(buffer_.data() + kept), &got));
  // A file that ends just where the buffer does is noticed one call later, when nothing more is
  // got.
  ended_ = got < wanted;
  text_ = std::string_view(buffer_.data(), kept + got);
  return Status::Ok();
}

Status CsvReader::HoldRow() {
  scan_ = pos_;
  row_quoted_ = false;
  bool quoted = false;
  for (;;) {
    // Taken anew in each round, since Fill may have moved the buffer and changed its length.
    const char* const text = text_.data();
    const std::size_t size = text_.size();
    while (scan_ < size) {
      if (quoted) {
        const void* quote = std::memchr(text + scan_, '"', size - scan_);
        if (quote == nullptr) {
          scan_ = size;
          break;
        }
        // A doubled quote needs no case of its own: in "x""y" the quote at 2 closes, the one at 3
        // opens again, and the one at 5 closes.
        scan_ = static_cast<std::size_t>(static_cast<const char*>(quote) - text) + 1;
        quoted = false;
        continue;
      }
      const void* found = std::memchr(text + scan_, '\n', size - scan_);
      const std::size_t line_end =
          found == nullptr ? size
                           : static_cast<std::size_t>(static_cast<const char*>(found) - text);
      // A quote before the line feed may put that line feed inside a cell, so the line feed counts
      // only when no quote comes first.
      const void* quote = std::memchr(text + scan_, '"', line_end - scan_);
      if (quote != nullptr) {
        scan_ = static_cast<std::size_t>(static_cast<const char*>(quote) - text) + 1;
        quoted = true;
        row_quoted_ = true;
        continue;
      }
      if (found != nullptr) {
        row_end_ = line_end;
        return Status::Ok();
      }
      scan_ = size;
    }
    if (ended_) {
      row_end_ = size;
      return Status::Ok();
    }
    DBE_RETURN_IF_ERROR(Fill());
  }
}

bool CsvReader::AtLineBreak() const {
  return pos_ < text_.size() && (text_[pos_] == '\n' || text_[pos_] == '\r');
}

void CsvReader::SkipLineBreak() {
  // HoldRow stops at a line feed or the end of the text, so the LF of a CRLF is already held here.
  if (text_[pos_] == '\r' && pos_ + 1 < text_.size() && text_[pos_ + 1] == '\n') ++pos_;
  ++pos_;
  ++line_;
}

std::size_t CsvReader::CellEnd(std::size_t pos) const {
  const char* const text = text_.data();
  const std::size_t size = text_.size();
  if constexpr (std::endian::native == std::endian::little) {
    // Eight bytes at a time: a byte equal to one of the three shows as its
    // high bit in the word (the lowest such bit is always a true one).
    constexpr std::uint64_t kOnes = 0x0101010101010101u;
    constexpr std::uint64_t kHighs = 0x8080808080808080u;
    const auto has = [](std::uint64_t word, std::uint64_t pattern) {
      const std::uint64_t x = word ^ pattern;
      return (x - kOnes) & ~x & kHighs;
    };
    const std::uint64_t separator = kOnes * static_cast<unsigned char>(separator_);
    // Whole words only, so that no byte past the text is read; the loop at the end takes the last
    // seven or fewer.
    for (; pos + 8 <= size; pos += 8) {
      std::uint64_t word;
      std::memcpy(&word, text + pos, 8);
      const std::uint64_t found =
          has(word, separator) | has(word, kOnes * '\r') | has(word, kOnes * '\n');
      // The lowest byte of the word is the first in the text: a separator at offset 2 sets bit 23,
      // and 23 / 8 gives 2.
      if (found != 0) return pos + static_cast<std::size_t>(std::countr_zero(found) / 8);
    }
  }
  while (pos < size && !ends_cell_[static_cast<unsigned char>(text[pos])]) ++pos;
  return pos;
}

std::size_t CsvReader::RunEnd(std::size_t pos) const {
  const char* const text = text_.data();
  const std::size_t size = text_.size();
  if constexpr (std::endian::native == std::endian::little) {
    // Eight bytes at a time: the first byte that is not the separator is
    // the first one that its bits do not cancel.
    const std::uint64_t separator = 0x0101010101010101u * static_cast<unsigned char>(separator_);
    for (; pos + 8 <= size; pos += 8) {
      std::uint64_t word;
      std::memcpy(&word, text + pos, 8);
      const std::uint64_t other = word ^ separator;
      if (other != 0) return pos + static_cast<std::size_t>(std::countr_zero(other) / 8);
    }
  }
  while (pos < size && text[pos] == separator_) ++pos;
  return pos;
}

void CsvReader::CountLines(std::string_view text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    // A CRLF is counted once, at its LF; a CR that ends the text counts by itself.
    if (text[i] == '\n' || (text[i] == '\r' && (i + 1 == text.size() || text[i + 1] != '\n'))) {
      ++line_;
    }
  }
}

Status CsvReader::HoldNextRow() {
  for (;;) {
    DBE_RETURN_IF_ERROR(HoldRow());
    if (!started_) {
      started_ = true;
      if (text_.substr(pos_).starts_with(kByteOrderMark)) pos_ += kByteOrderMark.size();
      separator_ = HeadSeparator(text_.substr(pos_));
      for (const char c : {separator_, '\r', '\n'}) {
        ends_cell_[static_cast<unsigned char>(c)] = true;
      }
    }
    // Also the way out at the end of the text, where AtLineBreak is false.
    if (!AtLineBreak()) return Status::Ok();
    SkipLineBreak();
  }
}

Status CsvReader::PeekRow(std::string_view* row, bool* got) {
  unquoted_.clear();
  DBE_RETURN_IF_ERROR(HoldNextRow());
  *got = pos_ < text_.size();
  // Set here too, so that line() is right for a row that is only peeked at. pos_ stays at the
  // row's start, from where Next can read it again.
  row_line_ = line_;
  std::size_t end = row_end_;
  // The CR of a CRLF line end.
  if (end > pos_ && text_[end - 1] == '\r') --end;
  *row = text_.substr(pos_, end - pos_);
  return Status::Ok();
}

void CsvReader::PassOverRow() {
  const std::size_t end = row_end_ < text_.size() ? row_end_ + 1 : row_end_;
  // Only quoted cells hold line breaks of their own.
  if (row_quoted_) {
    // The row's own line feed is part of this text, so it is counted along with those inside
    // cells.
    CountLines(text_.substr(pos_, end - pos_));
  } else {
    ++line_;
  }
  pos_ = end;
}

Status CsvReader::Next(std::vector<CsvCell>* cells, std::size_t* count, bool* got) {
  unquoted_.clear();
  for (;;) {
    // The whole row is held before it is read, so that its cells can be
    // views of the buffer.
    DBE_RETURN_IF_ERROR(HoldNextRow());
    *got = pos_ < text_.size();
    if (!*got) return Status::Ok();
    const char* const text = text_.data();
    const std::size_t size = text_.size();
    row_line_ = line_;
    cells->clear();
    // Most cells of an exported table are empty or plain: those are taken
    // in a tight loop, a quoted one below.
    std::size_t column = 0;
    std::size_t pos = pos_;
    for (;;) {
      if (pos < size && text[pos] == separator_) {
        // A run of empty cells, each ended by a separator.
        const std::size_t end = RunEnd(pos + 1);
        column += end - pos;
        pos = end;
        continue;
      }
      std::string_view cell;
      if (pos < size && text[pos] != '"') {
        const std::size_t end =
            ends_cell_[static_cast<unsigned char>(text[pos])] ? pos : CellEnd(pos + 1);
        cell = std::string_view(text + pos, end - pos);
        pos = end;
      } else if (pos < size) {
        // QuotedCell works on pos_ itself, so the local position is handed over and taken back.
        pos_ = pos;
        DBE_RETURN_IF_ERROR(QuotedCell(column, &cell));
        pos = pos_;
      }
      if (!cell.empty()) cells->push_back({column, cell});
      ++column;
      if (pos < size && text[pos] == separator_) {
        ++pos;
        continue;
      }
      pos_ = pos;
      if (pos_ < size) SkipLineBreak();
      break;
    }
    *count = column;
    if (!cells->empty()) return Status::Ok();
  }
}

Status CsvReader::QuotedCell(std::size_t column, std::string_view* cell) {
  ++pos_;
  std::string* joined = nullptr;
  for (;;) {
    const std::size_t quote = text_.find('"', pos_);
    if (quote == std::string_view::npos) {
      return Status::BadArgument(Message::Plain(
          "line " + std::to_string(row_line_) + ", column " + std::to_string(column + 1) +
          ": a quoted cell is not closed by the end of the file"));
    }
    const std::string_view part = text_.substr(pos_, quote - pos_);
    CountLines(part);
    pos_ = quote + 1;
    const bool doubled = pos_ < text_.size() && text_[pos_] == '"';
    if (joined == nullptr && !doubled) {
      *cell = part;
      break;
    }
    // A deque leaves its earlier strings where they are when it grows, so the views of cells
    // already handed out stay good.
    if (joined == nullptr) joined = &unquoted_.emplace_back();
    joined->append(part);
    if (!doubled) {
      *cell = *joined;
      break;
    }
    // For "a""b" the first round appends a and this quote, and the second appends b, giving a"b.
    joined->push_back('"');
    ++pos_;
  }
  if (pos_ < text_.size() && text_[pos_] != separator_ && !AtLineBreak()) {
    // CountLines has moved line_ on over the cell's own breaks, so this names the line of the
    // closing quote, not the row's first.
    return Status::BadArgument(Message::Plain("line " + std::to_string(line_) + ", column " +
                                              std::to_string(column + 1) +
                                              ": a quoted cell goes on after its closing quote"));
  }
  return Status::Ok();
}

}  // namespace dbe
