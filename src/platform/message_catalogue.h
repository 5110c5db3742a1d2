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
  //: A copy between two pieces of memory that would not fit; {count}, {from_size} and
  //: {to_size} are numbers of bytes.
  static constexpr MessageTemplate kCannotCopyBytes =
      DBE_MESSAGE("cannot copy {count} bytes from {from_size} bytes into {to_size} bytes");
  static constexpr MessageTemplate kNoDataBaseLoaded = DBE_MESSAGE("no data base is loaded");
  static constexpr MessageTemplate kNoSuchRecord =
      DBE_MESSAGE("there is no record {record}: the data base has {count} objects");
  //: Where a failure is: "db.dat: record 17 "Лазер"".
  static constexpr MessageTemplate kRecordOfFile = DBE_MESSAGE("{file}: record {record} {name}");
  //: Where a failure is: a data-base file alone.
  static constexpr MessageTemplate kInFile = DBE_MESSAGE("{file}");
  //: Where a failure is: the text record (in quest.dat) of the object named {name}.
  static constexpr MessageTemplate kTextRecordOf =
      DBE_MESSAGE("quest.dat: the text record of {name}");
  static constexpr MessageTemplate kNoGameNameField =
      DBE_MESSAGE("the text record {name} has no field for a game name");
  static constexpr MessageTemplate kIndexFull =
      DBE_MESSAGE("the index holds as many records as it can");
  static constexpr MessageTemplate kNameEmpty = DBE_MESSAGE("a name cannot be empty");
  //: {size} is the name's length in bytes, {limit} the most a name holds (32).
  static constexpr MessageTemplate kNameTooLong =
      DBE_MESSAGE("{name} is {size} bytes long in Windows-1251; a name holds at most {limit}");
  //: {character} is the character's code, as "U+001F".
  static constexpr MessageTemplate kNameControlCharacter = DBE_MESSAGE(
      "a name cannot hold the control character {character} (no byte from 00 to 1F, nor 7F)");
  static constexpr MessageTemplate kNameTakenByObject =
      DBE_MESSAGE("the name {name} is taken by record {record}");
  static constexpr MessageTemplate kNameTakenByText =
      DBE_MESSAGE("the name {name} is taken by text record {record}");
  static constexpr MessageTemplate kNoTextRecordForGameName =
      DBE_MESSAGE("record {record} {name} has no text record, so it has no game name");
  static constexpr MessageTemplate kGameNameNul =
      DBE_MESSAGE("a game name cannot hold the character U+0000");
  //: The object's lines in the window no longer match the fields it was shown with.
  static constexpr MessageTemplate kLinesOutOfStep = DBE_MESSAGE(
      "the object's lines ({count}) do not belong to its fields ({fields}): show the object again");
  static constexpr MessageTemplate kNoSuchLine =
      DBE_MESSAGE("there is no line {line}: the object has {count} lines");
  static constexpr MessageTemplate kNoLineToGoBefore =
      DBE_MESSAGE("a line cannot go before line {line}: the object has {count} lines");
  //: {number} is a field's number in the dictionary.
  static constexpr MessageTemplate kNoSuchFieldNumber =
      DBE_MESSAGE("there is no field {number} in the dictionary, which describes {count} fields");
  //: {number} is the dictionary's code of the field's value type.
  static constexpr MessageTemplate kFieldTypeNotWritable =
      DBE_MESSAGE("the field {name} has the value type {number}, of which no value can be written");
  //: A search condition, as "Урон >= 10", that has no operator.
  static constexpr MessageTemplate kNotACondition = DBE_MESSAGE(
      "{condition} is not a condition: FIELD OP VALUE, with OP one of = != < <= > >= ~");
  static constexpr MessageTemplate kConditionBang =
      DBE_MESSAGE("{condition}: \"!\" stands only in \"!=\"");
  static constexpr MessageTemplate kConditionWithoutField =
      DBE_MESSAGE("{condition} names no field before its operator");
  static constexpr MessageTemplate kFieldsOfDifferentTypes = DBE_MESSAGE(
      "the dictionary has fields named {name} of different value types, so a condition cannot "
      "compare them");
  static constexpr MessageTemplate kNoFieldNamed =
      DBE_MESSAGE("the dictionary has no field named {name}");
  static constexpr MessageTemplate kTextsCompareByEquality =
      DBE_MESSAGE("the field {name} holds texts, which compare only by =, != and ~");
  static constexpr MessageTemplate kNotAWholeNumber =
      DBE_MESSAGE("{value} is not a whole number, and the field {name} holds integers");
  //: {number} is the unsigned number of the negative value's bits.
  static constexpr MessageTemplate kNegativeInteger = DBE_MESSAGE(
      "{value} is negative, but the field {name} holds integers that are shown and compared "
      "unsigned, from 0 to 4294967295 ({value} would stand for {number})");
  static constexpr MessageTemplate kNotAFloat =
      DBE_MESSAGE("{value} is not a number, and the field {name} holds floats");
  //: {number} is the dictionary's code of the field's value type.
  static constexpr MessageTemplate kTypeNotComparable =
      DBE_MESSAGE("the field {name} has value type {number}, which has no value form to compare");
  static constexpr MessageTemplate kContainsOnIntegers =
      DBE_MESSAGE("the field {name} holds integers; ~ looks for a part of a text");
  static constexpr MessageTemplate kContainsOnFloats =
      DBE_MESSAGE("the field {name} holds floats; ~ looks for a part of a text");

  // ---- The editing session, saving and undo (src/catalogue) ----
  //: Said after "db.dat: record 17 "Лазер": ".
  static constexpr MessageTemplate kLinesOutOfStepNotWritten = DBE_MESSAGE(
      "its lines ({count}) do not belong to its fields ({fields}); the object was not written");
  //: Said after "db.dat: record 17 "Лазер": ".
  static constexpr MessageTemplate kTextRecordChanged = DBE_MESSAGE(
      "its text record is no longer the one it was shown with; show it again before writing it");
  //: Said after "db.dat: record 17 "Лазер": ".
  static constexpr MessageTemplate kTextRecordNotInIndex =
      DBE_MESSAGE("its text record {record} is not in quest.ind");
  static constexpr MessageTemplate kNoDataBaseRead = DBE_MESSAGE("no data base was read");
  static constexpr MessageTemplate kNothingRead = DBE_MESSAGE("nothing was read");
  //: What did not happen, before why.
  static constexpr MessageTemplate kNothingWritten = DBE_MESSAGE("nothing was written");
  static constexpr MessageTemplate kSessionSpent = DBE_MESSAGE(
      "the data base was saved, but loading it again failed, so what is in memory no longer "
      "matches the files; load the data base again");
  static constexpr MessageTemplate kDataBaseSpent = DBE_MESSAGE(
      "the data base in memory was saved by itself and its index now names the saved files, not "
      "its own data; load the data base again");
  static constexpr MessageTemplate kReadWithoutLinks = DBE_MESSAGE(
      "the data base was read without the links from objects to their text records, so no object "
      "can be shown");
  static constexpr MessageTemplate kSavedButReloadFailed =
      DBE_MESSAGE("the data base was saved, but loading it again failed: {detail}");
  static constexpr MessageTemplate kNotOfSessionFolder =
      DBE_MESSAGE("the data base to save is not of this session's folder");
  static constexpr MessageTemplate kRecordsDoNotFit =
      DBE_MESSAGE("the new records do not fit {file}: nothing was written");

  // ---- Differences and patches (src/catalogue) ----
};

}  // namespace dbe
