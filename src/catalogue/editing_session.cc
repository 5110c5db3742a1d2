#include "catalogue/editing_session.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <unordered_set>
#include <utility>

#include "catalogue/game_texts.h"
#include "catalogue/object_edits.h"
#include "catalogue/text_links.h"
#include "catalogue/value_forms.h"
#include "db/load_database.h"
#include "db/object_record.h"
#include "db/save_database.h"
#include "platform/message_catalogue.h"
#include "platform/quoted_text.h"

namespace dbe {
namespace {

// The session's data base is always the folder's own; no prefix.
const std::string kPrefix;

// "db.dat: record 17 "Лазер"", for messages about one record.
Message RecordPlace(const char* file, std::uint32_t number, const TRec& rec) {
  return Message(CoreMessage::kRecordOfFile,
                 {{"file", file}, {"record", number}, {"name", QuotedCp1251(NameText(rec.Name))}});
}

Status NoSuchRecord(const DataBase& db, std::uint32_t record) {
  return Status::BadArgument(
      Message(CoreMessage::kNoSuchRecord, {{"record", record}, {"count", db.RecCount()}}));
}

// The stamps of the four data-base files; none when one cannot be read
// (a save then cannot tell an outside change, and does not try).
std::vector<FileStamp> ReadStamps(FileSystem& files) {
  std::vector<FileStamp> stamps;
  for (const std::string& name : DataBaseFileNames()) {
    FileStamp stamp;
    if (!files.GetFileStamp(kPrefix + name, &stamp).ok()) return {};
    stamps.push_back(stamp);
  }
  return stamps;
}

// The links are made after a load that went without them: a table of
// another length stands for none.
bool LinksMade(const DataBase& db) { return db.TextLink.size() == db.RecCount(); }

// Where a write put an object and its text record in the images.
struct PlacedWrite {
  std::uint32_t record = kNoRecord;
  std::uint32_t text_record = kNoRecord;  // kNoRecord: no text record is written
  std::uint32_t offset = 0, size = 0, text_offset = 0, text_size = 0;
};

// A draft turned into the records to append, before anything is appended.
struct PreparedWrite : PlacedWrite {
  TGXObject* object = nullptr;  // own_object, or the draft's own when it may be written into
  TGXObject* text = nullptr;
  TGXObject own_object, own_text;
};

// by_lines: every line is stored into its field and the game texts into the
// text record, by the window's rule; otherwise the draft's fields are taken
// as they are and its text record is left alone. `writable`, when given, is
// the draft itself, whose records are stored into rather than copies of them.
Status Prepare(const DataBase& db, const ObjectDraft& draft, ObjectDraft* writable, bool by_lines,
               PreparedWrite* prepared) {
  const std::uint32_t record = draft.Record;
  if (record >= db.RecCount()) {
    return NoSuchRecord(db, record);
  }
  // Made only for a message: a write of a small object takes microseconds.
  const auto place = [&] { return RecordPlace("db.dat", record, db.Recs[record]); };
  if (by_lines && draft.Lines.size() != draft.Object.Fields.size()) {
    return Status::Error(
               Message(CoreMessage::kLinesOutOfStepNotWritten,
                       {{"count", draft.Lines.size()}, {"fields", draft.Object.Fields.size()}}))
        .Within(place());
  }
  const std::uint32_t link = record < db.TextLink.size() ? db.TextLink[record] : kNoRecord;
  if (draft.TextRecord != link) {
    return Status::Error(Message(CoreMessage::kTextRecordChanged)).Within(place());
  }
  prepared->record = record;
  if (writable != nullptr) {
    prepared->object = &writable->Object;
  } else {
    prepared->own_object = draft.Object;
    prepared->object = &prepared->own_object;
  }
  TGXObject& object = *prepared->object;
  object.RecIndex = static_cast<std::int32_t>(record);
  if (by_lines) {
    for (std::size_t i = 0; i < object.Fields.size(); ++i) {
      TData& field = object.Fields[i];
      if (draft.OnlyChangedLines && IsFieldLine(draft.Lines[i], field, db.FieldList)) continue;
      StoreLineValue(field, FieldLineValue(draft.Lines[i], field, db.FieldList), db.FieldList);
    }
    bool texts_changed = true;
    if (draft.OnlyChangedLines && link != kNoRecord) {
      const GameTexts held = ReadGameTexts(draft.Text);
      texts_changed = held.Name != draft.GameName || held.Description != draft.GameDescription;
    }
    if (link != kNoRecord && texts_changed) {
      if (link >= db.QuestRecs.size()) {
        return Status::Error(Message(CoreMessage::kTextRecordNotInIndex, {{"record", link}}))
            .Within(place());
      }
      prepared->text_record = link;
      if (writable != nullptr) {
        prepared->text = &writable->Text;
      } else {
        prepared->own_text = draft.Text;
        prepared->text = &prepared->own_text;
      }
      prepared->text->RecIndex = static_cast<std::int32_t>(link);
      WriteGameTexts(*prepared->text, draft.GameName, draft.GameDescription);
    }
  }
  return Status::Ok();
}

// A record just appended at *offset/*size that holds the bytes `held`
// already names is taken back, and *offset becomes held's: an object
// written back unchanged (most text records of a bulk change) leaves the
// image as it was.
void KeepWhenUnchanged(MemoryImage& image, const TRec& held, std::uint32_t* offset,
                       std::uint32_t* size) {
  // Only bytes from before the append count.
  if (held.Size != *size || held.Offset > *offset || held.Size > *offset - held.Offset) return;
  const std::uint8_t* bytes = image.Data();
  if (!std::equal(bytes + *offset, bytes + *offset + *size, bytes + held.Offset)) return;
  image.Truncate(*offset);
  *offset = held.Offset;
}

// The bytes of the object at `rec` of `image`, whose fields are `fields`,
// once the lines of `values` have their value texts and every other line is
// stored again as shown: into *record. The rest are buffers.
class RecordBuilder {
 public:
  Status Build(const MemoryImage& image, const TRec& rec, const std::vector<FieldView>& fields,
               const std::vector<LineValue>& values, const TGXFieldList& dictionary,
               std::vector<std::uint8_t>* record) {
    for (const LineValue& value : values) {
      if (value.Line >= fields.size()) {
        return Status::BadArgument(
            Message(CoreMessage::kNoSuchLine, {{"line", value.Line}, {"count", fields.size()}}));
      }
    }
    given_.assign(fields.size(), nullptr);
    for (const LineValue& value : values) given_[value.Line] = &value;  // the last one counts
    if (!CopyWhole(image, rec, fields, dictionary, record)) Assemble(fields, dictionary, record);
    return Status::Ok();
  }

