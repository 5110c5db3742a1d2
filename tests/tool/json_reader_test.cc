#include "tool/json_reader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <limits>

namespace dbe {
namespace {

// A file that hands out at most `step` bytes a read, and counts what it
// handed out, so that lines end up split between fills of the buffer and a
// test can tell how far the file was read.
class TrickleFile : public SequentialFile {
 public:
  TrickleFile(std::string text, std::size_t step) : text_(std::move(text)), step_(step) {}
  Status Read(std::size_t n, std::uint8_t* buffer, std::size_t* got) override {
    *got = std::min({n, step_, text_.size() - at_});
    std::memcpy(buffer, text_.data() + at_, *got);
    at_ += *got;
    return Status::Ok();
  }
  std::size_t read() const { return at_; }

 private:
  std::string text_;
  std::size_t step_;
  std::size_t at_ = 0;
};

class FailingFile : public SequentialFile {
 public:
  Status Read(std::size_t, std::uint8_t*, std::size_t*) override {
    return Status::Error(Message::Plain("in.json: Input/output error"));
  }
};

// All lines of the reader, each checked to be followed by readable padding.
Status ReadAll(JsonLineReader& reader, std::vector<std::string>* lines) {
  for (;;) {
    std::string_view line;
    bool got = false;
    DBE_RETURN_IF_ERROR(reader.Next(&line, &got));
    if (!got) return Status::Ok();
    char padding[kLinePadding];
    std::memcpy(padding, line.data() + line.size(), kLinePadding);  // ASan checks the reach
    lines->emplace_back(line);
    EXPECT_EQ(reader.line_number(), lines->size());
  }
}

TEST(JsonLineReaderTest, GivesTheSameLinesFromMemoryAndFromAFileInAnyPieces) {
  const std::string long_line(3 << 20, 'x');  // longer than a block of reading
  const struct {
    const char* what;
    std::string text;
    std::vector<std::string> lines;
  } kCases[] = {
      {"empty", "", {}},
      {"one line without a feed", "{\"a\":1}", {"{\"a\":1}"}},
      {"lines", "{}\n[1]\n\n\"x\"\n", {"{}", "[1]", "", "\"x\""}},
      {"carriage returns and tabs stay", "{\t}\r\n[]\r\n", {"{\t}\r", "[]\r"}},
      {"UTF-8 passes", "\"Лазер\"\n", {"\"Лазер\""}},
      {"a line longer than the buffer", "[]\n" + long_line + "\n{}", {"[]", long_line, "{}"}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    std::vector<std::string> from_memory;
    JsonLineReader in_memory(c.text);
    ASSERT_TRUE(ReadAll(in_memory, &from_memory).ok());
    EXPECT_EQ(from_memory, c.lines);
    for (const std::size_t step : {std::size_t{1}, std::size_t{7}, std::size_t{1} << 30}) {
      if (step == 1 && c.text.size() > 4096) continue;  // a byte a read takes too long
      TrickleFile file(c.text, step);
      JsonLineReader reader(file);
      std::vector<std::string> from_file;
      ASSERT_TRUE(ReadAll(reader, &from_file).ok());
      EXPECT_EQ(from_file, c.lines) << step;
    }
  }
}

// A text that cannot be JSON fails at its first control byte, not after the
// whole file has been read in search of a line's end.
TEST(JsonLineReaderTest, AControlByteFailsAtOnceWithItsLineAndColumn) {
  const struct {
    std::string text;
    const char* message;
  } kCases[] = {
      {"{\"a\":1}\n{" + std::string(50 << 20, '\0'),
       "line 2, column 2: the byte 0x00, a control character, cannot stand in JSON text"},
      {std::string(5 << 20, ' ') + "\x01" + std::string(5 << 20, ' '),
       "line 1, column 5242881: the byte 0x01"},
      {"[]\n[]\n\"\x1F", "line 3, column 2: the byte 0x1F"},
  };
  for (const auto& c : kCases) {
    TrickleFile file(c.text, std::numeric_limits<std::size_t>::max());
    JsonLineReader reader(file);
    std::vector<std::string> lines;
    const Status status = ReadAll(reader, &lines);
    ASSERT_FALSE(status.ok());
    EXPECT_NE(status.message().find(c.message), std::string::npos) << status.message();
    // At most the block holding the byte and the one before it were read.
    EXPECT_LT(file.read(), 12u << 20);
  }
}

TEST(JsonLineReaderTest, AFailedReadIsTheFilesError) {
  FailingFile file;
  JsonLineReader reader(file);
  std::vector<std::string> lines;
  const Status status = ReadAll(reader, &lines);
  EXPECT_EQ(status.message(), "in.json: Input/output error");
}

TEST(JsonLineReaderTest, FindsTheFirstByteThatJsonTextCannotHold) {
  const struct {
    std::string line;
    std::size_t column;
    const char* what;
  } kCases[] = {
      {"{\"a\":\"Лазер\"}", 0, ""},
      {"{\"a\":\"\t\x02\"}", 8, "the byte 0x02"},
      {"{\"a\":\"Л\xFFзер\"}", 9, "not valid UTF-8"},
      {"\x80", 1, "not valid UTF-8"},
      {"ab\xD0", 3, "not valid UTF-8"},                   // cut short
      {"\"Лазер \xED\xA0\x80\"", 13, "not valid UTF-8"},  // a surrogate
      {"\"\xC0\xAF\"", 2, "not valid UTF-8"},             // overlong
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.line);
    std::string what;
    EXPECT_EQ(JsonLineReader::FindBadByte(c.line, &what), c.column);
    EXPECT_NE(what.find(c.what), std::string::npos) << what;
  }
}

}  // namespace
}  // namespace dbe
