// `dbtool list`: the rows of the window's entry list, for all objects, one
// category, a name search, conditions on field values, or all of them at
// once.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "tool/tool_context.h"

namespace dbe {

struct ListOptions {
  // A category code in decimal, or a caption of the category box ("Оружие").
  std::optional<std::string> Category;
  // Text that the names must contain, compared byte for byte.
  std::optional<std::string> Search;
  // Conditions on field values, "FIELD OP VALUE"; all must hold, and so must
  // the category and the search.
  std::vector<std::string> Where;
};

// One line a row: record number, category code and name, tab-separated.
int ListCommand(ToolContext& ctx, const ListOptions& options);

}  // namespace dbe
