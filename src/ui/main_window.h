// The editor's one window: every control at a fixed place (no layouts, so
// nothing moves when the window is resized), wired to its handler, and the
// archive dialog.
#pragma once

#include <QString>
#include <memory>

#include "platform/file_system.h"
#include "ui/editor_form.h"
#include "ui/prompts.h"

namespace dbe {

// The window is built hidden and starts no work; StartEditor shows it and
// then runs the start-up rollback.
// files: the game's folder, whose data base the window's editing session
// holds; game_folder: its absolute path. prompts: null for the window's own
// message boxes and dialog; a test gives its own.
std::unique_ptr<EditorForm> CreateEditorForm(FileSystem& files, const QString& game_folder,
                                             Prompts* prompts = nullptr);

// Shows the window at once; the start-up rollback follows from the event
// loop, with its progress over the shown window.
void StartEditor(EditorForm& form);

// The window's caption, which also titles every message box.
QString MainWindowCaption();

}  // namespace dbe