 private:
  // The value given the field, as the window stores it, in scratch_.
  void Store(const FieldView& field, const LineValue& value, const TGXFieldList& dictionary) {
    scratch_.Id = field.Id;
    scratch_.Size = static_cast<std::uint32_t>(field.Bytes.size());
    scratch_.Bytes.assign(field.Bytes.begin(), field.Bytes.end());
    StoreLineValue(scratch_, value.Value, dictionary);
  }

  // Most objects keep the size of every field: the record is copied whole,
  // and only the values that change are written over. False where a size
  // changes, or where the fields do not fill the record exactly (the last
  // one runs past its end).
  bool CopyWhole(const MemoryImage& image, const TRec& rec, const std::vector<FieldView>& fields,
                 const TGXFieldList& dictionary, std::vector<std::uint8_t>* record) {
    std::uint64_t total = 0;
    for (const FieldView& field : fields) total += kFieldHeaderSize + field.Bytes.size();
    if (total != rec.Size) return false;
    const std::uint8_t* start = image.Data() + rec.Offset;
    record->assign(start, start + rec.Size);
    std::size_t at = 0;
    for (std::size_t i = 0; i < fields.size(); ++i) {
      const FieldView& field = fields[i];
      std::uint8_t* value = record->data() + at + kFieldHeaderSize;
      at += kFieldHeaderSize + field.Bytes.size();
      if (given_[i] != nullptr) {
        Store(field, *given_[i], dictionary);
        if (scratch_.Bytes.size() != field.Bytes.size()) return false;
        if (!scratch_.Bytes.empty()) std::memcpy(value, scratch_.Bytes.data(), field.Bytes.size());
        continue;
      }
      switch (ValueAgainOf(field, dictionary)) {
        case ValueAgain::kSame:
          break;
        case ValueAgain::kSameSize:
          WriteValueAgain(field, dictionary, value);
          break;
        case ValueAgain::kResized:
          return false;
      }
    }
    return true;
  }

