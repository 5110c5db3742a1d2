// The editing workflow as plain handlers: each takes the form, reads what it
// needs from the controls, calls the editing session, refreshes the window
// from what the session says changed, and tells the other views. They keep
// nothing between events beside what the window shows (see editor_form.h).
#pragma once

#include <cstdint>

#include "ui/editor_form.h"

namespace dbe {

// The key codes FieldEditKeyDown acts on.
inline constexpr int kEnterKey = 13;
inline constexpr int kEscapeKey = 27;

// The entry list becomes the first n rows of ViewIndex.
void ShowEntries(EditorForm& form, std::uint32_t n);

void LoadClick(EditorForm& form);
void CategoryChange(EditorForm& form);
void SearchClick(EditorForm& form);
void EntryDblClick(EditorForm& form);
void FieldLineDblClick(EditorForm& form);
void FieldEditKeyDown(EditorForm& form, int key);
void WriteClick(EditorForm& form);
void SaveClick(EditorForm& form);

// Take back the last change not taken back since the last load or save, or
// make the last one taken back again; the list, the shown object and
// SaveButton follow.
void UndoClick(EditorForm& form);
void RedoClick(EditorForm& form);

// The window asks to close. Changes not written back are written or dropped,
// and objects written back but not saved are saved or dropped, as the user
// says; returns false when the window is to stay open.
// When it closes, the data base and the shown object are released.
bool FormClose(EditorForm& form);

// Objects were written back and not saved since.
bool HasUnsavedWrites(const EditorForm& form);

// Lines or game texts of the shown object were changed and not written with
// WriteClick, or a value typed into FieldEdit was not confirmed.
bool HasUnwrittenEdits(const EditorForm& form);

// Before a step that would drop unwritten changes of the shown object: asks
// whether to write them, drop them, or cancel. Returns whether to go on.
bool MayDropUnwrittenEdits(EditorForm& form);

// Reads the data-base files again after they changed on disk (the user
// chose the new files of another program): on the worker, then swapped in,
// the window's place kept. Nothing written back before survives it.
Status ReloadDataBase(EditorForm& form);

}  // namespace dbe
