#include "tool/set_command.h"

#include <algorithm>
#include <utility>

#include "catalogue/editing_session.h"
#include "catalogue/game_texts.h"
#include "catalogue/value_forms.h"
#include "platform/cp1251.h"
#include "platform/quoted_text.h"
#include "tool/bulk_selection.h"
#include "tool/database_access.h"
#include "tool/field_values.h"
#include "tool/line_targets.h"
#include "tool/value_arguments.h"

namespace dbe {
namespace {

// A bulk set writes its drafts back this many at a time rather than all in
// one step: the drafts of 200,000 objects would take a gigabyte, and no
// undo outlives the command. Nothing is saved unless every write succeeded,
// so the files still change all together or not at all.
constexpr std::size_t kDraftsAtOnce = 256;

// The value of an assignment as a field of each form takes it, worked out
// the first time a line of that form is assigned: a bulk set assigns the
// same value to many thousands of lines.
struct FormValue {
  bool Known = false;
  Status Check;       // the value for a field of this form, or why it is refused
  std::string Value;  // Windows-1251, as the line gets it
  std::string Shown;  // Windows-1251, as the line shows it once written back
};

struct Assignment {
  LineTarget Target;
  std::string Value;   // UTF-8, as given
  FormValue Forms[3];  // by ValueForm: text, integer, float
};

// The values that a set changes (or would change), listed as they are found,
// one line each: record, field, before and after, tab-separated, in UTF-8. A
// bulk set lists a change for every object, so the list is its text alone.
class ChangeList {
 public:
  // The field (a name of the dictionary, or a game text's) and the values
  // as shown, in Windows-1251.
  void Add(std::uint32_t record, std::string_view field, std::string_view before,
           std::string_view after) {
    text_ += std::to_string(record);
    text_ += '\t';
    AppendCp1251AsUtf8(field, &text_);
    text_ += '\t';
    AppendCp1251AsUtf8(before, &text_);
    text_ += '\t';
    AppendCp1251AsUtf8(after, &text_);
    text_ += '\n';
  }
  // Where the list is now, and back to there: an object's changes are taken
  // back when it is skipped.
  std::size_t Mark() const { return text_.size(); }
  void BackTo(std::size_t mark) { text_.resize(mark); }
  const std::string& Text() const { return text_; }

