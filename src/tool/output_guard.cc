#include "tool/output_guard.h"

#include <vector>

#include "db/load_database.h"
#include "platform/file_set_commit.h"
#include "platform/quoted_text.h"
#include "rollback/archive_names.h"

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

// An output never takes the place of a file of a data base: not of any
// folder's, by the names game folders use for their files, and not of this
// folder's under any name (the dictionary Options.ini chooses may be called
// anything), whichever way the name is spelt: a file that exists is compared
// by identity (so that letter case, "./", a full path and links all count),
// a name that does not exist yet by the name the file layer would find for
// it. `target` is the name given, `replaced` the file that would be put in
// its place (the one a link leads to).
Status CheckTarget(FileSystem& fs, const std::string& target, const std::string& replaced,
                   std::string_view what) {
  const auto refused = [&](const std::string& shown) {
    return Status::BadArgument(Message::Plain(Quoted(target) + " names " + shown +
                                              ", a file of the data base; " + std::string(what) +
                                              " was not written"));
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

Status FindGuardedTarget(FileSystem& fs, const std::string& folder, const std::string& name,
                         std::string_view what, OutputTarget* target) {
  DBE_RETURN_IF_ERROR(FindOutputTarget(folder, name, target));
  if (target->kind == OutputTarget::Kind::kStream) return Status::Ok();
  // A pipe or a device replaces no file, but is refused by the same names.
  return CheckTarget(fs, name, target->kind == OutputTarget::Kind::kPlainFile ? target->name : name,
                     what);
}

}  // namespace dbe
