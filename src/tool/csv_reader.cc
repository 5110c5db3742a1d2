#include "tool/csv_reader.h"

namespace dbe {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// The separator that the head line uses outside quotes; a comma when it
// uses neither or both as often.
char HeadSeparator(std::string_view text) {
  std::size_t commas = 0, semicolons = 0;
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

CsvReader::CsvReader(std::string_view text) : text_(text) {
  if (text_.starts_with(kByteOrderMark)) text_.remove_prefix(kByteOrderMark.size());
  separator_ = HeadSeparator(text_);
  for (const char c : {separator_, '\r', '\n'}) ends_cell_[static_cast<unsigned char>(c)] = true;
}

bool CsvReader::AtLineBreak() const {
  return pos_ < text_.size() && (text_[pos_] == '\n' || text_[pos_] == '\r');
}

void CsvReader::SkipLineBreak() {
  if (text_[pos_] == '\r' && pos_ + 1 < text_.size() && text_[pos_ + 1] == '\n') ++pos_;
  ++pos_;
  ++line_;
}

void CsvReader::CountLines(std::string_view text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\n' || (text[i] == '\r' && (i + 1 == text.size() || text[i + 1] != '\n'))) {
      ++line_;
    }
  }
}

Status CsvReader::Next(std::vector<std::string_view>* cells, bool* got) {
  unquoted_.clear();
  for (;;) {
    while (AtLineBreak()) SkipLineBreak();
    *got = pos_ < text_.size();
    if (!*got) return Status::Ok();
    row_line_ = line_;
    cells->clear();
    bool blank = true;
    for (;;) {
      std::string_view cell;
      if (pos_ < text_.size() && text_[pos_] == '"') {
        ++pos_;
        std::string* joined = nullptr;
        for (;;) {
          const std::size_t quote = text_.find('"', pos_);
          if (quote == std::string_view::npos) {
            return Status::BadArgument("line " + std::to_string(row_line_) + ", column " +
                                       std::to_string(cells->size() + 1) +
                                       ": a quoted cell is not closed by the end of the file");
          }
          const std::string_view part = text_.substr(pos_, quote - pos_);
          CountLines(part);
          pos_ = quote + 1;
          const bool doubled = pos_ < text_.size() && text_[pos_] == '"';
          if (joined == nullptr && !doubled) {
            cell = part;
            break;
          }
          if (joined == nullptr) joined = &unquoted_.emplace_back();
          joined->append(part);
          if (!doubled) {
            cell = *joined;
            break;
          }
          joined->push_back('"');
          ++pos_;
        }
        if (pos_ < text_.size() && text_[pos_] != separator_ && !AtLineBreak()) {
          return Status::BadArgument("line " + std::to_string(line_) + ", column " +
                                     std::to_string(cells->size() + 1) +
                                     ": a quoted cell goes on after its closing quote");
        }
      } else {
        std::size_t end = pos_;
        while (end < text_.size() && !ends_cell_[static_cast<unsigned char>(text_[end])]) ++end;
        cell = text_.substr(pos_, end - pos_);
        pos_ = end;
      }
      blank = blank && cell.empty();
      cells->push_back(cell);
      if (pos_ < text_.size() && text_[pos_] == separator_) {
        ++pos_;
        continue;
      }
      if (pos_ < text_.size()) SkipLineBreak();
      break;
    }
    if (!blank) return Status::Ok();
  }
}

}  // namespace dbe
