#include "tool/rollback_command.h"

#include <chrono>
#include <ctime>
#include <filesystem>

#include "platform/cp1251.h"
#include "platform/posix_file_system.h"
#include "rollback/archive_list.h"
#include "rollback/archive_names.h"
#include "rollback/rollback_archive.h"

namespace dbe {
namespace {

// The time a file was last written, as local time; "" when it cannot be read.
std::string WrittenAt(const std::string& path) {
  std::error_code error;
  const auto written = std::filesystem::last_write_time(path, error);
  if (error) return "";
  const auto system = std::chrono::file_clock::to_sys(written);
  const std::time_t t = std::chrono::system_clock::to_time_t(system);
  std::tm local{};
  if (::localtime_r(&t, &local) == nullptr) return "";
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
  return text;
}

}  // namespace

int RollbackCreateCommand(ToolContext& ctx) {
  // A rollback killed half-way leaves its unfinished files; the one who holds
  // the folder may take them for leftovers.
  RemoveRollbackLeftovers(ctx.fs);
  std::string archive;
  const Status made = CreateRollback(ctx.fs, "", &archive);
  // The failure says itself that no rollback was made.
  if (!made.ok()) return ReportError(ctx, made);
  ctx.out << "rollback made: " << Cp1251ToUtf8(archive) << "\n";
  return kExitOk;
}

int RollbackRestoreCommand(ToolContext& ctx, const std::optional<std::string>& archive) {
  RemoveRollbackLeftovers(ctx.fs);
  std::string name;
  std::string safety;
  std::vector<Message> notes;
  Status restored;
  if (!archive) {
    // Backup.ini gives the name in Windows-1251; the failure quotes it so.
    std::string listed;
    restored = RestoreLastRollback(ctx.fs, "", &listed, &safety, &notes);
    name = Cp1251ToUtf8(listed);
    if (!restored.ok()) {
      restored = Status::OfKind(restored.kind(), restored.what().WithValueShown(listed, name));
    }
  } else {
    name = *archive;
    const std::string in_backup = std::string(kBackupFolder) + "\\" + name;
    if (!ctx.fs.FileExists(name) && BaseNameOf(name) == name && ctx.fs.FileExists(in_backup)) {
      name = in_backup;
    }
    restored = RestoreRollback(ctx.fs, "", name, &safety, &notes);
  }
  // The failure names the archive and says what became of the files.
  if (!restored.ok()) return ReportError(ctx, restored);
  ctx.out << "restored from " << name << "\n";
  if (!safety.empty()) {
    ctx.out << "the data base it replaced is kept in " << Cp1251ToUtf8(safety) << "\n";
  }
  PrintNotes(ctx, notes);
  return kExitOk;
}

int RollbackListCommand(ToolContext& ctx) {
  RollbackList list;
  const Status listed = ListRollbackArchives(ctx.fs, &list);
  if (!listed.ok()) return ReportError(ctx, listed.message());
  const PosixFileSystem local(ctx.folder);
  std::string text;
  bool last_found = false;
  for (const RollbackArchiveInfo& archive : list.archives) {
    const bool last = !list.last.empty() && archive.name == list.last;
    last_found = last_found || last;
    text += last ? "* " : "  ";
    text += Cp1251ToUtf8(archive.name) + "\t" + std::to_string(archive.size) + "\t" +
            WrittenAt(local.Resolve(archive.name)) + "\n";
  }
  if (!list.last.empty() && !last_found) {
    text += "* " + Cp1251ToUtf8(list.last) + "\t-\tmissing (" + kBackupIniName +
            " names it, but there is no such archive)\n";
  }
  ctx.out << text;
  return kExitOk;
}

}  // namespace dbe
