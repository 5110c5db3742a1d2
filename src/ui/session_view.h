// How the main window shows the editing session: the enabled states, derived
// in one place from the session and the shown object; the entry list, made
// by the window's own filter into its own row map; the shown object; and
// the refresh after a change, whichever view made it.
#pragma once

#include <cstdint>

#include "catalogue/editing_session.h"
#include "ui/editor_form.h"

namespace dbe {

// Every control's enabled state from the session and what the window shows.
void ShowEnabledStates(EditorForm& form);

// Lists the rows of the window's filter (nothing while no data base is
// loaded) and returns their number. The current row is left to the caller.
std::uint32_t ListEntries(EditorForm& form);

// The record of the current row of EntryList, or kNoRecord.
std::uint32_t CurrentRecord(const EditorForm& form);

// Makes the row of `record` current and scrolls to it, when it is listed.
void SelectRecord(EditorForm& form, std::uint32_t record);

// Shows the record in the field lines and the boxes of its game texts (a
// record that cannot be read whole is told and cannot be written). In place:
// the object shown already is shown after a change of its records, and only
// the lines and boxes that differ are given anew; a line being edited stays
// open.
void ShowRecord(EditorForm& form, std::uint32_t record, bool in_place = false);

// No object is shown: the lines and boxes are empty and nothing can be
// written.
void ShowNoObject(EditorForm& form);

// After a new data base came in (a load, a save, a restore). keep_place: the
// filter, the current row and the shown object stay, as far as they still
// exist; otherwise every entry is listed and no object is shown.
void ShowReloaded(EditorForm& form, bool keep_place);

// After the window wrote the shown object: shown anew in place, and not to
// be written again until it is opened again.
void ShowWritten(EditorForm& form);

// After another view changed the shown object: shown anew in place, the
// user's unwritten edits kept where the other view did not change the same
// line or text (they can then still be written); with none kept it counts
// as written.
void ShowChangedElsewhere(EditorForm& form);

// Refreshes what the change touched: a new data base as ShowReloaded with
// its place kept, a changed index by listing again and showing the object
// the change was about, changed records by ShowChangedElsewhere when the
// shown object is one of them.
void ShowChange(EditorForm& form, const SessionChange& change);

// Tells the other views of a change the window made and showed itself.
void TellOtherViews(EditorForm& form, const SessionChange& change);

}  // namespace dbe
