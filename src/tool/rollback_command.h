// `dbtool rollback create|restore|list`: the window's rollback buttons, with
// their messages. The rollbacks are the archives of the folder "Backup";
// "Backup.ini" names the one made last.
#pragma once

#include <optional>
#include <string>

#include "tool/tool_context.h"

namespace dbe {

// Both run with the folder held (WithFolderHeld) and first remove what a
// rollback cut short left behind.
//
// "Создать откат": prints "rollback made: " and the archive's name.
int RollbackCreateCommand(ToolContext& ctx);

// "Вернуть откат" without an archive, "Вернуть ..." with one: prints
// "restored from " and the archive. The archive is a path
// relative to the data-base folder; a bare file name that is not there is
// looked for in "Backup", where the open dialog of the window starts.
int RollbackRestoreCommand(ToolContext& ctx, const std::optional<std::string>& archive);

// Every archive in "Backup", one a line: a mark ("*" for the one
// "Backup.ini" names, else a space), the name, its size in bytes and the
// time it was last written (local time), tab-separated.
int RollbackListCommand(ToolContext& ctx);

}  // namespace dbe
