// A strict JSON reader for files that can be hundreds of megabytes long. It
// reads the file a piece at a time into one buffer that it reuses (so it never
// holds the whole file) and hands out strings as views into that buffer,
// decoded into a scratch string only when they hold escapes. The caller
// drives it by what it expects next, so nothing is built that the caller does
// not keep.
//
// It accepts exactly RFC 8259 JSON: no comments, no trailing commas, no
// leading zeros, no control characters inside strings, escapes including
// surrogate pairs (a lone surrogate is an error). Whether strings are valid
// UTF-8 is left to the caller, which converts every string it uses. Every
// error names the line and the column (in bytes).
//
// (A general-purpose parser that builds a tree, or calls back for every
// value, reads such files several times more slowly.)
#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/file_system.h"
#include "platform/status.h"

namespace dbe {

// The characters that end the plain run of a JSON string: the quote, the
// backslash and the control characters, which must be escaped.
inline constexpr std::array<bool, 256> kJsonStringStops = [] {
  std::array<bool, 256> stops{};
  for (int c = 0; c < 0x20; ++c) stops[static_cast<std::size_t>(c)] = true;
  stops['"'] = true;
  stops['\\'] = true;
  return stops;
}();

// The first character from p on (before end) that ends a plain run, or end.
// Looks at 16 or 8 bytes at a time: a string's characters are nearly all
// plain.
inline const char* FindStringStop(const char* p, const char* end) {
#if defined(__SSE2__)
  const __m128i quote = _mm_set1_epi8('"');
  const __m128i backslash = _mm_set1_epi8('\\');
  const __m128i last_control = _mm_set1_epi8(0x1F);
  while (end - p >= 16) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    // A byte is a control character when the unsigned max with 0x1F is 0x1F.
    const __m128i stops =
        _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, quote), _mm_cmpeq_epi8(v, backslash)),
                     _mm_cmpeq_epi8(_mm_max_epu8(v, last_control), last_control));
    const unsigned mask = static_cast<unsigned>(_mm_movemask_epi8(stops));
    if (mask != 0) return p + std::countr_zero(mask);
    p += 16;
  }
#endif
  constexpr std::uint64_t kOnes = 0x0101010101010101ull;
  constexpr std::uint64_t kHighs = 0x8080808080808080ull;
  // The lowest byte flagged is exact (flags above it may be spurious).
  const auto below = [](std::uint64_t x, std::uint64_t n) { return (x - kOnes * n) & ~x & kHighs; };
  while (end - p >= 8) {
    std::uint64_t v;
    std::memcpy(&v, p, 8);
    const std::uint64_t stops =
        below(v ^ (kOnes * '"'), 1) | below(v ^ (kOnes * '\\'), 1) | below(v, 0x20);
    if (stops != 0) return p + (std::countr_zero(stops) >> 3);
    p += 8;
  }
  while (p != end && !kJsonStringStops[static_cast<unsigned char>(*p)]) ++p;
  return p;
}

class JsonReader {
 public:
  // Reads text held in memory, which must outlive the reader.
  explicit JsonReader(std::string_view text);
  // Reads the file from its current position to its end.
  explicit JsonReader(SequentialFile& file);
  // As above, in the buffer of an earlier reader (see TakeBuffer), so that
  // one who reads many pieces of a file one after another takes the memory
  // once.
  JsonReader(SequentialFile& file, std::vector<char> buffer);
  // The buffer for a later reader; this one cannot go on.
  std::vector<char> TakeBuffer() {
    data_ = nullptr;
    end_ = pos_ = 0;
    ended_ = true;
    return std::move(storage_);
  }

  // Skips white space and consumes c when it comes next.
  bool Consume(char c) {
    // Export writes no white space inside a record: the next character is
    // nearly always the one expected, and in the buffer.
    if (pos_ < end_ && data_[pos_] == c) {
      ++pos_;
      return true;
    }
    return ConsumeAfterSpace(c);
  }
  // As Consume, but an error naming what was expected when c does not come.
  Status Expect(char c, std::string_view expected) {
    if (Consume(c)) return Status::Ok();
    return ErrorHere("expected " + std::string(expected));
  }
  // Skips white space and consumes `null` when it comes next.
  bool ConsumeNull();

