#include "platform/quoted_text.h"

#include "platform/cp1251.h"
#include "platform/message_catalogue.h"
#include "platform/printable_text.h"

namespace dbe {
namespace {

bool IsContinuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// The largest n no greater than `at` where a character starts.
std::size_t CharacterStartAtOrBefore(std::string_view text, std::size_t at) {
  while (at > 0 && at < text.size() && IsContinuationByte(text[at])) --at;
  return at;
}

}  // namespace

std::string Quoted(std::string_view utf8) {
  const MessagePart part = QuotedPart("text", utf8);
  return part.Inner() != nullptr ? part.Inner()->English() : part.Value();
}

MessagePart QuotedPart(std::string_view name, std::string_view utf8) {
  if (utf8.size() <= kMaxQuotedBytes) return MessagePart(name, "\"" + std::string(utf8) + "\"");
  const std::size_t kept = CharacterStartAtOrBefore(utf8, kMaxQuotedBytes);
  return MessagePart(name, Message(CoreMessage::kQuotedStart,
                                   {{"text", utf8.substr(0, kept)}, {"size", utf8.size()}}));
}

// A name in a message is one line too: the message is one line of a
// terminal or of a finding.
std::string QuotedCp1251(std::string_view cp1251) { return Quoted(PrintableCp1251(cp1251)); }

MessagePart QuotedCp1251Part(std::string_view name, std::string_view cp1251) {
  return QuotedPart(name, PrintableCp1251(cp1251));
}

std::string ClippedForMessage(std::string_view cp1251) {
  if (cp1251.size() <= kMaxQuotedBytes) return Cp1251ToUtf8(cp1251);
  return Cp1251ToUtf8(cp1251.substr(0, kMaxQuotedBytes)) + "...";
}

std::string BoundedMessage(std::string_view utf8) {
  if (utf8.size() <= kMaxMessageBytes) return std::string(utf8);
  // The start names what failed, the end usually why.
  const std::size_t head = CharacterStartAtOrBefore(utf8, kMaxMessageBytes * 3 / 5);
  const std::size_t tail = CharacterStartAtOrBefore(utf8, utf8.size() - kMaxMessageBytes / 3);
  return std::string(utf8.substr(0, head)) + " ... (" + std::to_string(tail - head) +
         " bytes left out) ... " + std::string(utf8.substr(tail));
}

}  // namespace dbe
