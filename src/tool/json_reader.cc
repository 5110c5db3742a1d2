#include "tool/json_reader.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace dbe {
namespace {

// The buffer a file is read through; it grows only for a single string
// longer than this.
constexpr std::size_t kBufferSize = 1 << 20;

bool IsSpace(char c) { return c == ' ' || c == '\n' || c == '\r' || c == '\t'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

void AppendUtf8(std::uint32_t c, std::string* out) {
  if (c < 0x80) {
    out->push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    out->push_back(static_cast<char>(0xC0 | (c >> 6)));
    out->push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else if (c < 0x10000) {
    out->push_back(static_cast<char>(0xE0 | (c >> 12)));
    out->push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out->push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else {
    out->push_back(static_cast<char>(0xF0 | (c >> 18)));
    out->push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
    out->push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out->push_back(static_cast<char>(0x80 | (c & 0x3F)));
  }
}

}  // namespace

JsonReader::JsonReader(std::string_view text)
    : data_(text.data()), end_(text.size()), ended_(true) {}

JsonReader::JsonReader(SequentialFile& file) : JsonReader(file, std::vector<char>()) {}

JsonReader::JsonReader(SequentialFile& file, std::vector<char> buffer)
    : file_(&file), storage_(std::move(buffer)) {
  if (storage_.size() < kBufferSize) storage_.resize(kBufferSize);
  data_ = storage_.data();
}

bool JsonReader::More(std::size_t keep, std::size_t* moved_by) {
  *moved_by = 0;
  if (ended_) return false;
  // The lines of what is dropped are counted, for the places in errors.
  const char* line_end = storage_.data();
  const char* const dropped_end = storage_.data() + keep;
  while ((line_end = static_cast<const char*>(std::memchr(
              line_end, '\n', static_cast<std::size_t>(dropped_end - line_end)))) != nullptr) {
    ++line_;
    ++line_end;
    line_start_ = offset_ + static_cast<std::size_t>(line_end - storage_.data());
  }
  std::memmove(storage_.data(), storage_.data() + keep, end_ - keep);
  offset_ += keep;
  end_ -= keep;
  pos_ -= keep;
  *moved_by = keep;
  if (end_ == storage_.size()) storage_.resize(storage_.size() * 2);
  data_ = storage_.data();
  std::size_t got = 0;
  read_error_ = file_->Read(storage_.size() - end_,
                            reinterpret_cast<std::uint8_t*>(storage_.data() + end_), &got);
  if (!read_error_.ok() || got == 0) {
    ended_ = true;
    return false;
  }
  end_ += got;
  return true;
}

bool JsonReader::Ensure(std::size_t n) {
  std::size_t moved = 0;
  while (end_ - pos_ < n) {
    if (!More(pos_, &moved)) return false;
  }
  return true;
}

void JsonReader::SkipSpace() {
  std::size_t moved = 0;
  for (;;) {
    while (pos_ < end_ && IsSpace(data_[pos_])) ++pos_;
    if (pos_ < end_ || !More(pos_, &moved)) return;
  }
}

bool JsonReader::ConsumeAfterSpace(char c) {
  SkipSpace();
  if (pos_ < end_ && data_[pos_] == c) {
    ++pos_;
    return true;
  }
  return false;
}

bool JsonReader::ConsumeNull() {
  SkipSpace();
  if (!Ensure(4) || std::memcmp(data_ + pos_, "null", 4) != 0) return false;
  pos_ += 4;
  return true;
}

Status JsonReader::ExpectEnd() {
  SkipSpace();
  if (pos_ != end_) return ErrorHere("unexpected text after the end of the JSON value");
  if (!read_error_.ok()) return read_error_;
  return Status::Ok();
}

JsonReader::Place JsonReader::Here() const {
  const std::size_t end = std::min(pos_, end_);
  Place place{offset_ + end, line_, line_start_};
  // Text held in memory is held whole: its lines are counted here.
  const char* const stop = data_ + end;
  for (const char* p = data_;
       p != stop && (p = static_cast<const char*>(
                         std::memchr(p, '\n', static_cast<std::size_t>(stop - p)))) != nullptr;) {
    ++p;
    ++place.line;
    place.line_start = offset_ + static_cast<std::size_t>(p - data_);
  }
  return place;
}

void JsonReader::JumpTo(const Place& place) {
  if (!read_error_.ok()) return;  // the file's error stands
  if (place.offset <= offset_ + end_) {
    // Inside what is held: its lines are counted from there.
    pos_ = static_cast<std::size_t>(place.offset - offset_);
    return;
  }
  const std::uint64_t skipped = place.offset - (offset_ + end_);
  offset_ = place.offset;
  line_ = place.line;
  line_start_ = place.line_start;
  end_ = pos_ = 0;
  if (file_ == nullptr) return;  // text in memory is all held
  read_error_ = file_->Skip(skipped);
  if (!read_error_.ok()) ended_ = true;
}

Status JsonReader::ErrorHere(std::string_view message) const {
  if (!read_error_.ok()) return read_error_;
  const Place place = Here();
  std::string where = "line " + std::to_string(place.line) + ", column " +
                      std::to_string(place.offset - place.line_start + 1) + ": ";
  if (pos_ >= end_ && ended_) where += "(at the end of the file) ";
  return Status::Error(where + std::string(message));
}

Status JsonReader::ReadString(std::string* value) {
  std::string_view view;
  DBE_RETURN_IF_ERROR(ReadString(&view, value));
  if (view.data() != value->data()) value->assign(view);
  return Status::Ok();
}

Status JsonReader::ReadString(std::string_view* value, std::string* scratch) {
  if (!Consume('"')) return ErrorHere("expected a string");
  std::size_t start = pos_;
  std::size_t p = pos_;
  for (;;) {
    p = static_cast<std::size_t>(FindStringStop(data_ + p, data_ + end_) - data_);
    if (p < end_) break;
    std::size_t moved = 0;
    const bool more = More(start, &moved);
    p -= moved;
    start -= moved;
    if (!more) break;
  }
  if (p < end_ && data_[p] == '"') {
    *value = std::string_view(data_ + start, p - start);
    pos_ = p + 1;
    return Status::Ok();
  }
  scratch->assign(data_ + start, p - start);
  pos_ = p;
  return ReadEscapedString(value, scratch);
}

bool JsonReader::ReadHex4(std::uint32_t* value) {
  if (!Ensure(4)) return false;
  std::uint32_t v = 0;
  for (int i = 0; i < 4; ++i) {
    const char c = data_[pos_ + i];
    v <<= 4;
    if (c >= '0' && c <= '9') {
      v |= static_cast<std::uint32_t>(c - '0');
    } else if (c >= 'a' && c <= 'f') {
      v |= static_cast<std::uint32_t>(c - 'a' + 10);
    } else if (c >= 'A' && c <= 'F') {
      v |= static_cast<std::uint32_t>(c - 'A' + 10);
    } else {
      return false;
    }
  }
  pos_ += 4;
  *value = v;
  return true;
}

// Goes on from a backslash or control character at pos_; what came before
// it is in *scratch already.
Status JsonReader::ReadEscapedString(std::string_view* value, std::string* scratch) {
  for (;;) {
    const std::size_t run = pos_;
    pos_ = static_cast<std::size_t>(FindStringStop(data_ + pos_, data_ + end_) - data_);
    scratch->append(data_ + run, pos_ - run);
    if (!Ensure(1)) return ErrorHere("the string is not closed");
    const char c = data_[pos_];
    // The run may have stopped at the end of the buffer only.
    if (!kJsonStringStops[static_cast<unsigned char>(c)]) continue;
    if (c == '"') {
      ++pos_;
      *value = *scratch;
      return Status::Ok();
    }
    if (c != '\\') return ErrorHere("a control character must be escaped inside a string");
    if (!Ensure(2)) return ErrorHere("the string is not closed");
    const char e = data_[pos_ + 1];
    pos_ += 2;
    switch (e) {
      case '"':
        scratch->push_back('"');
        break;
      case '\\':
        scratch->push_back('\\');
        break;
      case '/':
        scratch->push_back('/');
        break;
      case 'b':
        scratch->push_back('\b');
        break;
      case 'f':
        scratch->push_back('\f');
        break;
      case 'n':
        scratch->push_back('\n');
        break;
      case 'r':
        scratch->push_back('\r');
        break;
      case 't':
        scratch->push_back('\t');
        break;
      case 'u': {
        std::uint32_t code = 0;
        if (!ReadHex4(&code)) return ErrorHere("\\u must be followed by 4 hexadecimal digits");
        if (code >= 0xDC00 && code <= 0xDFFF) {
          return ErrorHere("a low surrogate \\u escape without a high one before it");
        }
        if (code >= 0xD800 && code <= 0xDBFF) {
          std::uint32_t low = 0;
          if (!Ensure(2) || data_[pos_] != '\\' || data_[pos_ + 1] != 'u') {
            return ErrorHere("a high surrogate \\u escape must be followed by a low one");
          }
          pos_ += 2;
          if (!ReadHex4(&low) || low < 0xDC00 || low > 0xDFFF) {
            return ErrorHere("a high surrogate \\u escape must be followed by a low one");
          }
          code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
        }
        AppendUtf8(code, scratch);
        break;
      }
      default:
        pos_ -= 2;
        return ErrorHere("unknown escape \\" + std::string(1, e) + " in a string");
    }
  }
}

Status JsonReader::ReadWholeNumber(std::uint64_t limit, std::uint64_t* value) {
  // The longest number taken has 20 digits; with the character after it,
  // everything needed is in the buffer at once.
  constexpr std::size_t kLookAhead = 22;
  SkipSpace();
  Ensure(kLookAhead);
  const std::size_t stop = std::min(end_, pos_ + kLookAhead);
  std::size_t p = pos_;
  std::uint64_t v = 0;
  bool too_large = false;
  for (; p < stop && IsDigit(data_[p]); ++p) {
    const std::uint64_t digit = static_cast<std::uint64_t>(data_[p] - '0');
    if (digit > limit || v > (limit - digit) / 10) too_large = true;
    if (!too_large) v = v * 10 + digit;
  }
  const auto expected = [limit] {
    return "expected a whole number from 0 to " + std::to_string(limit);
  };
  if (p == pos_) return ErrorHere(expected());
  if (data_[pos_] == '0' && p - pos_ > 1) return ErrorHere("a number must not start with 0");
  if (too_large || (p == stop && p < end_)) return ErrorHere(expected());
  if (p < end_ && (data_[p] == '.' || data_[p] == 'e' || data_[p] == 'E')) {
    return ErrorHere(expected());
  }
  pos_ = p;
  *value = v;
  return Status::Ok();
}

}  // namespace dbe
