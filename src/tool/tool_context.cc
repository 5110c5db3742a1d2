/*
 * Sends errors and notes to the error stream, each after "dbtool: " and through BoundedMessage,
 * and runs commands under an exclusive folder lock.
 */
#include "tool/tool_context.h"

#include <memory>

#include "platform/quoted_text.h"

namespace dbe {

int ReportError(ToolContext& ctx, std::string_view utf8_message) {
  ctx.err << "dbtool: " << BoundedMessage(utf8_message) << "\n";
  return kExitError;
}

int ReportError(ToolContext& ctx, const Status& status) {
  return ReportError(ctx, std::string_view(status.message()));
}

void PrintNotes(ToolContext& ctx, const std::vector<Message>& notes) {
  for (const Message& note : notes) ctx.err << "dbtool: " << BoundedMessage(note.English()) << "\n";
}

int WithFolderHeld(ToolContext& ctx, const std::function<int()>& command) {
  // This owner outlives the call to command(), so the lock is kept until the command has returned;
  // if locking fails, the command does not run.
  std::unique_ptr<FolderLock> lock;
  const Status locked = ctx.fs.LockFolder("", LockKind::kExclusive, &lock);
  if (!locked.ok()) return ReportError(ctx, locked);
  return command();
}

}  // namespace dbe
