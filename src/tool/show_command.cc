#include "tool/show_command.h"

#include "platform/cp1251.h"
#include "platform/printable_text.h"
#include "tool/database_access.h"
#include "tool/object_view.h"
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
  DataBase db(ctx.fs);
  Status status = OpenDataBase(db, TextLinks::kBuild, SaveRecovery::kReadOnly);
  if (!status.ok()) return ReportError(ctx, status);
  std::uint32_t index = 0;
  status = FindRecord(db, options.Record, &index);
  if (!status.ok()) return ReportError(ctx, status);
  ObjectView view;
  status = ViewObject(db, index, &view);
  if (!status.ok()) return ReportError(ctx, status);

  std::string text;
  for (const std::string& line : view.Lines) {
    AppendPrintableCp1251(line, &text);
    text += '\n';
  }
  text += '\n';
  if (view.HasTextRecord) {
    text += PrintableCp1251(view.GameName) + "\n";
    text += TerminalLines(view.GameDescription) + "\n";
  } else {
    text += std::string(kNoGameNameText) + "\n" + std::string(kNoGameDescriptionText) + "\n";
  }
  ctx.out << text;
  return kExitOk;
}

}  // namespace dbe
