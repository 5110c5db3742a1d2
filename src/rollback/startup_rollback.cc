#include "rollback/startup_rollback.h"

#include <memory>
#include <string>

#include "platform/message_catalogue.h"
#include "rollback/archive_names.h"
#include "rollback/rollback_archive.h"

namespace dbe {

Status StartupRollback(DataBase& db, FileSystem& fs, bool* made_rollback,
                       const Progress& progress) {
  *made_rollback = false;
  db.DbPath.clear();
  RemoveRollbackLeftovers(fs);
  if (fs.FileExists(kBackupIniName)) return Status::Ok();
  // Two programs starting at once must not both make the first rollback:
  // the look at "Backup.ini" is repeated under the lock that making it takes.
  std::unique_ptr<FolderLock> lock;
  DBE_RETURN_IF_ERROR(fs.LockFolder("", LockKind::kExclusive, &lock)
                          .Within(Message(CoreMessage::kRollbackNotMade)));
  if (fs.FileExists(kBackupIniName)) return Status::Ok();
  std::string archive_name;
  DBE_RETURN_IF_ERROR(CreateRollback(fs, db.DbPath, &archive_name, progress));
  *made_rollback = true;
  return Status::Ok();
}

}  // namespace dbe
