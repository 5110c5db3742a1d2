/*
 * Picks the records a bulk command works on by running the view filter over a category and the
 * parsed conditions, and gathers the records passed over under the reason given for them.
 * SelectObjects copies the picked record numbers out of the view index; SkippedObjects collects
 * through Add and prints one line a group in Report.
 */
#include "tool/bulk_selection.h"

#include "catalogue/category_table.h"
#include "catalogue/field_conditions.h"
#include "tool/database_access.h"

namespace dbe {
namespace {

// Enough to see what was passed over without a screenful per group.
constexpr std::size_t kMaxNamed = 10;

}  // namespace

Status SelectObjects(DataBase& db, const std::vector<std::string>& where,
                     const std::optional<std::string>& category,
                     std::vector<std::uint32_t>* records) {
  std::uint32_t code = kAllCategories;
  if (category) DBE_RETURN_IF_ERROR(ParseCategory(*category, &code));
  std::vector<FieldCondition> conditions;
  DBE_RETURN_IF_ERROR(ParseConditions(db, where, &conditions));
  const std::uint32_t rows = FilterByConditions(db, code, "", conditions);
  // Only the first `rows` entries of ViewIndex belong to the result. The copy keeps its numbers
  // when a later filter rebuilds ViewIndex.
  records->assign(db.ViewIndex.begin(), db.ViewIndex.begin() + rows);
  return Status::Ok();
}

void SkippedObjects::Add(const std::string& why, std::uint32_t record) {
  for (Group& group : groups_) {
    if (group.Why == why) {
      group.Records.push_back(record);
      return;
    }
  }
  groups_.push_back({why, {record}});
}

void SkippedObjects::Report(ToolContext& ctx, const TRecs& recs) const {
  for (const Group& group : groups_) {
    const std::size_t count = group.Records.size();
    std::string text = "dbtool: skipped " + std::to_string(count) +
                       (count == 1 ? " object " : " objects ") + group.Why + ":";
    for (std::size_t i = 0; i < count && i < kMaxNamed; ++i) {
      const std::uint32_t record = group.Records[i];
      text +=
          (i == 0 ? " " : ", ") + std::to_string(record) + " \"" + NameUtf8(recs[record]) + "\"";
    }
    // With 12 records in the group, ten are named and " and 2 more" follows.
    if (count > kMaxNamed) text += " and " + std::to_string(count - kMaxNamed) + " more";
    ctx.err << text << "\n";
  }
}

}  // namespace dbe
