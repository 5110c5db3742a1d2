// `dbtool apply PATCH... [--dry-run] [--prefer patch|ours]`: applies patch
// files (written by `diff --patch`) three-way, as catalogue/patch_apply.h
// says, in one save under the folder's lock, through the editing session.
//
// Output: one line a change made, "RECORD<TAB>WHAT"; one line a conflict,
//   conflict  RECORD  FIELD  patch: BEFORE -> AFTER  here: OURS  [(settled: ...)]
// then a summary. Exit status: 0 when the patches are applied (or were
// already), 1 on a conflict that no --prefer settles (nothing is written),
// 2 on a patch that cannot be read or applied (nothing is written).
#pragma once

#include <string>
#include <vector>

#include "tool/tool_context.h"

namespace dbe {

struct ApplyOptions {
  std::vector<std::string> Patches;  // relative to the data-base folder
  bool DryRun = false;
  std::string Prefer;  // "", "patch" or "ours"
};

int ApplyCommand(ToolContext& ctx, const ApplyOptions& options);

}  // namespace dbe
