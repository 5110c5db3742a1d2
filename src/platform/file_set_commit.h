// Replaces a set of files by new versions so that, whatever point a crash
// stops it at, the folder ends up with all old files or all new ones.
//
// The caller writes each new version in full under its temporary name and
// flushes it. CommitFileSet then writes a journal (under a temporary name,
// flushed, renamed into place: the commit point), renames every new file over
// its old one, and removes the journal. RecoverFileSet, run before the files
// are read, finishes a commit whose journal exists and throws away new files
// that were never committed.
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

// Puts the new versions in place. On an error before the commit point the old
// files are untouched and the temporary files are removed; on an error after
// it the journal stays, and RecoverFileSet finishes the commit later (the
// message says so).
Status CommitFileSet(FileSystem& fs, const FileSetPlan& plan);

// Finishes or throws away what an interrupted commit left behind; does
// nothing when there is nothing to do. A journal that does not describe this
// plan is refused with an error and nothing is changed.
Status RecoverFileSet(FileSystem& fs, const FileSetPlan& plan);

// Removes the temporary files of the plan that exist (after a failed prepare).
void RemoveTemporaryFiles(FileSystem& fs, const FileSetPlan& plan);

}  // namespace dbe
