#include "platform/cp1251.h"

#include <array>
#include <bit>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/message_catalogue.h"
#include "platform/quoted_text.h"

namespace dbe {
namespace {

// Every character of the upper half lies below this.
constexpr char32_t kReverseLimit = 0x2123;

// The UTF-8 bytes of each byte of the upper half, 2 or 3 of them.
struct Utf8Bytes {
  std::uint8_t size;
  char bytes[3];
};

constexpr std::array<Utf8Bytes, 128> MakeForwardTable() {
  std::array<Utf8Bytes, 128> table{};
  for (std::size_t i = 0; i < 128; ++i) {
    const char32_t c = kCp1251UpperHalf[i];
    if (c < 0x800) {
      table[i] = {2, {static_cast<char>(0xC0 | (c >> 6)), static_cast<char>(0x80 | (c & 0x3F)), 0}};
    } else {
      table[i] = {3,
                  {static_cast<char>(0xE0 | (c >> 12)), static_cast<char>(0x80 | ((c >> 6) & 0x3F)),
                   static_cast<char>(0x80 | (c & 0x3F))}};
    }
  }
  return table;
}

// Code point -> byte for the upper half; 0 where the code page has none.
constexpr std::array<std::uint8_t, kReverseLimit> MakeReverseTable() {
  std::array<std::uint8_t, kReverseLimit> table{};
  for (std::size_t i = 0; i < 128; ++i)
    table[kCp1251UpperHalf[i]] = static_cast<std::uint8_t>(0x80 + i);
  return table;
}

// Byte -> byte of its lower-case letter: a capital's character has its small
// letter at +0x20 (Latin, Cyrillic А..Я), +0x50 (Cyrillic Ѐ..Џ) or +1 (Ґ);
// the byte of that character, where the code page has it.
constexpr std::array<std::uint8_t, 256> MakeLowerTable() {
  std::array<std::uint8_t, 256> table{};
  auto character = [](std::size_t b) -> char32_t {
    return b < 0x80 ? static_cast<char32_t>(b) : kCp1251UpperHalf[b - 0x80];
  };
  for (std::size_t b = 0; b < 256; ++b) {
    table[b] = static_cast<std::uint8_t>(b);
    const char32_t c = character(b);
    char32_t lower = c;
    if ((c >= U'A' && c <= U'Z') || (c >= 0x0410 && c <= 0x042F)) lower = c + 0x20;
    if (c >= 0x0400 && c <= 0x040F) lower = c + 0x50;
    if (c == 0x0490) lower = 0x0491;  // Ґ, the one capital of the extended Cyrillic here
    if (lower == c) continue;
    for (std::size_t other = 0; other < 256; ++other) {
      if (character(other) == lower) table[b] = static_cast<std::uint8_t>(other);
    }
  }
  return table;
}

constexpr std::array<Utf8Bytes, 128> kForward = MakeForwardTable();
constexpr std::array<std::uint8_t, 256> kLower = MakeLowerTable();
constexpr std::array<std::uint8_t, kReverseLimit> kReverse = MakeReverseTable();

Status NotUtf8(std::size_t at) {
  return Status::BadArgument(Message(CoreMessage::kNotUtf8, {{"number", at}}));
}

// Reads one UTF-8 sequence at text[*i] (a lead byte of 0x80 or more); moves
// *i past it. False for a malformed, overlong or surrogate sequence.
bool DecodeSequence(std::string_view text, std::size_t* i, char32_t* c) {
  const auto byte = [&](std::size_t k) { return static_cast<std::uint8_t>(text[k]); };
  const std::uint8_t lead = byte(*i);
  std::size_t length = 0;
  char32_t value = 0;
  char32_t least = 0;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2, value = lead & 0x1F, least = 0x80;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3, value = lead & 0x0F, least = 0x800;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4, value = lead & 0x07, least = 0x10000;
  } else {
    return false;
  }
  if (text.size() - *i < length) return false;
  for (std::size_t k = 1; k < length; ++k) {
    const std::uint8_t next = byte(*i + k);
    if ((next & 0xC0) != 0x80) return false;
    value = (value << 6) | (next & 0x3F);
  }
  if (value < least || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return false;
  *i += length;
  *c = value;
  return true;
}

}  // namespace

std::uint8_t Cp1251Lower(std::uint8_t byte) { return kLower[byte]; }

void AppendCp1251AsUtf8(std::string_view cp1251, std::string* utf8) {
  // The size first, so that the bytes go in place, and a text of the lower
  // half (every number) goes as it is.
  std::size_t size = 0;
  for (const char ch : cp1251) {
    const auto b = static_cast<std::uint8_t>(ch);
    size += b < 0x80 ? 1 : kForward[b - 0x80].size;
  }
  if (size == cp1251.size()) {
    utf8->append(cp1251);
    return;
  }
  const std::size_t at = utf8->size();
  utf8->resize(at + size);
  char* out = utf8->data() + at;
  for (const char ch : cp1251) {
    const auto b = static_cast<std::uint8_t>(ch);
    if (b < 0x80) {
      *out++ = ch;
      continue;
    }
    const Utf8Bytes& u = kForward[b - 0x80];
    out[0] = u.bytes[0];
    out[1] = u.bytes[1];
    if (u.size == 3) out[2] = u.bytes[2];
    out += u.size;
  }
}

bool SameText(std::string_view cp1251, std::string_view utf8) {
  std::size_t length = 0;
  return StartsWithText(utf8, cp1251, &length) && length == utf8.size();
}

bool StartsWithText(std::string_view utf8, std::string_view cp1251, std::size_t* length) {
  std::size_t at = 0;
  for (std::size_t i = 0; i < cp1251.size(); ++i) {
    // Bytes of the lower half are the same in both: up to eight of them at
    // a time, those before the first byte of the upper half.
    if (std::endian::native == std::endian::little && cp1251.size() - i >= 8 &&
        utf8.size() - at >= 8) {
      std::uint64_t word, other;
      std::memcpy(&word, cp1251.data() + i, 8);
      std::memcpy(&other, utf8.data() + at, 8);
      const std::uint64_t upper = word & 0x8080808080808080u;
      const int lower = upper == 0 ? 8 : std::countr_zero(upper) / 8;
      if (lower > 0) {
        const std::uint64_t mask =
            lower == 8 ? ~std::uint64_t{0} : (std::uint64_t{1} << (8 * lower)) - 1;
        if (((word ^ other) & mask) != 0) return false;
        at += static_cast<std::size_t>(lower);
        i += static_cast<std::size_t>(lower) - 1;
        continue;
      }
    }
    const char ch = cp1251[i];
    const auto b = static_cast<std::uint8_t>(ch);
    if (b < 0x80) {
      if (at == utf8.size() || utf8[at] != ch) return false;
      ++at;
      continue;
    }
    const Utf8Bytes& u = kForward[b - 0x80];
    if (utf8.size() - at < u.size) return false;
    // The first two bytes at once: every character of the upper half has them.
    std::uint16_t got, want;
    std::memcpy(&got, utf8.data() + at, 2);
    std::memcpy(&want, u.bytes, 2);
    if (got != want || (u.size == 3 && utf8[at + 2] != u.bytes[2])) return false;
    at += u.size;
  }
  *length = at;
  return true;
}

bool IsValidUtf8(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size()) {
    if (static_cast<std::uint8_t>(text[i]) < 0x80) {
      ++i;
      continue;
    }
    char32_t c = 0;
    if (!DecodeSequence(text, &i, &c)) return false;
  }
  return true;
}

