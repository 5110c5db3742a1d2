// The editing workflow as plain handlers: each takes the form, reads what it
// needs from the controls and the data base, calls the core, and shows the
// outcome. They keep nothing between events; what the user may do next is
// the set of enabled controls.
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

// Take back the last write not taken back since the last load or save, or
// make the last one taken back again; the list, the shown object and
// SaveButton follow.
void UndoClick(EditorForm& form);
// After the index changed in memory: SaveButton follows the history, the
// chosen category is listed again and the shown object is shown anew (after
// kIndex: no object is shown, as record numbers may have moved).
void ShowChangedIndex(EditorForm& form, HistoryStep step);
void RedoClick(EditorForm& form);

// The window asks to close. Changes not written back are written or dropped,
// and objects written back but not saved are saved or dropped, as the user
// says; returns false when the window is to stay open.
// When it closes, the image of db.dat and the selected object are released.
bool FormClose(EditorForm& form);

// Objects were written back and not saved since (SaveButton is enabled
// exactly then).
bool HasUnsavedWrites(const EditorForm& form);

// Lines or game texts of the shown object were changed and not written with
// WriteClick.
bool HasUnwrittenEdits(const EditorForm& form);

// Before a step that would drop unwritten changes of the shown object: asks
// whether to write them, drop them, or cancel. Returns whether to go on.
bool MayDropUnwrittenEdits(EditorForm& form);

// A load in three steps, for loads that run on a worker thread:
// PrepareReload on the window's thread empties what shows the old data base,
// LoadFiles on the worker loads the files and notes their stamps, and
// ShowLoaded back on the window's thread lists the result and sets the
// enabled states (listing the chosen category when reapply_category).
void PrepareReload(EditorForm& form);
bool LoadFiles(EditorForm& form);
void ShowLoaded(EditorForm& form, bool reapply_category);

// Loads the data-base files again after they changed on disk (a save, a
// restored rollback): empties both lists, loads, lists the chosen category.
// Nothing written back before survives it, so nothing is left to write or
// save. Returns whether the load worked (db.LoadError says why not).
bool ReloadDataBase(EditorForm& form);

}  // namespace dbe
