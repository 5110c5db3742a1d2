// The three rollback buttons and the start-up rollback, with their outcome
// shown to the user. Restoring while a data base is loaded loads the restored
// files at once, so that the window never shows (or later saves) data that
// is no longer on disk.
#pragma once

#include <QString>
#include <string>

#include "ui/editor_form.h"

namespace dbe {

void CreateRollbackClick(EditorForm& form);
void RestoreLastClick(EditorForm& form);
void RestoreChosenClick(EditorForm& form);

// The core's start-up rollback, and its message when it made one. Run once,
// as the last step of building the window.
void RunStartupRollback(EditorForm& form);

// The archive a path chosen in the open dialog stands for: a file in the
// game folder's "Backup" is named "Backup\" + its file name, as "Backup.ini"
// names archives; any other file by its full path.
struct ChosenArchive {
  std::string Name;  // for the file system
  QString Shown;     // for the user
};
ChosenArchive ArchiveOfChosenPath(const QString& game_folder, const QString& chosen_path);

}  // namespace dbe
