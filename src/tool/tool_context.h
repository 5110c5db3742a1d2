// What every command of dbtool works with: the data-base folder (through the
// file system, so that tests can put faults in its way), the folder's path
// for the few things that need the machine's own paths, and the two output
// streams. Commands print UTF-8 and return the process's exit status.
#pragma once

#include <ostream>
#include <string>
#include <string_view>

#include "platform/file_system.h"
#include "platform/status.h"

namespace dbe {

inline constexpr int kExitOk = 0;
// `check` found problems; `diff` found differences.
inline constexpr int kExitFindings = 1;
// The command could not do its work; nothing on disk was changed by it.
inline constexpr int kExitError = 2;

struct ToolContext {
  FileSystem& fs;      // names relative to the data-base folder
  std::string folder;  // that folder on this machine; "" for the current folder
  std::ostream& out;
  std::ostream& err;
};

// Prints "dbtool: <message>" on the error stream; returns kExitError.
inline int ReportError(ToolContext& ctx, std::string_view utf8_message) {
  ctx.err << "dbtool: " << utf8_message << "\n";
  return kExitError;
}

int ReportError(ToolContext& ctx, const Status& status);

}  // namespace dbe
