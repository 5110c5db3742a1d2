// `dbtool copy`, `add`, `rename` and `delete`: objects made, renamed and
// removed through the catalogue's operations (object_edits.h), then saved as
// "Сохранить" does, all under the folder's lock. Names are UTF-8 on the
// command line and Windows-1251 in the index.
#pragma once

#include <optional>
#include <string>

#include "tool/tool_context.h"

namespace dbe {

struct CopyOptions {
  std::string Record;
  std::string Name;
  std::optional<std::string> GameName;
};

struct AddOptions {
  std::string Category;  // a code or a caption of the category box
  std::string Name;
};

struct RenameOptions {
  std::string Record;
  std::string Name;
};

struct DeleteOptions {
  std::string Record;
  bool DryRun = false;
};

// Each prints what it did (or, with DryRun, would do), then kSavedText once
// saved; an error changes nothing on disk.
int CopyCommand(ToolContext& ctx, const CopyOptions& options);
int AddCommand(ToolContext& ctx, const AddOptions& options);
int RenameCommand(ToolContext& ctx, const RenameOptions& options);
int DeleteCommand(ToolContext& ctx, const DeleteOptions& options);

}  // namespace dbe
