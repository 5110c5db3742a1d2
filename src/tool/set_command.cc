#include "tool/set_command.h"

#include "catalogue/category_table.h"
#include "catalogue/game_texts.h"
#include "catalogue/value_check.h"
#include "catalogue/value_forms.h"
#include "db/object_record.h"
#include "db/save_database.h"
#include "platform/cp1251.h"
#include "platform/quoted_text.h"
#include "tool/database_access.h"
#include "tool/field_values.h"
#include "tool/object_view.h"
#include "tool/window_texts.h"

namespace dbe {
namespace {

// The line that the left side of an assignment names.
Status FindLine(const DataBase& db, std::string_view target, std::uint32_t* line) {
  const std::vector<TData>& fields = db.CurObject.Fields;
  if (target.size() > 1 && target[0] == '#' &&
      target.find_first_not_of("0123456789", 1) == std::string_view::npos) {
    const std::string digits(target.substr(1));
    if (digits.size() > 9 || std::stoul(digits) >= fields.size()) {
      return Status::Error("there is no line " + digits + ": the object has " +
                           std::to_string(fields.size()) + " lines, numbered from 0");
    }
    *line = static_cast<std::uint32_t>(std::stoul(digits));
    return Status::Ok();
  }
  std::string name;
  std::vector<std::uint32_t> found;
  if (Utf8ToCp1251(target, &name).ok()) {
    for (std::uint32_t i = 0; i < fields.size(); ++i) {
      if (FindFieldDesc(db.FieldList, fields[i].Id) != nullptr &&
          FieldName(fields[i], db.FieldList) == name) {
        found.push_back(i);
      }
    }
  }
  if (found.size() == 1) {
    *line = found[0];
    return Status::Ok();
  }
  const std::string quoted = Quoted(target);
  if (found.empty()) return Status::Error("the object has no field named " + quoted);
  std::string lines;
  for (std::uint32_t i : found) lines += (lines.empty() ? "" : ", ") + std::to_string(i);
  return Status::Error("the field " + quoted + " is on lines " + lines +
                       "; name the line as #LINE=VALUE");
}

Status ValueBytes(std::string_view utf8, std::string* cp1251) {
  DBE_RETURN_IF_ERROR(Utf8ToCp1251(utf8, cp1251));
  if (cp1251->find('\0') != std::string::npos) {
    return Status::Error("a value cannot hold the character U+0000");
  }
  return Status::Ok();
}

// A number field takes only a text that is wholly a number of its type; the
// window's rule would store "12x" as 12 and "abc" as 0 without a word. The
// error says what that rule would have stored.
Status CheckNumberText(ValueForm form, const std::string& cp1251) {
  if (form != ValueForm::kInt && form != ValueForm::kFloat) return Status::Ok();
  const ValueCheck check = CheckValueText(form == ValueForm::kInt ? kIntValue : kFloatValue, cp1251);
  if (check.exact) return Status::Ok();
  return Status::Error(Quoted(Cp1251ToUtf8(cp1251)) +
                       (form == ValueForm::kInt ? " is not a whole number"
                                                : " is not a number a float can hold") +
                       " (the window would store " + check.stored_text +
                       "; give --as-window to store that)");
}

// The window's edits: each assigned line becomes its head and the new value.
Status EditLines(const DataBase& db, const std::vector<std::string>& assignments, bool as_window,
                 std::vector<std::string>* lines, std::vector<std::uint32_t>* edited_lines) {
  std::vector<bool> edited(lines->size(), false);
  for (const std::string& assignment : assignments) {
    const std::size_t eq = assignment.find('=');
    if (eq == std::string::npos || eq == 0) {
      return Status::Error(Quoted(assignment) + " is not NAME=VALUE or #LINE=VALUE");
    }
    const std::string_view target = std::string_view(assignment).substr(0, eq);
    std::uint32_t line = 0;
    DBE_RETURN_IF_ERROR(FindLine(db, target, &line));
    const std::string where = "line " + std::to_string(line) + " (\"" +
                              Cp1251ToUtf8(FieldName(db.CurObject.Fields[line], db.FieldList)) +
                              "\")";
    if (edited[line]) return Status::Error(where + " is given two values");
    edited[line] = true;
    edited_lines->push_back(line);
    const ValueForm form = FormOf(db.CurObject.Fields[line], db.FieldList);
    if (form == ValueForm::kBytes) {
      return Status::Error(where + " has no value form that can be edited; its bytes are " +
                           Cp1251ToUtf8(FieldValueText(db.CurObject.Fields[line], db.FieldList)));
    }
    std::string value;
    Status status = ValueBytes(std::string_view(assignment).substr(eq + 1), &value);
    if (status.ok() && !as_window) status = CheckNumberText(form, value);
    if (!status.ok()) return status.Within("the value for " + where);
    (*lines)[line] =
        LineHead((*lines)[line], FieldLineHead(db.CurObject.Fields[line], db.FieldList)) + value;
  }
  return Status::Ok();
}

// The game texts to write back: the ones shown, or the ones given.
Status GameTextsToWrite(const DataBase& db, const ObjectView& view, const SetOptions& options,
                        std::string* name, std::string* description) {
  *name = view.GameName;
  *description = view.GameDescription;
  const struct {
    const std::optional<std::string>& given;
    std::uint32_t id;
    const char* what;
    std::string* text;
  } texts[] = {{options.GameName, kGameNameId, "game name", name},
               {options.GameDescription, kGameDescriptionId, "game description", description}};
  for (const auto& t : texts) {
    if (!t.given) continue;
    if (!view.HasTextRecord) {
      return Status::Error(RecordLabel(db.Recs, view.Index) + " has no text record, so it has no " +
                           t.what);
    }
    bool has_field = false;
    for (const TData& field : db.CurText.Fields) has_field = has_field || field.Id == t.id;
    if (!has_field) {
      return Status::Error("the text record of " + RecordLabel(db.Recs, view.Index) +
                           " has no field " + std::to_string(t.id) + " to hold the " + t.what);
    }
    Status status = ValueBytes(*t.given, t.text);
    if (!status.ok()) return status.Within("the " + std::string(t.what));
  }
  return Status::Ok();
}

// "Запись в БД": every line stored into its field, the object and its text
// record appended to the images and their index records pointed at them.
// Works on copies, so that a failure leaves the data base as it was.
Status WriteBack(DataBase& db, const std::vector<std::string>& lines, bool has_text,
                 const std::string& name, const std::string& description) {
  TGXObject object = db.CurObject;
  for (std::size_t i = 0; i < object.Fields.size(); ++i) {
    StoreLineValue(object.Fields[i],
                   LineValueText(lines[i], FieldLineHead(object.Fields[i], db.FieldList)),
                   db.FieldList);
  }
  TGXObject text;
  if (has_text) {
    text = db.CurText;
    WriteGameTexts(text, name, description);
  }
  std::uint32_t offset = 0, size = 0, text_offset = 0, text_size = 0;
  Status status = EncodeObject(object, *db.DatImage, &offset, &size);
  if (!status.ok()) return status.Within("db.dat");
  if (has_text) {
    status = EncodeObject(text, *db.QuestImage, &text_offset, &text_size);
    if (!status.ok()) return status.Within("quest.dat");
  }
  TRec& rec = db.Recs[static_cast<std::size_t>(object.RecIndex)];
  rec.Offset = offset;
  rec.Size = size;
  if (has_text) {
    TRec& text_rec = db.QuestRecs[static_cast<std::size_t>(text.RecIndex)];
    text_rec.Offset = text_offset;
    text_rec.Size = text_size;
  }
  db.CurObject = std::move(object);
  if (has_text) db.CurText = std::move(text);
  return Status::Ok();
}

// One object's assignments written back, as "Запись в БД" does; the changes
// are added to *changes. On an error the data base is as it was.
Status SetObject(DataBase& db, std::uint32_t index, const SetOptions& options,
                 std::vector<FieldChange>* changes) {
  ObjectView view;
  Status status = ViewObject(db, index, &view);
  if (!status.ok()) return status.Within("the object cannot be written back");

  std::vector<std::string> lines = view.Lines;
  std::vector<std::uint32_t> edited;
  status = EditLines(db, options.Assignments, options.AsWindow, &lines, &edited);
  if (!status.ok()) return status.Within(RecordLabel(db.Recs, index));
  std::string name, description;
  DBE_RETURN_IF_ERROR(GameTextsToWrite(db, view, options, &name, &description));

  const TGXObject before = db.CurObject;
  status = WriteBack(db, lines, view.HasTextRecord, name, description);
  if (!status.ok()) return status.Within("the object was not written back");
  for (std::uint32_t line : edited) {
    changes->push_back({index, Cp1251ToUtf8(FieldName(before.Fields[line], db.FieldList)),
                        Cp1251ToUtf8(FieldValueText(before.Fields[line], db.FieldList)),
                        Cp1251ToUtf8(FieldValueText(db.CurObject.Fields[line], db.FieldList))});
  }
  if (options.GameName) {
    changes->push_back({index, "game name", Cp1251ToUtf8(view.GameName), Cp1251ToUtf8(name)});
  }
  if (options.GameDescription) {
    changes->push_back({index, "game description", Cp1251ToUtf8(view.GameDescription),
                        Cp1251ToUtf8(description)});
  }
  return Status::Ok();
}

void PrintChanges(ToolContext& ctx, const std::vector<FieldChange>& changes) {
  std::string text;
  for (const FieldChange& change : changes) {
    text += std::to_string(change.Record) + "\t" + change.Field + "\t" + change.Before + "\t" +
            change.After + "\n";
  }
  ctx.out << text;
}

}  // namespace

int SetCommand(ToolContext& ctx, const SetOptions& options) {
  DataBase db(ctx.fs);
  Status status = OpenDataBase(db);
  if (!status.ok()) return ReportError(ctx, status);

  std::vector<std::uint32_t> records;
  std::vector<std::string> assignments = options.Assignments;
  if (options.Where.empty()) {
    if (options.Category) return ReportError(ctx, "--category goes with --where");
    std::uint32_t index = 0;
    status = FindRecord(db, options.Record, &index);
    if (!status.ok()) return ReportError(ctx, status);
    records.push_back(index);
  } else {
    // Without a record to name, every word after the options is an assignment.
    if (!options.Record.empty()) assignments.insert(assignments.begin(), options.Record);
    std::uint32_t category = kAllCategories;
    if (options.Category) {
      status = ParseCategory(*options.Category, &category);
      if (!status.ok()) return ReportError(ctx, status);
    }
    std::vector<FieldCondition> conditions;
    status = ParseConditions(db, options.Where, &conditions);
    if (!status.ok()) return ReportError(ctx, status);
    const std::uint32_t rows = FilterByConditions(db, category, "", conditions);
    records.assign(db.ViewIndex.begin(), db.ViewIndex.begin() + rows);
  }
  // A single object may be written back unchanged, as the window's button
  // does; many objects at once need something to change.
  if (!options.Where.empty() && assignments.empty() && !options.GameName &&
      !options.GameDescription) {
    return ReportError(ctx, "nothing to set: give NAME=VALUE, #LINE=VALUE, --game-name or "
                            "--game-description");
  }

  SetOptions each = options;
  each.Assignments = assignments;
  std::vector<FieldChange> changes;
  for (std::uint32_t index : records) {
    status = SetObject(db, index, each, &changes);
    if (!status.ok()) return ReportError(ctx, status);
  }
  const bool report = !options.Where.empty();
  if (records.empty()) {
    // Nothing matched: nothing to write, and the files stay as they are.
    ctx.err << "dbtool: " << kNoObjectMatchesText << "\n";
    return kExitFindings;
  }
  if (options.DryRun) {
    PrintChanges(ctx, changes);
    return kExitOk;
  }
  status = SaveAndReload(db);
  if (!status.ok()) return ReportError(ctx, status);
  if (report) PrintChanges(ctx, changes);
  ctx.out << kDataSavedText << "\n";
  return kExitOk;
}

}  // namespace dbe
