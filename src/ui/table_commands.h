// The table window opened from the main window: Ctrl+T or "Таблица…" in the
// entry list's menu. It shows what the entry list lists and follows it;
// undo, redo and save in it are the main window's, with their questions.
#pragma once

#include "ui/editor_form.h"

namespace dbe {

// Opens the table (or brings the open one forward), once a data base is loaded.
void OpenTableClick(EditorForm& form);

// Before the main window asks what to do with changes not saved: a value
// being typed into the table is stored. False when it could not be (the
// main window then stays open).
bool FinishTableEdit(EditorForm& form);

// Closes the table, when it is open: the main window closes.
void CloseTable(EditorForm& form);

}  // namespace dbe
