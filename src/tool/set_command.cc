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

// A bulk set writes its objects back this many at a time rather than all in
// one step, so that their values are held for a few at once: no undo
// outlives the command. Nothing is saved unless every write succeeded, so
// the files still change all together or not at all.
constexpr std::size_t kObjectsAtOnce = 256;

// The value of an assignment as a field of each form takes it, worked out
// the first time a line of that form is assigned: a bulk set assigns the
// same value to many thousands of lines.
struct FormValue {
  bool Known = false;
  Status Check;       // the value for a field of this form, or why it is refused
  std::string Value;  // Windows-1251, as the line gets it
  std::string Shown;  // UTF-8, as the line shows it once written back
};

struct Assignment {
  LineTarget Target;
  std::string Value;   // UTF-8, as given
  FormValue Forms[3];  // by ValueForm: text, integer, float
  // The name of the field last assigned, in UTF-8 for the change list.
  std::uint32_t NamedId = UINT32_MAX;
  std::string Name;
};

// The values that a set changes (or would change), listed as they are found,
// one line each: record, field, before and after, tab-separated, in UTF-8. A
// bulk set lists a change for every object, so the list is its text alone.
class ChangeList {
 public:
  // The field (a name of the dictionary, or a game text's) and the value
  // after in UTF-8, the value before as shown, in Windows-1251: a bulk set
  // gives many fields the same name and value.
  void Add(std::uint32_t record, std::string_view field_utf8, std::string_view before,
           std::string_view after_utf8) {
    text_ += std::to_string(record);
    text_ += '\t';
    text_ += field_utf8;
    text_ += '\t';
    AppendCp1251AsUtf8(before, &text_);
    text_ += '\t';
    text_ += after_utf8;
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
                          const TGXFieldList& fields, const FieldView& field) {
  FormValue& known = assignment.Forms[static_cast<int>(form)];
  if (known.Known) return known;
  known.Known = true;
  known.Check = FieldValueArgument(assignment.Value, form, as_window, &known.Value);
  if (known.Check.ok()) {
    // Any field of the form shows the value alike once it is stored.
    TData stored;
    stored.Id = field.Id;
    stored.Size = static_cast<std::uint32_t>(field.Bytes.size());
    stored.Bytes.assign(field.Bytes.begin(), field.Bytes.end());
    StoreLineValue(stored, known.Value, fields);
    known.Shown = Cp1251ToUtf8(FieldValueText(stored, fields));
  }
  return known;
}

// The window's edits of one object: each assigned line is given its new
// value text in *values, and each change is added to *changes. *lacking is
// the assignment whose target names no line of the object (nullptr when
// every one does); *values is then part-made, and must not be written.
Status EditLines(const TGXFieldList& fields, std::vector<Assignment>& assignments,
                 const SetOptions& options, const ObjectView& view, ObjectValues* values,
                 ChangeList* changes, const Assignment** lacking) {
  *lacking = nullptr;
  std::vector<std::size_t> lines;
  for (Assignment& assignment : assignments) {
    DBE_RETURN_IF_ERROR(
        FindTargetLines(view.Fields, assignment.Target, options.EveryLine, "=VALUE", &lines));
    if (lines.empty()) {
      *lacking = &assignment;
      return Status::Ok();
    }
    for (std::size_t line : lines) {
      const FieldView& field = view.Fields[line];
      const auto where = [&] {
        return "line " + std::to_string(line) + " (" + QuotedCp1251(FieldName(field, fields)) + ")";
      };
      for (const LineValue& given : values->Lines) {
        if (given.Line == line)
          return Status::BadArgument(Message::Plain(where() + " is given two values"));
      }
      const ValueForm form = FormOf(field, fields);
      if (form == ValueForm::kBytes) {
        return Status::BadArgument(
            Message::Plain(where() + " has no value form that can be edited; its bytes are " +
                           Cp1251ToUtf8(FieldValueText(field, fields))));
      }
      const FormValue& value = ValueFor(assignment, form, options.AsWindow, fields, field);
      if (!value.Check.ok()) return value.Check.Within(Message::Plain("the value for " + where()));
      if (assignment.NamedId != field.Id) {
        assignment.NamedId = field.Id;
        assignment.Name = Cp1251ToUtf8(NameText(fields.Items[field.Id].Name));
      }
      changes->Add(values->Record, assignment.Name, FieldValueText(field, fields), value.Shown);
      values->Lines.push_back({line, value.Value});
    }
  }
  return Status::Ok();
}

// The game texts given, into *values. Only a text record's own fields take
// them: the write-back adds none.
Status EditGameTexts(const TRecs& recs, const SetOptions& options, const ObjectView& view,
                     ObjectValues* values, ChangeList* changes) {
  const GameTextViews held = ReadGameTexts(view.TextFields);
  const struct {
    const std::optional<std::string>& given;
    std::uint32_t id;
    const char* what;  // ASCII, so that the change list shows it as it is
    std::string_view before;
    std::optional<std::string>* text;
  } texts[] = {{options.GameName, kGameNameId, "game name", held.Name, &values->GameName},
               {options.GameDescription, kGameDescriptionId, "game description", held.Description,
                &values->GameDescription}};
  for (const auto& t : texts) {
    if (!t.given) continue;
    if (view.TextRecord == kNoRecord) {
      return Status::BadArgument(Message::Plain(RecordLabel(recs, view.Record) +
                                                " has no text record, so it has no " + t.what));
    }
    bool has_field = false;
    for (const FieldView& field : view.TextFields) has_field = has_field || field.Id == t.id;
    if (!has_field) {
      return Status::BadArgument(Message::Plain("the text record of " +
                                                RecordLabel(recs, view.Record) + " has no field " +
                                                std::to_string(t.id) + " to hold the " + t.what));
    }
    std::string value;
    Status status = TextArgument(*t.given, &value);
    if (!status.ok()) return status.Within(Message::Plain("the " + std::string(t.what)));
    changes->Add(view.Record, t.what, t.before, Cp1251ToUtf8(value));
    *t.text = std::move(value);
  }
  return Status::Ok();
}

// One object with every assignment and game text given it in *values; on an
// error, or when it lacks a line (*lacking), nothing of it is to be written.
// *view is the object as it lies in the data base.
Status EditObject(const EditingSession& session, const TGXFieldList& fields, std::uint32_t index,
                  std::vector<Assignment>& assignments, const SetOptions& options, ObjectView* view,
                  ObjectValues* values, ChangeList* changes, const Assignment** lacking) {
  const DataBase& db = session.Db();
  Status status = session.ViewObject(index, view);
  if (!status.ok()) return status.Within(Message::Plain("the object cannot be written back"));
  values->Record = index;
  values->Lines.clear();
  values->GameName.reset();
  values->GameDescription.reset();
  const std::size_t changed = changes->Mark();
  status = EditLines(fields, assignments, options, *view, values, changes, lacking);
  if (status.ok() && *lacking != nullptr) changes->BackTo(changed);
  if (!status.ok()) return status.Within(Message::Plain(RecordLabel(db.Recs, index)));
  if (*lacking != nullptr) return Status::Ok();
  return EditGameTexts(db.Recs, options, *view, values, changes);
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

  ObjectView view;
  std::vector<ObjectValues> values(1);
  ChangeList changes;
  const Assignment* lacking = nullptr;
  status =
      EditObject(session, fields, index, parsed, options, &view, &values[0], &changes, &lacking);
  if (status.ok() && lacking != nullptr) {
    status = MissingLineError(view.Fields, lacking->Target)
                 .Within(Message::Plain(RecordLabel(db.Recs, index)));
  }
  if (!status.ok()) return ReportError(ctx, status);
  if (options.DryRun) {
    PrintChanges(ctx, changes);
    return kExitOk;
  }
  SessionChange change;
  status = session.WriteLineValues(values, &change);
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

  // The values of one write are made anew for the next, so that their
  // buffers serve every object.
  std::vector<ObjectValues> values(std::min(kObjectsAtOnce, records.size()));
  std::size_t used = 0;  // objects ready to be written
  ObjectView view;
  ChangeList changes;
  SkippedObjects skipped;
  std::size_t written = 0;
  const auto write = [&]() {
    if (used < values.size()) values.resize(used);
    written += used;
    used = 0;
    SessionChange change;
    return options.DryRun ? Status::Ok() : session.WriteLineValues(values, &change);
  };
  for (std::uint32_t index : records) {
    const Assignment* lacking = nullptr;
    status = EditObject(session, fields, index, assignments, options, &view, &values[used],
                        &changes, &lacking);
    if (!status.ok()) return ReportError(ctx, status);
    if (lacking != nullptr) {
      skipped.Add("without " + lacking->Target.Given, index);
    } else if (++used == values.size()) {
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
