/*
 * Prints the records that pass a category, a name search and field conditions together. The
 * category and the search text are converted before the data base is opened, so a bad one is
 * refused without loading anything; the conditions wait, because ParseConditions needs the open
 * data base. The filter's result is read from db.ViewIndex, up to the row count it returns.
 */
#include "tool/list_command.h"

#include "catalogue/category_table.h"
#include "catalogue/field_conditions.h"
#include "platform/cp1251.h"
#include "tool/database_access.h"

namespace dbe {

int ListCommand(ToolContext& ctx, const ListOptions& options) {
  std::uint32_t code = kAllCategories;
  std::string search;
  if (options.Category) {
    Status status = ParseCategory(*options.Category, &code);
    if (!status.ok()) return ReportError(ctx, status);
  }
  if (options.Search) {
    Status status = Utf8ToCp1251(*options.Search, &search);
    if (!status.ok()) {
      return ReportError(ctx, "no name can contain the search text: " + status.message());
    }
  }

  EditingSession session(ctx.fs);
  Status status = OpenSession(session, LoadMode::kRead, TextLinks::kSkip);
  if (!status.ok()) return ReportError(ctx, status);
  DataBase& db = session.Db();

  std::vector<FieldCondition> conditions;
  status = ParseConditions(db, options.Where, &conditions);
  if (!status.ok()) return ReportError(ctx, status);

  const std::uint32_t rows = FilterByConditions(db, code, search, conditions);
  std::string text;
  for (std::uint32_t r = 0; r < rows; ++r) {
    // ViewIndex turns a row into a record number, and it is the record number that is printed.
    const std::uint32_t i = db.ViewIndex[r];
    text += std::to_string(i);
    text += '\t';
    text += std::to_string(db.Recs[i].Kind);
    text += '\t';
    AppendCp1251AsUtf8(NameText(db.Recs[i].Name), &text);
    text += '\n';
    // Written out in pieces of about 64 KiB, so a long list is not held whole in memory.
    if (text.size() >= (1 << 16)) {
      ctx.out << text;
      text.clear();
    }
  }
  ctx.out << text;
  return kExitOk;
}

}  // namespace dbe
