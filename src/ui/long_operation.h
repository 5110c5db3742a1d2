// Work that may take long (a save, a rollback, a restore) runs on a worker
// thread while the window goes on repainting. A modal progress box shows up
// once it has run for half a second: a bar where the work tells how far it
// has come, a busy indicator otherwise.
//
// The data base and the file system belong to the worker until the work is
// over: meanwhile the window takes no clicks or keys and refuses to close,
// so nothing the user does can start a second operation on the same files.
// The caller waits in an event loop, not by blocking the thread.
#pragma once

#include <QString>
#include <functional>

#include "platform/progress.h"
#include "platform/status.h"
#include "ui/editor_form.h"

namespace dbe {

// How long the work runs before its progress box is shown.
inline constexpr int kProgressDelayMs = 500;

// Runs work(progress) on a worker thread and returns its result once it has
// ended. `label` says in the box what is being done.
Status RunLongOperation(EditorForm& form, const QString& label,
                        const std::function<Status(const Progress&)>& work);

}  // namespace dbe
