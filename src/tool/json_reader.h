// The lines of a JSON Lines text, one at a time, for a JSON parser that reads
// each line as a document of its own. The text comes from a file, read a block
// at a time, or from memory; either way the reader holds one buffer that is as
// large as a block or the longest line, never the whole text.
//
// Every line handed out is followed in memory by kLinePadding readable bytes
// (the next lines, or bytes of no meaning), as simdjson asks of its input.
// A control character other than tab and carriage return can stand nowhere in
// JSON text, so a line that runs on past what is held is checked for one as it
// is read: a file that is not text fails at its first such byte, with its line
// and column, instead of being read to its end in search of a line feed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/file_system.h"
#include "platform/message.h"
#include "platform/status.h"

namespace dbe {

inline constexpr std::size_t kLinePadding = 64;

class JsonLineReader {
 public:
  explicit JsonLineReader(SequentialFile& file);
  explicit JsonLineReader(std::string_view text);
  ~JsonLineReader();
  JsonLineReader(const JsonLineReader&) = delete;
  JsonLineReader& operator=(const JsonLineReader&) = delete;

  // The next line, without its line feed, in *line; *got is false at the end
  // of the text. The view lasts until the next call. A failed read of the
  // file is its error; a control byte or a line too long to hold is an error
  // that says where.
  Status Next(std::string_view* line, bool* got);

  // The number of the line handed out last, from 1.
  std::uint64_t line_number() const { return line_number_; }

  // "line N, column C: message" for the line handed out last, C counting
  // bytes from 1; "(at the end of the file)" follows the place when that line
  // is the last one and has no line feed, as in a file cut short.
  // The message is a sentence of the core's catalogue where the window shows
  // it (a patch file's), or dbtool's own English.
  Status ErrorAt(std::size_t column, Message message) const;
  Status ErrorAt(std::size_t column, const std::string& message) const;
  // The same for any line of the text: `at_end` when it is the last one and
  // has no line feed. For a reader that holds several lines at once.
  static Status ErrorAtLine(std::uint64_t line, std::size_t column, bool at_end, Message message);
  static Status ErrorAtLine(std::uint64_t line, std::size_t column, bool at_end,
                            const std::string& message);

  // The last line handed out has no line feed: the text ends in it.
  bool last_line_unterminated() const { return unterminated_; }

  // The column of the first byte of the line that JSON text cannot hold
  // there (a control character, or a byte that is not UTF-8) with what is
  // wrong with it; column 0 when there is none. For a parser's error that
  // does not say where.
  static std::size_t FindBadByte(std::string_view line, Message* what);
  static std::size_t FindBadByte(std::string_view line, std::string* what);

 private:
  // Reads more of the text after the bytes held (moving the line being read
  // to the start of the buffer, and growing it when that line fills it);
  // sets ended_ at the end of the text.
  Status Fill();

  SequentialFile* file_ = nullptr;  // none for text in memory
  std::string_view text_;           // the text in memory not yet taken
  std::unique_ptr<char[]> buffer_;
  std::size_t capacity_ = 0;  // bytes the buffer holds, padding not counted
  std::size_t begin_ = 0;     // the next line starts here
  std::size_t scanned_ = 0;   // bytes before this are known to hold no line feed
  std::size_t end_ = 0;       // bytes held
  bool ended_ = false;        // the text has no more bytes
  std::uint64_t line_number_ = 0;
  bool unterminated_ = false;  // the last line handed out has no line feed
};

}  // namespace dbe
