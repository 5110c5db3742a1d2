// What every command of dbtool works with: the data-base folder (through the
// file system, so that tests can put faults in its way), the folder's path
// for the few things that need the machine's own paths, and the two output
// streams. Commands print UTF-8 and return the process's exit status.
#pragma once

#include <functional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "platform/file_system.h"
#include "platform/status.h"

namespace dbe {

inline constexpr int kExitOk = 0;
// `check` found problems; `diff` found differences; `set --where` matched no
// object.
inline constexpr int kExitFindings = 1;
// The command could not do its work; nothing on disk was changed by it.
inline constexpr int kExitError = 2;

// What `list --where` and `set --where` say when no object meets the
// conditions.
inline constexpr char kNoObjectMatchesText[] = "no object matches";

// What a command that changes files prints once they are saved, after its
// report of what it changed.
inline constexpr char kSavedText[] = "saved";

struct ToolContext {
  FileSystem& fs;      // names relative to the data-base folder
  std::string folder;  // that folder on this machine; "" for the current folder
  std::ostream& out;
  std::ostream& err;
};

// Prints "dbtool: <message>" on the error stream, a message that quotes a
// long text cut to a readable length; returns kExitError.
int ReportError(ToolContext& ctx, std::string_view utf8_message);

int ReportError(ToolContext& ctx, const Status& status);

// Prints what a change that went ahead tells beside its report (whose the
// saved files are now, say) on the error stream, "dbtool: <note>" a line,
// so that the report on the output stays as scripts read it.
void PrintNotes(ToolContext& ctx, const std::vector<Message>& notes);

// Runs a command that changes files of the folder (set, import, rollback
// create and restore) with the folder locked against every other writer from
// before its first read to after its last write, so that no other program can
// come between its load, its checks and its save, nor have its own change
// overwritten. When another program holds the folder past the file system's
// lock wait, the command does not run: kExitError, with the reason.
int WithFolderHeld(ToolContext& ctx, const std::function<int()>& command);

}  // namespace dbe
