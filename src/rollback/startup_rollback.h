// The rollback step of program start: the data-base prefix is cleared, and a
// first rollback is made when "Backup.ini" does not exist yet (no rollback
// was ever made in this folder).
#pragma once

#include "db/database.h"
#include "platform/file_system.h"
#include "platform/progress.h"

namespace dbe {

// Sets db.DbPath to "" and, without "Backup.ini" (a folder of that name does
// not count), makes a rollback of the data-base files. *made_rollback tells
// the window whether to show kRollbackCreatedMessage; a failed rollback is
// returned as the error. Files that an earlier rollback left behind when it
// was cut short are removed first, unless another program holds the folder.
Status StartupRollback(DataBase& db, FileSystem& fs, bool* made_rollback,
                       const Progress& progress = {});

}  // namespace dbe
