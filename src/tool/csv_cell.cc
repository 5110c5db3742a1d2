#include "tool/csv_cell.h"

#include <cstdint>
#include <cstring>

namespace dbe {

namespace {

// Eight bytes at a time: the bytes of a word equal to `byte`, each as its
// high bit (exactly those, with no carry between bytes).
constexpr std::uint64_t kOnes = 0x0101010101010101u;
constexpr std::uint64_t kLows = 0x7F7F7F7F7F7F7F7Fu;

std::uint64_t BytesEqual(std::uint64_t word, char byte) {
  const std::uint64_t x = word ^ (kOnes * static_cast<unsigned char>(byte));
  return ~(((x & kLows) + kLows) | x | kLows);
}

// Besides the separator, the bytes that put a cell in quotes.
constexpr char kQuotedBytes[] = {'"', '\r', '\n'};

bool IsSpecial(char c, char separator) {
  return c == separator || c == kQuotedBytes[0] || c == kQuotedBytes[1] || c == kQuotedBytes[2];
}

}  // namespace

bool CsvCellNeedsQuotes(std::string_view utf8, char separator) {
  std::size_t i = 0;
  for (; i + 8 <= utf8.size(); i += 8) {
    std::uint64_t word;
    std::memcpy(&word, utf8.data() + i, 8);
    if ((BytesEqual(word, separator) | BytesEqual(word, kQuotedBytes[0]) |
         BytesEqual(word, kQuotedBytes[1]) | BytesEqual(word, kQuotedBytes[2])) != 0) {
      return true;
    }
  }
  for (; i < utf8.size(); ++i) {
    if (IsSpecial(utf8[i], separator)) return true;
  }
  return false;
}

void AppendCsvCell(std::string_view utf8, char separator, std::string* out) {
  if (!CsvCellNeedsQuotes(utf8, separator)) {
    out->append(utf8);
    return;
  }
  out->push_back('"');
  for (const char c : utf8) {
    if (c == '"') out->push_back('"');
    out->push_back(c);
  }
  out->push_back('"');
}

bool CsvJoinedCellsNeedNoQuotes(std::string_view row) {
  for (const char c : kQuotedBytes) {
    if (std::memchr(row.data(), c, row.size()) != nullptr) return false;
  }
  return true;
}

}  // namespace dbe
