#include "tool/json_reader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>

namespace dbe {
namespace {

// A file that hands out a few bytes a read, so that every token of a
// document ends up split between two fills of the reader's buffer.
class TrickleFile : public SequentialFile {
 public:
  TrickleFile(std::string text, std::size_t step) : text_(std::move(text)), step_(step) {}
  Status Read(std::size_t n, std::uint8_t* buffer, std::size_t* got) override {
    *got = std::min({n, step_, text_.size() - at_});
    std::memcpy(buffer, text_.data() + at_, *got);
    at_ += *got;
    return Status::Ok();
  }

 private:
  std::string text_;
  std::size_t step_;
  std::size_t at_ = 0;
};

// {"name": STRING, "numbers": [N, ...], "words": [STRING or null, ...]}
struct Document {
  std::string name;
  std::vector<std::uint64_t> numbers;
  std::vector<std::string> words;
};

Status ReadDocument(JsonReader& reader, Document* doc) {
  DBE_RETURN_IF_ERROR(reader.ReadObject([&](std::string_view key) -> Status {
    if (key == "name") return reader.ReadString(&doc->name);
    if (key == "numbers") {
      return reader.ReadArray([&](std::size_t) {
        std::uint64_t n = 0;
        DBE_RETURN_IF_ERROR(reader.ReadWholeNumber(1000000, &n));
        doc->numbers.push_back(n);
        return Status::Ok();
      });
    }
    if (key == "words") {
      return reader.ReadArray([&](std::size_t) {
        if (reader.ConsumeNull()) {
          doc->words.push_back("(null)");
          return Status::Ok();
        }
        std::string_view word;
        std::string scratch;
        DBE_RETURN_IF_ERROR(reader.ReadString(&word, &scratch));
        doc->words.emplace_back(word);
        return Status::Ok();
      });
    }
    return reader.ErrorHere("unknown member " + std::string(key));
  }));
  return reader.ExpectEnd();
}

constexpr const char* kDocument =
    " {\"numbers\" : [0, 7 ,1000000], \n"
    "  \"name\": \"Лазер \\\"Mk\\\" \\u0410\\u00e9 \\ud83d\\ude00 \\/\\\\\\n\\t\",\r\n"
    "  \"words\":[\"\", null, \"plain run that is longer than a few bytes\", \"\\u0098\"]}\n";

TEST(JsonReaderTest, ReadsTheSameFromMemoryAndFromAFileInPieces) {
  std::vector<Document> read;
  for (std::size_t step : {0, 1, 3, 7}) {
    Document doc;
    if (step == 0) {
      JsonReader reader(kDocument);
      const Status status = ReadDocument(reader, &doc);
      ASSERT_TRUE(status.ok()) << status.message();
    } else {
      TrickleFile file(kDocument, step);
      JsonReader reader(file);
      const Status status = ReadDocument(reader, &doc);
      ASSERT_TRUE(status.ok()) << "step " << step << ": " << status.message();
    }
    read.push_back(doc);
  }
  const Document& doc = read[0];
  EXPECT_EQ(doc.name, "Лазер \"Mk\" Аé \U0001F600 /\\\n\t");
  EXPECT_EQ(doc.numbers, (std::vector<std::uint64_t>{0, 7, 1000000}));
  EXPECT_EQ(doc.words, (std::vector<std::string>{
                           "", "(null)", "plain run that is longer than a few bytes", "\u0098"}));
  for (const Document& other : read) {
    EXPECT_EQ(other.name, doc.name);
    EXPECT_EQ(other.numbers, doc.numbers);
    EXPECT_EQ(other.words, doc.words);
  }
}

TEST(JsonReaderTest, MalformedTextIsAnErrorThatSaysWhereAndWhat) {
  constexpr struct {
    const char* text;
    const char* message;
  } kCases[] = {
      {"", "line 1, column 1: (at the end of the file) expected an object"},
      {"{\"numbers\": [1, 2,]}", "line 1, column 19: expected a whole number"},
      {"{\"numbers\": [01]}", "a number must not start with 0"},
      {"{\"numbers\": [1.5]}", "expected a whole number from 0 to 1000000"},
      {"{\"numbers\": [-1]}", "expected a whole number"},
      {"{\"numbers\": [1000001]}", "expected a whole number from 0 to 1000000"},
      {"{\"numbers\": [99999999999999999999999]}", "expected a whole number"},
      {"{\"name\": \"open", "the string is not closed"},
      {"{\"name\": \"a\tb\"}", "a control character must be escaped"},
      {"{\"name\": \"\\x\"}", "unknown escape \\x"},
      {"{\"name\": \"\\u12\"}", "4 hexadecimal digits"},
      {"{\"name\": \"\\ud83d\"}", "must be followed by a low one"},
      {"{\"name\": \"\\ude00\"}", "a low surrogate"},
      {"{\"name\": \"a\"} x", "unexpected text after the end"},
      {"{\"name\": \"a\",}", "expected a member name"},
      {"{\"name\" \"a\"}", "expected \":\""},
      {"{\"name\": \"a\"\n\"words\": []}", "line 2, column 1: expected \",\" or \"}\""},
      {"{\"words\": [nul]}", "expected a string"},
      {"{\"other\": 1}", "unknown member other"},
      {"{/* comment */}", "expected a member name"},
  };
  for (const auto& c : kCases) {
    for (std::size_t step : {0, 2}) {
      Document doc;
      Status status;
      TrickleFile file(c.text, std::max<std::size_t>(step, 1));
      if (step == 0) {
        JsonReader reader(c.text);
        status = ReadDocument(reader, &doc);
      } else {
        JsonReader reader(file);
        status = ReadDocument(reader, &doc);
      }
      ASSERT_FALSE(status.ok()) << c.text;
      EXPECT_NE(status.message().find(c.message), std::string::npos)
          << c.text << " -> " << status.message();
    }
  }
}

TEST(JsonReaderTest, FindsTheEndOfAPlainRunWhereverItIs) {
  for (std::size_t length = 0; length < 40; ++length) {
    for (const char stop : {'"', '\\', '\n', '\x1F', '\0'}) {
      std::string text(length, 'a');
      text += "\xD0\x90";  // bytes of 0x80 and more are plain
      text.push_back(stop);
      text += "tail";
      EXPECT_EQ(FindStringStop(text.data(), text.data() + text.size()) - text.data(),
                static_cast<std::ptrdiff_t>(length + 2));
    }
  }
  const std::string plain = std::string(30, 'x') + " \x7F\x80\xFF!#[]" + std::string(9, 'y');
  EXPECT_EQ(FindStringStop(plain.data(), plain.data() + plain.size()), plain.data() + plain.size());
}

}  // namespace
}  // namespace dbe
