#include "rollback/rollback_archive.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "db/database.h"
#include "db/load_database.h"
#include "platform/coding.h"
#include "platform/file_set_commit.h"
#include "platform/message_catalogue.h"
#include "rollback/archive_names.h"

namespace dbe {
namespace {

// Files are copied through a buffer of this size, never held whole.
constexpr std::size_t kCopyChunk = 1 << 20;

// A failure keeps its kind (a busy folder stays busy) under the context.
Status NotMade(const Status& cause) { return cause.Within(Message(CoreMessage::kRollbackNotMade)); }

Status NotRestored(const std::string& archive, const Status& cause) {
  if (cause.busy()) return cause.Within(Message(CoreMessage::kCannotRestore, {{"file", archive}}));
  return Status::OfKind(cause.kind(), Message(CoreMessage::kCannotRestoreUnchanged,
                                              {{"file", archive}, {"detail", cause.what()}}));
}

void RemoveIfExists(FileSystem& fs, const std::string& name) {
  if (fs.FileExists(name)) (void)fs.RemoveFile(name);
}

// The exclusive locks of the game folder (where "Backup" and "Backup.ini"
// are) and of the folder of the data-base files, always taken in that order.
using FolderLocks = std::vector<std::unique_ptr<FolderLock>>;

Status LockForChange(FileSystem& fs, const std::string& prefix, FolderLocks* locks) {
  std::vector<std::string> folders = {""};
  const std::string data_folder = FolderOf(prefix + DataBaseFileNames().front());
  if (data_folder != "" && fs.FolderExists(data_folder)) folders.push_back(data_folder);
  for (const std::string& folder : folders) {
    std::unique_ptr<FolderLock> lock;
    DBE_RETURN_IF_ERROR(fs.LockFolder(folder, LockKind::kExclusive, &lock));
    locks->push_back(std::move(lock));
  }
  return Status::Ok();
}

// Writes the complete archive of the four files under its temporary name,
// flushed to disk and closed. Removes it again when that fails.
Status WriteUnfinishedArchive(FileSystem& fs, const std::string& prefix, const Progress& progress) {
  ClearTemporaryName(fs, kUnfinishedArchiveName);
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

// Archives the four files under the next free name in "Backup" and makes
// that name durable; *name gets it. Leaves no archive when it fails.
Status WriteNamedArchive(FileSystem& fs, const std::string& prefix, const Progress& progress,
                         std::string* name) {
  name->clear();
  DBE_RETURN_IF_ERROR(PrepareBackupFolder(fs));
  const std::string chosen = ChooseArchiveName(fs);
  DBE_RETURN_IF_ERROR(WriteUnfinishedArchive(fs, prefix, progress));
  // A rename replaces its target; the free name is checked once more right
  // before, so that whatever appeared there meanwhile is never replaced.
  const bool folder = fs.FolderExists(chosen);
  if (folder || fs.FileExists(chosen) || fs.IsLink(chosen)) {
    RemoveIfExists(fs, kUnfinishedArchiveName);
    return Status::Error(Message(folder ? CoreMessage::kFolderAppearedAtArchiveName
                                        : CoreMessage::kFileAppearedAtArchiveName,
                                 {{"file", chosen}}));
  }
  Status status = fs.RenameFile(kUnfinishedArchiveName, chosen);
  if (!status.ok()) {
    RemoveIfExists(fs, kUnfinishedArchiveName);
    return status;
  }
  status = fs.SyncFolder(kBackupFolder);
  if (!status.ok()) {
    RemoveIfExists(fs, chosen);
    return status;
  }
  *name = chosen;
  return Status::Ok();
}

// One entry of an archive as a file of its own: reading stops at the entry's
// end, and every byte read also goes on to the entry's temporary file.
class EntryReader : public SequentialFile {
 public:
  EntryReader(ArchiveReader& archive, WritableFile& copy, const std::string& name,
              std::uint32_t length)
      : archive_(archive), copy_(copy), name_(name), length_(length) {}

  Status Read(std::size_t n, std::uint8_t* buffer, std::size_t* got) override {
    *got = 0;
    if (!status_.ok()) return status_;
    const std::size_t want = static_cast<std::size_t>(std::min<std::uint64_t>(n, remaining()));
    if (want == 0) return Status::Ok();
    status_ = archive_.Read(want, buffer, got);
    if (status_.ok() && *got > 0) status_ = copy_.Append({buffer, *got});
    done_ += *got;
    if (status_.ok() && *got < want) {
      status_ = Status::Damaged(Message(CoreMessage::kArchiveEndsInEntry,
                                        {{"count", done_}, {"size", length_}, {"file", name_}}));
    }
    return status_;
  }

  std::uint64_t remaining() const { return length_ - done_; }
  // The first failure to read or copy, which outranks what a check made of it.
  const Status& status() const { return status_; }

 private:
  ArchiveReader& archive_;
  WritableFile& copy_;
  const std::string& name_;
  const std::uint32_t length_;
  std::uint64_t done_ = 0;
  Status status_;
};

// Reads the whole archive into the temporary files of the plan, checking
// each index against its record file as soon as it arrives (so that an
// archive that holds no data base is refused before the entries after it
// are written), and checks that the archive ends exactly after the fourth
// entry.
Status ExtractArchive(FileSystem& fs, SequentialFile& file, const FileSetPlan& plan) {
  std::unique_ptr<ArchiveReader> reader;
  DBE_RETURN_IF_ERROR(ArchiveReader::Open(file, &reader));
  const std::vector<std::string>& names = DataBaseFileNames();
  // The archive file list is a record file, its index, a record file, its index.
  static_assert(kArchiveEntryCount % 2 == 0);
  std::uint32_t record_file_length = 0;
  for (std::size_t i = 0; i < plan.files.size(); ++i) {
    EntryCheck check;
    if (i % 2 == 1) {
      check = [&, i](SequentialFile& entry, std::uint32_t length) {
        return CheckIndexFile(entry, length, names[i], names[i - 1], record_file_length)
            .Within(Message(CoreMessage::kArchiveWouldNotLoad));
      };
    }
    std::uint32_t length = 0;
    DBE_RETURN_IF_ERROR(
        ArchiveExtractFile(fs, plan.files[i].target, plan.files[i].temp, *reader, check, &length));
    record_file_length = length;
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
    return Status::Error(Message(CoreMessage::kEntryTooLong,
                                 {{"file", name}, {"size", size}, {"number", kMaxEntryLength}}));
  }
  if (archive.content_size() + kEntryLengthSize + size > kMaxArchiveContent) {
    return Status::Error(Message(CoreMessage::kArchiveTooLarge, {{"file", name}, {"size", size}}));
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
      return Status::Error(Message(CoreMessage::kFileShrankWhileArchived,
                                   {{"file", name}, {"count", copied}, {"size", size}}));
    }
    DBE_RETURN_IF_ERROR(archive.Write({buffer.data(), got}));
    copied += got;
    if (progress) progress(std::min(total, done_before + copied), total);
  }
  // The entry's length was taken before reading; a file that grew since
  // would be stored cut short.
  std::size_t got = 0;
  DBE_RETURN_IF_ERROR(file->Read(1, buffer.data(), &got));
  if (got != 0) {
    return Status::Error(Message(CoreMessage::kFileGrewWhileArchived, {{"file", name}}));
  }
  return Status::Ok();
}

Status ArchiveExtractFile(FileSystem& fs, const std::string& name, const std::string& temp,
                          ArchiveReader& archive, const EntryCheck& check,
                          std::uint32_t* length_out) {
  std::uint8_t length_bytes[kEntryLengthSize];
  std::size_t got = 0;
  DBE_RETURN_IF_ERROR(archive.Read(kEntryLengthSize, length_bytes, &got));
  if (got == 0) {
    return Status::Damaged(Message(CoreMessage::kArchiveEndsBeforeEntry, {{"file", name}}));
  }
  if (got < kEntryLengthSize) {
    return Status::Damaged(Message(CoreMessage::kArchiveEndsInEntryLength, {{"file", name}}));
  }
  const std::uint32_t length = DecodeFixed32(length_bytes);
  if (length_out != nullptr) *length_out = length;
  if (archive.content_size() + length > kMaxArchiveContent) {
    return Status::Damaged(
        Message(CoreMessage::kArchiveEntryTooLong, {{"file", name}, {"size", length}}));
  }

  ClearTemporaryName(fs, temp);
  std::unique_ptr<WritableFile> file;
  DBE_RETURN_IF_ERROR(fs.NewWritableFile(temp, &file));
  EntryReader entry(archive, *file, name, length);
  Status status = [&]() -> Status {
    if (check) {
      const Status checked = check(entry, length);
      if (!entry.status().ok()) return entry.status();
      DBE_RETURN_IF_ERROR(checked);
    }
    // The buffer follows what is left of the entry, up to a fixed size: a
    // length field cannot make a restore allocate more.
    std::vector<std::uint8_t> buffer(
        static_cast<std::size_t>(std::min<std::uint64_t>(entry.remaining(), kCopyChunk)));
    while (entry.remaining() > 0) {
      std::size_t got = 0;
      DBE_RETURN_IF_ERROR(entry.Read(buffer.size(), buffer.data(), &got));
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
  FolderLocks locks;
  Status status = LockForChange(fs, prefix, &locks);
  if (!status.ok()) return NotMade(status);
  status = RecoverFileSet(fs, DataBaseReplacementPlan(prefix));
  if (!status.ok()) return NotMade(status);

  std::string name;
  status = WriteNamedArchive(fs, prefix, progress, &name);
  if (!status.ok()) return NotMade(status);
  bool recorded = false;
  status = WriteBackupIni(fs, name, &recorded);
  if (!status.ok() && !recorded) {
    RemoveIfExists(fs, name);
    return NotMade(status);
  }
  *archive_name = name;
  if (!status.ok()) {
    return Status::Error(
        Message(CoreMessage::kRollbackNotDurable, {{"file", name}, {"detail", status.what()}}));
  }
  return Status::Ok();
}

Status RestoreRollback(FileSystem& fs, const std::string& prefix, const std::string& archive_name,
                       std::string* safety_archive, std::vector<Message>* notes) {
  // A copy, since the caller may pass the name of an earlier safety archive
  // in the very string that receives the new one.
  const std::string archive = archive_name;
  std::string kept;
  if (safety_archive != nullptr) safety_archive->clear();
  if (archive.empty()) {
    return Status::BadArgument(Message(CoreMessage::kNoArchiveNamed));
  }
  FolderLocks locks;
  Status status = LockForChange(fs, prefix, &locks);
  if (!status.ok()) return NotRestored(archive, status);
  const FileSetPlan plan = DataBaseReplacementPlan(prefix);
  for (const FileSetEntry& entry : plan.files) {
    if (fs.FolderExists(entry.target)) {
      return NotRestored(archive, Status::Error(Message(CoreMessage::kRestoreTargetIsFolder,
                                                        {{"file", entry.target}})));
    }
    // The commit renames a new file over the name, which would silently turn
    // the link into a plain file; a save refuses such a file too.
    if (fs.IsLink(entry.target)) {
      return NotRestored(archive, Status::Error(Message(CoreMessage::kRestoreTargetIsLink,
                                                        {{"file", entry.target}})));
    }
  }
  if (!fs.FileExists(archive)) {
    // A stamp is refused for an entry that is there but is no plain file (a
    // named pipe, a device), and is no error for one that is not there.
    FileStamp stamp;
    const bool something_else = !fs.GetFileStamp(archive, &stamp).ok();
    return NotRestored(archive,
                       fs.FolderExists(archive) ? Status::Io(Message(CoreMessage::kArchiveIsFolder))
                       : something_else ? Status::Io(Message(CoreMessage::kArchiveIsNoPlainFile))
                                        : Status::NotFound(Message(CoreMessage::kArchiveMissing)));
  }
  // A replacement left unfinished must be completed before its temporary
  // files are overwritten by this one.
  status = RecoverFileSet(fs, plan);
  if (!status.ok()) {
    return status.Within(Message(CoreMessage::kCannotRestore, {{"file", archive}}));
  }

  std::unique_ptr<SequentialFile> file;
  status = fs.NewSequentialFile(archive, &file);
  if (status.ok()) status = ExtractArchive(fs, *file, plan);
  file.reset();
  if (status.ok()) {
    std::string dictionary;
    status = ChooseDictionaryFile(fs, prefix, &dictionary);
    if (status.ok()) status = CheckDictionaryIsNotReplaced(fs, dictionary, prefix);
  }
  // Only an archive that passed its checks costs the safety archive.
  if (status.ok()) {
    status = WriteNamedArchive(fs, prefix, {}, &kept)
                 .Within(Message(CoreMessage::kSafetyArchiveNotMade));
  }
  // A commit that fails may have replaced the files or not; the journal, or
  // else the identity of the first file, tells which.
  const std::string& first = plan.files.front().target;
  FileStamp first_before;
  if (status.ok()) status = fs.GetFileStamp(first, &first_before);
  if (!status.ok()) {
    if (!kept.empty()) RemoveIfExists(fs, kept);
    RemoveTemporaryFiles(fs, plan);
    return NotRestored(archive, status);
  }
  status = CommitFileSet(fs, plan, notes);
  if (!status.ok()) {
    FileStamp first_now;
    const bool untouched = !fs.FileExists(plan.journal) &&
                           fs.GetFileStamp(first, &first_now).ok() && first_now == first_before;
    if (!untouched) {
      if (safety_archive != nullptr) *safety_archive = kept;
      return Status::OfKind(
          status.kind(),
          Message(CoreMessage::kRestoreFailedFilesKept,
                  {{"file", archive}, {"detail", status.what()}, {"kept_file", kept}}));
    }
    // Nothing was replaced, so the copy of the current files is not needed.
    RemoveIfExists(fs, kept);
    return NotRestored(archive, status);
  }
  if (safety_archive != nullptr) *safety_archive = kept;
  return Status::Ok();
}

Status RestoreLastRollback(FileSystem& fs, const std::string& prefix, std::string* archive_name,
                           std::string* safety_archive, std::vector<Message>* notes) {
  if (safety_archive != nullptr) safety_archive->clear();
  // "Backup.ini" is read under the lock, so that a rollback being made
  // cannot change it between reading and restoring.
  FolderLocks locks;
  Status status = LockForChange(fs, prefix, &locks);
  if (!status.ok()) return status.Within(Message(CoreMessage::kCannotRestoreLast));
  status = ReadBackupIni(fs, archive_name);
  if (!status.ok()) {
    return Status::OfKind(status.kind(), Message(CoreMessage::kCannotRestoreLastUnchanged,
                                                 {{"detail", status.what()}}));
  }
  return RestoreRollback(fs, prefix, *archive_name, safety_archive, notes);
}

}  // namespace dbe
