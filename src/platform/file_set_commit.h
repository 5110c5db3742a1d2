// Replaces a set of files by new versions so that, whatever point a crash
// stops it at, the folder ends up with all old files or all new ones.
//
// The caller writes each new version in full under its temporary name and
// flushes it. CommitFileSet then writes a journal (under a temporary name,
// flushed, renamed into place: the commit point), renames every new file over
// its old one, and removes the journal. RecoverFileSet, run before the files
// are read, finishes a commit whose journal exists and throws away new files
// that were never committed.
//
// One program at a time: both take the exclusive lock of the folder that
// holds the files (at once when the caller holds it already; recovery only
// when something was left behind). A caller
// locks it itself before it writes the new versions, so that no other
// program's commit can take them or put its own under the same names.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/file_system.h"

namespace dbe {

struct FileSetEntry {
  std::string target;  // the file being replaced
  std::string temp;    // where its new version was written
};

struct FileSetPlan {
  std::string journal;              // name of the journal file
  std::vector<FileSetEntry> files;  // the files one commit replaces, always the same set
};

// The journal is written under this name and renamed into place: the commit
// point.
inline std::string JournalTempName(const FileSetPlan& plan) { return plan.journal + ".tmp"; }

// Locks the folder that holds the plan's files (see FileSystem::LockFolder).
Status LockFileSet(FileSystem& fs, const FileSetPlan& plan, LockKind kind,
                   std::unique_ptr<FolderLock>* lock);

// A file that is a symbolic link cannot be replaced without the link
// becoming a plain file; such a target is refused with an error that says
// "<target> is a symbolic link; " followed by `refusal` ("the data base was
// not saved") and what to do about it.
Status RefuseLinkedTargets(FileSystem& fs, const FileSetPlan& plan, const Message& refusal);

// Puts the new versions in place, each with the permissions of the file it
// replaces. A file whose owner could not be kept (see
// FileSystem::CopyPermissions) is still put in place, and `notes` (when
// given) gets a note saying whose it is now instead of whose, as
// LostOwnerNote words it. On an error before the commit point the old
// files are untouched and the temporary files are removed; on an error after
// it the journal stays, and RecoverFileSet finishes the commit later (the
// message says so).
Status CommitFileSet(FileSystem& fs, const FileSetPlan& plan,
                     std::vector<Message>* notes = nullptr);

// "db.dat now belongs to user 1000 instead of user 65534 (...)": what a
// save or a restore tells of a file it could not give its old owner.
Message LostOwnerNote(const std::string& file, const LostOwner& lost);

// Finishes or throws away what an interrupted commit left behind; does
// nothing when there is nothing to do. A journal that does not describe this
// plan, or a new file that is not a plain file, is refused with an error and
// nothing is changed.
Status RecoverFileSet(FileSystem& fs, const FileSetPlan& plan);

// Where each file of the plan is to be read so as to see it as it will be
// once an interrupted commit is finished, changing nothing: a committed new
// file that is still under its temporary name is read there, a new file that
// was never committed is no part of it. What RecoverFileSet would refuse (a
// damaged journal, a link or a wrong size at a temporary name) is refused
// here too. The caller holds the folder's lock, shared at least.
Status FileSetNamesToRead(FileSystem& fs, const FileSetPlan& plan, std::vector<std::string>* names);

// Something of an interrupted commit is left (its journal or a temporary
// file), so that RecoverFileSet has work to do.
bool FileSetNeedsRecovery(FileSystem& fs, const FileSetPlan& plan);

// Removes the temporary files of the plan that exist (after a failed prepare).
void RemoveTemporaryFiles(FileSystem& fs, const FileSetPlan& plan);

}  // namespace dbe
