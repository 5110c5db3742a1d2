// Names and texts of the data base as a terminal shows them: one name or one
// value is always one line, whatever bytes it holds, so that no text of a
// file can make the output of a command look like more objects, other lines
// or another command's. Output is UTF-8.
#pragma once

#include <string>
#include <string_view>

namespace dbe {

// A byte that a new name may not hold and that printing escapes: 0x00 to
// 0x1F and 0x7F.
inline bool IsControlByte(unsigned char byte) { return byte < 0x20 || byte == 0x7F; }

// Appends the Windows-1251 bytes in UTF-8, with each control byte as an
// escape: "\n", "\r", "\t", otherwise "\x" and two hex digits ("\x01").
void AppendPrintableCp1251(std::string_view cp1251, std::string* utf8);

inline std::string PrintableCp1251(std::string_view cp1251) {
  std::string utf8;
  AppendPrintableCp1251(cp1251, &utf8);
  return utf8;
}

}  // namespace dbe
