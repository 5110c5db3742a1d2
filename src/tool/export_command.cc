#include "tool/export_command.h"

#include <vector>

#include "db/load_database.h"
#include "platform/cp1251.h"
#include "platform/file_set_commit.h"
#include "platform/quoted_text.h"
#include "rollback/archive_names.h"
#include "tool/csv_export.h"
#include "tool/database_access.h"
#include "tool/json_export.h"
#include "tool/output_sink.h"

namespace dbe {
namespace {

std::string InFolder(const std::string& folder, const std::string& name) {
  return folder.empty() ? name : folder + "/" + name;
}

// Whether two names of folders lead to one folder: a file of the second is
// the file of that name in the first; for a folder without files, the
// folders' names and their parents.
bool SameFolder(FileSystem& fs, const std::string& a, const std::string& b) {
  std::vector<std::string> entries;
  if (fs.ListFolder(b, &entries).ok()) {
    for (const std::string& entry : entries) {
      if (!fs.FileExists(InFolder(b, entry))) continue;
      return fs.SameFile(InFolder(a, entry), InFolder(b, entry));
    }
  }
  if (b.empty() || a.empty()) return false;
  return SameNameIgnoringCase(BaseNameOf(a), BaseNameOf(b)) &&
         SameFolder(fs, FolderOf(a), FolderOf(b));
}

// Every file that the data base, its saves and its rollbacks read or
// write: the four files, their new versions and the journal of a save, the
// dictionary in use (also put in *dictionary; none when Options.ini cannot
// be read, and then the data base does not load either), Options.ini,
// Backup.ini and the archives.
std::vector<std::string> FilesOfTheDataBase(FileSystem& fs, std::string* dictionary) {
  const FileSetPlan plan = DataBaseReplacementPlan("");
  // The journal is written under this name and renamed into place.
  std::vector<std::string> names = {plan.journal, JournalTempName(plan)};
  for (const FileSetEntry& file : plan.files) {
    names.push_back(file.target);
    names.push_back(file.temp);
  }
  if (ChooseDictionaryFile(fs, "", dictionary).ok()) names.push_back(*dictionary);
  names.insert(names.end(),
               {kOptionsFileName, kBackupIniName, kBackupIniTempName, kUnfinishedArchiveName});
  std::vector<std::string> archives;
  if (fs.ListFolder(kBackupFolder, &archives).ok()) {
    for (const std::string& archive : archives) {
      names.push_back(std::string(kBackupFolder) + "\\" + archive);
    }
  }
  return names;
}

// An export never takes the place of a file of a data base: not of any
// folder's, by the names game folders use for their files, and not of this
// folder's under any name (the dictionary Options.ini chooses may be called
// anything), whichever way the name is spelt: a file that exists is compared
// by identity (so that letter case, "./", a full path and links all count),
// a name that does not exist yet by the name the file layer would find for
// it. `target` is the name given, `replaced` the file that would be put in
// its place (the one a link leads to).
Status CheckExportTarget(FileSystem& fs, const std::string& target, const std::string& replaced) {
  const auto refused = [&](const std::string& shown) {
    return Status::BadArgument(Quoted(target) + " names " + shown +
                               ", a file of the data base; the export was not written");
  };
  for (const std::string* name : {&target, &replaced}) {
    const std::string base = BaseNameOf(*name);
    if (IsDataBaseFileName(base) || IsRollbackFileName(base)) return refused(Quoted(base));
  }
  std::string dictionary;
  const std::vector<std::string> files = FilesOfTheDataBase(fs, &dictionary);
  const bool exists = fs.FileExists(replaced);
  for (const std::string& file : files) {
    const bool same = exists ? fs.SameFile(replaced, file)
                             : SameNameIgnoringCase(BaseNameOf(replaced), BaseNameOf(file)) &&
                                   SameFolder(fs, FolderOf(replaced), FolderOf(file));
    if (same) {
      // The dictionary's name is a line of Options.ini, in Windows-1251.
      return refused(file == dictionary ? "\"" + ClippedForMessage(file) + "\"" : Quoted(file));
    }
  }
  return Status::Ok();
}

}  // namespace

int ExportCommand(ToolContext& ctx, const ExportOptions& options) {
  if (options.Format != "json" && options.Format != "csv") {
    return ReportError(ctx, "unknown format " + Quoted(options.Format) + ": give json or csv");
  }
  OutputTarget target;
  Status status = FindOutputTarget(ctx.folder, options.Output, &target);
  if (status.ok() && target.kind != OutputTarget::Kind::kStream) {
    // A pipe or a device replaces no file, but is refused by the same names.
    status = CheckExportTarget(
        ctx.fs, options.Output,
        target.kind == OutputTarget::Kind::kPlainFile ? target.name : options.Output);
  }
  if (!status.ok()) return ReportError(ctx, status);
  EditingSession session(ctx.fs);
  // JSON holds the records as they are; CSV shows each object's game texts.
  status = OpenSession(session, LoadMode::kRead,
                       options.Format == "csv" ? TextLinks::kBuild : TextLinks::kSkip);
  if (!status.ok()) return ReportError(ctx, status);
  DataBase& db = session.Db();

  std::unique_ptr<OutputSink> sink;
  status = OpenOutput(ctx.fs, target, ctx.out, &sink);
  if (status.ok()) {
    status = options.Format == "json" ? WriteJsonExport(db, *sink) : WriteCsvExport(db, *sink);
  }
  if (status.ok()) status = sink->Finish();
  if (!status.ok()) {
    return ReportError(ctx, "the export was not written: " + status.message());
  }
  return kExitOk;
}

}  // namespace dbe
