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

  //: The reasons the system gives for a failure; each fills the {detail} of
  //: a sentence that says what failed ("db.dat: cannot open: {detail}").
  static constexpr MessageTemplate kNoSuchFile = DBE_MESSAGE("no such file or folder");
  static constexpr MessageTemplate kPermissionDenied = DBE_MESSAGE("permission denied");
  static constexpr MessageTemplate kNotPermitted = DBE_MESSAGE("operation not permitted");
  static constexpr MessageTemplate kNoSpaceLeft = DBE_MESSAGE("no space left on the disk");
  static constexpr MessageTemplate kQuotaExceeded = DBE_MESSAGE("the disk quota is used up");
  static constexpr MessageTemplate kReadOnlyFileSystem = DBE_MESSAGE("read-only file system");
  static constexpr MessageTemplate kIsAFolder = DBE_MESSAGE("is a folder");
  static constexpr MessageTemplate kNotAFolder = DBE_MESSAGE("not a folder");
  static constexpr MessageTemplate kTooManyLinks = DBE_MESSAGE("too many links");
  static constexpr MessageTemplate kLinkLoop =
      DBE_MESSAGE("too many symbolic links on the way (a loop?)");
  static constexpr MessageTemplate kNameTooLong = DBE_MESSAGE("file name too long");
  static constexpr MessageTemplate kFileTooLarge = DBE_MESSAGE("file too large");
  static constexpr MessageTemplate kDeviceBusy = DBE_MESSAGE("device or resource busy");
  static constexpr MessageTemplate kFileInUse =
      DBE_MESSAGE("the file is in use by a running program");
  static constexpr MessageTemplate kInputOutputError = DBE_MESSAGE("input/output error");
  static constexpr MessageTemplate kAlreadyExists =
      DBE_MESSAGE("a file or folder of that name exists");
  static constexpr MessageTemplate kFolderNotEmpty = DBE_MESSAGE("the folder is not empty");
  static constexpr MessageTemplate kOtherFileSystem =
      DBE_MESSAGE("the two names are on different file systems");
  static constexpr MessageTemplate kTooManyOpenFiles = DBE_MESSAGE("too many open files");
  static constexpr MessageTemplate kOutOfMemory = DBE_MESSAGE("out of memory");
  static constexpr MessageTemplate kInvalidArgument = DBE_MESSAGE("invalid argument");
  static constexpr MessageTemplate kTryAgainLater = DBE_MESSAGE("resource temporarily unavailable");
  static constexpr MessageTemplate kNoSuchDevice = DBE_MESSAGE("no such device");
  //: Writing to a program's input after that program has ended.
  static constexpr MessageTemplate kBrokenPipe =
      DBE_MESSAGE("the program reading the output has ended");
  static constexpr MessageTemplate kNoLocks = DBE_MESSAGE("no locks available");
  static constexpr MessageTemplate kNotSupported = DBE_MESSAGE("operation not supported");
  //: A file on a network folder that the server no longer knows.
  static constexpr MessageTemplate kStaleFile = DBE_MESSAGE("stale file handle");
  //: A reason of the system that this program has no sentence for; {number}
  //: is its errno value.
  static constexpr MessageTemplate kSystemError = DBE_MESSAGE("system error {number}");

  //: What failed on a file or a folder, then the system's reason.
  static constexpr MessageTemplate kCannotOpen = DBE_MESSAGE("{file}: cannot open: {detail}");
  static constexpr MessageTemplate kCannotRead = DBE_MESSAGE("{file}: cannot read: {detail}");
  static constexpr MessageTemplate kCannotWrite = DBE_MESSAGE("{file}: cannot write: {detail}");
  static constexpr MessageTemplate kCannotFlush =
      DBE_MESSAGE("{file}: cannot flush to disk: {detail}");
  static constexpr MessageTemplate kCannotClose = DBE_MESSAGE("{file}: cannot close: {detail}");
  static constexpr MessageTemplate kCannotCreate = DBE_MESSAGE("{file}: cannot create: {detail}");
  static constexpr MessageTemplate kCannotCreateFolder =
      DBE_MESSAGE("{file}: cannot create folder: {detail}");
  static constexpr MessageTemplate kCannotSetPermissions =
      DBE_MESSAGE("{file}: cannot set permissions: {detail}");
  static constexpr MessageTemplate kCannotSetOwner =
      DBE_MESSAGE("{file}: cannot set owner: {detail}");
  static constexpr MessageTemplate kCannotSetGroup =
      DBE_MESSAGE("{file}: cannot set group: {detail}");
  //: {target} is the name the file was to take.
  static constexpr MessageTemplate kCannotRename =
      DBE_MESSAGE("{file}: cannot rename to {target}: {detail}");
  static constexpr MessageTemplate kCannotDelete = DBE_MESSAGE("{file}: cannot delete: {detail}");
  static constexpr MessageTemplate kCannotOpenFolder =
      DBE_MESSAGE("{file}: cannot open folder: {detail}");
  static constexpr MessageTemplate kCannotFlushFolder =
      DBE_MESSAGE("{file}: cannot flush folder: {detail}");
  static constexpr MessageTemplate kCannotListFolder =
      DBE_MESSAGE("{file}: cannot list folder: {detail}");
  static constexpr MessageTemplate kCannotLockFolder =
      DBE_MESSAGE("{file}: cannot lock folder: {detail}");

  static constexpr MessageTemplate kWriteAfterClose = DBE_MESSAGE("{file}: write after close");
  static constexpr MessageTemplate kCannotReadThatFar =
      DBE_MESSAGE("{file}: cannot read that far into the file");
  //: {size} is the file's length in bytes, {number} the most this program reads.
  static constexpr MessageTemplate kFileTooLargeToHold =
      DBE_MESSAGE("{file}: {size} bytes, more than the {number} this program can hold");
  static constexpr MessageTemplate kFileShrank =
      DBE_MESSAGE("{file}: the file became shorter while it was read");
  static constexpr MessageTemplate kLockedForReadingOnly = DBE_MESSAGE(
      "{file}: the folder is locked for reading only, so it cannot be changed within "
      "the same operation");
  //: Another program (the game, dbtool, another window) holds the folder.
  static constexpr MessageTemplate kFolderBusy = DBE_MESSAGE(
      "the data base is being changed by another program; nothing was changed (try "
      "again when it has finished)");
  //: The same, for a command that only reads.
  static constexpr MessageTemplate kFolderBusyForReading = DBE_MESSAGE(
      "the data base is being changed by another program (try again when it has finished)");

  static constexpr MessageTemplate kNotUtf8 =
      DBE_MESSAGE("the text is not valid UTF-8 (at byte {number})");
  //: {text} is the text in quotes, {character} the character that has no
  //: byte, {code} its Unicode number (U+20AC).
  static constexpr MessageTemplate kNoCp1251Character = DBE_MESSAGE(
      "{text} cannot be written in Windows-1251 (\"{character}\", {code}, has no place in that "
      "code page)");
  static constexpr MessageTemplate kNotCp1251 =
      DBE_MESSAGE("{text} cannot be written in Windows-1251");
  //: A long text that a message shows only the start of; {size} is its whole
  //: length in bytes.
  static constexpr MessageTemplate kQuotedStart = DBE_MESSAGE("\"{text}...\" ({size} bytes)");

  //: A save that was cut short keeps its record (the journal, {file}) and its
  //: new files beside the data-base files until it is finished.
  static constexpr MessageTemplate kJournalDamaged = DBE_MESSAGE(
      "{file}: the record of an interrupted save is damaged; the data-base files were "
      "left as they are (remove {file} to open them anyway)");
  static constexpr MessageTemplate kLinkAtNewFile = DBE_MESSAGE(
      "{file}: a symbolic link stands where the interrupted save left its new file; "
      "the data-base files were left as they are (remove {file} to open them)");
  //: {size} is what the file holds, {count} what the save wrote, in bytes.
  static constexpr MessageTemplate kNewFileWrongSize = DBE_MESSAGE(
      "{file}: holds {size} bytes where the interrupted save wrote {count}; the "
      "data-base files were left as they are");
  static constexpr MessageTemplate kLinkAtJournal = DBE_MESSAGE(
      "{file}: a symbolic link stands where an interrupted save keeps its record; the "
      "data-base files were left as they are (remove {file} to open them)");
  //: {refusal} says what was not done ("the data base was not saved").
  static constexpr MessageTemplate kTargetIsLink = DBE_MESSAGE(
      "{file} is a symbolic link; {refusal}, since the link would become a plain file "
      "(put a copy of the file it leads to in its place to go on)");
  static constexpr MessageTemplate kNothingReplaced = DBE_MESSAGE("nothing was replaced");
  //: {detail} is why the last steps of a save failed after it was decided.
  static constexpr MessageTemplate kCommitFinishedLater = DBE_MESSAGE(
      "{detail} (the new files were kept and are put in place when the data base is "
      "next opened)");
  //: A note after a save or a restore; {user} and {owner} are numbers of
  //: users: who owns the file now, and who owned the file it replaced.
  static constexpr MessageTemplate kOwnerNotKept = DBE_MESSAGE(
      "{file} now belongs to user {user} instead of user {owner} (only root may give a "
      "file to another user)");

  // ---- The data-base files (src/db) ----
  //: An index file (db.ind, quest.ind) lists the records of its data file.
  static constexpr MessageTemplate kIndexEndedEarly =
      DBE_MESSAGE("{file}: the file ended early; it was {size} bytes when reading began");
  static constexpr MessageTemplate kIndexTooShort =
      DBE_MESSAGE("{file}: {size} bytes, too short to hold the number of records");
  static constexpr MessageTemplate kIndexCountTooLarge =
      DBE_MESSAGE("{file}: count {count} but only {number} records in the file");
  //: {name} is the record's name in quotes; bytes {from} to {to} of the data
  //: file {data_file}, which holds {size} bytes.
  static constexpr MessageTemplate kRecordOutsideFile = DBE_MESSAGE(
      "{file}: record {record} {name} names bytes {from} to {to} of {data_file}, "
      "which holds only {size} bytes");
  static constexpr MessageTemplate kOptionsUnreadable = DBE_MESSAGE(
      "{detail}; Options.ini chooses the field dictionary, so the data base cannot "
      "be read without it");
  //: {data_file} is the file of the data base that Options.ini names.
  static constexpr MessageTemplate kDictionaryIsReplaced = DBE_MESSAGE(
      "{file}: the field dictionary is a file of the data base itself ({data_file}), "
      "and a save would overwrite it");
  static constexpr MessageTemplate kInterruptedSaveUnreadable =
      DBE_MESSAGE("a save was interrupted here, and what it left cannot be read as finished");
  static constexpr MessageTemplate kInterruptedSaveFirst =
      DBE_MESSAGE("a save that was cut short has to be finished first");
  static constexpr MessageTemplate kDictionaryTooShort =
      DBE_MESSAGE("{file}: too short for a field dictionary ({size} bytes)");
  static constexpr MessageTemplate kDictionaryTooManyFields =
      DBE_MESSAGE("{file}: the dictionary names {count} fields, more than this program can hold");
  //: {number} leading entries come before the {count} fields; {found} fields
  //: are in the file.
  static constexpr MessageTemplate kDictionaryEndsEarly = DBE_MESSAGE(
      "{file}: the dictionary names {count} fields after {number} leading entries, "
      "but the file ends after {found} of them");
  //: {number} counts the fields of the record from 0; {offset} is where the
  //: record starts in its file.
  static constexpr MessageTemplate kFieldPastEnd =
      DBE_MESSAGE("field {number} of the record at offset {offset} runs past the end of the file");
  static constexpr MessageTemplate kFieldTooLong = DBE_MESSAGE(
      "field {number} of the record at offset {offset} is {size} bytes long and runs "
      "past the end of the file");
  static constexpr MessageTemplate kTooManyFields =
      DBE_MESSAGE("record at offset {offset} has too many fields");
  static constexpr MessageTemplate kRecordPastOffsets =
      DBE_MESSAGE("the record does not fit: the file would grow past 4 GiB");
  static constexpr MessageTemplate kIndexShorterThanCount =
      DBE_MESSAGE("{file}: the index in memory holds fewer records than its count");
  static constexpr MessageTemplate kRecordOutsideMemory =
      DBE_MESSAGE("{file}: record {record} lies outside the data in memory; nothing was saved");
  static constexpr MessageTemplate kRecordsTooLarge =
      DBE_MESSAGE("{file}: the records add up to more than 4 GiB; nothing was saved");
  static constexpr MessageTemplate kNothingLoaded =
      DBE_MESSAGE("no data base is loaded, so there is nothing to save");
  static constexpr MessageTemplate kSavedAlready = DBE_MESSAGE(
      "the data base in memory was saved already and its index names the saved "
      "files, not its own data; it must be loaded again before it is saved");
  static constexpr MessageTemplate kDataBaseNotSaved = DBE_MESSAGE("the data base was not saved");

  // ---- Rollbacks (src/rollback) ----

  // ---- Objects, values, conditions and names (src/catalogue) ----

  // ---- The editing session, saving and undo (src/catalogue) ----

  // ---- Differences and patches (src/catalogue) ----
};

}  // namespace dbe
