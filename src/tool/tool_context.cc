#include "tool/tool_context.h"

namespace dbe {

int ReportError(ToolContext& ctx, const Status& status) {
  return ReportError(ctx, std::string_view(status.message()));
}

}  // namespace dbe
