// The commands of the entry list's context menu that copy, add, rename and
// delete objects. Each asks what it needs, changes the data base in memory
// through the editing session like a write (undoable, enabling SaveButton),
// and reaches the files only on a save. The object copied, added or renamed
// is then selected and shown.
#pragma once

#include "ui/editor_form.h"

namespace dbe {

// On the object of the current row of EntryList (nothing when there is none).
void CopyObjectClick(EditorForm& form);
void RenameObjectClick(EditorForm& form);
void DeleteObjectClick(EditorForm& form);
// Asks a category and a name.
void AddObjectClick(EditorForm& form);

}  // namespace dbe
