// Where rollbacks live and how they are found: the archives in the folder
// "Backup", the rule that gives each new archive a free name, and
// "Backup.ini", whose first line names the archive made last. None of these
// names takes the data-base prefix.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/file_system.h"

namespace dbe {

inline constexpr char kBackupFolder[] = "Backup";
inline constexpr char kFirstArchiveName[] = "Backup\\Backup0000.stb";
inline constexpr char kBackupIniName[] = "Backup.ini";

// A new archive is written here and renamed when it is complete and on disk,
// so that no archive name ever stands for part of an archive. The name is
// never one the naming rule gives.
inline constexpr char kUnfinishedArchiveName[] = "Backup\\Backup.stb.tmp";
// "Backup.ini" is replaced through this file.
inline constexpr char kBackupIniTempName[] = "Backup.ini.tmp";

// What every archive name ends with.
inline constexpr char kArchiveExtension[] = ".stb";

// A file name (without its folder) that rollbacks use, in any letter case:
// Backup.ini and its temporary file, and any archive (*.stb, the unfinished
// one too).
bool IsRollbackFileName(std::string_view base_name);

// A first line longer than this cannot be an archive name.
inline constexpr std::size_t kMaxBackupIniLine = 4096;

// "Backup\Backup" + n + ".stb", n in plain decimal.
std::string NumberedArchiveName(std::uint64_t n);

// The name for a new archive: "Backup\Backup0000.stb" when it is free (or the
// folder does not exist), otherwise the name with the smallest free n from 1
// upward. A name is free when nothing stands there: a folder or a link of
// that name takes it as a file does, since an archive cannot replace either.
std::string ChooseArchiveName(FileSystem& fs);

// Makes the folder "Backup" when it does not exist. A "Backup" that is a
// symbolic link is refused: archives are written only into a folder of the
// game folder itself, never wherever a downloaded link points.
Status PrepareBackupFolder(FileSystem& fs);

// Clears whatever stands at a temporary name (a stale file, or a link planted
// there), as a name, so that the file written next is new and goes nowhere
// else. Nothing at the name is no error.
void ClearTemporaryName(FileSystem& fs, const std::string& name);

// The archive name in "Backup.ini": its bytes up to the first carriage
// return, line feed or NUL, or to its end. A missing "Backup.ini" or an
// empty first line is an error that says no rollback is recorded.
Status ReadBackupIni(FileSystem& fs, std::string* archive_name);

// Replaces "Backup.ini" by a file that holds exactly archive_name (no line
// end), atomically. *replaced is set once the new content is in place, so
// that a caller can tell a failure before that point (the old file stands)
// from one while flushing the folder afterwards.
Status WriteBackupIni(FileSystem& fs, const std::string& archive_name, bool* replaced);

// How long RemoveRollbackLeftovers waits for another program's lock.
inline constexpr std::chrono::milliseconds kLeftoversLockWait{200};

// Removes what a rollback that was cut short by a crash can leave behind:
// the unfinished archive and the temporary "Backup.ini". Best effort, and
// only under the folder's exclusive lock, taken with a short wait: while
// another program holds the folder, those files may be its rollback being
// written, so nothing is removed then.
void RemoveRollbackLeftovers(FileSystem& fs);

}  // namespace dbe
