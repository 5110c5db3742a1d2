/*
 * Picks names for new archives, reads and replaces "Backup.ini", and clears leftovers, all through
 * the FileSystem it is given. Choosing a name only looks: it neither creates the folder nor
 * reserves the name. WriteBackupIni and RemoveRollbackLeftovers clear the same temporary name, and
 * only the latter takes the folder lock here, so a cleanup keeps off a rollback in progress only
 * if its writer holds that lock.
 */
#include "rollback/archive_names.h"

#include <algorithm>
#include <memory>
#include <span>

#include "platform/message_catalogue.h"

namespace dbe {

std::string NumberedArchiveName(std::uint64_t n) {
  return std::string(kBackupFolder) + "\\Backup" + std::to_string(n) + kArchiveExtension;
}

bool IsRollbackFileName(std::string_view base_name) {
  const std::string_view extension = kArchiveExtension;
  // This name ends in ".tmp", so the extension test below would miss it. The string must outlive
  // the loop, whose views point into it.
  const std::string unfinished = BaseNameOf(kUnfinishedArchiveName);
  for (const std::string_view name :
       {std::string_view(kBackupIniName), std::string_view(kBackupIniTempName),
        std::string_view(unfinished)}) {
    if (SameNameIgnoringCase(base_name, name)) return true;
  }
  return base_name.size() >= extension.size() &&
         SameNameIgnoringCase(base_name.substr(base_name.size() - extension.size()), extension);
}

std::string ChooseArchiveName(FileSystem& fs) {
  if (!fs.FolderExists(kBackupFolder)) return kFirstArchiveName;
  const auto taken = [&fs](const std::string& name) {
    return fs.FileExists(name) || fs.FolderExists(name) || fs.IsLink(name);
  };
  std::string candidate = kFirstArchiveName;
  // The candidate is tested before n advances: with 0000, 1 and 3 taken, "Backup1.stb" is tried,
  // then "Backup2.stb" is returned.
  for (std::uint64_t n = 1; taken(candidate); ++n) candidate = NumberedArchiveName(n);
  return candidate;
}

Status PrepareBackupFolder(FileSystem& fs) {
  // Tested before FolderExists, since the early return below would otherwise accept a link that
  // counts as a folder.
  if (fs.IsLink(kBackupFolder)) {
    return Status::Error(Message(CoreMessage::kBackupFolderIsLink, {{"file", kBackupFolder}}));
  }
  if (fs.FolderExists(kBackupFolder)) return Status::Ok();
  DBE_RETURN_IF_ERROR(fs.CreateFolder(kBackupFolder));
  DBE_RETURN_IF_ERROR(fs.SyncFolder(FolderOf(kBackupFolder)));
  if (!fs.FolderExists(kBackupFolder)) {
    return Status::Error(Message(CoreMessage::kBackupFolderIsFile, {{"file", kBackupFolder}}));
  }
  return Status::Ok();
}

void ClearTemporaryName(FileSystem& fs, const std::string& name) {
  if (fs.FileExists(name) || fs.IsLink(name)) (void)fs.RemoveFile(name);
}

Status ReadBackupIni(FileSystem& fs, std::string* archive_name) {
  archive_name->clear();
  if (!fs.FileExists(kBackupIniName) && !fs.FolderExists(kBackupIniName)) {
    return Status::NotFound(Message(CoreMessage::kNoRollbackYet, {{"file", kBackupIniName}}));
  }
  std::unique_ptr<SequentialFile> file;
  DBE_RETURN_IF_ERROR(fs.NewSequentialFile(kBackupIniName, &file));
  std::string line;
  std::uint8_t buffer[512];
  for (;;) {
    std::size_t got = 0;
    DBE_RETURN_IF_ERROR(file->Read(sizeof(buffer), buffer, &got));
    if (got == 0) break;
    std::size_t end = 0;
    while (end < got && buffer[end] != '\r' && buffer[end] != '\n' && buffer[end] != 0) ++end;
    line.append(reinterpret_cast<const char*>(buffer), end);
    // Checked after each piece, so the line never grows past 4096 + 512 = 4608 bytes, however
    // large the file is.
    if (line.size() > kMaxBackupIniLine) {
      return Status::Damaged(Message(CoreMessage::kBackupIniLineTooLong,
                                     {{"file", kBackupIniName}, {"number", kMaxBackupIniLine}}));
    }
    // A stop byte inside the piece ends the line; without one, the line goes on in the next piece.
    if (end < got) break;
  }
  if (line.empty()) {
    return Status::Damaged(Message(CoreMessage::kBackupIniLineEmpty, {{"file", kBackupIniName}}));
  }
  *archive_name = std::move(line);
  return Status::Ok();
}

Status WriteBackupIni(FileSystem& fs, const std::string& archive_name, bool* replaced) {
  *replaced = false;
  const std::span<const std::uint8_t> bytes(
      reinterpret_cast<const std::uint8_t*>(archive_name.data()), archive_name.size());
  ClearTemporaryName(fs, kBackupIniTempName);
  Status status = WriteFileDurably(fs, kBackupIniTempName, bytes);
  // The rename comes only after the content was written in full, so a failed write leaves the old
  // "Backup.ini" in place.
  if (status.ok()) status = fs.RenameFile(kBackupIniTempName, kBackupIniName);
  if (!status.ok()) {
    if (fs.FileExists(kBackupIniTempName)) (void)fs.RemoveFile(kBackupIniTempName);
    return status;
  }
  *replaced = true;
  return fs.SyncFolder(FolderOf(kBackupIniName));
}

void RemoveRollbackLeftovers(FileSystem& fs) {
  const std::chrono::milliseconds wait = fs.lock_wait();
  // Only ever shortens the wait: 5 seconds becomes 200 ms, while 50 ms stays.
  fs.set_lock_wait(std::min(wait, kLeftoversLockWait));
  std::unique_ptr<FolderLock> lock;
  const Status locked = fs.LockFolder("", LockKind::kExclusive, &lock);
  // Restored before the result is tested, so that the early return also leaves the caller's
  // setting as it was.
  fs.set_lock_wait(wait);
  if (!locked.ok()) return;
  ClearTemporaryName(fs, kBackupIniTempName);
  // Through a linked Backup the name would reach a file of another folder.
  if (!fs.IsLink(kBackupFolder)) ClearTemporaryName(fs, kUnfinishedArchiveName);
}

}  // namespace dbe
