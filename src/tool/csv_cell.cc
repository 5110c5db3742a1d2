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

// The sum of the eight bytes of a word.
std::size_t LaneSum(std::uint64_t lanes) {
  std::size_t sum = 0;
  for (int k = 0; k < 8; ++k) sum += (lanes >> (8 * k)) & 0xFF;
  return sum;
}

bool IsSpecial(char c, char separator) {
  return c == separator || c == '"' || c == '\r' || c == '\n';
}

}  // namespace

bool CsvCellNeedsQuotes(std::string_view utf8, char separator) {
  std::size_t i = 0;
  for (; i + 8 <= utf8.size(); i += 8) {
    std::uint64_t word;
    std::memcpy(&word, utf8.data() + i, 8);
    if ((BytesEqual(word, separator) | BytesEqual(word, '"') | BytesEqual(word, '\r') |
         BytesEqual(word, '\n')) != 0) {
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

bool CsvRowNeedsNoQuotes(std::string_view row, char separator, std::size_t cells) {
  std::size_t separators = 0;
  std::uint64_t others = 0;
  // The separators of up to 255 words counted in the eight bytes of one
  // word (one count a byte), then summed.
  std::uint64_t lanes = 0;
  std::size_t in_lanes = 0;
  std::size_t i = 0;
  for (; i + 8 <= row.size(); i += 8) {
    std::uint64_t word;
    std::memcpy(&word, row.data() + i, 8);
    lanes += BytesEqual(word, separator) >> 7;
    others |= BytesEqual(word, '"') | BytesEqual(word, '\r') | BytesEqual(word, '\n');
    if (++in_lanes == 255) {
      separators += LaneSum(lanes);
      lanes = 0;
      in_lanes = 0;
    }
  }
  separators += LaneSum(lanes);
  for (; i < row.size(); ++i) {
    separators += row[i] == separator;
    others |= IsSpecial(row[i], separator) && row[i] != separator;
  }
  return others == 0 && separators + 1 == cells;
}

}  // namespace dbe
