#include "db/load_database.h"

#include <algorithm>

#include "platform/coding.h"

namespace dbe {
namespace {

// Record offsets are 32-bit, so no record file can be larger than this.
constexpr std::uint64_t kMaxRecordFileSize = 0xFFFFFFFFull;
// Index records are read this many at a time.
constexpr std::size_t kRecsPerRead = 1 << 14;
constexpr std::size_t kMaxOptionsLine = 64 * 1024;

bool Fail(DataBase& db, const Status& status) {
  db.LoadError = status.message();
  db.LoadErrorKind = status.kind();
  return true;
}

std::string Quoted(const TRec& rec) { return "\"" + std::string(NameText(rec.Name)) + "\""; }

// Reads an index file as far as its count reaches, and checks every record
// against the image it indexes. Bytes after the last record are not read.
Status ReadIndex(FileSystem& fs, const std::string& index_name, const std::string& image_name,
                 const MemoryImage& image, std::uint32_t* count, TRecs* recs) {
  std::uint64_t size = 0;
  DBE_RETURN_IF_ERROR(fs.GetFileSize(index_name, &size));
  std::unique_ptr<SequentialFile> file;
  DBE_RETURN_IF_ERROR(fs.NewSequentialFile(index_name, &file));
  std::uint8_t head[4];
  std::size_t got = 0;
  DBE_RETURN_IF_ERROR(ReadUpTo(*file, sizeof(head), head, &got));
  if (got < sizeof(head)) {
    return Status::Error(index_name + ": " + std::to_string(got) +
                         " bytes, too short to hold the number of records");
  }
  const std::uint32_t n = DecodeFixed32(head);
  const auto too_few = [&](std::uint64_t held) {
    return Status::Error(index_name + ": count " + std::to_string(n) + " but only " +
                         std::to_string(held) + " records in the file");
  };
  // The size only keeps a damaged count from reserving memory that no file
  // backs; the reading below finds a file that has become shorter since.
  const std::uint64_t held = size >= 4 ? (size - 4) / kRecSize : 0;
  if (n > held) return too_few(held);
  TRecs table;
  table.reserve(n);
  std::vector<std::uint8_t> buffer(std::min<std::size_t>(n, kRecsPerRead) * kRecSize);
  while (table.size() < n) {
    const std::size_t piece = std::min<std::size_t>(n - table.size(), kRecsPerRead);
    DBE_RETURN_IF_ERROR(ReadUpTo(*file, piece * kRecSize, buffer.data(), &got));
    if (got < piece * kRecSize) return too_few(table.size() + got / kRecSize);
    for (std::size_t k = 0; k < piece; ++k) {
      const TRec rec = DecodeRec(&buffer[k * kRecSize]);
      if (!image.Contains(rec.Offset, rec.Size)) {
        return Status::Error(index_name + ": record " + std::to_string(table.size()) + " " +
                             Quoted(rec) + " names bytes " + std::to_string(rec.Offset) + " to " +
                             std::to_string(std::uint64_t{rec.Offset} + rec.Size) + " of " +
                             image_name + ", which holds only " + std::to_string(image.Size()) +
                             " bytes");
      }
      table.push_back(rec);
    }
  }
  *count = n;
  *recs = std::move(table);
  return Status::Ok();
}

// A failure about the file `name`, with the name cut down to what a message
// may quote when the message starts with it.
Status NamingShortened(const Status& status, const std::string& name, const std::string& shown) {
  if (status.ok() || name == shown || status.message().compare(0, name.size(), name) != 0) {
    return status;
  }
  return Status::Error(shown + status.message().substr(name.size()));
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

std::string ChooseDictionaryFile(FileSystem& fs, const std::string& prefix) {
  // Only the first line counts; a file that cannot be read counts as empty.
  std::string line;
  std::unique_ptr<SequentialFile> file;
  if (fs.NewSequentialFile("Options.ini", &file).ok()) {
    std::uint8_t buffer[4096];
    bool ended = false;
    while (!ended && line.size() < kMaxOptionsLine) {
      std::size_t got = 0;
      if (!file->Read(sizeof(buffer), buffer, &got).ok() || got == 0) break;
      for (std::size_t i = 0; i < got; ++i) {
        if (buffer[i] == '\r' || buffer[i] == '\n' || buffer[i] == 0) {
          ended = true;
          break;
        }
        line.push_back(static_cast<char>(buffer[i]));
      }
    }
  }
  if (line.empty() || line == "default") return prefix + "db.tab";
  return line;
}

Status ReadDictionaryFile(FileSystem& fs, const std::string& prefix, TGXFieldList* fields) {
  const std::string dictionary = ChooseDictionaryFile(fs, prefix);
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
      return Status::Error(shown + ": the field dictionary is a file of the data base itself (" +
                           name + "), and a save would overwrite it");
    }
  }
  std::unique_ptr<SequentialFile> file;
  Status status = fs.NewSequentialFile(dictionary, &file);
  if (status.ok()) status = ReadFieldList(*fields, *file, 0, shown);
  return NamingShortened(status, dictionary, shown);
}

bool LoadDataBase(DataBase& db, const std::string& prefix) {
  FileSystem& fs = *db.Files;
  db.LoadError.clear();
  db.LoadErrorKind = Status::Kind::kOk;

  // Readers may read together, but no save puts its files in place while
  // this load reads them. Finishing a save that was cut short is writing,
  // so that takes the folder to itself.
  const FileSetPlan plan = DataBaseReplacementPlan(prefix);
  std::unique_ptr<FolderLock> lock;
  Status status = LockFileSet(fs, plan, LockKind::kShared, &lock);
  if (!status.ok()) return Fail(db, status);
  if (FileSetNeedsRecovery(fs, plan)) {
    lock.reset();
    status = LockFileSet(fs, plan, LockKind::kExclusive, &lock);
    if (!status.ok() && !status.busy()) {
      status = status.Within("a save that was cut short has to be finished first");
    }
    if (status.ok()) status = RecoverFileSet(fs, plan);
    if (!status.ok()) return Fail(db, status);
  }

  db.DatImage.reset();
  MemoryImage dat;
  status = fs.ReadWholeFile(prefix + "db.dat", kMaxRecordFileSize, &dat);
  if (!status.ok()) return Fail(db, status);
  db.DatImage = std::move(dat);

  std::uint32_t rec_count = 0;
  TRecs recs;
  status = ReadIndex(fs, prefix + "db.ind", prefix + "db.dat", *db.DatImage, &rec_count, &recs);
  if (!status.ok()) return Fail(db, status);
  db.RecCount = rec_count;
  db.Recs = std::move(recs);
  db.ViewIndex.resize(rec_count);
  for (std::uint32_t i = 0; i < rec_count; ++i) db.ViewIndex[i] = i;
  db.TextLink.resize(rec_count, 0);

  status = ReadDictionaryFile(fs, prefix, &db.FieldList);
  if (!status.ok()) return Fail(db, status);

  db.QuestImage.emplace();
  status = fs.ReadWholeFile(prefix + "quest.dat", kMaxRecordFileSize, &*db.QuestImage);
  if (!status.ok()) return Fail(db, status);

  std::uint32_t quest_count = 0;
  TRecs quest_recs;
  status = ReadIndex(fs, prefix + "quest.ind", prefix + "quest.dat", *db.QuestImage, &quest_count,
                     &quest_recs);
  if (!status.ok()) return Fail(db, status);
  db.QuestCount = quest_count;
  db.QuestRecs = std::move(quest_recs);
  return false;
}

}  // namespace dbe
