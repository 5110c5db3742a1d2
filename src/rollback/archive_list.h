// What the folder "Backup" holds: every archive with its size, and the one
// that "Backup.ini" names as made last. For listing rollbacks to the user.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/file_system.h"
#include "platform/message.h"

namespace dbe {

struct RollbackArchiveInfo {
  std::string name;        // as "Backup.ini" would hold it: "Backup\Backup3.stb"
  std::uint64_t size = 0;  // bytes of the archive file
};

struct RollbackList {
  // Files ending in ".stb" (any letter case): numbered names in the order of
  // their numbers first, then any others by name. The highest number is not
  // necessarily the newest archive, as gaps are filled first.
  std::vector<RollbackArchiveInfo> archives;
  // The archive "Backup.ini" names; empty when there is no "Backup.ini" or
  // it names nothing.
  std::string last;
  // Why `last` is empty although "Backup.ini" exists (unreadable, empty
  // first line); empty otherwise.
  Message last_problem;
};

// An absent "Backup" folder gives an empty list. A folder that cannot be
// listed or an archive whose size cannot be read is an error; a bad
// "Backup.ini" is not (see last_problem), so the archives are still listed.
Status ListRollbackArchives(FileSystem& fs, RollbackList* list);

}  // namespace dbe
