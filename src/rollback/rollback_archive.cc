#include "rollback/rollback_archive.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "db/database.h"
#include "db/load_database.h"
#include "platform/coding.h"
#include "platform/file_set_commit.h"
#include "rollback/archive_names.h"

namespace dbe {
namespace {

// Files are copied through a buffer of this size, never held whole.
constexpr std::size_t kCopyChunk = 1 << 20;

Status NotMade(const Status& cause) {
  return Status::Error("the rollback was not made: " + cause.message());
}

Status NotRestored(const std::string& archive, const Status& cause) {
  return Status::Error("cannot restore " + archive + ": " + cause.message() +
                       "; the data-base files were not changed");
}

void RemoveIfExists(FileSystem& fs, const std::string& name) {
  if (fs.FileExists(name)) (void)fs.RemoveFile(name);
}

// Writes the complete archive of the four files under its temporary name,
// flushed to disk and closed. Removes it again when that fails.
Status WriteUnfinishedArchive(FileSystem& fs, const std::string& prefix,
                              const Progress& progress) {
  std::unique_ptr<WritableFile> file;
  DBE_RETURN_IF_ERROR(fs.NewWritableFile(kUnfinishedArchiveName, &file));
  Status status = [&]() -> Status {
    std::unique_ptr<ArchiveWriter> writer;
    DBE_RETURN_IF_ERROR(ArchiveWriter::Open(*file, &writer));
    // The total is only a guide for the progress shown: the sizes are taken
    // again, and checked, as each file is archived.
    std::uint64_t total = 0;
    for (const std::string& name : DataBaseFileNames()) {
      if (!progress || !fs.FileExists(prefix + name)) continue;
      std::uint64_t size = 0;
      DBE_RETURN_IF_ERROR(fs.GetFileSize(prefix + name, &size));
      total += size;
    }
    std::uint64_t entries = 0;
    for (const std::string& name : DataBaseFileNames()) {
      const std::uint64_t done = writer->content_size() - entries * kEntryLengthSize;
      DBE_RETURN_IF_ERROR(ArchiveAddFile(fs, prefix + name, *writer, progress, done, total));
      ++entries;
    }
    DBE_RETURN_IF_ERROR(writer->Finish());
    DBE_RETURN_IF_ERROR(file->Sync());
    return file->Close();
  }();
  if (!status.ok()) {
    (void)file->Close();
    RemoveIfExists(fs, kUnfinishedArchiveName);
  }
  return status;
}

// Reads the whole archive into the temporary files of the plan and checks
// that it ends exactly after the fourth entry.
Status ExtractArchive(FileSystem& fs, SequentialFile& file, const FileSetPlan& plan) {
  std::unique_ptr<ArchiveReader> reader;
  DBE_RETURN_IF_ERROR(ArchiveReader::Open(file, &reader));
  for (const FileSetEntry& entry : plan.files) {
    DBE_RETURN_IF_ERROR(ArchiveExtractFile(fs, entry.target, entry.temp, *reader));
  }
  return reader->Finish();
}

}  // namespace

Status ArchiveAddFile(FileSystem& fs, const std::string& name, ArchiveWriter& archive,
                      const Progress& progress, std::uint64_t done_before, std::uint64_t total) {
  const bool exists = fs.FileExists(name);
  std::uint64_t size = 0;
  if (exists) DBE_RETURN_IF_ERROR(fs.GetFileSize(name, &size));
  if (size > kMaxEntryLength) {
    return Status::Error(name + ": " + std::to_string(size) +
                         " bytes; an archive entry holds at most " +
                         std::to_string(kMaxEntryLength));
  }
  if (archive.content_size() + kEntryLengthSize + size > kMaxArchiveContent) {
    return Status::Error(name + ": with " + std::to_string(size) +
                         " bytes the data-base files add up to more than the 4 GiB an archive "
                         "can hold");
  }
  std::uint8_t length[kEntryLengthSize];
  EncodeFixed32(length, static_cast<std::uint32_t>(size));
  DBE_RETURN_IF_ERROR(archive.Write(length));
  if (!exists) return Status::Ok();

  std::unique_ptr<SequentialFile> file;
  DBE_RETURN_IF_ERROR(fs.NewSequentialFile(name, &file));
  std::vector<std::uint8_t> buffer(
      static_cast<std::size_t>(std::clamp<std::uint64_t>(size, 1, kCopyChunk)));
  std::uint64_t copied = 0;
  while (copied < size) {
    const std::size_t want =
        static_cast<std::size_t>(std::min<std::uint64_t>(buffer.size(), size - copied));
    std::size_t got = 0;
    DBE_RETURN_IF_ERROR(file->Read(want, buffer.data(), &got));
    if (got == 0) {
      return Status::Error(name + ": the file became shorter while it was archived (" +
                           std::to_string(copied) + " of " + std::to_string(size) + " bytes)");
    }
    DBE_RETURN_IF_ERROR(archive.Write({buffer.data(), got}));
    copied += got;
    if (progress) progress(std::min(total, done_before + copied), total);
  }
  // The entry's length was taken before reading; a file that grew since
  // would be stored cut short.
  std::size_t got = 0;
  DBE_RETURN_IF_ERROR(file->Read(1, buffer.data(), &got));
  if (got != 0) return Status::Error(name + ": the file grew while it was archived");
  return Status::Ok();
}

Status ArchiveExtractFile(FileSystem& fs, const std::string& name, const std::string& temp,
                          ArchiveReader& archive) {
  std::uint8_t length_bytes[kEntryLengthSize];
  std::size_t got = 0;
  DBE_RETURN_IF_ERROR(archive.Read(kEntryLengthSize, length_bytes, &got));
  if (got == 0) return Status::Error("the archive ends before the entry of " + name);
  if (got < kEntryLengthSize) {
    return Status::Error("the archive ends inside the length of the entry of " + name);
  }
  const std::uint32_t length = DecodeFixed32(length_bytes);
  if (archive.content_size() + length > kMaxArchiveContent) {
    return Status::Error("the entry of " + name + " claims " + std::to_string(length) +
                         " bytes, more than an archive can hold");
  }

  std::unique_ptr<WritableFile> file;
  DBE_RETURN_IF_ERROR(fs.NewWritableFile(temp, &file));
  Status status = [&]() -> Status {
    // The buffer grows with the bytes that actually arrive, not with the
    // length the archive claims.
    std::vector<std::uint8_t> buffer(std::min<std::size_t>(length, kCopyChunk));
    std::uint64_t copied = 0;
    while (copied < length) {
      const std::size_t want =
          static_cast<std::size_t>(std::min<std::uint64_t>(buffer.size(), length - copied));
      std::size_t got = 0;
      DBE_RETURN_IF_ERROR(archive.Read(want, buffer.data(), &got));
      if (got > 0) DBE_RETURN_IF_ERROR(file->Append({buffer.data(), got}));
      copied += got;
      if (got < want) {
        return Status::Error("the archive ends after " + std::to_string(copied) + " of the " +
                             std::to_string(length) + " bytes of the entry of " + name);
      }
    }
    DBE_RETURN_IF_ERROR(file->Sync());
    return file->Close();
  }();
  if (!status.ok()) (void)file->Close();
  return status;
}

Status CreateRollback(FileSystem& fs, const std::string& prefix, std::string* archive_name,
                      const Progress& progress) {
  archive_name->clear();
  Status status = RecoverFileSet(fs, DataBaseReplacementPlan(prefix));
  if (!status.ok()) return NotMade(status);

  if (!fs.FolderExists(kBackupFolder)) {
    status = fs.CreateFolder(kBackupFolder);
    if (status.ok()) status = fs.SyncFolder(FolderOf(kBackupFolder));
    if (!status.ok()) return NotMade(status);
    if (!fs.FolderExists(kBackupFolder)) {
      return NotMade(Status::Error(std::string(kBackupFolder) +
                                   " is a file, so the folder of that name cannot be made"));
    }
  }
  const std::string name = ChooseArchiveName(fs);

  status = WriteUnfinishedArchive(fs, prefix, progress);
  if (!status.ok()) return NotMade(status);
  // A rename replaces its target; the free name is checked once more right
  // before, so that a file that appeared meanwhile is never overwritten.
  if (fs.FileExists(name) || fs.FolderExists(name)) {
    RemoveIfExists(fs, kUnfinishedArchiveName);
    return NotMade(Status::Error(name + " appeared while the archive was written; it was left "
                                        "as it is"));
  }
  status = fs.RenameFile(kUnfinishedArchiveName, name);
  if (!status.ok()) {
    RemoveIfExists(fs, kUnfinishedArchiveName);
    return NotMade(status);
  }
  // The archive's name is on disk before "Backup.ini" may name it.
  status = fs.SyncFolder(kBackupFolder);
  bool recorded = false;
  if (status.ok()) status = WriteBackupIni(fs, name, &recorded);
  if (!status.ok() && !recorded) {
    RemoveIfExists(fs, name);
    return NotMade(status);
  }
  *archive_name = name;
  if (!status.ok()) {
    return Status::Error("the rollback " + name + " was made and " + kBackupIniName +
                         " names it, but it may not survive a power failure: " + status.message());
  }
  return Status::Ok();
}

Status RestoreRollback(FileSystem& fs, const std::string& prefix, const std::string& archive) {
  if (archive.empty()) {
    return Status::Error("no rollback archive was named; the data-base files were not changed");
  }
  const FileSetPlan plan = DataBaseReplacementPlan(prefix);
  for (const FileSetEntry& entry : plan.files) {
    if (fs.FolderExists(entry.target)) {
      return NotRestored(archive, Status::Error(entry.target + " is a folder, not a file"));
    }
  }
  if (!fs.FileExists(archive)) {
    return NotRestored(archive,
                       Status::Error(fs.FolderExists(archive) ? "it is a folder, not an archive"
                                                              : "there is no such file"));
  }
  // A replacement left unfinished must be completed before its temporary
  // files are overwritten by this one.
  Status status = RecoverFileSet(fs, plan);
  if (!status.ok()) return Status::Error("cannot restore " + archive + ": " + status.message());

  std::unique_ptr<SequentialFile> file;
  status = fs.NewSequentialFile(archive, &file);
  if (status.ok()) status = ExtractArchive(fs, *file, plan);
  file.reset();
  if (!status.ok()) {
    RemoveTemporaryFiles(fs, plan);
    return NotRestored(archive, status);
  }
  status = CommitFileSet(fs, plan);
  if (!status.ok()) {
    if (fs.FileExists(plan.journal)) {
      return Status::Error("restoring " + archive + ": " + status.message());
    }
    return NotRestored(archive, status);
  }
  return Status::Ok();
}

Status RestoreLastRollback(FileSystem& fs, const std::string& prefix, std::string* archive_name) {
  Status status = ReadBackupIni(fs, archive_name);
  if (!status.ok()) {
    return Status::Error("cannot restore the last rollback: " + status.message() +
                         "; the data-base files were not changed");
  }
  return RestoreRollback(fs, prefix, *archive_name);
}

}  // namespace dbe
