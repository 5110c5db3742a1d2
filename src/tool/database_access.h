// Opening the folder's data base the way the window's "Загрузить БД" does,
// decoding its records for the commands that go over all of them, and
// finding the object that a command-line argument names.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue/editing_session.h"
#include "catalogue/field_conditions.h"
#include "db/database.h"
#include "tool/tool_context.h"

namespace dbe {

// Loads the folder's data base into the session as the window's "Загрузить
// БД" does (a command that never looks at game texts may go without the
// text links). The error is UTF-8 and says that the data base was not
// loaded, and why.
Status OpenSession(EditingSession& session, LoadMode mode, TextLinks links = TextLinks::kBuild);

// The same into a data base of the caller's own, for a command that reads
// two (another folder's beside this one's), read as a reader: it shares the
// folder with other readers. A command that writes holds the folder already.
Status OpenDataBase(DataBase& db, TextLinks links = TextLinks::kBuild);

// DecodeObject, for the commands that go over every record. A record whose
// last field runs past its end is refused before any field is copied: that
// field may run on to the end of the file, and every record of a damaged
// file may point at one. The error says so, with the sizes.
Status DecodeWholeRecord(TGXObject& object, MemoryImage& image, const TRec& rec);

// The object that `record` names: a record number (decimal digits, below
// the number of objects) or else the exact name of exactly one object. The
// error names what is wrong: no such record, no such name, or a name that
// several objects share (with their record numbers).
Status FindRecord(const DataBase& db, std::string_view record, std::uint32_t* index);

// A category as the command line gives it: a code in decimal (9) or a
// caption of the window's category box (Оружие).
Status ParseCategory(const std::string& utf8, std::uint32_t* code);

// Conditions "FIELD OP VALUE" as the command line gives them (UTF-8), read
// against the data base's dictionary.
Status ParseConditions(const DataBase& db, const std::vector<std::string>& utf8,
                       std::vector<FieldCondition>* conditions);

// A name for a new or renamed object, from UTF-8: it must fit the index as
// CheckNewName says.
Status NewObjectName(const DataBase& db, std::string_view utf8, std::string* cp1251);

// Saves as "Сохранить" does and loads the saved files again, as the window
// does after a save; the error says which of the two failed. A command
// holds the folder for its whole run, so no outside change is looked for.
// *notes gets what the save's outcome tells beside it (SaveOutcome::Notes),
// for PrintNotes after the command's report.
Status SaveSession(EditingSession& session, std::vector<Message>* notes);

// How a command that changes files ends: SaveSession, then the command's own
// report of what it did (printed only once the files are saved), then
// kSavedText and the notes. Returns the exit status.
int SaveAndReport(ToolContext& ctx, EditingSession& session,
                  const std::function<void()>& report = {});

// "record 12 "Лазер"" in UTF-8, for messages about one object (or, with
// texts set, one text record).
std::string RecordLabel(const TRecs& recs, std::uint32_t index);

// The name of an index record as UTF-8 on one line (control characters
// escaped).
std::string NameUtf8(const TRec& rec);

}  // namespace dbe
