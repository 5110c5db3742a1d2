// Field lines added to and removed from the shown object in the window: an
// edit of the object like an edited line, held in its lines until "Запись в
// БД" writes it, covered by the questions before unwritten edits are lost,
// and taken back after the write by Ctrl+Z as any write is.
#pragma once

#include <QString>

#include "ui/editor_form.h"

namespace dbe {

// The shown object's lines take such an edit now: as they take an edited
// line (an object is shown whole, may be written, and no line is open).
bool MayEditLines(const EditorForm& form);

// Adds a line of the dictionary's field `name` with the typed `value` before
// line `at` of the shown object, the value taken by the window's rule with
// its question; the new line becomes current. Returns false when nothing was
// added: the user was told why, or chose to correct the value.
bool AddLineToShown(EditorForm& form, const QString& name, const QString& value, int at);

// Insert, or "Добавить строку…": the dialog that asks the field and the
// value of a line to add after the current one.
void InsertLineClick(EditorForm& form);

// Delete, or "Удалить строку": removes the current line after a question
// that names it.
void DeleteLineClick(EditorForm& form);

}  // namespace dbe
