#include "db/load_database.h"

#include <algorithm>

#include "platform/coding.h"
#include "platform/message_catalogue.h"
#include "platform/quoted_text.h"

namespace dbe {
namespace {

// Record offsets are 32-bit, so no record file can be larger than this.
constexpr std::uint64_t kMaxRecordFileSize = 0xFFFFFFFFull;
// Index records are read this many at a time.
constexpr std::size_t kRecsPerRead = 1 << 14;
constexpr std::size_t kMaxOptionsLine = 64 * 1024;

bool Fail(DataBase& db, const Status& status) {
  db.LoadError = status.what();
  db.LoadErrorKind = status.kind();
  return true;
}

// Reads an index file as far as its count reaches, and checks every record
// against the image it indexes. Bytes after the last record are not read.
Status ReadIndex(FileSystem& fs, const std::string& index_name, const std::string& image_name,
                 const MemoryImage& image, std::uint32_t* count, TRecs* recs) {
  std::uint64_t size = 0;
  DBE_RETURN_IF_ERROR(fs.GetFileSize(index_name, &size));
  std::unique_ptr<SequentialFile> file;
  DBE_RETURN_IF_ERROR(fs.NewSequentialFile(index_name, &file));
  TRecs table;
  DBE_RETURN_IF_ERROR(CheckIndexFile(*file, size, index_name, image_name, image.Size(), &table));
  *count = static_cast<std::uint32_t>(table.size());
  *recs = std::move(table);
  return Status::Ok();
}

}  // namespace

FileSetPlan DataBaseReplacementPlan(const std::string& prefix) {
  FileSetPlan plan;
  plan.journal = prefix + "db.journal";
  for (const std::string& name : DataBaseFileNames()) {
    plan.files.push_back({prefix + name, prefix + name + ".new"});
  }
  return plan;
}

bool IsDataBaseFileName(std::string_view base_name) {
  const FileSetPlan plan = DataBaseReplacementPlan("");
  std::vector<std::string> names = {plan.journal, JournalTempName(plan), kOptionsFileName,
                                    kDefaultDictionaryName};
  for (const FileSetEntry& file : plan.files) {
    names.push_back(file.target);
    names.push_back(file.temp);
  }
  return std::any_of(names.begin(), names.end(), [&](const std::string& name) {
    return SameNameIgnoringCase(base_name, name);
  });
}

Status CheckIndexFile(SequentialFile& file, std::uint64_t file_size, const std::string& index_name,
                      const std::string& record_file_name, std::uint64_t record_file_size,
                      TRecs* recs) {
  if (recs != nullptr) recs->clear();
  // The records are read a batch at a time, so that memory follows the
  // count, never the length of the file.
  auto read_full = [&](std::size_t n, std::uint8_t* buffer) -> Status {
    for (std::size_t done = 0; done < n;) {
      std::size_t got = 0;
      DBE_RETURN_IF_ERROR(file.Read(n - done, buffer + done, &got));
      if (got == 0) {
        return Status::Damaged(
            Message(CoreMessage::kIndexEndedEarly, {{"file", index_name}, {"size", file_size}}));
      }
      done += got;
    }
    return Status::Ok();
  };
  if (file_size < 4) {
    return Status::Damaged(
        Message(CoreMessage::kIndexTooShort, {{"file", index_name}, {"size", file_size}}));
  }
  std::uint8_t count_bytes[4];
  DBE_RETURN_IF_ERROR(read_full(sizeof(count_bytes), count_bytes));
  const std::uint32_t n = DecodeFixed32(count_bytes);
  const std::uint64_t held = (file_size - 4) / kRecSize;
  if (n > held) {
    return Status::Damaged(Message(CoreMessage::kIndexCountTooLarge,
                                   {{"file", index_name}, {"count", n}, {"number", held}}));
  }
  if (recs != nullptr) recs->reserve(n);
  std::vector<std::uint8_t> buffer(kRecSize * std::min<std::size_t>(n, kRecsPerRead));
  for (std::uint32_t first = 0; first < n;) {
    const auto batch = static_cast<std::uint32_t>(std::min<std::size_t>(n - first, kRecsPerRead));
    DBE_RETURN_IF_ERROR(read_full(batch * kRecSize, buffer.data()));
    for (std::uint32_t k = 0; k < batch; ++k) {
      const TRec rec = DecodeRec(buffer.data() + k * kRecSize);
      if (rec.Offset > record_file_size || rec.Size > record_file_size - rec.Offset) {
        return Status::Damaged(
            Message(CoreMessage::kRecordOutsideFile, {{"file", index_name},
                                                      {"record", first + k},
                                                      QuotedCp1251Part("name", NameText(rec.Name)),
                                                      {"from", rec.Offset},
                                                      {"to", std::uint64_t{rec.Offset} + rec.Size},
                                                      {"data_file", record_file_name},
                                                      {"size", record_file_size}}));
      }
      if (recs != nullptr) recs->push_back(rec);
    }
    first += batch;
  }
  return Status::Ok();
}

Status ChooseDictionaryFile(FileSystem& fs, const std::string& prefix, std::string* dictionary) {
  dictionary->clear();
  // Only the first line counts. A file that is there but cannot be read is
  // not taken for an absent one: that would load another dictionary than
  // the user chose, and show every value through the wrong field types.
  std::string line;
  std::unique_ptr<SequentialFile> file;
  Status status = fs.NewSequentialFile(kOptionsFileName, &file);
  if (status.kind() == Status::Kind::kNotFound) {
    status = Status::Ok();
  } else if (status.ok()) {
    std::uint8_t buffer[4096];
    bool ended = false;
    while (status.ok() && !ended && line.size() < kMaxOptionsLine) {
      std::size_t got = 0;
      status = file->Read(sizeof(buffer), buffer, &got);
      if (!status.ok() || got == 0) break;
      for (std::size_t i = 0; i < got; ++i) {
        if (buffer[i] == '\r' || buffer[i] == '\n' || buffer[i] == 0) {
          ended = true;
          break;
        }
        line.push_back(static_cast<char>(buffer[i]));
      }
    }
  }
  if (!status.ok()) {
    return Status::OfKind(status.kind(),
                          Message(CoreMessage::kOptionsUnreadable, {{"detail", status.what()}}));
  }
  *dictionary = line.empty() || line == "default" ? prefix + kDefaultDictionaryName : line;
  return Status::Ok();
}

Status CheckDictionaryIsNotReplaced(FileSystem& fs, const std::string& dictionary,
                                    const std::string& prefix) {
  // The name is a line of Options.ini, which may be of any length.
  const std::string shown = ClippedForMessage(dictionary);
  const FileSetPlan plan = DataBaseReplacementPlan(prefix);
  std::vector<std::string> replaced = {plan.journal};
  for (const FileSetEntry& file : plan.files) {
    replaced.push_back(file.target);
    replaced.push_back(file.temp);
  }
  for (const std::string& name : replaced) {
    if (fs.SameFile(dictionary, name)) {
      return Status::Error(
          Message(CoreMessage::kDictionaryIsReplaced, {{"file", shown}, {"data_file", name}}));
    }
  }
  return Status::Ok();
}

Status ReadDictionaryFile(FileSystem& fs, const std::string& prefix, TGXFieldList* fields) {
  std::string dictionary;
  DBE_RETURN_IF_ERROR(ChooseDictionaryFile(fs, prefix, &dictionary));
  const std::string shown = ClippedForMessage(dictionary);
  DBE_RETURN_IF_ERROR(CheckDictionaryIsNotReplaced(fs, dictionary, prefix));
  std::unique_ptr<SequentialFile> file;
  Status status = fs.NewSequentialFile(dictionary, &file);
  if (status.ok()) status = ReadFieldList(*fields, *file, 0, shown);
  // A failure about the dictionary names it as a message may quote it.
  if (status.ok() || dictionary == shown) return status;
  return Status::OfKind(status.kind(), status.what().WithValueShown(dictionary, shown));
}

Status LockForReading(FileSystem& fs, const FileSetPlan& plan, std::unique_ptr<FolderLock>* lock) {
  const Status status = LockFileSet(fs, plan, LockKind::kShared, lock);
  // A reader changes nothing whether it waits or not, so it does not say so.
  if (status.busy()) {
    return Status::Busy(Message(CoreMessage::kFolderBusyForReading));
  }
  return status;
}

bool LoadDataBase(DataBase& db, const std::string& prefix, SaveRecovery recovery) {
  FileSystem& fs = *db.Files;
  db.LoadError = Message();
  db.LoadErrorKind = Status::Kind::kOk;

  // Readers may read together, but no save puts its files in place while
  // this load reads them. Finishing a save that was cut short is writing,
  // so that takes the folder to itself.
  const FileSetPlan plan = DataBaseReplacementPlan(prefix);
  std::unique_ptr<FolderLock> lock;
  Status status = recovery == SaveRecovery::kReadOnly
                      ? LockForReading(fs, plan, &lock)
                      : LockFileSet(fs, plan, LockKind::kShared, &lock);
  if (!status.ok()) return Fail(db, status);
  std::vector<std::string> names;
  for (const FileSetEntry& file : plan.files) names.push_back(file.target);
  if (recovery == SaveRecovery::kReadOnly) {
    status = FileSetNamesToRead(fs, plan, &names);
    if (!status.ok()) {
      return Fail(db, status.Within(Message(CoreMessage::kInterruptedSaveUnreadable)));
    }
  } else if (FileSetNeedsRecovery(fs, plan)) {
    lock.reset();
    status = LockFileSet(fs, plan, LockKind::kExclusive, &lock);
    if (!status.ok() && !status.busy()) {
      status = status.Within(Message(CoreMessage::kInterruptedSaveFirst));
    }
    if (status.ok()) status = RecoverFileSet(fs, plan);
    if (!status.ok()) return Fail(db, status);
  }
  // In the order of DataBaseFileNames.
  const std::string& dat_name = names[0];
  const std::string& ind_name = names[1];
  const std::string& quest_dat_name = names[2];
  const std::string& quest_ind_name = names[3];

  db.DatImage.reset();
  MemoryImage dat;
  status = fs.ReadWholeFile(dat_name, kMaxRecordFileSize, &dat);
  if (!status.ok()) return Fail(db, status);
  db.DatImage = std::move(dat);

  std::uint32_t rec_count = 0;
  TRecs recs;
  status = ReadIndex(fs, ind_name, dat_name, *db.DatImage, &rec_count, &recs);
  if (!status.ok()) return Fail(db, status);
  db.Recs = std::move(recs);
  db.ViewIndex.resize(rec_count);
  for (std::uint32_t i = 0; i < rec_count; ++i) db.ViewIndex[i] = i;
  db.TextLink.resize(rec_count, 0);

  status = ReadDictionaryFile(fs, prefix, &db.FieldList);
  if (!status.ok()) return Fail(db, status);

  db.QuestImage.emplace();
  status = fs.ReadWholeFile(quest_dat_name, kMaxRecordFileSize, &*db.QuestImage);
  if (!status.ok()) return Fail(db, status);

  std::uint32_t quest_count = 0;
  TRecs quest_recs;
  status = ReadIndex(fs, quest_ind_name, quest_dat_name, *db.QuestImage, &quest_count, &quest_recs);
  if (!status.ok()) return Fail(db, status);
  db.QuestRecs = std::move(quest_recs);
  // The index and the images are the files' again.
  db.Spent = false;
  return false;
}

}  // namespace dbe
