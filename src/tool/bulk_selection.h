// What dbtool's commands over many objects (set, add-field and remove-field
// with --where) share: the objects that --category and --where pick, and
// the report of those a command passed over and why.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "db/database.h"
#include "tool/tool_context.h"

namespace dbe {

// The objects of the category (all without one) that meet every condition,
// in index order. Rebuilds db.ViewIndex, as the window's filters do.
Status SelectObjects(DataBase& db, const std::vector<std::string>& where,
                     const std::optional<std::string>& category,
                     std::vector<std::uint32_t>* records);

// The objects skipped, grouped by what made them so ("without Цена"), each
// group told on the error stream as "skipped 12 objects without Цена:"
// followed by the first ten (record number and name).
class SkippedObjects {
 public:
  void Add(const std::string& why, std::uint32_t record);
  bool empty() const { return groups_.empty(); }
  void Report(ToolContext& ctx, const TRecs& recs) const;

 private:
  struct Group {
    std::string Why;
    std::vector<std::uint32_t> Records;
  };
  std::vector<Group> groups_;  // in the order first met
};

}  // namespace dbe
