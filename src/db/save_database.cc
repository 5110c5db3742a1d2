#include "db/save_database.h"

#include "db/load_database.h"
#include "platform/coding.h"
#include "platform/message_catalogue.h"

namespace dbe {
namespace {

// Writes one record file and its index file under their temporary names and
// gives the new offset of every record.
Status WritePair(FileSystem& fs, const FileSetEntry& dat_file, const FileSetEntry& ind_file,
                 const MemoryImage& image, const TRecs& recs, std::uint32_t count,
                 std::vector<std::uint32_t>* new_offsets) {
  const std::string& dat_name = dat_file.temp;
  const std::string& ind_name = ind_file.temp;
  if (recs.size() < count) {
    return Status::Error(Message(CoreMessage::kIndexShorterThanCount, {{"file", ind_name}}));
  }
  std::uint64_t total = 0;
  for (std::uint32_t i = 0; i < count; ++i) {
    const TRec& rec = recs[i];
    if (!image.Contains(rec.Offset, rec.Size)) {
      return Status::Error(
          Message(CoreMessage::kRecordOutsideMemory, {{"file", dat_name}, {"record", i}}));
    }
    total += rec.Size;
  }
  if (total > 0xFFFFFFFFull) {
    return Status::Error(Message(CoreMessage::kRecordsTooLarge, {{"file", dat_name}}));
  }

  std::unique_ptr<WritableFile> dat;
  std::unique_ptr<WritableFile> ind;
  DBE_RETURN_IF_ERROR(fs.NewWritableFile(dat_name, &dat));
  DBE_RETURN_IF_ERROR(fs.NewWritableFile(ind_name, &ind));
  // Before the first byte: what its owner keeps private is not readable by
  // others under its new name either.
  // An owner not kept is told by the commit, which gives them once more.
  DBE_RETURN_IF_ERROR(fs.CopyPermissions(dat_file.target, dat_name, nullptr));
  DBE_RETURN_IF_ERROR(fs.CopyPermissions(ind_file.target, ind_name, nullptr));

  std::vector<std::uint8_t> index;
  index.reserve(4 + std::size_t{count} * kRecSize);
  PutFixed32(&index, count);
  new_offsets->assign(count, 0);

  // Records that already lie back to back in the image go out in one write.
  std::uint64_t run_start = 0;
  std::uint64_t run_end = 0;
  std::uint32_t written = 0;
  for (std::uint32_t i = 0; i < count; ++i) {
    const TRec& rec = recs[i];
    if (rec.Offset != run_end || run_end == run_start) {
      if (run_end > run_start) {
        DBE_RETURN_IF_ERROR(dat->Append(image.Bytes().subspan(run_start, run_end - run_start)));
      }
      run_start = rec.Offset;
      run_end = rec.Offset;
    }
    run_end += rec.Size;
    (*new_offsets)[i] = written;
    TRec saved = rec;
    saved.Offset = written;
    std::uint8_t bytes[kRecSize];
    EncodeRec(saved, bytes);
    index.insert(index.end(), bytes, bytes + kRecSize);
    written += rec.Size;
  }
  if (run_end > run_start) {
    DBE_RETURN_IF_ERROR(dat->Append(image.Bytes().subspan(run_start, run_end - run_start)));
  }
  DBE_RETURN_IF_ERROR(ind->Append(index));
  DBE_RETURN_IF_ERROR(dat->Sync());
  DBE_RETURN_IF_ERROR(ind->Sync());
  DBE_RETURN_IF_ERROR(ind->Close());
  return dat->Close();
}

}  // namespace

Status WriteDataBaseFiles(const DataBase& db, const std::string& prefix,
                          std::vector<std::uint32_t>* dat_offsets,
                          std::vector<std::uint32_t>* quest_offsets, std::vector<Message>* notes) {
  if (!db.DatImage || !db.QuestImage) {
    return Status::Error(Message(CoreMessage::kNothingLoaded));
  }
  if (db.Spent) {
    return Status::Error(Message(CoreMessage::kSavedAlready));
  }
  FileSystem& fs = *db.Files;
  if (!prefix.empty() && !fs.FolderExists(prefix)) DBE_RETURN_IF_ERROR(fs.CreateFolder(prefix));

  const FileSetPlan plan = DataBaseReplacementPlan(prefix);
  std::unique_ptr<FolderLock> lock;
  DBE_RETURN_IF_ERROR(LockFileSet(fs, plan, LockKind::kExclusive, &lock));
  DBE_RETURN_IF_ERROR(RefuseLinkedTargets(fs, plan, Message(CoreMessage::kDataBaseNotSaved)));
  // A commit left unfinished must be completed before its temporary files
  // are overwritten by this one.
  DBE_RETURN_IF_ERROR(RecoverFileSet(fs, plan));

  std::vector<std::uint32_t> dat_new;
  std::vector<std::uint32_t> quest_new;
  Status status =
      WritePair(fs, plan.files[0], plan.files[1], *db.DatImage, db.Recs, db.RecCount(), &dat_new);
  if (status.ok()) {
    status = WritePair(fs, plan.files[2], plan.files[3], *db.QuestImage, db.QuestRecs,
                       db.QuestCount(), &quest_new);
  }
  if (!status.ok()) {
    RemoveTemporaryFiles(fs, plan);
    return status;
  }
  DBE_RETURN_IF_ERROR(CommitFileSet(fs, plan, notes));
  if (dat_offsets != nullptr) *dat_offsets = std::move(dat_new);
  if (quest_offsets != nullptr) *quest_offsets = std::move(quest_new);
  return Status::Ok();
}

Status SaveDataBase(DataBase& db, const std::string& prefix, std::vector<Message>* notes) {
  std::vector<std::uint32_t> dat_offsets;
  std::vector<std::uint32_t> quest_offsets;
  DBE_RETURN_IF_ERROR(WriteDataBaseFiles(db, prefix, &dat_offsets, &quest_offsets, notes));
  // Only now does the index in memory take the offsets of the saved files.
  for (std::uint32_t i = 0; i < db.RecCount(); ++i) db.Recs[i].Offset = dat_offsets[i];
  for (std::uint32_t i = 0; i < db.QuestCount(); ++i) db.QuestRecs[i].Offset = quest_offsets[i];
  db.Spent = true;
  return Status::Ok();
}

}  // namespace dbe
