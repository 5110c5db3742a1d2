#include "tool/list_command.h"

#include <charconv>

#include "catalogue/category_table.h"
#include "catalogue/entry_filters.h"
#include "tool/cp1251.h"
#include "tool/database_access.h"
#include "platform/quoted_text.h"

namespace dbe {
namespace {

Status CategoryCode(const std::string& text, std::uint32_t* code) {
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, *code);
  if (!text.empty() && ec == std::errc() && ptr == end) return Status::Ok();
  std::string captions;
  for (const CategoryRow& row : CategoryTable) {
    const std::string caption = Cp1251ToUtf8(row.Caption);
    if (caption == text) {
      *code = row.Code;
      return Status::Ok();
    }
    captions += (captions.empty() ? "" : ", ") + caption + " (" + std::to_string(row.Code) + ")";
  }
  return Status::Error("unknown category " + Quoted(text) +
                       ": give a code from 0 to 4294967295 or one of " + captions);
}

}  // namespace

int ListCommand(ToolContext& ctx, const ListOptions& options) {
  std::uint32_t code = kAllCategories;
  std::string search;
  if (options.Category) {
    Status status = CategoryCode(*options.Category, &code);
    if (!status.ok()) return ReportError(ctx, status);
  }
  if (options.Search) {
    Status status = Utf8ToCp1251(*options.Search, &search);
    if (!status.ok()) {
      return ReportError(ctx, "no name can contain the search text: " + status.message());
    }
  }

  DataBase db(ctx.fs);
  Status status = OpenDataBase(db);
  if (!status.ok()) return ReportError(ctx, status);

  const std::uint32_t rows = options.Search ? SearchByName(db, search) : FilterByCategory(db, code);
  std::string text;
  for (std::uint32_t r = 0; r < rows; ++r) {
    const std::uint32_t i = db.ViewIndex[r];
    text += std::to_string(i);
    text += '\t';
    text += std::to_string(db.Recs[i].Kind);
    text += '\t';
    AppendCp1251AsUtf8(NameText(db.Recs[i].Name), &text);
    text += '\n';
    if (text.size() >= (1 << 16)) {
      ctx.out << text;
      text.clear();
    }
  }
  ctx.out << text;
  return kExitOk;
}

}  // namespace dbe
