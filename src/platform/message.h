// What the core tells a person: a sentence of its catalogue
// (message_catalogue.h), in English, with named parts filled in. A part is a
// value shown as it is in every language (a file, a name, a number, a line)
// or a message of its own, as when a failure says where it happened:
// "{context}: {detail}". The core words every message in English; the window
// translates each template through its translation files and fills in the
// same parts, so a Russian window reads a Russian sentence with the names as
// the data base has them.
#pragma once

#include <concepts>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace dbe {

// One sentence of the catalogue: English, with parts named in braces.
struct MessageTemplate {
  const char* Text;
};

class Message;

// One named part of a message.
class MessagePart {
 public:
  MessagePart(std::string_view name, std::string value);
  MessagePart(std::string_view name, std::string_view value);
  MessagePart(std::string_view name, const char* value);
  template <std::integral Number>
  requires(!std::same_as<Number, char> && !std::same_as<Number, bool>)
      MessagePart(std::string_view name, Number number)
      : MessagePart(name, std::to_string(number)) {}
  MessagePart(std::string_view name, Message inner);

  const std::string& Name() const { return name_; }
  // The value as it is shown in every language; empty for a message part.
  const std::string& Value() const { return value_; }
  // The part's own message, or null for a value.
  const Message* Inner() const { return inner_.get(); }

 private:
  std::string name_;
  std::string value_;
  std::shared_ptr<const Message> inner_;
};

class Message {
 public:
  // Gives a template's text in the chosen language, or nothing where that
  // language has no translation of it.
  using Translate = std::function<std::optional<std::string>(const char* english)>;

  Message() = default;
  Message(MessageTemplate sentence, std::initializer_list<MessagePart> parts = {});
  Message(MessageTemplate sentence, std::vector<MessagePart> parts);

  // A text of no catalogue, shown as it is in every language: what dbtool
  // says of its own (it speaks English only) and what a test makes up. It
  // has no translation, so a window shows a message holding it in English.
  static Message Plain(std::string text);

  bool empty() const { return sentence_ == nullptr && plain_.empty(); }
  // The template, or null for a plain text.
  const char* Sentence() const { return sentence_; }
  const std::vector<MessagePart>& Parts() const { return parts_; }

  // The message in English, its parts filled in.
  std::string English() const;

  // The message in another language: each template of it, its parts'
  // messages included, through `translate`. Nothing when any of them has no
  // translation, so that the caller shows the English one whole rather than
  // a sentence in two languages.
  std::optional<std::string> Translated(const Translate& translate) const;

  // The same message with every value part equal to `from` showing `to`, as
  // when a message made with a file's name is shown with the path a person
  // gave.
  Message WithValueShown(std::string_view from, std::string_view to) const;

 private:
  const char* sentence_ = nullptr;
  std::string plain_;
  std::vector<MessagePart> parts_;
};

// Fills the {name}s of `text` from `parts`, each message part in the form
// `inner` gives it. A name no part has stays as it stands, braces and all.
std::string FillMessageParts(std::string_view text, const std::vector<MessagePart>& parts,
                             const std::function<std::string(const Message&)>& inner);

}  // namespace dbe
