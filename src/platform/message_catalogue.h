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
  //: A record of a patch: an object (of db.ind), named in quotes.
  static constexpr MessageTemplate kPatchObject = DBE_MESSAGE("object \"{name}\"");
  //: An object of a patch that is one of several of its name, by its place
  //: among them (from 0).
  static constexpr MessageTemplate kPatchObjectAtPlace =
      DBE_MESSAGE("object \"{name}\", place {number}");
  //: A record of a patch: a text record (of quest.ind) of the game's texts.
  static constexpr MessageTemplate kPatchText = DBE_MESSAGE("text \"{name}\"");
  static constexpr MessageTemplate kPatchTextAtPlace =
      DBE_MESSAGE("text \"{name}\", place {number}");
  //: A field's name or a value as the data base or the patch holds it,
  //: shown as it is.
  static constexpr MessageTemplate kPatchShown = DBE_MESSAGE("{value}");
  //: The field of a text record that holds the object's name in the game.
  static constexpr MessageTemplate kPatchGameName = DBE_MESSAGE("game name");
  //: The field of a text record that holds the object's description in the
  //: game.
  static constexpr MessageTemplate kPatchGameDescription = DBE_MESSAGE("game description");

  //: What a patch did to a record (shown after the record, an object or a
  //: text): added it.
  static constexpr MessageTemplate kPatchAdded = DBE_MESSAGE("added");
  //: What a patch did to a record (an object or a text): removed it.
  static constexpr MessageTemplate kPatchRemoved = DBE_MESSAGE("removed");
  //: A record of this data base whose name and place the patch's new record
  //: took (a conflict settled for the patch).
  static constexpr MessageTemplate kPatchReplaced = DBE_MESSAGE("replaced by the patch's record");
  static constexpr MessageTemplate kPatchRenamed = DBE_MESSAGE("renamed to \"{name}\"");
  //: The record's category changed from one number to another.
  static constexpr MessageTemplate kPatchCategoryChanged =
      DBE_MESSAGE("category: {before} -> {after}");
  //: The record, which is not whole fields, took the patch's bytes.
  static constexpr MessageTemplate kPatchBytesReplaced = DBE_MESSAGE("its bytes replaced");
  //: A field line's value changed: the field, the value before, the value after.
  static constexpr MessageTemplate kPatchLineChanged = DBE_MESSAGE("{field}: {before} -> {after}");
  //: A field line removed, with its value.
  static constexpr MessageTemplate kPatchLineRemoved = DBE_MESSAGE("- {field}: {value}");
  //: A field line added, with its value.
  static constexpr MessageTemplate kPatchLineAdded = DBE_MESSAGE("+ {field}: {value}");

  //: In a conflict of a patch: what of the record conflicts.
  static constexpr MessageTemplate kConflictRecord = DBE_MESSAGE("the record");
  static constexpr MessageTemplate kConflictName = DBE_MESSAGE("its name");
  static constexpr MessageTemplate kConflictBytes = DBE_MESSAGE("the record's bytes");
  //: In a conflict of a patch: no value, no line or no record on that side.
  static constexpr MessageTemplate kConflictNone = DBE_MESSAGE("(none)");
  //: In a conflict of a patch: what the patch adds.
  static constexpr MessageTemplate kConflictNewRecord = DBE_MESSAGE("a new record");
  //: In a conflict of a patch: what this data base holds where the patch
  //: adds a record.
  static constexpr MessageTemplate kConflictOtherNamesake =
      DBE_MESSAGE("a different record of that name");
  //: In a conflict of a patch: the record as the patch saw it before.
  static constexpr MessageTemplate kConflictAsPatchHadIt = DBE_MESSAGE("as the patch had it");
  //: In a conflict of a patch: what the patch makes of the record.
  static constexpr MessageTemplate kConflictRemoved = DBE_MESSAGE("(removed)");
  //: In a conflict of a patch: this data base's record differs from what the
  //: patch saw.
  static constexpr MessageTemplate kConflictChangedSince = DBE_MESSAGE("changed since");
  //: In a conflict of a patch: the record the patch changes was there, and
  //: the patch changed it.
  static constexpr MessageTemplate kConflictThere = DBE_MESSAGE("there");
  static constexpr MessageTemplate kConflictChanged = DBE_MESSAGE("changed");
  //: In a conflict of a patch: this data base has no record the patch
  //: changes.
  static constexpr MessageTemplate kConflictNoSuchRecord = DBE_MESSAGE("(no such record)");
  //: In a conflict of a patch: the patch changes lines of a record made of
  //: whole fields, and this data base's record is not whole fields.
  static constexpr MessageTemplate kConflictWholeFields = DBE_MESSAGE("whole fields");
  static constexpr MessageTemplate kConflictChangedLines = DBE_MESSAGE("changed lines");
  static constexpr MessageTemplate kConflictNotWholeFields = DBE_MESSAGE("not whole fields");
  //: In a conflict of a patch: the record's bytes as the patch saw them
  //: before, and the patch's bytes.
  static constexpr MessageTemplate kConflictAsPatchHadThem = DBE_MESSAGE("as the patch had them");
  static constexpr MessageTemplate kConflictPatchBytes = DBE_MESSAGE("the patch's");

  static constexpr MessageTemplate kPatchNoDataBase = DBE_MESSAGE("no data base is loaded");
  //: {field} is a field's name, {record} a record of the patch ("object
  //: "Laser"").
  static constexpr MessageTemplate kPatchNotANumber = DBE_MESSAGE(
      "the patch gives {field} of {record} the value \"{value}\", which is not a number");
  static constexpr MessageTemplate kPatchValueWithoutBytes = DBE_MESSAGE(
      "the patch gives {field} of {record} a value without its bytes, which the window cannot "
      "store");

  // The patch file (JSON Lines, read by the window and by dbtool).
  //: Where a line of a JSON Lines file (a patch) is wrong; columns count bytes.
  static constexpr MessageTemplate kJsonAtLine =
      DBE_MESSAGE("line {line}, column {column}: {detail}");
  //: The same for the file's last line, which has no line feed, as in a file
  //: cut short.
  static constexpr MessageTemplate kJsonAtLastLine =
      DBE_MESSAGE("line {line}, column {column} (at the end of the file): {detail}");
  //: {byte} is the byte in hex ("0x1B").
  static constexpr MessageTemplate kJsonControlByte =
      DBE_MESSAGE("the byte {byte}, a control character, cannot stand in JSON text");
  static constexpr MessageTemplate kJsonNotUtf8 = DBE_MESSAGE("the text is not valid UTF-8 here");
  static constexpr MessageTemplate kJsonLineTooLong = DBE_MESSAGE(
      "the line is longer than this computer's memory can hold ({size} bytes read of it)");
  static constexpr MessageTemplate kJsonNotOneValue = DBE_MESSAGE("the line is not one JSON value");
  static constexpr MessageTemplate kJsonNotAnObject =
      DBE_MESSAGE("expected an object: each line is one JSON object");
  static constexpr MessageTemplate kPatchFileEmpty =
      DBE_MESSAGE("the file is empty: it is not a patch");
  //: {shape} is the first line a patch file has, written in JSON.
  static constexpr MessageTemplate kPatchFileForeign =
      DBE_MESSAGE("the file is not a patch: its first line is not {shape}");
  //: The patch file is of a later version than this program reads.
  static constexpr MessageTemplate kPatchFileVersion =
      DBE_MESSAGE("this dbtool reads patches of version {number} only");
  static constexpr MessageTemplate kPatchFileAfterEnd =
      DBE_MESSAGE("nothing may follow the end line");
  //: {shape} is the last line a patch file has, written in JSON.
  static constexpr MessageTemplate kPatchFileEndLine = DBE_MESSAGE("the end line is {shape}");
  static constexpr MessageTemplate kPatchFileCountWrong =
      DBE_MESSAGE("the file holds {count} changes, its end line says {number}");
  static constexpr MessageTemplate kPatchFileCutShort =
      DBE_MESSAGE("the patch has no end line after line {line}: it was cut short");
  //: {key} and {other_key} are names of a patch file's members, as the file
  //: has them.
  static constexpr MessageTemplate kPatchFileNoChangeKind =
      DBE_MESSAGE("a change line has \"{key}\" or \"{other_key}\"");
  //: {changed}, {added} and {removed} are the words a patch file has for the
  //: kinds of change, {value} what the file has instead.
  static constexpr MessageTemplate kPatchFileChangeKind =
      DBE_MESSAGE("a change is \"{changed}\", \"{added}\" or \"{removed}\", not \"{value}\"");
  static constexpr MessageTemplate kPatchFileUnknownMember =
      DBE_MESSAGE("unknown member \"{key}\"");
  static constexpr MessageTemplate kPatchFileMissing = DBE_MESSAGE("\"{key}\" is missing");
  static constexpr MessageTemplate kPatchFileAddedRecord =
      DBE_MESSAGE("an added record has its \"{key}\"");
  static constexpr MessageTemplate kPatchFileWholeContent =
      DBE_MESSAGE("\"{key}\" and \"{other_key}\" of a record are objects with its content");
  static constexpr MessageTemplate kPatchFileNotArray = DBE_MESSAGE("\"{key}\" is an array");
  static constexpr MessageTemplate kPatchFileLineNotObject =
      DBE_MESSAGE("a line change is an object");
  static constexpr MessageTemplate kPatchFileLineNoField =
      DBE_MESSAGE("a line change names its field");
  static constexpr MessageTemplate kPatchFileNoSuchField =
      DBE_MESSAGE("no field is named \"{name}\" here");
  static constexpr MessageTemplate kPatchFileLineNoMember =
      DBE_MESSAGE("a line change has \"{key}\"");
  static constexpr MessageTemplate kPatchFileLineNoValue =
      DBE_MESSAGE("a line change has \"{key}\" or \"{other_key}\"");
  static constexpr MessageTemplate kPatchFileAddedLine = DBE_MESSAGE("an added line has \"{key}\"");
  static constexpr MessageTemplate kPatchFileNotText = DBE_MESSAGE("\"{key}\" is a text");
  //: {shape} and {other_shape} are the two forms of a record's content in a
  //: patch file, as the file has them.
  static constexpr MessageTemplate kPatchFileContent =
      DBE_MESSAGE("a record's content is {shape} or {other_shape}");
  //: {shape} and {other_shape} are the two forms of a field in a patch file.
  static constexpr MessageTemplate kPatchFileField =
      DBE_MESSAGE("a field is {shape} or {other_shape}");
  static constexpr MessageTemplate kPatchFileNotHex =
      DBE_MESSAGE("bytes are written as a text of hex digits");
  static constexpr MessageTemplate kPatchFileNotNumber =
      DBE_MESSAGE("\"{key}\" is a number from 0 to {number}");
  static constexpr MessageTemplate kPatchFileNameSize =
      DBE_MESSAGE("\"{key}\" is 1 to {size} bytes in Windows-1251, without a NUL");
  static constexpr MessageTemplate kPatchFileNameBytes =
      DBE_MESSAGE("\"{key}\" are the {size} bytes of the name");
  //: {field} is a field's name.
  static constexpr MessageTemplate kPatchFileNeedsBytes =
      DBE_MESSAGE("{field} is shown as bytes: its value needs them");
  static constexpr MessageTemplate kPatchFileNotNumberValue =
      DBE_MESSAGE("\"{value}\" is not a number, as {field} takes");
};

}  // namespace dbe