  // A string. The view is valid until the next call on the reader (it points
  // into the reader's buffer, or into *scratch when the string has escapes).
  Status ReadString(std::string_view* value, std::string* scratch);
  // A string, copied.
  Status ReadString(std::string* value);
  // A number that is a whole number from 0 to limit, written without
  // fraction or exponent.
  Status ReadWholeNumber(std::uint64_t limit, std::uint64_t* value);

  // Reads an object, calling member(key) for each member with the reader at
  // its value; member must read the value whole. The key is valid until
  // member returns (not in the members of a nested object).
  template <typename Member>
  Status ReadObject(Member&& member);
  // Reads an array, calling element(index) for each element.
  template <typename Element>
  Status ReadArray(Element&& element);

  // The unread text in the buffer, at least n bytes of it unless the input
  // ends first, for a caller that reads a form it expects straight from the
  // buffer (and else falls back on the functions above); Skip(n) then
  // consumes what it took. The view is valid until the next call.
  std::string_view Peek(std::size_t n) {
    Ensure(n);
    return std::string_view(data_ + pos_, end_ - pos_);
  }
  void Skip(std::size_t n) { pos_ += n; }

  // Where the reader is: the number of bytes of the input before it.
  std::uint64_t Offset() const { return offset_ + pos_; }

  // A place in the input with its line, as errors name it.
  struct Place {
    std::uint64_t offset = 0;
    std::uint64_t line = 1;        // counted from 1
    std::uint64_t line_start = 0;  // the offset where that line starts
  };
  Place Here() const;
  // Goes on at `place`, at or after the reader's place, which another reader
  // has read (and counted its lines) for this one. When the file cannot be
  // read on to it, the reader ends there with the file's error.
  void JumpTo(const Place& place);

  // Only white space may follow.
  Status ExpectEnd();

  // An error at the current place: "line 3, column 14: <message>"; or the
  // file's read error, when reading it failed.
  Status ErrorHere(std::string_view message) const;

 private:
  void SkipSpace();
  bool ConsumeAfterSpace(char c);
  // Makes more bytes available after end_, dropping those before `keep`
  // (which then moves to *moved_by bytes lower). False at the end of the
  // input, or when reading failed.
  bool More(std::size_t keep, std::size_t* moved_by);
  // At least n bytes from pos_ on, unless the input ends first.
  bool Ensure(std::size_t n);
  Status ReadEscapedString(std::string_view* value, std::string* scratch);
  bool ReadHex4(std::uint32_t* value);

  SequentialFile* file_ = nullptr;
  std::vector<char> storage_;  // the buffer when reading a file
  const char* data_ = nullptr;
  std::size_t end_ = 0;
  std::size_t pos_ = 0;
  bool ended_ = false;
  Status read_error_;
  // Where data_[0] is in the whole input, and the lines before it.
  std::uint64_t offset_ = 0;
  std::uint64_t line_ = 1;
  std::uint64_t line_start_ = 0;
  std::string key_;
};

template <typename Member>
Status JsonReader::ReadObject(Member&& member) {
  DBE_RETURN_IF_ERROR(Expect('{', "an object"));
  if (Consume('}')) return Status::Ok();
  do {
    SkipSpace();
    if (pos_ >= end_ || data_[pos_] != '"') return ErrorHere("expected a member name");
    // Keys are short; a copy outlives the buffer's next move.
    DBE_RETURN_IF_ERROR(ReadString(&key_));
    DBE_RETURN_IF_ERROR(Expect(':', "\":\""));
    DBE_RETURN_IF_ERROR(member(std::string_view(key_)));
  } while (Consume(','));
  return Expect('}', "\",\" or \"}\"");
}

template <typename Element>
Status JsonReader::ReadArray(Element&& element) {
  DBE_RETURN_IF_ERROR(Expect('[', "an array"));
  if (Consume(']')) return Status::Ok();
  std::size_t index = 0;
  do {
    DBE_RETURN_IF_ERROR(element(index++));
  } while (Consume(','));
  return Expect(']', "\",\" or \"]\"");
}

}  // namespace dbe
