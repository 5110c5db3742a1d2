/*
 * Holds the text that is being parsed, one line or a document of several, and turns places in it
 * into messages. Parse keeps the text and the outcome together, and Here, ErrorAt and JsonError
 * read that state later, so they speak of the text parsed last. A line's places are reported
 * through lines_, while a document's are found by counting its newlines.
 */
#include "tool/json_import_text.h"

#include <algorithm>
#include <cstring>

namespace dbe {
namespace {

bool IsBlank(std::string_view line) {
  return line.find_first_not_of(" \t\r") == std::string_view::npos;
}

}  // namespace

// At the end of the file `got` is false, and the test stops there without looking at `line`.
Status ImportText::NextLine(std::string_view* line, bool* got) {
  do {
    DBE_RETURN_IF_ERROR(lines_.Next(line, got));
  } while (*got && IsBlank(*line));
  return Status::Ok();
}

simdjson::error_code ImportText::ParseLine(std::string_view line) {
  document_ = false;
  return Parse(line, line.size() + kLinePadding);
}

simdjson::error_code ImportText::ParseDocument(std::string_view document,
                                               std::uint64_t first_line) {
  document_ = true;
  first_line_ = first_line;
  return Parse(document, document.size() + kLinePadding);
}

simdjson::error_code ImportText::Parse(std::string_view text, std::size_t capacity) {
  text_ = text;
  // A NUL can stand in the text as a byte or be written as an escape, which needs a backslash, so
  // these two searches rule out both forms.
  plain_ = std::memchr(text.data(), '\\', text.size()) == nullptr &&
           std::memchr(text.data(), 0, text.size()) == nullptr;
  const simdjson::error_code error =
      parser_.iterate(simdjson::padded_string_view(text.data(), text.size(), capacity)).get(doc_);
  parsed_ = error == simdjson::SUCCESS;
  parse_error_ = error;
  return error;
}

const char* ImportText::Here() {
  // A text that did not parse has no place to ask for.
  if (!parsed_) return text_.data();
  const char* at = nullptr;
  if (doc_.current_location().get(at) != simdjson::SUCCESS || at < text_.data()) {
    return text_.data() + text_.size();
  }
  return std::min(at, text_.data() + text_.size());
}

Status ImportText::ErrorAt(const char* at, const std::string& message) const {
  const std::size_t offset =
      at == nullptr || at < text_.data()
          ? 0
          : std::min<std::size_t>(static_cast<std::size_t>(at - text_.data()), text_.size());
  if (!document_) return lines_.ErrorAt(offset + 1, message);
  // A document's places are counted out only for the one fault reported.
  const std::string_view before = text_.substr(0, offset);
  const std::uint64_t line =
      first_line_ + static_cast<std::uint64_t>(std::count(before.begin(), before.end(), '\n'));
  const std::size_t line_start = before.rfind('\n') + 1;  // 0 when there is none
  // The document runs to the last line handed out, so only a fault on that line can meet a missing
  // line end.
  const bool at_end = line == lines_.line_number() && lines_.last_line_unterminated();
  return JsonLineReader::ErrorAtLine(line, offset - line_start + 1, at_end, message);
}

std::string ImportText::Where() const {
  std::string where = std::string(list_) + "[" + std::to_string(record_) + "]";
  if (field_ != kNoField) where += ": field " + std::to_string(field_);
  return where;
}

Status ImportText::Fail(const char* at, const std::string& message) const {
  return ErrorAt(at, in_record_ ? Where() + ": " + message : message);
}

Status ImportText::JsonError() {
  std::string what;
  // Bad bytes are looked for first, as they name the cause more closely than the parser can. The
  // result counts from 1, with 0 for none, hence the - 1 below.
  const std::size_t bad = JsonLineReader::FindBadByte(text_, &what);
  const std::string where = in_record_ ? Where() + ": " : "";
  if (bad != 0) return ErrorAt(text_.data() + bad - 1, where + what);
  const char* const here = Here();
  if (document_ && parse_error_ == simdjson::UNCLOSED_STRING) {
    // The parser tells no place for it: the string that is open at the end.
    return Status::Error(
        Message::Plain("line " + std::to_string(lines_.line_number()) +
                       " (at the end of the file): a string runs on to the end of the file: "
                       "the file was cut short, or a quote is missing"));
  }
  if (document_ && here == text_.data() + text_.size()) return CutShort("the end of the document");
  return ErrorAt(here, where + (document_ ? "the document is not valid JSON here"
                                          : "the line is not valid JSON"));
}

Status ImportText::CheckEnd(std::string_view message) {
  const char* at = nullptr;
  // The parser goes forward only as values are read, so this is asked after them; a location it
  // can still give means that a token is left over.
  if (doc_.current_location().get(at) != simdjson::OUT_OF_BOUNDS) {
    return ErrorAt(Here(), std::string(message));
  }
  return Status::Ok();
}

Status ImportText::CutShort(const std::string& what) const {
  return Status::Error(Message::Plain("line " + std::to_string(lines_.line_number()) +
                                      " (at the end of the file): the file ends before " + what +
                                      "; it was cut short"));
}

}  // namespace dbe
