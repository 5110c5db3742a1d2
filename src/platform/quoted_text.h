// Texts that come from files and arguments, as error messages show them: a
// name, a value or a line can be megabytes long, and a message must still
// fit on a screen and say what is wrong.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace dbe {

// The most bytes of a quoted text that a message shows.
inline constexpr std::size_t kMaxQuotedBytes = 200;
// The most bytes of a whole message.
inline constexpr std::size_t kMaxMessageBytes = 1000;

// The UTF-8 text in double quotes; a text longer than kMaxQuotedBytes is cut
// at a character's start and followed by how long it is.
std::string Quoted(std::string_view utf8);

// The bytes of a file as a message may quote them, not yet converted (a
// line of Options.ini): cut after kMaxQuotedBytes bytes, with "..." where it
// was cut.
std::string ClippedForMessage(std::string_view text);

// The message, or, when it is longer than kMaxMessageBytes (it quotes a
// long text of its own), its start and its end around a note of what was
// left out. Characters are never cut in two.
std::string BoundedMessage(std::string_view utf8);

}  // namespace dbe
