/*
 * Works through Windows-1251 text in rounds: the run before the next control byte goes through the
 * codec, then that one byte is appended as an escape.
 */
#include "platform/printable_text.h"

#include <algorithm>
#include <span>

#include "platform/cp1251.h"
#include "platform/hex.h"

namespace dbe {

void AppendPrintableCp1251(std::string_view cp1251, std::string* utf8) {
  const auto is_control = [](char c) { return IsControlByte(static_cast<unsigned char>(c)); };
  // Most texts hold none: they go through the codec whole.
  while (!cp1251.empty()) {
    const auto control = std::find_if(cp1251.begin(), cp1251.end(), is_control);
    const std::size_t plain = static_cast<std::size_t>(control - cp1251.begin());
    AppendCp1251AsUtf8(cp1251.substr(0, plain), utf8);
    if (control == cp1251.end()) return;
    const auto byte = static_cast<unsigned char>(*control);
    switch (byte) {
      case '\n':
        *utf8 += "\\n";
        break;
      case '\r':
        *utf8 += "\\r";
        break;
      case '\t':
        *utf8 += "\\t";
        break;
      default:
        *utf8 += "\\x";
        AppendHex(std::span(&byte, 1), utf8);
    }
    // Drops the run and the escaped byte, so each round shortens the text: "ab", tab, "c" takes
    // two rounds, the second returning after "c".
    cp1251.remove_prefix(plain + 1);
  }
}

}  // namespace dbe
