#include "tool/import_command.h"

#include "db/load_database.h"
#include "db/save_database.h"
#include "platform/cp1251.h"
#include "platform/file_set_commit.h"
#include "tool/json_import.h"
#include "tool/window_texts.h"

namespace dbe {
namespace {

// Both record files together hold at most 8 GiB, and their text takes a few
// times that.
constexpr std::uint64_t kMaxImportSize = std::uint64_t{64} << 30;

// The dictionary that a load of the folder would read.
Status ReadDictionary(FileSystem& fs, TGXFieldList* fields) {
  const Status status = ReadDictionaryFile(fs, "", fields);
  if (!status.ok()) {
    return Status::Error("the field dictionary cannot be read: " + status.message());
  }
  return Status::Ok();
}

}  // namespace

int ImportCommand(ToolContext& ctx, const ImportOptions& options) {
  // The text is read a piece at a time, never held whole.
  std::unique_ptr<JsonInput> json;
  Status status = JsonInput::OpenFile(ctx.fs, options.File, &json);
  if (status.ok() && json->size() > kMaxImportSize) {
    status = Status::Error(options.File + ": " + std::to_string(json->size()) +
                           " bytes, more than the " + std::to_string(kMaxImportSize) +
                           " this program can hold");
  }
  if (!status.ok()) return ReportError(ctx, status.message());

  // As before a load: a save cut short in this folder is finished first.
  status = RecoverFileSet(ctx.fs, DataBaseReplacementPlan(""));
  if (!status.ok()) return ReportError(ctx, status.message());
  DataBase db(ctx.fs);
  status = ReadDictionary(ctx.fs, &db.FieldList);
  if (!status.ok()) return ReportError(ctx, status);

  status = ReadJsonImport(*json, db);
  if (!status.ok()) {
    return ReportError(ctx, options.File + ": " + status.message());
  }
  json.reset();

  status = SaveDataBase(db, db.DbPath);
  if (!status.ok()) {
    return ReportError(ctx, "the data base was not saved: " + status.message());
  }
  ctx.out << kDataSavedText << "\n";
  return kExitOk;
}

}  // namespace dbe
