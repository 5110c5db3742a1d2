/*
 * Cuts a text into lines held in one buffer and turns a place in a line into an error message.
 * Next searches the bytes between scanned_ and end_ for a line feed and calls Fill when there is
 * none; Fill moves, grows and refills the buffer, from the file or from the text in memory. The
 * offsets keep begin_ <= scanned_ <= end_ <= capacity_, so bytes searched once are not searched
 * again. Next sets line_number_ and unterminated_ before it hands out a line, because ErrorAt
 * takes the place from them. FindBadByte needs no reader, only the line.
 */
#include "tool/json_reader.h"

#include <simdjson.h>

#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

#include "platform/message_catalogue.h"

namespace dbe {
namespace {

// The buffer has kLinePadding bytes past its capacity, so this check ties the header's own
// constant to what simdjson may read beyond a line, and the header need not include simdjson.
static_assert(kLinePadding >= simdjson::SIMDJSON_PADDING);

// Bytes read from the file at once, and the buffer's first size.
constexpr std::size_t kBlockSize = std::size_t{1} << 20;

// Without the cast, a platform with signed char would see the bytes of UTF-8 sequences, 0x80 and
// above, as negative and so as control bytes.
bool IsControlByte(char c) {
  const auto b = static_cast<unsigned char>(c);
  return b < 0x20 && b != '\t' && b != '\r' && b != '\n';
}

// The offset of the first control byte of the bytes, or their size.
std::size_t FindControlByte(std::string_view bytes) {
  return static_cast<std::size_t>(std::find_if(bytes.begin(), bytes.end(), IsControlByte) -
                                  bytes.begin());
}

// The high half of the byte picks the first digit and the low half the second: 0x1B gives 1 and
// 11, so "0x1B".
Message ControlByteText(char c) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  const auto b = static_cast<unsigned char>(c);
  return Message(CoreMessage::kJsonControlByte,
                 {{"byte", std::string("0x") + kDigits[b >> 4] + kDigits[b & 0xF]}});
}

}  // namespace

JsonLineReader::JsonLineReader(SequentialFile& file) : file_(&file) {}
JsonLineReader::JsonLineReader(std::string_view text) : text_(text) {}
JsonLineReader::~JsonLineReader() = default;

Status JsonLineReader::Next(std::string_view* line, bool* got) {
  *got = false;
  for (;;) {
    const char* const data = buffer_.get();
    // Before the first Fill the buffer is null and both offsets are 0; the comparison keeps memchr
    // from being called on it.
    const void* feed =
        end_ > scanned_ ? std::memchr(data + scanned_, '\n', end_ - scanned_) : nullptr;
    if (feed != nullptr) {
      const auto at = static_cast<std::size_t>(static_cast<const char*>(feed) - data);
      *line = std::string_view(data + begin_, at - begin_);
      // Both offsets step over the line feed: with "ab\ncd" held from 0, at is 2, the line is "ab"
      // and the next one starts at 3.
      begin_ = scanned_ = at + 1;
      break;
    }
    // The line goes on past what is held: its bytes so far must be text.
    const std::size_t held = end_ - begin_;
    const std::size_t bad = FindControlByte(std::string_view(data + scanned_, end_ - scanned_));
    if (bad != end_ - scanned_) {
      ++line_number_;
      unterminated_ = false;
      // The column is counted from the start of the line, not of the buffer: with begin_ 10,
      // scanned_ 14 and bad 2 the byte lies at 16, which is column 7.
      return ErrorAt(scanned_ + bad - begin_ + 1, ControlByteText(data[scanned_ + bad]));
    }
    // These bytes hold neither a line feed nor a control byte, so the next pass looks only at what
    // Fill adds.
    scanned_ = end_;
    if (ended_) {
      // A text that ends in a line feed has no empty line after it, and further calls at the end
      // come back here with *got false.
      if (held == 0) return Status::Ok();
      *line = std::string_view(data + begin_, held);
      begin_ = scanned_ = end_;
      ++line_number_;
      unterminated_ = true;
      *got = true;
      return Status::Ok();
    }
    DBE_RETURN_IF_ERROR(Fill());
  }
  ++line_number_;
  unterminated_ = false;
  *got = true;
  return Status::Ok();
}

