#include "tool/show_command.h"

#include "platform/cp1251.h"
#include "platform/printable_text.h"
#include "tool/database_access.h"
#include "tool/window_texts.h"

namespace dbe {
namespace {

// A description as the window's memo shows it: one paragraph a line. Any
// other control character, a line feed or a carriage return on its own
// among them, is escaped, so that the description cannot end the output
// early or draw lines that are not its own.
std::string TerminalLines(std::string_view cp1251) {
  std::string out;
  out.reserve(cp1251.size());
  for (std::size_t start = 0;;) {
    const std::size_t end = cp1251.find("\r\n", start);
    AppendPrintableCp1251(cp1251.substr(start, end - start), &out);
    if (end == std::string_view::npos) return out;
    out += '\n';
    start = end + 2;
  }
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
  for (std::size_t i = 0; i < draft.Lines.size(); ++i) {
    if (options.Numbered) text += "#" + std::to_string(i) + " ";
    AppendPrintableCp1251(draft.Lines[i], &text);
    text += '\n';
  }
  text += '\n';
  if (draft.TextRecord != kNoRecord) {
    text += PrintableCp1251(draft.GameName) + "\n";
    text += TerminalLines(draft.GameDescription) + "\n";
  } else {
    text += std::string(kNoGameNameText) + "\n" + std::string(kNoGameDescriptionText) + "\n";
  }
  ctx.out << text;
  return kExitOk;
}

}  // namespace dbe
