/*
 * Appends JSON string literals, made from text or from bytes as hex digits, to a string whose
 * earlier content stays.
 */
#include "tool/json_text.h"

#include "platform/hex.h"

namespace dbe {

void AppendJsonString(std::string_view utf8, std::string& out) {
  static constexpr char kHex[] = "0123456789abcdef";
  out += '"';
  std::size_t plain = 0;  // the start of the run not yet appended
  for (std::size_t i = 0; i < utf8.size(); ++i) {
    const auto c = static_cast<unsigned char>(utf8[i]);
    // Bytes of 0x80 and above count as plain, so UTF-8 sequences are copied whole within a run.
    if (c >= 0x20 && c != '"' && c != '\\') continue;
    out.append(utf8, plain, i - plain);
    plain = i + 1;
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      default:
        out += "\\u00";
        out += kHex[c >> 4];
        out += kHex[c & 0xF];
    }
  }
  out.append(utf8, plain);
  out += '"';
}

void AppendHexString(std::span<const std::uint8_t> bytes, std::string& out) {
  out += '"';
  AppendHex(bytes, &out);
  out += '"';
}

}  // namespace dbe
