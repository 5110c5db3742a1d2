// Every sentence the core can say, in English, with its parts named in
// braces (see message.h). A sentence is made with its parts where the failure
// is found: Message(CoreMessage::kNotAFile, {{"file", name}}).
//
// The window's translation files are made from this file: after a sentence is
// added or changed, run `cmake --build build --target update_translations`
// and translate the new entries of translations/core_messages_ru.ts. A
// sentence without a translation is shown in English, whole.
//
// Part names tell translators what fills them: {file} a file or folder as the
// user gave it, {record} a record's number, {name} an object's or a field's
// name (quoted), {number}/{count}/{size} numbers, {detail} the message of the
// failure beneath, {context} what was being done.
#pragma once

#include "platform/message.h"

// The marks lupdate reads (they stand for QT_TR_NOOP and Q_DECLARE_TR_FUNCTIONS
// there; see src/ui/CMakeLists.txt). The core needs no Qt for them.
#define DBE_MESSAGE(text) \
  ::dbe::MessageTemplate { text }
#define DBE_MESSAGE_CONTEXT(name)

namespace dbe {

struct CoreMessage {
  DBE_MESSAGE_CONTEXT(CoreMessage)

  // ---- Any part of the core ----
  //: What was being done, then why it failed.
  static constexpr MessageTemplate kWithin = DBE_MESSAGE("{context}: {detail}");

  // ---- Files, folders and the system (src/platform) ----
  static constexpr MessageTemplate kNotAFile = DBE_MESSAGE("{file}: not a file");

  // ---- The data-base files (src/db) ----

  // ---- Rollbacks (src/rollback) ----

  // ---- Objects, values, conditions and names (src/catalogue) ----

  // ---- The editing session, saving and undo (src/catalogue) ----

  // ---- Differences and patches (src/catalogue) ----
};

}  // namespace dbe