Status JsonLineReader::Fill() {
  // The line being read moves to the start; a buffer it fills doubles.
  const std::size_t held = end_ - begin_;
  if (begin_ > 0 && held > 0) std::memmove(buffer_.get(), buffer_.get() + begin_, held);
  // Must come before begin_ is cleared, as it shifts scanned_ by the same distance as the bytes.
  scanned_ -= begin_;
  begin_ = 0;
  end_ = held;
  // The first call finds capacity_ 0 and allocates one block of 1 MiB. Later the buffer doubles
  // when less than half a block is free: at 1 MiB, once the unfinished line is longer than 512
  // KiB.
  if (capacity_ - held < kBlockSize / 2) {
    const std::size_t capacity = std::max(kBlockSize, 2 * capacity_);
    // The trailing parentheses zero the buffer, so the padding is initialised memory; nothrow lets
    // a failed allocation become a Status.
    std::unique_ptr<char[]> grown(new (std::nothrow) char[capacity + kLinePadding]());
    if (grown == nullptr) {
      return ErrorAt(1, Message(CoreMessage::kJsonLineTooLong, {{"size", held}}));
    }
    if (held > 0) std::memcpy(grown.get(), buffer_.get(), held);
    buffer_ = std::move(grown);
    capacity_ = capacity;
  }
  std::size_t got = 0;
  const std::size_t room = capacity_ - end_;
  if (file_ != nullptr) {
    DBE_RETURN_IF_ERROR(
        file_->Read(room, reinterpret_cast<std::uint8_t*>(buffer_.get() + end_), &got));
  } else {
    got = std::min(room, text_.size());
    if (got > 0) std::memcpy(buffer_.get() + end_, text_.data(), got);
    text_.remove_prefix(got);
  }
  end_ += got;
  // At least half a block is free here, so a count of 0 means the end of the text and not a full
  // buffer.
  if (got == 0) ended_ = true;
  return Status::Ok();
}

Status JsonLineReader::ErrorAt(std::size_t column, Message message) const {
  return ErrorAtLine(line_number_, column, unterminated_, std::move(message));
}

Status JsonLineReader::ErrorAt(std::size_t column, const std::string& message) const {
  return ErrorAt(column, Message::Plain(message));
}

Status JsonLineReader::ErrorAtLine(std::uint64_t line, std::size_t column, bool at_end,
                                   Message message) {
  return Status::Error(
      Message(at_end ? CoreMessage::kJsonAtLastLine : CoreMessage::kJsonAtLine,
              {{"line", line}, {"column", column}, {"detail", std::move(message)}}));
}

Status JsonLineReader::ErrorAtLine(std::uint64_t line, std::size_t column, bool at_end,
                                   const std::string& message) {
  return ErrorAtLine(line, column, at_end, Message::Plain(message));
}

std::size_t JsonLineReader::FindBadByte(std::string_view line, std::string* what) {
  Message message;
  const std::size_t column = FindBadByte(line, &message);
  // *what is left as it was when the line has no bad byte.
  if (column != 0) *what = message.English();
  return column;
}

std::size_t JsonLineReader::FindBadByte(std::string_view line, Message* what) {
  const std::size_t control = FindControlByte(line);
  if (control != line.size()) {
    *what = ControlByteText(line[control]);
    return control + 1;
  }
  if (simdjson::validate_utf8(line.data(), line.size())) return 0;
  // Where UTF-8 goes wrong: the characters before the start of the first
  // bad one are valid, any longer run of whole characters is not. The starts
  // are the bytes that do not continue a sequence.
  std::vector<std::size_t> starts = {0};
  for (std::size_t i = 1; i < line.size(); ++i) {
    if ((static_cast<unsigned char>(line[i]) & 0xC0) != 0x80) starts.push_back(i);
  }
  starts.push_back(line.size());
  // The last start before which all is valid.
  const auto valid_before = [&](std::size_t at) {
    return simdjson::validate_utf8(line.data(), at);
  };
  std::size_t low = 0,
              high = starts.size() - 1;  // valid before starts[low], not before starts[high]
  // For the bytes 'a', 0xFF, 'b' the starts are 0, 1, 2, 3. The prefix of 1 byte is valid, so low
  // becomes 1; that of 2 bytes is not, so high becomes 2; the column is 2.
  while (high - low > 1) {
    const std::size_t mid = low + (high - low) / 2;
    (valid_before(starts[mid]) ? low : high) = mid;
  }
  *what = Message(CoreMessage::kJsonNotUtf8);
  return starts[low] + 1;
}

}  // namespace dbe
