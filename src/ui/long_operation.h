// Work that may take long (a load, a save, a rollback, a restore) runs on a worker
// thread while the window goes on repainting. A modal progress box shows up
// once it has run for half a second: a bar where the work tells how far it
// has come, a busy indicator otherwise.
//
// The work never changes the session: it reads or writes files and builds
// what the window's thread then takes in. Meanwhile the window takes no
// clicks or keys and refuses to close, so nothing the user does can start a
// second operation on the same files. The caller waits in an event loop,
// not by blocking the thread.
#pragma once

#include <QString>
#include <functional>

#include "platform/progress.h"
#include "platform/status.h"
#include "ui/editor_form.h"
#include "ui/lock_wait_watch.h"

namespace dbe {

// How long the work runs before its progress box is shown.
inline constexpr int kProgressDelayMs = 500;

// How long the work waits for another program's lock before the box says so.
inline constexpr int kLockWaitShownMs = 200;

// Runs work(progress) on a worker thread and returns its result once it has
// ended. `label` says in the box what is being done; when the work goes
// through `watch`, the box also says while it waits for another program.
Status RunLongOperation(EditorForm& form, const QString& label,
                        const std::function<Status(const Progress&)>& work,
                        const LockWaitWatch* watch = nullptr);

}  // namespace dbe
