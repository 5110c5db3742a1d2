/*
 * Prints one object as text, from a session opened for reading: the record is found first, then
 * its draft gives the display lines and the game texts. The output is gathered in one string and
 * written at the end, so a failure on the way leaves only the error and no half-printed object.
 */
#include "tool/show_command.h"

#include "platform/cp1251.h"
#include "tool/database_access.h"
#include "tool/window_texts.h"

namespace dbe {
namespace {

// A description as the window's memo shows it: one paragraph a line.
std::string TerminalLines(const std::string& cp1251) {
  std::string text = Cp1251ToUtf8(cp1251);
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Only the \r of a \r\n pair is dropped: "a\r\nb" becomes "a\nb", while a \r alone or at the
    // very end stays.
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
    out.push_back(text[i]);
  }
  return out;
}

}  // namespace

int ShowCommand(ToolContext& ctx, const ShowOptions& options) {
  EditingSession session(ctx.fs);
  Status status = OpenSession(session, LoadMode::kRead);
  if (!status.ok()) return ReportError(ctx, status);
  std::uint32_t index = 0;
  status = FindRecord(session.Db(), options.Record, &index);
  if (!status.ok()) return ReportError(ctx, status);
  ObjectDraft draft;
  status = session.Show(index, &draft);
  if (!status.ok()) return ReportError(ctx, status);

  std::string text;
  for (const std::string& line : draft.Lines) {
    AppendCp1251AsUtf8(line, &text);
    text += '\n';
  }
  text += '\n';
  if (draft.TextRecord != kNoRecord) {
    text += TerminalLines(draft.GameName) + "\n";
    text += TerminalLines(draft.GameDescription) + "\n";
  } else {
    text += std::string(kNoGameNameText) + "\n" + std::string(kNoGameDescriptionText) + "\n";
  }
  ctx.out << text;
  return kExitOk;
}

}  // namespace dbe
