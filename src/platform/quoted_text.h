// Texts that come from files and arguments, as error messages show them: a
// name, a value or a line can be megabytes long, and a message must still
// fit on a screen and say what is wrong. Messages are UTF-8, so the
// Windows-1251 bytes of a data-base name or a file's line are converted here.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/message.h"

namespace dbe {

// The most bytes of a quoted text that a message shows.
inline constexpr std::size_t kMaxQuotedBytes = 200;
// The most bytes of a whole message.
inline constexpr std::size_t kMaxMessageBytes = 1000;

// The UTF-8 text in double quotes; a text longer than kMaxQuotedBytes is cut
// at a character's start and followed by how long it is.
std::string Quoted(std::string_view utf8);

// The same as a part of a message: the quoted text as a value, or, for a
// text that was cut, a message of its own that tells its length in the
// window's language.
MessagePart QuotedPart(std::string_view name, std::string_view utf8);

// The Windows-1251 bytes (an object's or a field's name, a text of the
// game) in UTF-8, control characters escaped (see printable_text.h), quoted
// as Quoted does.
std::string QuotedCp1251(std::string_view cp1251);
MessagePart QuotedCp1251Part(std::string_view name, std::string_view cp1251);

// The Windows-1251 bytes of a file's line as a message shows them (a line
// of Options.ini): cut after kMaxQuotedBytes bytes, with "..." where it was
// cut, and in UTF-8.
std::string ClippedForMessage(std::string_view cp1251);

// The message, or, when it is longer than kMaxMessageBytes (it quotes a
// long text of its own), its start and its end around a note of what was
// left out. Characters are never cut in two.
std::string BoundedMessage(std::string_view utf8);

}  // namespace dbe
