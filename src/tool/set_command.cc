#include "tool/set_command.h"

#include "catalogue/editing_session.h"
#include "catalogue/game_texts.h"
#include "catalogue/value_forms.h"
#include "platform/cp1251.h"
#include "platform/quoted_text.h"
#include "tool/bulk_selection.h"
#include "tool/database_access.h"
#include "tool/field_values.h"
#include "tool/line_targets.h"
#include "tool/tool_session.h"
#include "tool/value_arguments.h"
#include "tool/window_texts.h"

namespace dbe {
namespace {

struct Assignment {
  LineTarget Target;
  std::string Value;  // UTF-8, as given
};

Status ParseAssignments(const TGXFieldList& fields, const std::vector<std::string>& given,
                        std::vector<Assignment>* assignments) {
  for (const std::string& text : given) {
    const std::size_t eq = text.find('=');
    if (eq == std::string::npos || eq == 0) {
      return Status::BadArgument(Quoted(text) + " is not NAME=VALUE, NAME#K=VALUE or #LINE=VALUE");
    }
    Assignment assignment;
    DBE_RETURN_IF_ERROR(
        ParseLineTarget(std::string_view(text).substr(0, eq), fields, &assignment.Target));
    assignment.Value = text.substr(eq + 1);
    assignments->push_back(std::move(assignment));
  }
  return Status::Ok();
}

// The window's edits of one object: each assigned line gets its new value
// text, and each change is added to *changes. *lacking is the assignment
// whose target names no line of the object (nullptr when every one does);
// the draft is then left part-edited, and must not be written.
Status EditLines(const TGXFieldList& fields, const std::vector<Assignment>& assignments,
                 const SetOptions& options, ObjectDraft* draft, std::vector<FieldChange>* changes,
                 const Assignment** lacking) {
  *lacking = nullptr;
  std::vector<bool> edited(draft->Lines.size(), false);
  std::vector<std::size_t> lines;
  for (const Assignment& assignment : assignments) {
    DBE_RETURN_IF_ERROR(FindTargetLines(draft->Object, fields, assignment.Target, options.EveryLine,
                                        "=VALUE", &lines));
    if (lines.empty()) {
      *lacking = &assignment;
      return Status::Ok();
    }
    for (std::size_t line : lines) {
      const TData& field = draft->Object.Fields[line];
      const std::string where =
          "line " + std::to_string(line) + " (" + QuotedCp1251(FieldName(field, fields)) + ")";
      if (edited[line]) return Status::BadArgument(where + " is given two values");
      edited[line] = true;
      const ValueForm form = FormOf(field, fields);
      if (form == ValueForm::kBytes) {
        return Status::BadArgument(where + " has no value form that can be edited; its bytes are " +
                                   Cp1251ToUtf8(FieldValueText(field, fields)));
      }
      std::string value;
      Status status = FieldValueArgument(assignment.Value, form, options.AsWindow, &value);
      if (!status.ok()) return status.Within("the value for " + where);
      DBE_RETURN_IF_ERROR(SetLineValue(*draft, fields, line, value));
      // What the write-back makes of the line, to show it.
      TData stored = field;
      StoreLineValue(stored, LineValueText(draft->Lines[line], FieldLineHead(field, fields)),
                     fields);
      changes->push_back({draft->Record, Cp1251ToUtf8(FieldName(field, fields)),
                          Cp1251ToUtf8(FieldValueText(field, fields)),
                          Cp1251ToUtf8(FieldValueText(stored, fields))});
    }
  }
  return Status::Ok();
}

// The game texts given, into the draft. Only a text record's own fields
// take them: the write-back adds none.
Status EditGameTexts(const TRecs& recs, const SetOptions& options, ObjectDraft* draft,
                     std::vector<FieldChange>* changes) {
  const struct {
    const std::optional<std::string>& given;
    std::uint32_t id;
    const char* what;
    std::string* text;
  } texts[] = {
      {options.GameName, kGameNameId, "game name", &draft->GameName},
      {options.GameDescription, kGameDescriptionId, "game description", &draft->GameDescription}};
  for (const auto& t : texts) {
    if (!t.given) continue;
    if (draft->TextRecord == kNoRecord) {
      return Status::BadArgument(RecordLabel(recs, draft->Record) +
                                 " has no text record, so it has no " + t.what);
    }
    bool has_field = false;
    for (const TData& field : draft->Text.Fields) has_field = has_field || field.Id == t.id;
    if (!has_field) {
      return Status::BadArgument("the text record of " + RecordLabel(recs, draft->Record) +
                                 " has no field " + std::to_string(t.id) + " to hold the " +
                                 t.what);
    }
    std::string value;
    Status status = TextArgument(*t.given, &value);
    if (!status.ok()) return status.Within("the " + std::string(t.what));
    changes->push_back({draft->Record, t.what, Cp1251ToUtf8(*t.text), Cp1251ToUtf8(value)});
    *t.text = std::move(value);
  }
  return Status::Ok();
}

// One object's draft with every assignment and game text in it; on an error,
// or when it lacks a line (*lacking), nothing of it is to be written.
Status EditObject(const EditingSession& session, std::uint32_t index,
                  const std::vector<Assignment>& assignments, const SetOptions& options,
                  ObjectDraft* draft, std::vector<FieldChange>* changes,
                  const Assignment** lacking) {
  const DataBase& db = session.Db();
  Status status = session.Show(index, draft);
  if (!status.ok()) return status.Within("the object cannot be written back");
  const std::size_t changed = changes->size();
  status = EditLines(db.FieldList, assignments, options, draft, changes, lacking);
  if (status.ok() && *lacking != nullptr) changes->resize(changed);
  if (!status.ok()) return status.Within(RecordLabel(db.Recs, index));
  if (*lacking != nullptr) return Status::Ok();
  return EditGameTexts(db.Recs, options, draft, changes);
}

void PrintChanges(ToolContext& ctx, const std::vector<FieldChange>& changes) {
  std::string text;
  for (const FieldChange& change : changes) {
    text += std::to_string(change.Record) + "\t" + change.Field + "\t" + change.Before + "\t" +
            change.After + "\n";
  }
  ctx.out << text;
}

int SetOne(ToolContext& ctx, EditingSession& session, const SetOptions& options) {
  if (options.Category) return ReportError(ctx, "--category goes with --where");
  const DataBase& db = session.Db();
  std::uint32_t index = 0;
  Status status = FindRecord(db, options.Record, &index);
  if (!status.ok()) return ReportError(ctx, status);
  std::vector<Assignment> parsed;
  status = ParseAssignments(db.FieldList, options.Assignments, &parsed);
  if (!status.ok()) return ReportError(ctx, status);

  ObjectDraft draft;
  std::vector<FieldChange> changes;
  const Assignment* lacking = nullptr;
  status = EditObject(session, index, parsed, options, &draft, &changes, &lacking);
  if (status.ok() && lacking != nullptr) {
    status = MissingLineError(draft.Object, db.FieldList, lacking->Target)
                 .Within(RecordLabel(db.Recs, index));
  }
  if (!status.ok()) return ReportError(ctx, status);
  if (options.DryRun) {
    PrintChanges(ctx, changes);
    return kExitOk;
  }
  SessionChange change;
  status = session.Write(draft, &change);
  if (!status.ok()) return ReportError(ctx, status.Within("the object was not written back"));
  status = SaveSession(session);
  if (!status.ok()) return ReportError(ctx, status);
  ctx.out << kDataSavedText << "\n";
  return kExitOk;
}

int SetMany(ToolContext& ctx, EditingSession& session, const SetOptions& options) {
  // Without a record to name, every word after the options is an assignment.
  std::vector<std::string> given = options.Assignments;
  if (!options.Record.empty()) given.insert(given.begin(), options.Record);
  if (given.empty() && !options.GameName && !options.GameDescription) {
    return ReportError(ctx,
                       "nothing to set: give NAME=VALUE, NAME#K=VALUE, #LINE=VALUE, "
                       "--game-name or --game-description");
  }
  DataBase& db = session.Db();
  std::vector<Assignment> assignments;
  Status status = ParseAssignments(db.FieldList, given, &assignments);
  if (!status.ok()) return ReportError(ctx, status);
  std::vector<std::uint32_t> records;
  status = SelectObjects(db, options.Where, options.Category, &records);
  if (!status.ok()) return ReportError(ctx, status);
  if (records.empty()) {
    ReportError(ctx, kNoObjectMatchesText);
    return kExitFindings;
  }

  std::vector<ObjectDraft> drafts;
  drafts.reserve(records.size());
  std::vector<FieldChange> changes;
  SkippedObjects skipped;
  for (std::uint32_t index : records) {
    ObjectDraft draft;
    const Assignment* lacking = nullptr;
    status = EditObject(session, index, assignments, options, &draft, &changes, &lacking);
    if (!status.ok()) return ReportError(ctx, status);
    if (lacking != nullptr) {
      skipped.Add("without " + lacking->Target.Given, index);
    } else {
      drafts.push_back(std::move(draft));
    }
  }
  skipped.Report(ctx, db.Recs);
  if (drafts.empty()) return kExitFindings;
  if (options.DryRun) {
    PrintChanges(ctx, changes);
    return kExitOk;
  }
  SessionChange change;
  status = session.WriteAll(drafts, &change);
  if (!status.ok()) return ReportError(ctx, status.Within("nothing was written back"));
  status = SaveSession(session);
  if (!status.ok()) return ReportError(ctx, status);
  PrintChanges(ctx, changes);
  ctx.out << kDataSavedText << "\n";
  return kExitOk;
}

}  // namespace

int SetCommand(ToolContext& ctx, const SetOptions& options) {
  EditingSession session(ctx.fs);
  Status status = OpenSession(session);
  if (!status.ok()) return ReportError(ctx, status);
  return options.Where.empty() ? SetOne(ctx, session, options) : SetMany(ctx, session, options);
}

}  // namespace dbe