namespace {

// The error for text that ConvertUtf8ToCp1251 refused: where it is not UTF-8,
// or which character has no byte.
Status Utf8ToCp1251Error(std::string_view utf8) {
  std::size_t i = 0;
  while (i < utf8.size()) {
    if (static_cast<std::uint8_t>(utf8[i]) < 0x80) {
      ++i;
      continue;
    }
    char32_t c = 0;
    const std::size_t at = i;
    if (!DecodeSequence(utf8, &i, &c)) return NotUtf8(at);
    if (c >= kReverseLimit || kReverse[c] == 0) {
      char code[16];
      std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(c));
      return Status::BadArgument(Message(
          CoreMessage::kNoCp1251Character,
          {QuotedPart("text", utf8), {"character", utf8.substr(at, i - at)}, {"code", code}}));
    }
  }
  return Status::BadArgument(Message(CoreMessage::kNotCp1251, {QuotedPart("text", utf8)}));
}

}  // namespace

namespace {

// The letters of the Russian alphabet by the two bytes of their UTF-8 less
// 0xD090: D0 90..D0 BF (U+0410..U+043F) come to 0x00..0x2F and D1 80..D1 8F
// (U+0440..U+044F) to 0xF0..0xFF; the code page has them in order from 0xC0.
// 0 for the other values.
constexpr std::array<std::uint8_t, 256> kRussianLetters = [] {
  std::array<std::uint8_t, 256> table{};
  for (unsigned i = 0; i < 0x30; ++i) table[i] = static_cast<std::uint8_t>(0xC0 + i);
  for (unsigned i = 0xF0; i < 0x100; ++i) table[i] = static_cast<std::uint8_t>(i);
  return table;
}();

// The conversion: a byte for each character, Russian letters through a
// table of their two UTF-8 bytes, any other character through the reverse
// table.
std::size_t Convert(std::string_view utf8, std::uint8_t* out) {
  std::uint8_t* const start = out;
  const std::size_t n = utf8.size();
  const char* const text = utf8.data();
  std::size_t i = 0;
  while (i < n) {
    const auto b = static_cast<std::uint8_t>(text[i]);
    if (b < 0x80) {
      *out++ = b;
      ++i;
      continue;
    }
    if (i + 1 < n) {
      const unsigned pair = (unsigned{b} << 8 | static_cast<std::uint8_t>(text[i + 1])) - 0xD090u;
      if (pair < kRussianLetters.size() && kRussianLetters[pair] != 0) {
        *out++ = kRussianLetters[pair];
        i += 2;
        continue;
      }
    }
    char32_t c = 0;
    if (!DecodeSequence(utf8, &i, &c)) return kNotCp1251;
    const std::uint8_t mapped = c < kReverseLimit ? kReverse[c] : 0;
    if (mapped == 0) return kNotCp1251;
    *out++ = mapped;
  }
  return static_cast<std::size_t>(out - start);
}

}  // namespace

