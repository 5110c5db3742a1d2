#include "platform/file_set_commit.h"

#include <zlib.h>

#include <cstring>

#include "platform/coding.h"
#include "platform/message_catalogue.h"

namespace dbe {
namespace {

// Journal layout: magic, number of files, per file the length of its new
// version, then the CRC-32 of everything before it.
constexpr char kJournalMagic[8] = {'D', 'B', 'E', 'J', 'R', 'N', 'L', '1'};
constexpr std::size_t kJournalMagicSize = sizeof(kJournalMagic);

std::vector<std::uint8_t> EncodeJournal(const std::vector<std::uint64_t>& sizes) {
  std::vector<std::uint8_t> bytes(kJournalMagic, kJournalMagic + kJournalMagicSize);
  PutFixed32(&bytes, static_cast<std::uint32_t>(sizes.size()));
  for (std::uint64_t size : sizes) PutFixed64(&bytes, size);
  PutFixed32(&bytes,
             static_cast<std::uint32_t>(crc32(0, bytes.data(), static_cast<uInt>(bytes.size()))));
  return bytes;
}

Status DecodeJournal(const std::string& name, std::span<const std::uint8_t> bytes,
                     std::size_t expected_files, std::vector<std::uint64_t>* sizes) {
  const Status damaged = Status::Damaged(Message(CoreMessage::kJournalDamaged, {{"file", name}}));
  ByteReader reader(bytes);
  std::span<const std::uint8_t> magic;
  std::uint32_t count = 0;
  if (!reader.ReadBytes(kJournalMagicSize, &magic) ||
      std::memcmp(magic.data(), kJournalMagic, kJournalMagicSize) != 0 ||
      !reader.ReadFixed32(&count) || count != expected_files) {
    return damaged;
  }
  sizes->clear();
  for (std::uint32_t i = 0; i < count; ++i) {
    std::uint64_t size = 0;
    if (!reader.ReadFixed64(&size)) return damaged;
    sizes->push_back(size);
  }
  const std::size_t covered = reader.position();
  std::uint32_t stored_crc = 0;
  if (!reader.ReadFixed32(&stored_crc) || reader.remaining() != 0) return damaged;
  if (stored_crc != crc32(0, bytes.data(), static_cast<uInt>(covered))) return damaged;
  return Status::Ok();
}

std::string FolderOfPlan(const FileSetPlan& plan) { return FolderOf(plan.journal); }

// Any entry at the name, a link that leads nowhere included.
bool EntryExists(FileSystem& fs, const std::string& name) {
  return fs.FileExists(name) || fs.IsLink(name);
}

// Which new files are still under their temporary names, after checking
// each against the journal: a refusal (a link, a size that is not the one
// the commit wrote) comes before anything is changed or read.
Status FindPending(FileSystem& fs, const FileSetPlan& plan, const std::vector<std::uint64_t>& sizes,
                   std::vector<bool>* pending) {
  pending->assign(plan.files.size(), false);
  for (std::size_t i = 0; i < plan.files.size(); ++i) {
    const FileSetEntry& entry = plan.files[i];
    // A link is not what the save wrote, and put in place it would make a
    // data-base file lead elsewhere.
    if (fs.IsLink(entry.temp)) {
      return Status::Error(Message(CoreMessage::kLinkAtNewFile, {{"file", entry.temp}}));
    }
    if (!fs.FileExists(entry.temp)) continue;  // already in place
    std::uint64_t size = 0;
    DBE_RETURN_IF_ERROR(fs.GetFileSize(entry.temp, &size));
    if (size != sizes[i]) {
      return Status::Error(Message(CoreMessage::kNewFileWrongSize,
                                   {{"file", entry.temp}, {"size", size}, {"count", sizes[i]}}));
    }
    (*pending)[i] = true;
  }
  return Status::Ok();
}

// Renames every new file that is still under its temporary name into place.
Status RollForward(FileSystem& fs, const FileSetPlan& plan,
                   const std::vector<std::uint64_t>& sizes) {
  std::vector<bool> pending;
  DBE_RETURN_IF_ERROR(FindPending(fs, plan, sizes, &pending));
  for (std::size_t i = 0; i < plan.files.size(); ++i) {
    if (pending[i]) DBE_RETURN_IF_ERROR(fs.RenameFile(plan.files[i].temp, plan.files[i].target));
  }
  DBE_RETURN_IF_ERROR(fs.SyncFolder(FolderOfPlan(plan)));
  DBE_RETURN_IF_ERROR(fs.RemoveFile(plan.journal));
  return fs.SyncFolder(FolderOfPlan(plan));
}

// The sizes of the new files that the journal of a passed commit point
// records.
Status ReadJournal(FileSystem& fs, const FileSetPlan& plan, std::vector<std::uint64_t>* sizes) {
  // Commits rename a file of their own into place; a link is no journal.
  if (fs.IsLink(plan.journal)) {
    return Status::Error(Message(CoreMessage::kLinkAtJournal, {{"file", plan.journal}}));
  }
  MemoryImage journal;
  DBE_RETURN_IF_ERROR(fs.ReadWholeFile(plan.journal, 4096, &journal));
  return DecodeJournal(plan.journal, journal.Bytes(), plan.files.size(), sizes);
}

}  // namespace

Status LockFileSet(FileSystem& fs, const FileSetPlan& plan, LockKind kind,
                   std::unique_ptr<FolderLock>* lock) {
  return fs.LockFolder(FolderOfPlan(plan), kind, lock);
}

Status RefuseLinkedTargets(FileSystem& fs, const FileSetPlan& plan, const Message& refusal) {
  for (const FileSetEntry& entry : plan.files) {
    if (fs.IsLink(entry.target)) {
      return Status::Error(
          Message(CoreMessage::kTargetIsLink, {{"file", entry.target}, {"refusal", refusal}}));
    }
  }
  return Status::Ok();
}

void RemoveTemporaryFiles(FileSystem& fs, const FileSetPlan& plan) {
  for (const FileSetEntry& entry : plan.files) {
    if (EntryExists(fs, entry.temp)) (void)fs.RemoveFile(entry.temp);
  }
  const std::string journal_temp = JournalTempName(plan);
  if (EntryExists(fs, journal_temp)) (void)fs.RemoveFile(journal_temp);
}

bool FileSetNeedsRecovery(FileSystem& fs, const FileSetPlan& plan) {
  if (EntryExists(fs, plan.journal) || EntryExists(fs, JournalTempName(plan))) return true;
  for (const FileSetEntry& entry : plan.files) {
    if (EntryExists(fs, entry.temp)) return true;
  }
  return false;
}

Message LostOwnerNote(const std::string& file, const LostOwner& lost) {
  return Message(CoreMessage::kOwnerNotKept,
                 {{"file", file}, {"user", lost.got}, {"owner", lost.wanted}});
}

Status CommitFileSet(FileSystem& fs, const FileSetPlan& plan, std::vector<Message>* notes) {
  // Busy means another program is at work here: its files are left alone.
  std::unique_ptr<FolderLock> lock;
  DBE_RETURN_IF_ERROR(LockFileSet(fs, plan, LockKind::kExclusive, &lock));
  std::vector<std::uint64_t> sizes;
  std::vector<Message> lost_owners;
  Status status = RefuseLinkedTargets(fs, plan, Message(CoreMessage::kNothingReplaced));
  for (const FileSetEntry& entry : plan.files) {
    if (!status.ok()) break;
    std::uint64_t size = 0;
    status = fs.GetFileSize(entry.temp, &size);
    std::optional<LostOwner> lost;
    if (status.ok()) status = fs.CopyPermissions(entry.target, entry.temp, &lost);
    if (lost) lost_owners.push_back(LostOwnerNote(entry.target, *lost));
    sizes.push_back(size);
  }
  const std::string journal_temp = JournalTempName(plan);
  if (status.ok()) {
    const std::vector<std::uint8_t> journal = EncodeJournal(sizes);
    status = WriteFileDurably(fs, journal_temp, journal);
  }
  if (status.ok()) status = fs.RenameFile(journal_temp, plan.journal);
  if (!status.ok()) {
    RemoveTemporaryFiles(fs, plan);
    return status;
  }
  // The commit point is behind us: from here on the new files win.
  Status finished = fs.SyncFolder(FolderOfPlan(plan));
  if (finished.ok()) finished = RollForward(fs, plan, sizes);
  // The new files are theirs now, whether or not this commit finishes them.
  if (notes != nullptr) notes->insert(notes->end(), lost_owners.begin(), lost_owners.end());
  if (!finished.ok()) {
    return Status::OfKind(
        finished.kind(), Message(CoreMessage::kCommitFinishedLater, {{"detail", finished.what()}}));
  }
  return Status::Ok();
}

Status RecoverFileSet(FileSystem& fs, const FileSetPlan& plan) {
  // With nothing left behind there is nothing to change, and no need for
  // the exclusive lock (a caller that only reads may hold a shared one).
  if (!FileSetNeedsRecovery(fs, plan)) return Status::Ok();
  std::unique_ptr<FolderLock> lock;
  DBE_RETURN_IF_ERROR(LockFileSet(fs, plan, LockKind::kExclusive, &lock));
  if (!EntryExists(fs, plan.journal)) {
    RemoveTemporaryFiles(fs, plan);
    return Status::Ok();
  }
  std::vector<std::uint64_t> sizes;
  DBE_RETURN_IF_ERROR(ReadJournal(fs, plan, &sizes));
  DBE_RETURN_IF_ERROR(RollForward(fs, plan, sizes));
  const std::string journal_temp = JournalTempName(plan);
  if (EntryExists(fs, journal_temp)) DBE_RETURN_IF_ERROR(fs.RemoveFile(journal_temp));
  return Status::Ok();
}

Status FileSetNamesToRead(FileSystem& fs, const FileSetPlan& plan,
                          std::vector<std::string>* names) {
  names->clear();
  for (const FileSetEntry& entry : plan.files) names->push_back(entry.target);
  // Before the commit point the old files stand, and new ones are no part
  // of the data base yet.
  if (!EntryExists(fs, plan.journal)) return Status::Ok();
  std::vector<std::uint64_t> sizes;
  DBE_RETURN_IF_ERROR(ReadJournal(fs, plan, &sizes));
  std::vector<bool> pending;
  DBE_RETURN_IF_ERROR(FindPending(fs, plan, sizes, &pending));
  for (std::size_t i = 0; i < plan.files.size(); ++i) {
    if (pending[i]) (*names)[i] = plan.files[i].temp;
  }
  return Status::Ok();
}

}  // namespace dbe
