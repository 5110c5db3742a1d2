/*
 * Links the commands to the editing session and the data base. Loading and saving wrap the
 * session's steps so that a failure says which stage it belongs to, and a save ends by taking in
 * the files as read back. Command-line text arrives as UTF-8 while names are kept in Windows-1251,
 * so names and conditions are converted before they are compared or parsed.
 */
#include "tool/database_access.h"

#include <charconv>
#include <vector>

#include "catalogue/category_table.h"
#include "catalogue/object_edits.h"
#include "db/object_record.h"
#include "platform/cp1251.h"
#include "platform/printable_text.h"
#include "platform/quoted_text.h"

namespace dbe {

namespace {

// Keeps the kind of the failed load and changes its message alone, so a caller can still branch on
// the kind.
Status NotLoaded(const Status& status) {
  return Status::OfKind(status.kind(),
                        Message::Plain("the data base was not loaded: " + status.message()));
}

}  // namespace

Status OpenSession(EditingSession& session, LoadMode mode, TextLinks links) {
  SessionChange change;
  const Status status = session.Load(mode, &change, links);
  return status.ok() ? status : NotLoaded(status);
}

Status OpenDataBase(DataBase& db, TextLinks links) {
  ReadDataBase read = EditingSession::ReadFolder(*db.Files, LoadMode::kRead, links);
  // On failure just these three load fields are set, and whatever else db held stays; a successful
  // read replaces db.
  if (!read.Result.ok()) {
    db.DbLoaded = false;
    db.LoadError = read.Result.what();
    db.LoadErrorKind = read.Result.kind();
    return NotLoaded(read.Result);
  }
  db = std::move(*read.Db);
  return Status::Ok();
}

Status DecodeWholeRecord(TGXObject& object, MemoryImage& image, const TRec& rec) {
  FieldWalk walk(image, rec.Offset, rec.Size);
  for (FieldView field; walk.Next(&field);) {
  }
  // A walk that ended by itself must land on the record's end: with a size of 100 and a walk that
  // reaches 108, the record is refused here. A walk that stopped early goes on to DecodeObject,
  // whose status is returned. Fields is cleared so that a caller reusing the object does not find
  // the previous record's fields in it.
  if (walk.stop() == FieldWalk::Stop::kNone && walk.walked() != rec.Size) {
    object.Fields.clear();
    return Status::Error(
        Message::Plain("its last field runs past the end of the record (the fields take " +
                       std::to_string(walk.walked()) + " bytes, the index gives " +
                       std::to_string(rec.Size) + ")"));
  }
  return DecodeObject(object, image, rec.Offset, rec.Size);
}

std::string NameUtf8(const TRec& rec) { return PrintableCp1251(NameText(rec.Name)); }

std::string RecordLabel(const TRecs& recs, std::uint32_t index) {
  return "record " + std::to_string(index) + " \"" + NameUtf8(recs[index]) + "\"";
}

Status FindRecord(const DataBase& db, std::string_view record, std::uint32_t* index) {
  const std::uint32_t count = db.RecCount();
  // Ten digits hold the largest 32-bit number, 4294967295, and cannot overflow the 64-bit sum. The
  // number is tried before the name, so while record 12 exists, "12" means that record and not an
  // object of that name.
  bool digits = !record.empty() && record.size() <= 10;
  std::uint64_t number = 0;
  for (char c : record) {
    if (c < '0' || c > '9') {
      digits = false;
      break;
    }
    number = number * 10 + static_cast<std::uint64_t>(c - '0');
  }
  if (digits && number < count) {
    *index = static_cast<std::uint32_t>(number);
    return Status::Ok();
  }

  std::string name;
  std::vector<std::uint32_t> found;
  // A text that Windows-1251 cannot hold matches no name and ends in the same error as an unknown
  // one.
  if (Utf8ToCp1251(record, &name).ok()) {
    for (std::uint32_t i = 0; i < count; ++i) {
      if (NameText(db.Recs[i].Name) == name) found.push_back(i);
    }
  }
  if (found.size() == 1) {
    *index = found[0];
    return Status::Ok();
  }
  const std::string quoted = Quoted(record);
  if (found.empty()) {
    if (digits) {
      return Status::Error(Message::Plain("there is no record " + std::string(record) +
                                          ": the data base has " + std::to_string(count) +
                                          " objects, numbered from 0"));
    }
    return Status::Error(Message::Plain("no object is named " + quoted +
                                        " (give an exact name or a record number)"));
  }
  std::string numbers;
  for (std::size_t k = 0; k < found.size() && k < 10; ++k) {
    numbers += (k == 0 ? "" : ", ") + std::to_string(found[k]);
  }
  if (found.size() > 10) numbers += ", ...";
  return Status::Error(Message::Plain(std::to_string(found.size()) + " objects are named " +
                                      quoted + " (records " + numbers +
                                      "); give the record number"));
}

Status ParseCategory(const std::string& utf8, std::uint32_t* code) {
  const char* end = utf8.data() + utf8.size();
  const auto [ptr, ec] = std::from_chars(utf8.data(), end, *code);
  // The number must take up the whole text: "9" is code 9, while "9x" and 4294967296 go on to the
  // captions. from_chars has already written 9 for "9x", so *code counts only when Ok is returned.
  if (!utf8.empty() && ec == std::errc() && ptr == end) return Status::Ok();
  std::string captions;
  for (const CategoryRow& row : CategoryTable) {
    const std::string caption = Cp1251ToUtf8(row.Caption);
    if (caption == utf8) {
      *code = row.Code;
      return Status::Ok();
    }
    captions += (captions.empty() ? "" : ", ") + caption + " (" + std::to_string(row.Code) + ")";
  }
  return Status::Error(Message::Plain("unknown category " + Quoted(utf8) +
                                      ": give a code from 0 to 4294967295 or one of " + captions));
}

Status ParseConditions(const DataBase& db, const std::vector<std::string>& utf8,
                       std::vector<FieldCondition>* conditions) {
  conditions->clear();
  for (const std::string& text : utf8) {
    std::string cp1251;
    Status status = Utf8ToCp1251(text, &cp1251);
    if (!status.ok()) return status.Within(Message::Plain("the condition " + Quoted(text)));
    FieldCondition condition;
    // The first bad condition ends the parse, and conditions then still holds those read before
    // it.
    DBE_RETURN_IF_ERROR(ParseFieldCondition(cp1251, db.FieldList, &condition));
    conditions->push_back(std::move(condition));
  }
  return Status::Ok();
}

Status NewObjectName(const DataBase& db, std::string_view utf8, std::string* cp1251) {
  Status status = Utf8ToCp1251(utf8, cp1251);
  if (!status.ok()) return status.Within(Message::Plain("the name"));
  return CheckNewName(db, *cp1251);
}

Status SaveSession(EditingSession& session, std::vector<Message>* notes) {
  SaveOutcome outcome;
  ReadDataBase saved;
  Status status = session.SaveFiles(std::nullopt, &outcome, &saved);
  if (!status.ok()) return status.Within(Message::Plain("the data base was not saved"));
  notes->insert(notes->end(), outcome.Notes.begin(), outcome.Notes.end());
  // Copied because saved is moved from below. FinishSave runs even when the reload failed, and the
  // failed reload is then reported ahead of its status.
  const Status reloaded = saved.Result;
  SessionChange change;
  status = session.FinishSave(std::move(saved), &change);
  if (!reloaded.ok()) {
    return Status::Error(Message::Plain("the data base was saved, but loading it again failed: " +
                                        NotLoaded(reloaded).message()));
  }
  return status;
}

int SaveAndReport(ToolContext& ctx, EditingSession& session, const std::function<void()>& report) {
  std::vector<Message> notes;
  const Status status = SaveSession(session, &notes);
  if (!status.ok()) return ReportError(ctx, status);
  // Calling an empty std::function throws, and the default argument is an empty one.
  if (report) report();
  ctx.out << kSavedText << "\n";
  PrintNotes(ctx, notes);
  return kExitOk;
}

}  // namespace dbe
