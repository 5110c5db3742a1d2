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

bool EqualIgnoringAsciiCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    const auto lower = [](char c) {
      return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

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
  return EqualIgnoringAsciiCase(BaseNameOf(a), BaseNameOf(b)) &&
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
               {"Options.ini", kBackupIniName, kBackupIniTempName, kUnfinishedArchiveName});
  std::vector<std::string> archives;
  if (fs.ListFolder(kBackupFolder, &archives).ok()) {
    for (const std::string& archive : archives) {
      names.push_back(std::string(kBackupFolder) + "\\" + archive);
    }
  }
  return names;
}

// An export never takes the place of a file of the data base, whichever
// way its name is spelt: a file that exists is compared by identity (so
// that letter case, "./", a full path and links all count), a name that
// does not exist yet by the name the file layer would find for it.
Status CheckExportTarget(FileSystem& fs, const std::string& target) {
  std::string dictionary;
  const std::vector<std::string> files = FilesOfTheDataBase(fs, &dictionary);
  const bool exists = fs.FileExists(target);
  for (const std::string& file : files) {
    const bool same = exists ? fs.SameFile(target, file)
                             : EqualIgnoringAsciiCase(BaseNameOf(target), BaseNameOf(file)) &&
                                   SameFolder(fs, FolderOf(target), FolderOf(file));
    if (same) {
      // The dictionary's name is a line of Options.ini, in Windows-1251.
      const std::string shown =
          file == dictionary ? "\"" + ClippedForMessage(file) + "\"" : Quoted(file);
      return Status::BadArgument(Quoted(target) + " names " + shown +
                                 ", a file of the data base; the export was not written");
    }
  }
  return Status::Ok();
}

}  // namespace

int ExportCommand(ToolContext& ctx, const ExportOptions& options) {
  if (options.Format != "json" && options.Format != "csv") {
    return ReportError(ctx, "unknown format " + Quoted(options.Format) + ": give json or csv");
  }
  if (!options.Output.empty() && options.Output != "-") {
    const Status allowed = CheckExportTarget(ctx.fs, options.Output);
    if (!allowed.ok()) return ReportError(ctx, allowed);
  }
  EditingSession session(ctx.fs);
  // JSON holds the records as they are; CSV shows each object's game texts.
  Status status = OpenSession(session, LoadMode::kRead,
                              options.Format == "csv" ? TextLinks::kBuild : TextLinks::kSkip);
  if (!status.ok()) return ReportError(ctx, status);
  DataBase& db = session.Db();

  std::unique_ptr<OutputSink> sink;
  status = OpenOutput(ctx.fs, options.Output, ctx.out, &sink);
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
