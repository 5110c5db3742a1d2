// Rollback archives: making one from the four data-base files on disk and
// restoring the four files from one.
//
// An archive is one zlib stream (archive_stream.h) and nothing else. Its
// content is one entry per data-base file, in the order of
// DataBaseFileNames(): a 4-byte little-endian length, then the file's bytes.
// Nothing else is stored, so the order alone tells the entries apart.
//
// Making a rollback writes the whole archive under a temporary name, flushes
// it and only then gives it its name, and only after that rewrites
// "Backup.ini" to name it: a failure leaves no archive and the old
// "Backup.ini". Restoring reads and checks the whole archive while it writes
// the entries to temporary files, and replaces the four files together
// through the journalled commit of file_set_commit.h: a damaged archive
// changes nothing, and a crash leaves all four old files or all four new.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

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

// Reads the next entry and writes its bytes to the file `temp` (created or
// emptied, flushed and closed). `name` is the data-base file the entry
// belongs to, for messages. An entry that the archive does not hold in full
// is an error; `temp` may then hold part of it.
Status ArchiveExtractFile(FileSystem& fs, const std::string& name, const std::string& temp,
                          ArchiveReader& archive);

// Makes a new archive of the four files prefix + name and records its name
// in "Backup.ini"; *archive_name gets that name ("Backup\Backup3.stb").
// Creates the folder "Backup" when needed. A save interrupted in this folder
// is finished first, so the archive never holds half of one. `progress`
// moves with the bytes of the four files archived so far.
Status CreateRollback(FileSystem& fs, const std::string& prefix, std::string* archive_name,
                      const Progress& progress = {});

// Replaces the four files prefix + name by the entries of the archive. Never
// reads or changes "Backup.ini"; the data base in memory is not touched.
Status RestoreRollback(FileSystem& fs, const std::string& prefix, const std::string& archive);

// Restores the archive that "Backup.ini" names; *archive_name gets that name
// (also when the restore fails, once it is known).
Status RestoreLastRollback(FileSystem& fs, const std::string& prefix, std::string* archive_name);

}  // namespace dbe
