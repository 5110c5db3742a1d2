/*
 * Builds messages and renders them as text. A null sentence_ marks a plain text; otherwise the
 * sentence is filled from the parts. English and Translated share FillMessageParts and pass it a
 * callback that renders inner messages the same way, so nesting is handled by recursion. Only the
 * pointer to a template's text is kept, so that text must outlive the message.
 */
#include "platform/message.h"

#include <utility>

namespace dbe {

MessagePart::MessagePart(std::string_view name, std::string value)
    : name_(name), value_(std::move(value)) {}

MessagePart::MessagePart(std::string_view name, std::string_view value)
    : name_(name), value_(value) {}

// Building a std::string from a null pointer is undefined, so null becomes an empty value.
MessagePart::MessagePart(std::string_view name, const char* value)
    : name_(name), value_(value == nullptr ? "" : value) {}

// Copies of the part share this one const message, so it is never changed in place.
MessagePart::MessagePart(std::string_view name, Message inner)
    : name_(name), inner_(std::make_shared<const Message>(std::move(inner))) {}

Message::Message(MessageTemplate sentence, std::initializer_list<MessagePart> parts)
    : sentence_(sentence.Text), parts_(parts) {}

Message::Message(MessageTemplate sentence, std::vector<MessagePart> parts)
    : sentence_(sentence.Text), parts_(std::move(parts)) {}

Message Message::Plain(std::string text) {
  Message message;
  message.plain_ = std::move(text);
  return message;
}

// "{file}: not a file" with file = "db.dat" gives "db.dat: not a file". Inserted values are not
// scanned again, so braces in a file name stay as they are. Of two parts with one name, the first
// is used.
std::string FillMessageParts(std::string_view text, const std::vector<MessagePart>& parts,
                             const std::function<std::string(const Message&)>& inner) {
  std::string filled;
  filled.reserve(text.size() + 32);
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t open = text.find('{', at);
    if (open == std::string_view::npos) break;
    std::size_t close = text.find('}', open + 1);
    if (close == std::string_view::npos) break;
    filled.append(text, at, open - at);
    std::string_view name = text.substr(open + 1, close - open - 1);
    const MessagePart* found = nullptr;
    for (const MessagePart& part : parts) {
      if (part.Name() == name) {
        found = &part;
        break;
      }
    }
    if (found == nullptr) {
      filled.append(text, open, close + 1 - open);
    } else if (found->Inner() != nullptr) {
      filled += inner(*found->Inner());
    } else {
      filled += found->Value();
    }
    at = close + 1;
  }
  // Copies what follows the last closed brace pair, including an opening brace that is never
  // closed.
  filled.append(text, at);
  return filled;
}

std::string Message::English() const {
  if (sentence_ == nullptr) return plain_;
  return FillMessageParts(sentence_, parts_, [](const Message& inner) { return inner.English(); });
}

std::optional<std::string> Message::Translated(const Translate& translate) const {
  if (sentence_ == nullptr) {
    // An empty text reads the same in every language.
    if (plain_.empty()) return std::string();
    return std::nullopt;
  }
  std::optional<std::string> text = translate(sentence_);
  if (!text) return std::nullopt;
  bool whole = true;
  // The callback cannot stop the filling, so it notes a missing translation in `whole`, and the
  // half-filled text is dropped afterwards.
  std::string filled = FillMessageParts(*text, parts_, [&](const Message& inner) {
    std::optional<std::string> part = inner.Translated(translate);
    if (!part) {
      whole = false;
      return std::string();
    }
    return *part;
  });
  if (!whole) return std::nullopt;
  return filled;
}

// Works on a copy and rebuilds inner messages, which may be shared. Only a whole value matches:
// "db.dat" leaves "db.dat.bak" alone.
Message Message::WithValueShown(std::string_view from, std::string_view to) const {
  Message shown = *this;
  for (MessagePart& part : shown.parts_) {
    if (part.Inner() != nullptr) {
      part = MessagePart(part.Name(), part.Inner()->WithValueShown(from, to));
    } else if (part.Value() == from) {
      part = MessagePart(part.Name(), std::string(to));
    }
  }
  return shown;
}

}  // namespace dbe
