// Rollback archives: making one from the four data-base files on disk and
// restoring the four files from one.
//
// An archive is one zlib stream (archive_stream.h) and nothing else. Its
// content is one entry per data-base file, in the order of
// DataBaseFileNames(): a 4-byte little-endian length, then the file's bytes.
// Nothing else is stored, so the order alone tells the entries apart.
//
// Every operation here that changes files holds the exclusive lock of the
// game folder (and of the data-base files' folder) for its whole run, so that
// another program's save, rollback or restore never meets half of it.
//
// Making a rollback writes the whole archive under a temporary name, flushes
// it and only then gives it its name, and only after that rewrites
// "Backup.ini" to name it: a failure leaves no archive and the old
// "Backup.ini". Restoring streams the entries to temporary files, checks them
// as a load would (each index against its record file), keeps the current
// four files as an archive of their own, and then replaces the four files
// together through the journalled commit of file_set_commit.h: a damaged
// archive, or one that holds no data base that loads, changes nothing, and a
// crash leaves all four old files or all four new.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/file_system.h"
#include "platform/progress.h"
#include "rollback/archive_stream.h"

namespace dbe {

inline constexpr std::size_t kEntryLengthSize = 4;
inline constexpr std::size_t kArchiveEntryCount = 4;  // db.dat, db.ind, quest.dat, quest.ind
// The largest file one entry can hold.
inline constexpr std::uint64_t kMaxEntryLength = 0xFFFFFFFFull;
// The ceiling on an archive's whole content: the four files may add up to
// 4 GiB. Far above any real data base; it bounds what a hostile archive can
// make a restore write.
inline constexpr std::uint64_t kMaxArchiveContent =
    (std::uint64_t{1} << 32) + kArchiveEntryCount * kEntryLengthSize;
static_assert(kMaxArchiveContent == 4294967312ull);

// Appends the entry of the named file: its length and its bytes. A file that
// does not exist gives an entry of length 0. A file that cannot be read in
// full, that changes size while it is read, or that is 4 GiB or longer is an
// error, never a wrong entry. `progress` is told of every piece read, as a
// count of the bytes archived so far (counted from `done_before`) out of
// `total`.
Status ArchiveAddFile(FileSystem& fs, const std::string& name, ArchiveWriter& archive,
                      const Progress& progress = {}, std::uint64_t done_before = 0,
                      std::uint64_t total = 0);

// Looks at an entry while it is extracted: `entry` delivers the entry's
// bytes from its start (and no further than its end), each of them also
// going on to the temporary file. What the check leaves unread is copied
// after it.
using EntryCheck = std::function<Status(SequentialFile& entry, std::uint32_t length)>;

// Reads the next entry and streams its bytes to the file `temp` (created
// new, flushed and closed); *length gets the entry's length. `name` is the
// data-base file the entry belongs to, for messages. An entry that the
// archive does not hold in full, or that fails `check`, is an error; `temp`
// may then hold part of it.
Status ArchiveExtractFile(FileSystem& fs, const std::string& name, const std::string& temp,
                          ArchiveReader& archive, const EntryCheck& check = {},
                          std::uint32_t* length = nullptr);

// Makes a new archive of the four files prefix + name and records its name
// in "Backup.ini"; *archive_name gets that name ("Backup\Backup3.stb").
// Creates the folder "Backup" when needed (a "Backup" that is a symbolic link
// is refused). A save interrupted in this folder is finished first, so the
// archive never holds half of one. `progress`
// moves with the bytes of the four files archived so far.
Status CreateRollback(FileSystem& fs, const std::string& prefix, std::string* archive_name,
                      const Progress& progress = {});

// Replaces the four files prefix + name by the entries of the archive, once
// they have passed the checks of a load (each index against its record file,
// and a field dictionary that is none of the replaced files). Before the
// replacement the current four files are kept as a new archive in "Backup",
// under the next free name; *safety_archive (when given) gets its name, or
// "" when none was kept. When they cannot be kept, nothing is restored.
// Never reads or changes "Backup.ini", so the safety archive is not the one
// "Backup.ini" names; the data base in memory is not touched. A restored
// file that could not be given the owner of the file it replaces is
// restored all the same, and `notes` (when given) gets a line for it, as
// for a save.
Status RestoreRollback(FileSystem& fs, const std::string& prefix, const std::string& archive,
                       std::string* safety_archive = nullptr,
                       std::vector<Message>* notes = nullptr);

// Restores the archive that "Backup.ini" names; *archive_name gets that name
// (also when the restore fails, once it is known), *safety_archive as for
// RestoreRollback, and `notes` too.
Status RestoreLastRollback(FileSystem& fs, const std::string& prefix, std::string* archive_name,
                           std::string* safety_archive = nullptr,
                           std::vector<Message>* notes = nullptr);

}  // namespace dbe
