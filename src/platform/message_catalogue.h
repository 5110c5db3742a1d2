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
  static constexpr MessageTemplate kFileNameTooLong = DBE_MESSAGE("file name too long");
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
  //: What failed is told after it.
  static constexpr MessageTemplate kRollbackNotMade = DBE_MESSAGE("the rollback was not made");
  //: {file}: the rollback archive. What failed is told after it.
  static constexpr MessageTemplate kCannotRestore = DBE_MESSAGE("cannot restore {file}");
  //: {file}: the rollback archive.
  static constexpr MessageTemplate kCannotRestoreUnchanged =
      DBE_MESSAGE("cannot restore {file}: {detail}; the data-base files were not changed");
  //: What failed is told after it.
  static constexpr MessageTemplate kCannotRestoreLast =
      DBE_MESSAGE("cannot restore the last rollback");
  static constexpr MessageTemplate kCannotRestoreLastUnchanged = DBE_MESSAGE(
      "cannot restore the last rollback: {detail}; the data-base files were not changed");
  //: {file}: the rollback archive; {kept_file}: the new archive that holds the data-base files
  //: as they were before.
  static constexpr MessageTemplate kRestoreFailedFilesKept = DBE_MESSAGE(
      "restoring {file}: {detail}; the data-base files it replaces were kept as {kept_file}");
  static constexpr MessageTemplate kNoArchiveNamed =
      DBE_MESSAGE("no rollback archive was named; the data-base files were not changed");
  //: {file}: the rollback archive that was made.
  static constexpr MessageTemplate kRollbackNotDurable = DBE_MESSAGE(
      "the rollback {file} was made and Backup.ini names it, but it may not survive "
      "a power failure: {detail}");
  //: Making the archive of the data-base files that a restore replaces. What failed is told
  //: after it.
  static constexpr MessageTemplate kSafetyArchiveNotMade =
      DBE_MESSAGE("the current data-base files could not be kept as a rollback first");
  //: The data base held in the rollback archive. What is wrong is told after it.
  static constexpr MessageTemplate kArchiveWouldNotLoad =
      DBE_MESSAGE("its data base would not load");
  //: {file}: the name the new archive was to take.
  static constexpr MessageTemplate kFolderAppearedAtArchiveName =
      DBE_MESSAGE("a folder {file} appeared while the archive was written; it was left as it is");
  //: {file}: the name the new archive was to take.
  static constexpr MessageTemplate kFileAppearedAtArchiveName =
      DBE_MESSAGE("{file} appeared while the archive was written; it was left as it is");
  //: {file}: a data-base file; the restore would replace it.
  static constexpr MessageTemplate kRestoreTargetIsFolder =
      DBE_MESSAGE("{file} is a folder, not a file");
  //: {file}: a data-base file; the restore would replace it.
  static constexpr MessageTemplate kRestoreTargetIsLink =
      DBE_MESSAGE("{file} is a symbolic link, which a restore would replace by a plain file");
  //: Said of the rollback archive chosen for a restore.
  static constexpr MessageTemplate kArchiveIsFolder = DBE_MESSAGE("it is a folder, not an archive");
  //: Said of the rollback archive chosen for a restore: a named pipe, a device.
  static constexpr MessageTemplate kArchiveIsNoPlainFile =
      DBE_MESSAGE("it is not a plain file, so it is no archive");
  //: Said of the rollback archive chosen for a restore.
  static constexpr MessageTemplate kArchiveMissing = DBE_MESSAGE("there is no such file");
  //: {file}: the "Backup" folder, named twice.
  static constexpr MessageTemplate kBackupFolderIsLink = DBE_MESSAGE(
      "{file} is a symbolic link; rollback archives are written only into a real "
      "{file} folder of the game folder (replace the link by a folder)");
  //: {file}: the "Backup" folder.
  static constexpr MessageTemplate kBackupFolderIsFile =
      DBE_MESSAGE("{file} is a file, so the folder of that name cannot be made");
  //: {file}: Backup.ini.
  static constexpr MessageTemplate kNoRollbackYet =
      DBE_MESSAGE("no rollback has been made yet: there is no {file}");
  //: {file}: Backup.ini.
  static constexpr MessageTemplate kBackupIniLineTooLong = DBE_MESSAGE(
      "{file}: the first line is longer than {number} bytes, so it cannot name a rollback archive");
  //: {file}: Backup.ini.
  static constexpr MessageTemplate kBackupIniLineEmpty =
      DBE_MESSAGE("{file}: the first line is empty, so it names no rollback archive");
  //: {file}: a data-base file being archived.
  static constexpr MessageTemplate kEntryTooLong =
      DBE_MESSAGE("{file}: {size} bytes; an archive entry holds at most {number}");
  //: {file}: a data-base file being archived.
  static constexpr MessageTemplate kArchiveTooLarge = DBE_MESSAGE(
      "{file}: with {size} bytes the data-base files add up to more than the 4 GiB "
      "an archive can hold");
  //: {file}: a data-base file being archived; {count} bytes of it were read.
  static constexpr MessageTemplate kFileShrankWhileArchived = DBE_MESSAGE(
      "{file}: the file became shorter while it was archived ({count} of {size} bytes)");
  //: {file}: a data-base file being archived.
  static constexpr MessageTemplate kFileGrewWhileArchived =
      DBE_MESSAGE("{file}: the file grew while it was archived");
  //: {file}: a data-base file held in the archive.
  static constexpr MessageTemplate kArchiveEndsBeforeEntry =
      DBE_MESSAGE("the archive ends before the entry of {file}");
  //: {file}: a data-base file held in the archive.
  static constexpr MessageTemplate kArchiveEndsInEntryLength =
      DBE_MESSAGE("the archive ends inside the length of the entry of {file}");
  //: {file}: a data-base file held in the archive.
  static constexpr MessageTemplate kArchiveEntryTooLong =
      DBE_MESSAGE("the entry of {file} claims {size} bytes, more than an archive can hold");
  //: {file}: a data-base file held in the archive; {count} of its {size} bytes are there.
  static constexpr MessageTemplate kArchiveEndsInEntry =
      DBE_MESSAGE("the archive ends after {count} of the {size} bytes of the entry of {file}");
  static constexpr MessageTemplate kArchiveEmpty = DBE_MESSAGE("the archive file is empty");
  static constexpr MessageTemplate kArchiveCutShort =
      DBE_MESSAGE("the archive is cut short: its compressed data stops after {size} bytes");
  static constexpr MessageTemplate kArchiveHoldsMore = DBE_MESSAGE(
      "the archive holds more than the four data-base files (content goes on after "
      "byte {number})");
  static constexpr MessageTemplate kArchiveTrailingBytes =
      DBE_MESSAGE("the archive has bytes after the end of its compressed data");
  static constexpr MessageTemplate kArchiveNeedsDictionary =
      DBE_MESSAGE("not a rollback archive (its zlib stream needs a preset dictionary)");
  //: {detail}: what the decompressor found wrong.
  static constexpr MessageTemplate kNotAnArchive = DBE_MESSAGE("not a rollback archive ({detail})");
  //: {detail}: what the decompressor found wrong.
  static constexpr MessageTemplate kArchiveDamaged =
      DBE_MESSAGE("the archive is damaged ({detail})");
  //: {detail}: what the decompressor found wrong.
  static constexpr MessageTemplate kArchiveCannotBeUnpacked =
      DBE_MESSAGE("the archive cannot be unpacked ({detail})");
  static constexpr MessageTemplate kOutOfMemoryUnpacking =
      DBE_MESSAGE("out of memory while unpacking the archive");
  //: {detail}: the compression library's reason.
  static constexpr MessageTemplate kCannotStartDecompressor =
      DBE_MESSAGE("cannot start the decompressor: {detail}");
  //: {detail}: the compression library's reason.
  static constexpr MessageTemplate kCannotStartCompressor =
      DBE_MESSAGE("cannot start the compressor: {detail}");
  //: {detail}: the compression library's reason.
  static constexpr MessageTemplate kCompressorFailed =
      DBE_MESSAGE("the compressor failed: {detail}");
  static constexpr MessageTemplate kCompressorStoppedEarly =
      DBE_MESSAGE("the compressor stopped before the end");
  //: A fault of the program: an archive written to after it was finished.
  static constexpr MessageTemplate kArchiveWriteAfterEnd =
      DBE_MESSAGE("write to a finished or failed archive");
  //: A fault of the program: an archive finished twice.
  static constexpr MessageTemplate kArchiveFinishedTwice =
      DBE_MESSAGE("the archive was finished already, or failed");
  //: A fault of the program: an archive read after it was closed.
  static constexpr MessageTemplate kArchiveReadAfterClose =
      DBE_MESSAGE("read from a closed archive");
  // What the compression library (zlib) says of a stream, in its own words;
  // ZlibReason (block_compressor.h) finds the sentence of its text.
  //: The compression library's reason for a stream it cannot unpack.
  static constexpr MessageTemplate kZlibIncorrectHeaderCheck =
      DBE_MESSAGE("incorrect header check");
  //: The compression library's reason for a stream it cannot unpack.
  static constexpr MessageTemplate kZlibUnknownMethod = DBE_MESSAGE("unknown compression method");
  //: The compression library's reason for a stream it cannot unpack.
  static constexpr MessageTemplate kZlibInvalidWindowSize = DBE_MESSAGE("invalid window size");
  //: The compression library's reason for a stream it cannot unpack.
  static constexpr MessageTemplate kZlibUnknownHeaderFlags =
      DBE_MESSAGE("unknown header flags set");
  //: The compression library's reason for a stream it cannot unpack.
  static constexpr MessageTemplate kZlibHeaderCrcMismatch = DBE_MESSAGE("header crc mismatch");
  //: The compression library's reason for a stream it cannot unpack.
  static constexpr MessageTemplate kZlibInvalidBlockType = DBE_MESSAGE("invalid block type");
  //: The compression library's reason for a stream it cannot unpack.
  static constexpr MessageTemplate kZlibInvalidStoredLengths =
      DBE_MESSAGE("invalid stored block lengths");
  //: The compression library's reason for a stream it cannot unpack.
  static constexpr MessageTemplate kZlibTooManySymbols =
      DBE_MESSAGE("too many length or distance symbols");
  //: The compression library's reason for a stream it cannot unpack.
  static constexpr MessageTemplate kZlibInvalidCodeLengths =
      DBE_MESSAGE("invalid code lengths set");
  //: The compression library's reason for a stream it cannot unpack.
  static constexpr MessageTemplate kZlibInvalidBitLengthRepeat =
      DBE_MESSAGE("invalid bit length repeat");
  //: The compression library's reason for a stream it cannot unpack.
  static constexpr MessageTemplate kZlibMissingEndOfBlock =
      DBE_MESSAGE("invalid code -- missing end-of-block");
  //: The compression library's reason for a stream it cannot unpack.
  static constexpr MessageTemplate kZlibInvalidLiteralLengths =
      DBE_MESSAGE("invalid literal/lengths set");
  //: The compression library's reason for a stream it cannot unpack.
  static constexpr MessageTemplate kZlibInvalidDistances = DBE_MESSAGE("invalid distances set");
  //: The compression library's reason for a stream it cannot unpack.
  static constexpr MessageTemplate kZlibInvalidLiteralCode =
      DBE_MESSAGE("invalid literal/length code");
  //: The compression library's reason for a stream it cannot unpack.
  static constexpr MessageTemplate kZlibInvalidDistanceCode = DBE_MESSAGE("invalid distance code");
  //: The compression library's reason for a stream it cannot unpack.
  static constexpr MessageTemplate kZlibDistanceTooFar =
      DBE_MESSAGE("invalid distance too far back");
  //: The compression library's reason: the checksum at the end does not match the content.
  static constexpr MessageTemplate kZlibIncorrectDataCheck = DBE_MESSAGE("incorrect data check");
  //: The compression library's reason: the length at the end does not match the content.
  static constexpr MessageTemplate kZlibIncorrectLengthCheck =
      DBE_MESSAGE("incorrect length check");
  //: The compression library's reason.
  static constexpr MessageTemplate kZlibNeedDictionary = DBE_MESSAGE("need dictionary");
  //: The compression library's reason.
  static constexpr MessageTemplate kZlibFileError = DBE_MESSAGE("file error");
  //: The compression library's reason.
  static constexpr MessageTemplate kZlibStreamError = DBE_MESSAGE("stream error");
  //: The compression library's reason.
  static constexpr MessageTemplate kZlibDataError = DBE_MESSAGE("data error");
  //: The compression library's reason.
  static constexpr MessageTemplate kZlibInsufficientMemory = DBE_MESSAGE("insufficient memory");
  //: The compression library's reason.
  static constexpr MessageTemplate kZlibBufferError = DBE_MESSAGE("buffer error");
  //: The compression library's reason.
  static constexpr MessageTemplate kZlibIncompatibleVersion = DBE_MESSAGE("incompatible version");
  //: The compression library's reason when it gives no words of its own.
  static constexpr MessageTemplate kZlibError = DBE_MESSAGE("zlib error {number}");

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
  static constexpr MessageTemplate kRecordUnreadable =
      DBE_MESSAGE("{file}: record {record} cannot be read");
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
