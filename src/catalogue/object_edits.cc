/*
 * Copies, adds, renames and deletes index records in memory while keeping each object joined to
 * its text record by their common name. An edit runs its checks, looks up the text record in
 * TextLink, changes the text table and then the object table (a deletion goes the other way
 * round), and ends with Relink. TextLink goes by record number, so it is out of date from the
 * first table change until Relink, and lookups have to come before that change. Where an
 * IndexChange is given, each step is noted just before its table is altered, with the numbers
 * valid at that moment.
 */
#include "catalogue/object_edits.h"

#include <algorithm>
#include <cstring>
#include <span>

#include "catalogue/category_table.h"
#include "catalogue/game_texts.h"
#include "catalogue/text_links.h"
#include "platform/hex.h"
#include "platform/message_catalogue.h"
#include "platform/printable_text.h"
#include "platform/quoted_text.h"

namespace dbe {
namespace {

// Where a failure of a text record's bytes is.
Message QuestDat() { return Message(CoreMessage::kInFile, {{"file", "quest.dat"}}); }

Status CheckRecord(const DataBase& db, std::uint32_t record) {
  if (!db.DatImage || !db.QuestImage) return Status::Error(Message(CoreMessage::kNoDataBaseLoaded));
  if (record >= db.RecCount()) {
    return Status::BadArgument(
        Message(CoreMessage::kNoSuchRecord, {{"record", record}, {"count", db.RecCount()}}));
  }
  return Status::Ok();
}

// The name must have passed CheckNewName: its limit of kNameSize keeps the copy inside the array.
// A name of the full 32 bytes leaves no NUL after it; a shorter one is padded with zeros.
std::array<std::uint8_t, kNameSize> NameBytes(std::string_view name) {
  std::array<std::uint8_t, kNameSize> bytes{};
  std::memcpy(bytes.data(), name.data(), name.size());
  return bytes;
}

// Sizes the maps to the index again, links every object anew and lists all.
void Relink(DataBase& db) {
  db.ViewIndex.resize(db.RecCount());
  for (std::uint32_t i = 0; i < db.RecCount(); ++i) db.ViewIndex[i] = i;
  BuildTextLinks(db);
}

// The text record linked to `record`, or kNoRecord.
std::uint32_t LinkOf(const DataBase& db, std::uint32_t record) { return db.TextLink[record]; }

// The object itself is left out of the scan, so true means the text record would still be in use
// without it.
bool OthersLinkTo(const DataBase& db, std::uint32_t record, std::uint32_t text) {
  for (std::size_t i = 0; i < db.Recs.size(); ++i) {
    if (i != record && db.TextLink[i] == text) return true;
  }
  return false;
}

// Appends a copy of text record `text` under the name, with the game name
// replaced when one is given; the copy shares the original's bytes unless
// they change.
Status AppendTextCopy(DataBase& db, std::uint32_t text, std::string_view name,
                      const std::optional<std::string>& game_name, IndexChange* change) {
  // The copy starts with the original's Offset and Size, so with no new game name it needs no new
  // record bytes.
  TRec copy = db.QuestRecs[text];
  copy.Name = NameBytes(name);
  if (game_name) {
    TGXObject record;
    DBE_RETURN_IF_ERROR(
        DecodeObject(record, *db.QuestImage, copy.Offset, copy.Size)
            .Within(Message(CoreMessage::kTextRecordOf, {{"name", QuotedCp1251(name)}})));
    bool has_name = false;
    for (const TData& field : record.Fields) has_name = has_name || field.Id == kGameNameId;
    if (!has_name) {
      return Status::Error(Message(CoreMessage::kNoGameNameField,
                                   {{"name", QuotedCp1251(NameText(db.QuestRecs[text].Name))}}));
    }
    // The old description is read and written back with the new name, so that only the name
    // differs in the copy.
    WriteGameTexts(record, *game_name, ReadGameTexts(record).Description);
    // The encoder gives the copy its own Offset and Size; the original record in quest.ind keeps
    // pointing to its old bytes.
    DBE_RETURN_IF_ERROR(
        EncodeObject(record, *db.QuestImage, &copy.Offset, &copy.Size).Within(QuestDat()));
  }
  // The count before the push is the number the copy is about to get.
  if (change) change->Appended(IndexEdit::Table::kTexts, db.QuestCount(), copy);
  db.QuestRecs.push_back(copy);
  return Status::Ok();
}

Status CheckRoomForOne(const DataBase& db) {
  // The count of either table stops at 0xFFFFFFFE, so the highest record number given out is
  // 0xFFFFFFFD. Both tables are checked because an edit may add to each.
  if (db.RecCount() == 0xFFFFFFFEu || db.QuestCount() == 0xFFFFFFFEu) {
    return Status::Error(Message(CoreMessage::kIndexFull));
  }
  return Status::Ok();
}

}  // namespace

Status CheckNewName(const DataBase& db, std::string_view name) {
  if (name.empty()) return Status::BadArgument(Message(CoreMessage::kNameEmpty));
  if (name.size() > kNameSize) {
    return Status::BadArgument(
        Message(CoreMessage::kNameTooLong,
                {{"name", QuotedCp1251(name)}, {"size", name.size()}, {"limit", kNameSize}}));
  }
  // Every list shows one object a line; a name that could break the line
  // could forge the objects after it.
  for (const char c : name) {
    // Where char is signed, Windows-1251 letters from 0x80 up would be negative without this cast.
    const auto byte = static_cast<unsigned char>(c);
    if (!IsControlByte(byte)) continue;
    // One byte gives two hex digits after this prefix: a tab, 0x09, is reported as U+0009.
    std::string code = "U+00";
    AppendHex(std::span(&byte, 1), &code);
    return Status::BadArgument(
        Message(CoreMessage::kNameControlCharacter, {{"character", std::move(code)}}));
  }
  for (std::size_t i = 0; i < db.Recs.size(); ++i) {
    if (NameText(db.Recs[i].Name) == name) {
      return Status::BadArgument(
          Message(CoreMessage::kNameTakenByObject, {{"name", QuotedCp1251(name)}, {"record", i}}));
    }
  }
  // Text records that no object links to count as well, since an object given such a name would be
  // linked to that text.
  for (std::size_t i = 0; i < db.QuestRecs.size(); ++i) {
    if (NameText(db.QuestRecs[i].Name) == name) {
      return Status::BadArgument(
          Message(CoreMessage::kNameTakenByText, {{"name", QuotedCp1251(name)}, {"record", i}}));
    }
  }
  return Status::Ok();
}

Status CopyObject(DataBase& db, std::uint32_t record, std::string_view name,
                  const std::optional<std::string>& game_name, std::uint32_t* copy,
                  IndexChange* change) {
  DBE_RETURN_IF_ERROR(CheckRecord(db, record));
  DBE_RETURN_IF_ERROR(CheckNewName(db, name));
  DBE_RETURN_IF_ERROR(CheckRoomForOne(db));
  const std::uint32_t text = LinkOf(db, record);
  if (game_name && text == kNoRecord) {
    return Status::BadArgument(
        Message(CoreMessage::kNoTextRecordForGameName,
                {{"record", record}, {"name", QuotedCp1251(NameText(db.Recs[record].Name))}}));
  }
  // A stored text ends at its NUL, so one inside the game name would cut it short.
  if (game_name && game_name->find('\0') != std::string::npos) {
    return Status::BadArgument(Message(CoreMessage::kGameNameNul));
  }
  // The text record first: it is the step that can fail, and the index of
  // objects is not touched before it succeeded.
  if (text != kNoRecord) {
    DBE_RETURN_IF_ERROR(AppendTextCopy(db, text, name, game_name, change));
  }
  TRec object = db.Recs[record];  // shares the record's bytes: a save writes them twice
  object.Name = NameBytes(name);
  if (change) change->Appended(IndexEdit::Table::kObjects, db.RecCount(), object);
  *copy = db.RecCount();
  db.Recs.push_back(object);
  Relink(db);
  return Status::Ok();
}

Status AddObject(DataBase& db, std::uint32_t kind, std::string_view name, std::uint32_t* added,
                 IndexChange* change) {
  if (!db.DatImage || !db.QuestImage) return Status::Error(Message(CoreMessage::kNoDataBaseLoaded));
  DBE_RETURN_IF_ERROR(CheckNewName(db, name));
  DBE_RETURN_IF_ERROR(CheckRoomForOne(db));
  TRec object;
  object.Kind = kind;
  object.Name = NameBytes(name);
  object.Offset = 0;  // a record of no bytes lies anywhere in the image
  object.Size = 0;
  if (LinkedKinds(kind)) {
    TGXObject texts;
    // Both fields exist with just their Ids before WriteGameTexts is called to put the empty texts
    // in.
    for (const std::uint32_t id : {kGameNameId, kGameDescriptionId}) {
      TData field;
      field.Id = id;
      texts.Fields.push_back(field);
    }
    WriteGameTexts(texts, "", "");
    TRec text;
    text.Name = object.Name;
    // Encoding can fail, so it comes before either table grows.
    DBE_RETURN_IF_ERROR(
        EncodeObject(texts, *db.QuestImage, &text.Offset, &text.Size).Within(QuestDat()));
    if (change) change->Appended(IndexEdit::Table::kTexts, db.QuestCount(), text);
    db.QuestRecs.push_back(text);
  }
  if (change) change->Appended(IndexEdit::Table::kObjects, db.RecCount(), object);
  *added = db.RecCount();
  db.Recs.push_back(object);
  Relink(db);
  return Status::Ok();
}

Status RenameObject(DataBase& db, std::uint32_t record, std::string_view name,
                    IndexChange* change) {
  DBE_RETURN_IF_ERROR(CheckRecord(db, record));
  // Keeping the name has to succeed here: CheckNewName would find the object itself and call the
  // name taken.
  if (NameText(db.Recs[record].Name) == name) return Status::Ok();
  DBE_RETURN_IF_ERROR(CheckNewName(db, name));
  const std::uint32_t text = LinkOf(db, record);
  if (text != kNoRecord) {
    // If objects 4 and 9 both link to text 2, renaming 4 appends a copy of text 2 under the new
    // name and 9 keeps text 2. With no other object linked, the text record is renamed in place
    // and the table does not grow.
    if (OthersLinkTo(db, record, text)) {
      DBE_RETURN_IF_ERROR(CheckRoomForOne(db));
      DBE_RETURN_IF_ERROR(AppendTextCopy(db, text, name, std::nullopt, change));
    } else {
      if (change) change->Replaced(IndexEdit::Table::kTexts, text, db.QuestRecs[text]);
      db.QuestRecs[text].Name = NameBytes(name);
    }
  }
  // The record is handed over with its old name, so this must stay ahead of the assignment.
  if (change) change->Replaced(IndexEdit::Table::kObjects, record, db.Recs[record]);
  db.Recs[record].Name = NameBytes(name);
  Relink(db);
  return Status::Ok();
}

Status PlanDeleteObject(const DataBase& db, std::uint32_t record, DeletedObject* deleted) {
  DBE_RETURN_IF_ERROR(CheckRecord(db, record));
  deleted->record = record;
  // The result is reset first, so a caller's old value cannot pass for a text record to delete.
  deleted->text_record = kNoRecord;
  const std::uint32_t text = LinkOf(db, record);
  if (text != kNoRecord && !OthersLinkTo(db, record, text)) deleted->text_record = text;
  return Status::Ok();
}

Status DeleteObject(DataBase& db, std::uint32_t record, DeletedObject* deleted,
                    IndexChange* change) {
  // The plan is made while TextLink still matches the tables. Its numbers are those from before
  // the deletion and stay so for the caller.
  DBE_RETURN_IF_ERROR(PlanDeleteObject(db, record, deleted));
  if (change) change->Erased(IndexEdit::Table::kObjects, record, db.Recs[record]);
  db.Recs.erase(db.Recs.begin() + record);
  if (deleted->text_record != kNoRecord) {
    if (change) {
      change->Erased(IndexEdit::Table::kTexts, deleted->text_record,
                     db.QuestRecs[deleted->text_record]);
    }
    db.QuestRecs.erase(db.QuestRecs.begin() + deleted->text_record);
  }
  // The selection follows the shift in the index: with record 5 deleted, a selected 7 becomes 6, a
  // selected 3 stays, and a selected 5 is cleared together with its text.
  if (db.CurObject.RecIndex == static_cast<std::int32_t>(record)) {
    db.CurObject = TGXObject();
    db.CurText = TGXObject();
  } else if (db.CurObject.RecIndex > static_cast<std::int32_t>(record)) {
    --db.CurObject.RecIndex;
  }
  // Text records are numbered apart from objects, so the selected text needs its own shift, by the
  // deleted text's number.
  if (deleted->text_record != kNoRecord) {
    if (db.CurText.RecIndex == static_cast<std::int32_t>(deleted->text_record)) {
      db.CurText = TGXObject();
    } else if (db.CurText.RecIndex > static_cast<std::int32_t>(deleted->text_record)) {
      --db.CurText.RecIndex;
    }
  }
  Relink(db);
  return Status::Ok();
}

}  // namespace dbe