std::size_t ConvertUtf8ToCp1251(std::string_view utf8, std::uint8_t* out) {
  return Convert(utf8, out);
}

namespace {

template <typename Bytes>
Status AppendUtf8AsCp1251To(std::string_view utf8, Bytes* cp1251) {
  const std::size_t at = cp1251->size();
  cp1251->resize(at + utf8.size());
  const std::size_t written =
      ConvertUtf8ToCp1251(utf8, reinterpret_cast<std::uint8_t*>(cp1251->data() + at));
  if (written == kNotCp1251) {
    cp1251->resize(at);
    return Utf8ToCp1251Error(utf8);
  }
  cp1251->resize(at + written);
  return Status::Ok();
}

}  // namespace

Status AppendUtf8AsCp1251(std::string_view utf8, std::string* cp1251) {
  return AppendUtf8AsCp1251To(utf8, cp1251);
}

Status AppendUtf8AsCp1251(std::string_view utf8, std::vector<std::uint8_t>* cp1251) {
  return AppendUtf8AsCp1251To(utf8, cp1251);
}

std::string Utf8ToCp1251(std::string_view utf8) {
  std::string cp1251;
  if (!Utf8ToCp1251(utf8, &cp1251).ok()) std::abort();
  return cp1251;
}

}  // namespace dbe
