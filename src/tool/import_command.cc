#include "tool/import_command.h"

#include <algorithm>

#include "catalogue/editing_session.h"
#include "db/load_database.h"
#include "platform/coding.h"
#include "platform/cp1251.h"
#include "platform/file_set_commit.h"
#include "tool/csv_import.h"
#include "tool/json_import.h"

namespace dbe {
namespace {

// Both record files together hold at most 8 GiB, and their text takes a few
// times that.
constexpr std::uint64_t kMaxImportSize = std::uint64_t{64} << 30;

// The dictionary that a load of the folder would read.
Status ReadDictionary(FileSystem& fs, TGXFieldList* fields) {
  const Status status = ReadDictionaryFile(fs, "", fields);
  if (!status.ok()) {
    return Status::Error(
        Message::Plain("the field dictionary cannot be read: " + status.message()));
  }
  return Status::Ok();
}

// The size of the folder's file `name`; 0 when there is none.
std::uint64_t FileSize(FileSystem& fs, const std::string& name) {
  std::uint64_t size = 0;
  return fs.GetFileSize(name, &size).ok() ? size : 0;
}

// The number of records that the folder's index file `name` holds, as far as
// the file's size backs its count; 0 when there is none or it cannot be read.
// An import most often brings back the data base it replaces, so its files
// tell how large the new tables and images are made at first.
std::uint64_t IndexCount(FileSystem& fs, const std::string& name) {
  std::uint64_t size = 0;
  std::unique_ptr<SequentialFile> file;
  std::uint8_t count[4];
  std::size_t got = 0;
  if (!fs.GetFileSize(name, &size).ok() || size < sizeof(count) ||
      !fs.NewSequentialFile(name, &file).ok() || !file->Read(sizeof(count), count, &got).ok() ||
      got != sizeof(count)) {
    return 0;
  }
  return std::min<std::uint64_t>(DecodeFixed32(count), (size - sizeof(count)) / kRecSize);
}

}  // namespace

int ImportCommand(ToolContext& ctx, const ImportOptions& options) {
  if (options.Format == "csv") return CsvImportCommand(ctx, options);
  if (options.DryRun || options.AsWindow) {
    return ReportError(ctx, "--dry-run and --as-window go with --format csv");
  }
  // The text is read a piece at a time, never held whole.
  std::unique_ptr<JsonInput> json;
  Status status = JsonInput::OpenFile(ctx.fs, options.File, &json);
  if (status.ok() && json->size() > kMaxImportSize) {
    status = Status::Error(Message::Plain(
        options.File + ": " + std::to_string(json->size()) + " bytes, more than the " +
        std::to_string(kMaxImportSize) + " this program can hold"));
  }
  if (!status.ok()) return ReportError(ctx, status.message());

  // As before a load: a save cut short in this folder is finished first.
  const FileSetPlan plan = DataBaseReplacementPlan("");
  status = RecoverFileSet(ctx.fs, plan);
  if (!status.ok()) return ReportError(ctx, status.message());
  auto db = std::make_unique<DataBase>(ctx.fs);
  status = ReadDictionary(ctx.fs, &db->FieldList);
  if (!status.ok()) return ReportError(ctx, status);

  const ExpectedRecords expected = {.objects = IndexCount(ctx.fs, plan.files[1].target),
                                    .texts = IndexCount(ctx.fs, plan.files[3].target),
                                    .object_bytes = FileSize(ctx.fs, plan.files[0].target),
                                    .text_bytes = FileSize(ctx.fs, plan.files[2].target)};
  status = ReadJsonImport(*json, *db, expected);
  if (!status.ok()) {
    return ReportError(ctx, options.File + ": " + status.message());
  }
  json.reset();

  EditingSession session(ctx.fs);
  SessionChange change;
  std::vector<Message> notes;
  status = session.ReplaceAll(std::move(db), &change, &notes);
  if (!status.ok()) {
    return ReportError(ctx, "the data base was not saved: " + status.message());
  }
  ctx.out << kSavedText << "\n";
  PrintNotes(ctx, notes);
  return kExitOk;
}

}  // namespace dbe
