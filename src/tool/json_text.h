// Text as JSON writes it, for the JSON Lines files dbtool writes (the export,
// the patch).
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace dbe {

// Appends UTF-8 text as a JSON string: the quote, the backslash and the
// control characters escaped, everything else as it is.
void AppendJsonString(std::string_view utf8, std::string& out);

// Appends the bytes as a JSON string of hex digits.
void AppendHexString(std::span<const std::uint8_t> bytes, std::string& out);

}  // namespace dbe