 private:
  std::string text_;
};

Status ParseAssignments(const TGXFieldList& fields, const std::vector<std::string>& given,
                        std::vector<Assignment>* assignments) {
  for (const std::string& text : given) {
    const std::size_t eq = text.find('=');
    if (eq == std::string::npos || eq == 0) {
      return Status::BadArgument(
          Message::Plain(Quoted(text) + " is not NAME=VALUE, NAME#K=VALUE or #LINE=VALUE"));
    }
    Assignment assignment;
    DBE_RETURN_IF_ERROR(
        ParseLineTarget(std::string_view(text).substr(0, eq), fields, &assignment.Target));
    assignment.Value = text.substr(eq + 1);
    assignments->push_back(std::move(assignment));
  }
  return Status::Ok();
}

// What `value` becomes in a field of the form (not kBytes).
const FormValue& ValueFor(Assignment& assignment, ValueForm form, bool as_window,
                          const TGXFieldList& fields, const TData& field) {
  FormValue& known = assignment.Forms[static_cast<int>(form)];
  if (known.Known) return known;
  known.Known = true;
  known.Check = FieldValueArgument(assignment.Value, form, as_window, &known.Value);
  if (known.Check.ok()) {
    // Any field of the form shows the value alike once it is stored.
    TData stored = field;
    StoreLineValue(stored, known.Value, fields);
    known.Shown = FieldValueText(stored, fields);
  }
  return known;
}

// The window's edits of one object: each assigned line gets its new value
// text, and each change is added to *changes. *lacking is the assignment
// whose target names no line of the object (nullptr when every one does);
// the draft is then left part-edited, and must not be written.
Status EditLines(const TGXFieldList& fields, std::vector<Assignment>& assignments,
                 const SetOptions& options, ObjectDraft* draft, ChangeList* changes,
                 const Assignment** lacking) {
  *lacking = nullptr;
  std::vector<bool> edited(draft->Lines.size(), false);
  std::vector<std::size_t> lines;
  for (Assignment& assignment : assignments) {
    DBE_RETURN_IF_ERROR(
        FindTargetLines(draft->Object, assignment.Target, options.EveryLine, "=VALUE", &lines));
    if (lines.empty()) {
      *lacking = &assignment;
      return Status::Ok();
    }
    for (std::size_t line : lines) {
      const TData& field = draft->Object.Fields[line];
      const auto where = [&] {
        return "line " + std::to_string(line) + " (" + QuotedCp1251(FieldName(field, fields)) + ")";
      };
      if (edited[line])
        return Status::BadArgument(Message::Plain(where() + " is given two values"));
      edited[line] = true;
      const ValueForm form = FormOf(field, fields);
      if (form == ValueForm::kBytes) {
        return Status::BadArgument(
            Message::Plain(where() + " has no value form that can be edited; its bytes are " +
                           Cp1251ToUtf8(FieldValueText(field, fields))));
      }
      const FormValue& value = ValueFor(assignment, form, options.AsWindow, fields, field);
      if (!value.Check.ok()) return value.Check.Within(Message::Plain("the value for " + where()));
      changes->Add(draft->Record, NameText(fields.Items[field.Id].Name),
                   FieldValueText(field, fields), value.Shown);
      DBE_RETURN_IF_ERROR(SetLineValue(*draft, fields, line, value.Value));
    }
  }
  return Status::Ok();
}

// The game texts given, into the draft. Only a text record's own fields
// take them: the write-back adds none.
Status EditGameTexts(const TRecs& recs, const SetOptions& options, ObjectDraft* draft,
                     ChangeList* changes) {
  const struct {
    const std::optional<std::string>& given;
    std::uint32_t id;
    const char* what;  // ASCII, so that the change list shows it as it is
    std::string* text;
  } texts[] = {
      {options.GameName, kGameNameId, "game name", &draft->GameName},
      {options.GameDescription, kGameDescriptionId, "game description", &draft->GameDescription}};
  for (const auto& t : texts) {
    if (!t.given) continue;
    if (draft->TextRecord == kNoRecord) {
      return Status::BadArgument(Message::Plain(RecordLabel(recs, draft->Record) +
                                                " has no text record, so it has no " + t.what));
    }
    bool has_field = false;
    for (const TData& field : draft->Text.Fields) has_field = has_field || field.Id == t.id;
    if (!has_field) {
      return Status::BadArgument(
          Message::Plain("the text record of " + RecordLabel(recs, draft->Record) +
                         " has no field " + std::to_string(t.id) + " to hold the " + t.what));
    }
    std::string value;
    Status status = TextArgument(*t.given, &value);
    if (!status.ok()) return status.Within(Message::Plain("the " + std::string(t.what)));
    changes->Add(draft->Record, t.what, *t.text, value);
    *t.text = std::move(value);
  }
  return Status::Ok();
}

// One object's draft with every assignment and game text in it; on an error,
// or when it lacks a line (*lacking), nothing of it is to be written.
Status EditObject(const EditingSession& session, const TGXFieldList& fields, std::uint32_t index,
                  std::vector<Assignment>& assignments, const SetOptions& options,
                  ObjectDraft* draft, ChangeList* changes, const Assignment** lacking) {
  const DataBase& db = session.Db();
  Status status = session.Show(index, draft);
  if (!status.ok()) return status.Within(Message::Plain("the object cannot be written back"));
  const std::size_t changed = changes->Mark();
  status = EditLines(fields, assignments, options, draft, changes, lacking);
  if (status.ok() && *lacking != nullptr) changes->BackTo(changed);
  if (!status.ok()) return status.Within(Message::Plain(RecordLabel(db.Recs, index)));
  if (*lacking != nullptr) return Status::Ok();
  return EditGameTexts(db.Recs, options, draft, changes);
}

void PrintChanges(ToolContext& ctx, const ChangeList& changes) { ctx.out << changes.Text(); }

int SetOne(ToolContext& ctx, EditingSession& session, const SetOptions& options) {
  if (options.Category) return ReportError(ctx, "--category goes with --where");
  const DataBase& db = session.Db();
  std::uint32_t index = 0;
  Status status = FindRecord(db, options.Record, &index);
  if (!status.ok()) return ReportError(ctx, status);
  // The changes name fields of this copy: the session reads another
  // dictionary with the saved files.
  const TGXFieldList fields = db.FieldList;
  std::vector<Assignment> parsed;
  status = ParseAssignments(fields, options.Assignments, &parsed);
  if (!status.ok()) return ReportError(ctx, status);

  ObjectDraft draft;
  ChangeList changes;
  const Assignment* lacking = nullptr;
  status = EditObject(session, fields, index, parsed, options, &draft, &changes, &lacking);
  if (status.ok() && lacking != nullptr) {
    status = MissingLineError(draft.Object, lacking->Target)
                 .Within(Message::Plain(RecordLabel(db.Recs, index)));
  }
  if (!status.ok()) return ReportError(ctx, status);
  if (options.DryRun) {
    PrintChanges(ctx, changes);
    return kExitOk;
  }
  SessionChange change;
  status = session.Write(draft, &change);
  if (!status.ok())
    return ReportError(ctx, status.Within(Message::Plain("the object was not written back")));
  return SaveAndReport(ctx, session);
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
  // The changes name fields of this copy: the session reads another
  // dictionary with the saved files.
  const TGXFieldList fields = db.FieldList;
  std::vector<Assignment> assignments;
  Status status = ParseAssignments(fields, given, &assignments);
  if (!status.ok()) return ReportError(ctx, status);
  std::vector<std::uint32_t> records;
  status = SelectObjects(db, options.Where, options.Category, &records);
  if (!status.ok()) return ReportError(ctx, status);
  if (records.empty()) {
    ReportError(ctx, kNoObjectMatchesText);
    return kExitFindings;
  }

  // The drafts of one write are shown into again for the next, so that
  // their buffers serve every object.
  std::vector<ObjectDraft> drafts(std::min(kDraftsAtOnce, records.size()));
  std::size_t used = 0;  // drafts ready to be written
  ChangeList changes;
  SkippedObjects skipped;
  std::size_t written = 0;
  const auto write = [&]() {
    if (used < drafts.size()) drafts.resize(used);
    written += used;
    used = 0;
    SessionChange change;
    return options.DryRun ? Status::Ok() : session.WriteAll(&drafts, &change);
  };
  for (std::uint32_t index : records) {
    ObjectDraft& draft = drafts[used];
    const Assignment* lacking = nullptr;
    status = EditObject(session, fields, index, assignments, options, &draft, &changes, &lacking);
    if (!status.ok()) return ReportError(ctx, status);
    if (lacking != nullptr) {
      skipped.Add("without " + lacking->Target.Given, index);
    } else if (++used == drafts.size()) {
      status = write();
      if (!status.ok()) return ReportError(ctx, status.Within(Message::Plain("nothing was saved")));
    }
  }
  status = write();
  if (!status.ok()) return ReportError(ctx, status.Within(Message::Plain("nothing was saved")));
  skipped.Report(ctx, db.Recs);
  if (written == 0) return kExitFindings;
  if (options.DryRun) {
    PrintChanges(ctx, changes);
    return kExitOk;
  }
  return SaveAndReport(ctx, session, [&] { PrintChanges(ctx, changes); });
}

}  // namespace

int SetCommand(ToolContext& ctx, const SetOptions& options) {
  EditingSession session(ctx.fs);
  // A dry run writes nothing, in any folder.
  Status status = OpenSession(session, options.DryRun ? LoadMode::kRead : LoadMode::kEdit);
  if (!status.ok()) return ReportError(ctx, status);
  return options.Where.empty() ? SetOne(ctx, session, options) : SetMany(ctx, session, options);
}

}  // namespace dbe