  // The record made field by field.
  void Assemble(const std::vector<FieldView>& fields, const TGXFieldList& dictionary,
                std::vector<std::uint8_t>* record) {
    // Room for every field stored again; a value given may need more.
    std::size_t room = 0;
    for (const FieldView& field : fields) room += kFieldHeaderSize + ValueAgainRoom(field);
    record->resize(room);
    std::size_t at = 0;
    for (std::size_t i = 0; i < fields.size(); ++i) {
      const FieldView& field = fields[i];
      std::size_t size = 0;
      if (given_[i] == nullptr) {
        size = WriteValueAgain(field, dictionary, record->data() + at + kFieldHeaderSize);
      } else {
        Store(field, *given_[i], dictionary);
        size = scratch_.Bytes.size();
        if (size > ValueAgainRoom(field)) {
          room += size - ValueAgainRoom(field);
          record->resize(room);
        }
        if (size > 0) {
          std::memcpy(record->data() + at + kFieldHeaderSize, scratch_.Bytes.data(), size);
        }
      }
      EncodeFieldHeader(record->data() + at, field.Id, static_cast<std::uint32_t>(size));
      at += kFieldHeaderSize + size;
    }
    record->resize(at);
  }

  std::vector<const LineValue*> given_;  // by line
  TData scratch_;
};

// Appends a record's bytes at the end of the image, as EncodeObject does.
Status AppendRecord(const std::vector<std::uint8_t>& record, MemoryImage& image,
                    std::uint32_t* offset, std::uint32_t* size) {
  const std::uint64_t at = image.Size();
  if (record.size() > UINT32_MAX || at > UINT32_MAX || record.size() > UINT32_MAX - at) {
    return Status::Error(Message(CoreMessage::kRecordPastOffsets));
  }
  if (!record.empty()) std::memcpy(image.Extend(record.size()), record.data(), record.size());
  *offset = static_cast<std::uint32_t>(at);
  *size = static_cast<std::uint32_t>(record.size());
  return Status::Ok();
}

// Up to this many numbers are told apart by looking through them: cheaper
// than a hash set for the one object of a write.
constexpr std::size_t kFewRecords = 16;

// Each number once, in the order first given.
std::vector<std::uint32_t> Distinct(const std::vector<std::uint32_t>& numbers) {
  std::vector<std::uint32_t> distinct;
  distinct.reserve(numbers.size());
  if (numbers.size() > kFewRecords) {
    // A bulk write names each record once, which a sorted copy shows
    // without a set.
    std::vector<std::uint32_t> sorted = numbers;
    std::sort(sorted.begin(), sorted.end());
    const auto named = std::lower_bound(sorted.begin(), sorted.end(), kNoRecord);
    if (std::adjacent_find(sorted.begin(), named) == named) {
      std::copy_if(numbers.begin(), numbers.end(), std::back_inserter(distinct),
                   [](std::uint32_t number) { return number != kNoRecord; });
      return distinct;
    }
  }
  if (numbers.size() <= kFewRecords) {
    for (const std::uint32_t number : numbers) {
      if (number != kNoRecord &&
          std::find(distinct.begin(), distinct.end(), number) == distinct.end()) {
        distinct.push_back(number);
      }
    }
    return distinct;
  }
  std::unordered_set<std::uint32_t> seen;
  for (const std::uint32_t number : numbers) {
    if (number != kNoRecord && seen.insert(number).second) distinct.push_back(number);
  }
  return distinct;
}

// Points the index at what a write of objects appended, noting the records
// it replaces as one undo step.
void PointAt(DataBase& db, EditHistory& history, const std::vector<PlacedWrite>& placed,
             SessionChange* change) {
  std::vector<std::uint32_t> records;
  std::vector<std::uint32_t> text_records;
  records.reserve(placed.size());
  text_records.reserve(placed.size());
  for (const PlacedWrite& write : placed) {
    records.push_back(write.record);
    text_records.push_back(write.text_record);
  }
  history.NoteRecordWrites(db, records, text_records);
  for (const PlacedWrite& write : placed) {
    db.Recs[write.record].Offset = write.offset;
    db.Recs[write.record].Size = write.size;
    if (write.text_record != kNoRecord) {
      db.QuestRecs[write.text_record].Offset = write.text_offset;
      db.QuestRecs[write.text_record].Size = write.text_size;
    }
  }
  change->Objects = Distinct(records);
  change->Texts = Distinct(text_records);
  if (change->Objects.size() == 1) change->Focus = change->Objects.front();
}

}  // namespace

EditingSession::EditingSession(FileSystem& fs) : files_(&fs) {}

EditingSession::~EditingSession() = default;

ReadDataBase EditingSession::ReadFolder(FileSystem& fs, LoadMode mode, TextLinks links) {
  ReadDataBase read;
  auto db = std::make_unique<DataBase>(fs);
  // The stamps are read under the lock the files are read under, so that
  // they are the stamps of what was read. A writer holds the folder to
  // itself; readers share it.
  const FileSetPlan plan = DataBaseReplacementPlan(kPrefix);
  // A reader never finishes another program's save: it reads each file
  // where the finished save will leave it, and writes nothing.
  std::unique_ptr<FolderLock> lock;
  read.Result = mode == LoadMode::kEdit ? LockFileSet(fs, plan, LockKind::kExclusive, &lock)
                                        : LockForReading(fs, plan, &lock);
  if (!read.Result.ok()) return read;
  if (LoadDataBase(*db, kPrefix,
                   mode == LoadMode::kEdit ? SaveRecovery::kFinish : SaveRecovery::kReadOnly)) {
    read.Result = Status::OfKind(db->LoadErrorKind, db->LoadError);
    return read;
  }
  db->DbLoaded = true;
  if (links == TextLinks::kBuild) {
    BuildTextLinks(*db);
  } else {
    db->TextLink.clear();  // no entry may pass for a link
  }
  read.Stamps = ReadStamps(fs);
  read.Db = std::move(db);
  return read;
}

Status EditingSession::Adopt(ReadDataBase read, SessionChange* change) {
  *change = SessionChange();
  change->Reloaded = true;
  history_.Clear();
  spent_ = false;
  if (!read.Result.ok() || read.Db == nullptr) {
    db_.reset();
    stamps_.clear();
    if (read.Result.ok()) return Status::Error(Message(CoreMessage::kNoDataBaseRead));
    return read.Result;
  }
  db_ = std::move(read.Db);
  stamps_ = std::move(read.Stamps);
  return Status::Ok();
}

Status EditingSession::Load(LoadMode mode, SessionChange* change, TextLinks links) {
  return Adopt(ReadFolder(*files_, mode, links), change);
}

bool EditingSession::Loaded() const { return db_ != nullptr && !spent_ && !db_->Spent; }

bool EditingSession::Dirty() const { return Loaded() && history_.CanUndo(); }

bool EditingSession::CanUndo() const { return Loaded() && history_.CanUndo(); }

bool EditingSession::CanRedo() const { return Loaded() && history_.CanRedo(); }

DataBase& EditingSession::Db() { return *db_; }

const DataBase& EditingSession::Db() const { return *db_; }

const std::vector<FileStamp>& EditingSession::Stamps() const { return stamps_; }

Status EditingSession::Usable() const {
  if (spent_) {
    return Status::Error(Message(CoreMessage::kSessionSpent));
  }
  if (db_ == nullptr || !db_->DatImage || !db_->QuestImage) {
    return Status::Error(Message(CoreMessage::kNoDataBaseLoaded));
  }
  if (db_->Spent) {
    return Status::Error(Message(CoreMessage::kDataBaseSpent));
  }
  return Status::Ok();
}

Status EditingSession::Linked() {
  DBE_RETURN_IF_ERROR(Usable());
  if (!LinksMade(*db_)) BuildTextLinks(*db_);
  return Status::Ok();
}

Status EditingSession::Show(std::uint32_t record, ObjectDraft* draft) const {
  // A draft shown into again keeps the buffers of its fields and lines (a
  // bulk change shows many thousands of objects), and ends as a new one
  // would: whatever is not reached below is emptied.
  const auto fail = [&](Status status) {
    *draft = ObjectDraft();
    return status;
  };
  if (Status usable = Usable(); !usable.ok()) return fail(std::move(usable));
  DataBase& db = *db_;
  if (!LinksMade(db)) {
    return fail(Status::Error(Message(CoreMessage::kReadWithoutLinks)));
  }
  if (record >= db.RecCount()) {
    return fail(NoSuchRecord(db, record));
  }
  draft->Record = record;
  draft->Object.RecIndex = -1;
  draft->TextRecord = kNoRecord;
  draft->Text.RecIndex = -1;
  draft->GameName.clear();
  draft->GameDescription.clear();
  draft->OnlyChangedLines = false;
  const TRec& rec = db.Recs[record];
  const auto place = [&] { return RecordPlace("db.dat", record, rec); };
  Status decoded = DecodeObject(draft->Object, *db.DatImage, rec.Offset, rec.Size);
  if (!decoded.ok()) {
    draft->Lines.clear();
    draft->Text.Fields.clear();
    return decoded.Within(place());
  }
  draft->Object.RecIndex = static_cast<std::int32_t>(record);
  draft->Lines.resize(draft->Object.Fields.size());
  for (std::size_t i = 0; i < draft->Lines.size(); ++i) {
    AssignFieldLine(draft->Object.Fields[i], db.FieldList, &draft->Lines[i]);
  }

  const std::uint32_t link = db.TextLink[record];
  draft->TextRecord = link;
  draft->Text.RecIndex = static_cast<std::int32_t>(link);
  if (link == kNoRecord) {
    draft->Text.Fields.clear();
    return Status::Ok();
  }
  if (link >= db.QuestRecs.size()) {
    draft->Text.Fields.clear();
    return Status::Error(Message(CoreMessage::kTextRecordNotInIndex, {{"record", link}}))
        .Within(place());
  }
  const TRec& text_rec = db.QuestRecs[link];
  decoded = DecodeObject(draft->Text, *db.QuestImage, text_rec.Offset, text_rec.Size);
  if (!decoded.ok()) return decoded.Within(RecordPlace("quest.dat", link, text_rec));
  draft->Text.RecIndex = static_cast<std::int32_t>(link);
  GameTexts texts = ReadGameTexts(draft->Text);
  draft->GameName = std::move(texts.Name);
  draft->GameDescription = std::move(texts.Description);
  return Status::Ok();
}

Status EditingSession::WriteDrafts(const std::vector<const ObjectDraft*>& drafts,
                                   std::vector<ObjectDraft>* writable, bool by_lines,
                                   SessionChange* change) {
  *change = SessionChange();
  DBE_RETURN_IF_ERROR(Linked());
  DataBase& db = *db_;
  std::vector<PreparedWrite> prepared(drafts.size());
  for (std::size_t i = 0; i < drafts.size(); ++i) {
    DBE_RETURN_IF_ERROR(Prepare(db, *drafts[i], writable != nullptr ? &(*writable)[i] : nullptr,
                                by_lines, &prepared[i]));
  }
  if (prepared.empty()) return Status::Ok();

  // Everything is appended before any index record moves; a record that
  // does not fit takes every appended byte back, so nothing has changed.
  MemoryImage& dat = *db.DatImage;
  MemoryImage& quest = *db.QuestImage;
  const std::uint64_t dat_size = dat.Size();
  const std::uint64_t quest_size = quest.Size();
  for (PreparedWrite& write : prepared) {
    Status status = EncodeObject(*write.object, dat, &write.offset, &write.size);
    if (!status.ok()) {
      status = status.Within(RecordPlace("db.dat", write.record, db.Recs[write.record]));
    } else if (write.text_record != kNoRecord) {
      status = EncodeObject(*write.text, quest, &write.text_offset, &write.text_size);
      if (!status.ok()) {
        status = status.Within(
            RecordPlace("quest.dat", write.text_record, db.QuestRecs[write.text_record]));
      }
    }
    if (!status.ok()) {
      dat.Truncate(static_cast<std::size_t>(dat_size));
      quest.Truncate(static_cast<std::size_t>(quest_size));
      return status.Within(Message(CoreMessage::kNothingWritten));
    }
    KeepWhenUnchanged(dat, db.Recs[write.record], &write.offset, &write.size);
    if (write.text_record != kNoRecord) {
      KeepWhenUnchanged(quest, db.QuestRecs[write.text_record], &write.text_offset,
                        &write.text_size);
    }
  }

  PointAt(db, history_, std::vector<PlacedWrite>(prepared.begin(), prepared.end()), change);
  return Status::Ok();
}

Status EditingSession::ViewObject(std::uint32_t record, ObjectView* view) const {
  view->Record = record;
  view->TextRecord = kNoRecord;
  view->TextFields.clear();
  if (Usable().ok() && LinksMade(*db_) && record < db_->RecCount()) {
    const DataBase& db = *db_;
    const TRec& rec = db.Recs[record];
    const std::uint32_t link = db.TextLink[record];
    if (ViewFields(*db.DatImage, rec.Offset, rec.Size, &view->Fields).ok()) {
      if (link == kNoRecord) return Status::Ok();
      if (link < db.QuestRecs.size()) {
        const TRec& text = db.QuestRecs[link];
        if (ViewFields(*db.QuestImage, text.Offset, text.Size, &view->TextFields).ok()) {
          view->TextRecord = link;
          return Status::Ok();
        }
      }
    }
  }
  // Show refuses the object for the same reasons, and says why as it says
  // it to the window.
  view->Fields.clear();
  view->TextFields.clear();
  ObjectDraft draft;
  Status why = Show(record, &draft);
  if (why.ok()) {
    why = Status::Error(
        Message(CoreMessage::kRecordUnreadable, {{"file", "db.dat"}, {"record", record}}));
  }
  return why;
}

Status EditingSession::WriteLineValues(const std::vector<ObjectValues>& objects,
                                       SessionChange* change) {
  *change = SessionChange();
  DBE_RETURN_IF_ERROR(Linked());
  DataBase& db = *db_;
  MemoryImage& dat = *db.DatImage;
  MemoryImage& quest = *db.QuestImage;
  const std::uint64_t dat_size = dat.Size();
  const std::uint64_t quest_size = quest.Size();
  // Whatever fails takes back every byte appended, so that nothing changed.
  const auto fail = [&](Status status) {
    dat.Truncate(static_cast<std::size_t>(dat_size));
    quest.Truncate(static_cast<std::size_t>(quest_size));
    return status;
  };
  std::vector<PlacedWrite> placed(objects.size());
  ObjectView view;
  RecordBuilder builder;
  std::vector<std::uint8_t> record;
  TGXObject text;
  for (std::size_t i = 0; i < objects.size(); ++i) {
    const ObjectValues& values = objects[i];
    PlacedWrite& write = placed[i];
    write.record = values.Record;
    Status status = ViewObject(values.Record, &view);
    if (!status.ok()) return fail(std::move(status));
    const auto place = [&] { return RecordPlace("db.dat", write.record, db.Recs[write.record]); };
    status =
        builder.Build(dat, db.Recs[write.record], view.Fields, values.Lines, db.FieldList, &record);
    if (!status.ok()) return fail(status.Within(place()));
    // The views end here: appending may move the image.
    status = AppendRecord(record, dat, &write.offset, &write.size);
    if (!status.ok())
      return fail(status.Within(place()).Within(Message(CoreMessage::kNothingWritten)));
    KeepWhenUnchanged(dat, db.Recs[write.record], &write.offset, &write.size);
    if (view.TextRecord == kNoRecord) continue;

    write.text_record = view.TextRecord;
    const TRec& held = db.QuestRecs[write.text_record];
    // A text record whose fields fill it and keep their texts keeps its
    // bytes, as KeepWhenUnchanged would find once it was written again.
    const GameTextViews texts_held = ReadGameTexts(view.TextFields);
    std::uint64_t filled = 0;
    for (const FieldView& field : view.TextFields) filled += kFieldHeaderSize + field.Bytes.size();
    if (filled == held.Size &&
        HoldsGameTexts(view.TextFields,
                       values.GameName ? std::string_view(*values.GameName) : texts_held.Name,
                       values.GameDescription ? std::string_view(*values.GameDescription)
                                              : texts_held.Description)) {
      write.text_offset = held.Offset;
      write.text_size = held.Size;
      continue;
    }
    const auto text_place = [&] { return RecordPlace("quest.dat", write.text_record, held); };
    status = DecodeObject(text, quest, held.Offset, held.Size);
    if (!status.ok()) return fail(status.Within(text_place()));
    text.RecIndex = static_cast<std::int32_t>(write.text_record);
    const GameTexts texts = ReadGameTexts(text);
    WriteGameTexts(text, values.GameName ? *values.GameName : texts.Name,
                   values.GameDescription ? *values.GameDescription : texts.Description);
    status = EncodeObject(text, quest, &write.text_offset, &write.text_size);
    if (!status.ok())
      return fail(status.Within(text_place()).Within(Message(CoreMessage::kNothingWritten)));
    KeepWhenUnchanged(quest, held, &write.text_offset, &write.text_size);
  }
  if (placed.empty()) return Status::Ok();
  PointAt(db, history_, placed, change);
  return Status::Ok();
}

Status EditingSession::Write(const ObjectDraft& draft, SessionChange* change) {
  return WriteDrafts({&draft}, nullptr, /*by_lines=*/true, change);
}

Status EditingSession::WriteAll(const std::vector<ObjectDraft>& drafts, SessionChange* change) {
  std::vector<const ObjectDraft*> all;
  all.reserve(drafts.size());
  for (const ObjectDraft& draft : drafts) all.push_back(&draft);
  return WriteDrafts(all, nullptr, /*by_lines=*/true, change);
}

Status EditingSession::WriteAll(std::vector<ObjectDraft>* drafts, SessionChange* change) {
  std::vector<const ObjectDraft*> all;
  all.reserve(drafts->size());
  for (const ObjectDraft& draft : *drafts) all.push_back(&draft);
  return WriteDrafts(all, drafts, /*by_lines=*/true, change);
}

Status EditingSession::NoteIndexChange(IndexChange index, std::uint32_t focus,
                                       SessionChange* change) {
  if (index.Edits.empty()) return Status::Ok();  // nothing changed: no step to undo
  history_.NoteIndexChange(std::move(index));
  change->Index = true;
  change->Focus = focus;
  return Status::Ok();
}

Status EditingSession::Copy(std::uint32_t record, std::string_view name,
                            const std::optional<std::string>& game_name, SessionChange* change) {
  *change = SessionChange();
  DBE_RETURN_IF_ERROR(Linked());
  IndexChange index;
  std::uint32_t copy = kNoRecord;
  DBE_RETURN_IF_ERROR(CopyObject(*db_, record, name, game_name, &copy, &index));
  return NoteIndexChange(std::move(index), copy, change);
}

Status EditingSession::Add(std::uint32_t kind, std::string_view name, SessionChange* change) {
  *change = SessionChange();
  DBE_RETURN_IF_ERROR(Linked());
  IndexChange index;
  std::uint32_t added = kNoRecord;
  DBE_RETURN_IF_ERROR(AddObject(*db_, kind, name, &added, &index));
  return NoteIndexChange(std::move(index), added, change);
}

Status EditingSession::Rename(std::uint32_t record, std::string_view name, SessionChange* change) {
  *change = SessionChange();
  DBE_RETURN_IF_ERROR(Linked());
  IndexChange index;
  DBE_RETURN_IF_ERROR(RenameObject(*db_, record, name, &index));
  if (index.Edits.empty()) change->Focus = record;
  return NoteIndexChange(std::move(index), record, change);
}

Status EditingSession::Delete(std::uint32_t record, SessionChange* change) {
  *change = SessionChange();
  DBE_RETURN_IF_ERROR(Linked());
  IndexChange index;
  DeletedObject deleted;
  DBE_RETURN_IF_ERROR(DeleteObject(*db_, record, &deleted, &index));
  return NoteIndexChange(std::move(index), kNoRecord, change);
}

Status EditingSession::AddFieldLine(std::uint32_t record, std::uint32_t field_id,
                                    std::string_view value, std::size_t at, SessionChange* change) {
  *change = SessionChange();
  DBE_RETURN_IF_ERROR(Linked());
  ObjectDraft draft;
  DBE_RETURN_IF_ERROR(Show(record, &draft));
  DBE_RETURN_IF_ERROR(InsertFieldLine(draft, db_->FieldList, at, field_id, value));
  return WriteDrafts({&draft}, nullptr, /*by_lines=*/false, change);
}

Status EditingSession::RemoveFieldLine(std::uint32_t record, std::size_t line,
                                       SessionChange* change) {
  *change = SessionChange();
  DBE_RETURN_IF_ERROR(Linked());
  ObjectDraft draft;
  DBE_RETURN_IF_ERROR(Show(record, &draft));
  DBE_RETURN_IF_ERROR(dbe::RemoveFieldLine(draft, line));
  return WriteDrafts({&draft}, nullptr, /*by_lines=*/false, change);
}

Status EditingSession::StepHistory(bool undo, SessionChange* change) {
  *change = SessionChange();
  DBE_RETURN_IF_ERROR(Usable());
  StepRecords records;
  const HistoryStep step = undo ? history_.Undo(*db_, &records) : history_.Redo(*db_, &records);
  change->Index = step == HistoryStep::kIndex;
  change->Objects = std::move(records.Objects);
  change->Texts = std::move(records.Texts);
  change->Focus = records.Focus;
  return Status::Ok();
}

Status EditingSession::Undo(SessionChange* change) { return StepHistory(/*undo=*/true, change); }

Status EditingSession::Redo(SessionChange* change) { return StepHistory(/*undo=*/false, change); }

Status EditingSession::SaveFiles(const std::optional<std::vector<FileStamp>>& overwrite,
                                 SaveOutcome* outcome, ReadDataBase* saved) const {
  *outcome = SaveOutcome();
  *saved = ReadDataBase();
  DBE_RETURN_IF_ERROR(Usable());
  FileSystem& fs = *files_;
  // One lock covers the check, the save and the reading back, so that no
  // other program's save can slip in between.
  std::unique_ptr<FolderLock> lock;
  DBE_RETURN_IF_ERROR(
      LockFileSet(fs, DataBaseReplacementPlan(kPrefix), LockKind::kExclusive, &lock));
  const std::vector<FileStamp>& expected = overwrite ? *overwrite : stamps_;
  if (!expected.empty()) {
    std::vector<FileStamp> found = ReadStamps(fs);
    if (found != expected) {
      outcome->ChangedOutside = true;
      outcome->Found = std::move(found);
      return Status::Ok();
    }
  }
  // The data base in use is left as it is: its index keeps naming its own
  // images, whatever happens to the files.
  DBE_RETURN_IF_ERROR(WriteDataBaseFiles(*db_, kPrefix, nullptr, nullptr, &outcome->Notes));
  *saved = ReadFolder(fs, LoadMode::kEdit);
  return Status::Ok();
}

Status EditingSession::FinishSave(ReadDataBase saved, SessionChange* change) {
  *change = SessionChange();
  change->Reloaded = true;
  history_.Clear();
  if (!saved.Result.ok() || saved.Db == nullptr) {
    // What is in memory was saved, but the session cannot tell whether the
    // files still are what it holds: it takes nothing more but a load.
    db_.reset();
    stamps_.clear();
    spent_ = true;
    const Status why =
        saved.Result.ok() ? Status::Error(Message(CoreMessage::kNothingRead)) : saved.Result;
    return Status::OfKind(why.kind(),
                          Message(CoreMessage::kSavedButReloadFailed, {{"detail", why.what()}}));
  }
  db_ = std::move(saved.Db);
  stamps_ = std::move(saved.Stamps);
  spent_ = false;
  return Status::Ok();
}

Status EditingSession::ReplaceAll(std::unique_ptr<DataBase> built, SessionChange* change,
                                  std::vector<Message>* notes) {
  *change = SessionChange();
  if (built == nullptr || built->Files != files_) {
    return Status::BadArgument(Message(CoreMessage::kNotOfSessionFolder));
  }
  std::unique_ptr<FolderLock> lock;
  DBE_RETURN_IF_ERROR(
      LockFileSet(*files_, DataBaseReplacementPlan(kPrefix), LockKind::kExclusive, &lock));
  DBE_RETURN_IF_ERROR(WriteDataBaseFiles(*built, kPrefix, nullptr, nullptr, notes));
  // Read under the lock of the save: the stamps of the files just written.
  stamps_ = ReadStamps(*files_);
  BuildTextLinks(*built);
  built->DbLoaded = true;
  db_ = std::move(built);
  history_.Clear();
  spent_ = false;
  change->Reloaded = true;
  return Status::Ok();
}

Status EditingSession::Save(const std::optional<std::vector<FileStamp>>& overwrite,
                            SaveOutcome* outcome, SessionChange* change) {
  *change = SessionChange();
  ReadDataBase saved;
  DBE_RETURN_IF_ERROR(SaveFiles(overwrite, outcome, &saved));
  if (outcome->ChangedOutside) return Status::Ok();
  return FinishSave(std::move(saved), change);
}

}  // namespace dbe
