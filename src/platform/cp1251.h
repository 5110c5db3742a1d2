// The program's one crossing between the data base's Windows-1251 bytes and
// UTF-8: of the terminal, of command-line arguments, of exported files and of
// messages. The window's widgets convert through this codec too
// (ui/cp1251_text.h), so one table decides every byte.
//
// The conversion is table-based and exact in both directions for all 256
// bytes. Windows-1251 leaves 0x98 unassigned; it is taken as U+0098 (the C1
// control of the same number), so that a byte string read from a file always
// comes back byte for byte.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/status.h"

namespace dbe {

// The characters of the bytes 0x80 to 0xFF. 0x98 has none in the code page
// and stands for U+0098, so that the table is one to one.
inline constexpr std::array<char16_t, 128> kCp1251UpperHalf = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021,  // 0x80
    0x20AC, 0x2030, 0x0409, 0x2039, 0x040A, 0x040C, 0x040B, 0x040F,  // 0x88
    0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 0x90
    0x0098, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F,  // 0x98
    0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7,  // 0xA0
    0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407,  // 0xA8
    0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7,  // 0xB0
    0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457,  // 0xB8
    0x0410, 0x0411, 0x0412, 0x0413, 0x0414, 0x0415, 0x0416, 0x0417,  // 0xC0
    0x0418, 0x0419, 0x041A, 0x041B, 0x041C, 0x041D, 0x041E, 0x041F,  // 0xC8
    0x0420, 0x0421, 0x0422, 0x0423, 0x0424, 0x0425, 0x0426, 0x0427,  // 0xD0
    0x0428, 0x0429, 0x042A, 0x042B, 0x042C, 0x042D, 0x042E, 0x042F,  // 0xD8
    0x0430, 0x0431, 0x0432, 0x0433, 0x0434, 0x0435, 0x0436, 0x0437,  // 0xE0
    0x0438, 0x0439, 0x043A, 0x043B, 0x043C, 0x043D, 0x043E, 0x043F,  // 0xE8
    0x0440, 0x0441, 0x0442, 0x0443, 0x0444, 0x0445, 0x0446, 0x0447,  // 0xF0
    0x0448, 0x0449, 0x044A, 0x044B, 0x044C, 0x044D, 0x044E, 0x044F,  // 0xF8
};

// The lower-case letter of a Windows-1251 byte (Latin, Cyrillic, and the
// other Cyrillic letters of the upper half such as Ё, Ђ, Ї), or the byte
// itself: for comparing texts with letter case ignored.
std::uint8_t Cp1251Lower(std::uint8_t byte);

// Appends the UTF-8 form of the Windows-1251 bytes.
void AppendCp1251AsUtf8(std::string_view cp1251, std::string* utf8);

// Whether the Windows-1251 text, in UTF-8, is exactly utf8 (without
// building the conversion).
bool SameText(std::string_view cp1251, std::string_view utf8);

// Whether utf8 starts with the Windows-1251 text in UTF-8; *length is then
// how many of its bytes that takes.
bool StartsWithText(std::string_view utf8, std::string_view cp1251, std::size_t* length);

inline std::string Cp1251ToUtf8(std::string_view cp1251) {
  std::string utf8;
  AppendCp1251AsUtf8(cp1251, &utf8);
  return utf8;
}

// Converts UTF-8 text into out, which has room for utf8.size() bytes (no
// more are ever needed), and returns how many bytes it wrote; kNotCp1251 when
// the text is not valid UTF-8 or holds a character the code page has no byte
// for (AppendUtf8AsCp1251 says which).
inline constexpr std::size_t kNotCp1251 = static_cast<std::size_t>(-1);
std::size_t ConvertUtf8ToCp1251(std::string_view utf8, std::uint8_t* out);

// Appends the Windows-1251 bytes of UTF-8 text. Text that is not valid UTF-8,
// or that holds a character the code page has no byte for, is an error that
// quotes the text; *cp1251 is then left as it was.
Status AppendUtf8AsCp1251(std::string_view utf8, std::string* cp1251);
Status AppendUtf8AsCp1251(std::string_view utf8, std::vector<std::uint8_t>* cp1251);

inline Status Utf8ToCp1251(std::string_view utf8, std::string* cp1251) {
  cp1251->clear();
  return AppendUtf8AsCp1251(utf8, cp1251);
}

// The Windows-1251 bytes of a text the program itself writes in UTF-8 (a
// literal of its own, such as a message or a demo name): such a text always
// fits the code page, so one that does not is a fault of the program, which
// then stops here.
std::string Utf8ToCp1251(std::string_view utf8);

// True when the bytes are valid UTF-8 throughout.
bool IsValidUtf8(std::string_view text);

}  // namespace dbe
