/*
 * Adds a field line to, or removes field lines from, one named object or the objects that a
 * --where selection picks. Both commands check their arguments, open a session and hand
 * EditAndSave two callbacks: one plans the change of a shown object, the other carries a plan out
 * through the session. EditAndSave finds the records, plans them all, and only then applies the
 * plans and saves once. A dry run opens the data base for reading and stops after the planning,
 * printing what would change.
 */
#include "tool/field_line_commands.h"

#include <functional>

#include "catalogue/editing_session.h"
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

// One line added or removed, in UTF-8 as shown.
struct LineChange {
  std::uint32_t Record = 0;
  std::size_t Line = 0;
  std::string Field;
  std::string Value;
};

// What a command does to one object: a line added before At, or the lines
// Remove removed. The session writes such a change with the object's other
// fields as they are, so that a line added and removed again gives the
// object's bytes back.
struct LinePlan {
  std::uint32_t Record = kNoRecord;
  std::size_t At = 0;               // adding
  std::vector<std::size_t> Remove;  // removing, in order
};

// Plans the change of one shown object. With `many` (a command over
// --where) an object the change does not fit is passed over: *skip says why
// ("without Цена").
using PlanEdit = std::function<Status(const ObjectDraft& draft, bool many, LinePlan* plan,
                                      std::vector<LineChange>* changes, std::string* skip)>;
using ApplyEdit = std::function<Status(EditingSession& session, const LinePlan& plan)>;

// Holds references to the options and to the command's local record string, so it is good only for
// the EditAndSave call it is built for.
struct Selection {
  const std::string& Record;
  const std::vector<std::string>& Where;
  const std::optional<std::string>& Category;
  bool DryRun;
};

void PrintChanges(ToolContext& ctx, const std::vector<LineChange>& changes) {
  std::string text;
  for (const LineChange& change : changes) {
    text += std::to_string(change.Record) + "\t" + std::to_string(change.Line) + "\t" +
            change.Field + "\t" + change.Value + "\n";
  }
  ctx.out << text;
}

// The change planned on the one object named or on every object picked,
// every plan made before the first is carried out, and then saved once.
int EditAndSave(ToolContext& ctx, EditingSession& session, const Selection& selection,
                const PlanEdit& plan_edit, const ApplyEdit& apply) {
  DataBase& db = session.Db();
  const bool many = !selection.Where.empty();
  std::vector<std::uint32_t> records;
  if (!many) {
    // A category only narrows what --where picks; with one record named it would have no effect,
    // so it is refused rather than ignored.
    if (selection.Category) return ReportError(ctx, "--category goes with --where");
    std::uint32_t index = 0;
    Status status = FindRecord(db, selection.Record, &index);
    if (!status.ok()) return ReportError(ctx, status);
    records.push_back(index);
  } else {
    Status status = SelectObjects(db, selection.Where, selection.Category, &records);
    if (!status.ok()) return ReportError(ctx, status);
    // Picking nothing is told through ReportError, but the return value of that call is dropped:
    // the exit code is that of findings.
    if (records.empty()) {
      ReportError(ctx, kNoObjectMatchesText);
      return kExitFindings;
    }
  }

  std::vector<LinePlan> plans;
  std::vector<LineChange> changes;
  SkippedObjects skipped;
  // One draft serves every record in turn, so a plan must take copies of what it needs; the
  // planners below keep only numbers and strings.
  ObjectDraft draft;
  for (std::uint32_t index : records) {
    Status status = session.Show(index, &draft);
    if (!status.ok())
      return ReportError(ctx, status.Within(Message::Plain("the object cannot be written back")));
    LinePlan plan;
    plan.Record = index;
    std::string skip;
    status = plan_edit(draft, many, &plan, &changes, &skip);
    if (!status.ok())
      return ReportError(ctx, status.Within(Message::Plain(RecordLabel(db.Recs, index))));
    // The planners return before they add to changes when they set skip, so plans and changes
    // cover the same objects.
    if (!skip.empty()) {
      skipped.Add(skip, index);
    } else {
      plans.push_back(std::move(plan));
    }
  }
  skipped.Report(ctx, db.Recs);
  // Reached with no plans only when every picked object was skipped: there is nothing to apply or
  // save, and the exit code is the same as for an empty selection.
  if (plans.empty()) return kExitFindings;
  if (selection.DryRun) {
    PrintChanges(ctx, changes);
    return kExitOk;
  }
  // A failure part-way leaves the changes before it in memory only: nothing
  // is saved, so the files stay as they were.
  for (const LinePlan& plan : plans) {
    Status status = apply(session, plan);
    if (!status.ok()) {
      return ReportError(ctx,
                         status.Within(Message::Plain(RecordLabel(session.Db().Recs, plan.Record) +
                                                      ": nothing was written back")));
    }
  }
  // For a single record the changes are listed only by a dry run; over a selection they are listed
  // here too, since the user did not name the objects.
  return SaveAndReport(ctx, session, [&] {
    if (many) PrintChanges(ctx, changes);
  });
}

// The one field of the dictionary that the name gives.
Status DictionaryField(const TGXFieldList& fields, const std::string& cp1251, std::uint32_t* id) {
  std::vector<std::uint32_t> ids;
  // Goes through the whole dictionary instead of stopping at the first match, so that a name held
  // by two entries is noticed. The comparison is exact, in Windows-1251, and the position in Items
  // serves as the field's Id.
  for (std::uint32_t i = 0; i < fields.Count(); ++i) {
    if (NameText(fields.Items[i].Name) == cp1251) ids.push_back(i);
  }
  if (ids.empty()) {
    return Status::BadArgument(
        Message::Plain("the dictionary has no field named " + QuotedCp1251(cp1251)));
  }
  if (ids.size() > 1) {
    std::string numbers;
    // Entries 4 and 9 give "4, 9".
    for (std::uint32_t i : ids) numbers += (numbers.empty() ? "" : ", ") + std::to_string(i);
    return Status::BadArgument(Message::Plain("the dictionary gives the name " +
                                              QuotedCp1251(cp1251) + " to several fields (" +
                                              numbers + "), so it does not say which to add"));
  }
  *id = ids[0];
  return Status::Ok();
}

// Without a record to name, the one word after the options is the line.
void ShiftForWhere(std::string* record, std::string* word, const std::vector<std::string>& where) {
  // With --where and the one word A=5, the word arrives as the record and the other is empty; the
  // swap puts it where the command looks for it. When two words are given nothing moves, and the
  // caller then refuses the record that is left.
  if (!where.empty() && word->empty()) std::swap(*record, *word);
}

}  // namespace

int AddFieldCommand(ToolContext& ctx, const AddFieldOptions& options) {
  std::string record = options.Record, assignment = options.Assignment;
  ShiftForWhere(&record, &assignment, options.Where);
  if (!options.Where.empty() && !record.empty()) {
    return ReportError(ctx, "with --where no RECORD is given: the objects are those it picks");
  }
  if (!options.Where.empty() && options.At) {
    return ReportError(ctx, "--at goes with a RECORD; with --where the line goes at the end");
  }
  // The first '=' divides name from value, so the value may hold others: A=b=c gives the name A
  // and the value b=c. An empty value passes this test, an empty name does not.
  const std::size_t eq = assignment.find('=');
  if (eq == std::string::npos || eq == 0) {
    return ReportError(ctx, Quoted(assignment) + " is not NAME=VALUE");
  }
  EditingSession session(ctx.fs);
  Status status = OpenSession(session, options.DryRun ? LoadMode::kRead : LoadMode::kEdit);
  if (!status.ok()) return ReportError(ctx, status);
  const TGXFieldList& fields = session.Db().FieldList;

  std::string name;
  status = Utf8ToCp1251(std::string_view(assignment).substr(0, eq), &name);
  if (!status.ok()) return ReportError(ctx, status.Within(Message::Plain("the field name")));
  std::uint32_t id = 0;
  status = DictionaryField(fields, name, &id);
  if (!status.ok()) return ReportError(ctx, status);
  // The new line has no stored bytes whose size could be asked, so the form is chosen as for a
  // value of kNumberValueSize bytes.
  const ValueForm form = FormOfField(id, kNumberValueSize, fields);
  if (form == ValueForm::kBytes) {
    return ReportError(ctx, "the field " + QuotedCp1251(name) + " has value type " +
                                std::to_string(fields.Items[id].ValueType) +
                                ", which has no value form, so no line of it can be added");
  }
  std::string value;
  status = FieldValueArgument(std::string_view(assignment).substr(eq + 1), form, options.AsWindow,
                              &value);
  if (!status.ok())
    return ReportError(ctx, status.Within(Message::Plain("the value for " + QuotedCp1251(name))));
  // The value as the new line shows it, the same in every object.
  ObjectDraft probe;
  // The line goes into an empty draft at 0, which makes it Fields[0] below. A value that cannot be
  // inserted is thus refused before any object is looked at.
  status = InsertFieldLine(probe, fields, 0, id, value);
  if (!status.ok()) return ReportError(ctx, status);
  const std::string shown = Cp1251ToUtf8(FieldValueText(probe.Object.Fields[0], fields));
  LineTarget present;
  present.Given = Cp1251ToUtf8(name);
  present.Name = name;
  // One flag for each dictionary entry, with only that of id set, so that the search for a line
  // already present is for this field.
  present.Ids.assign(fields.Items.size(), false);
  present.Ids[id] = true;

  const PlanEdit plan_edit = [&](const ObjectDraft& draft, bool many, LinePlan* plan,
                                 std::vector<LineChange>* changes, std::string* skip) {
    const std::size_t count = draft.Lines.size();
    if (many) {
      std::vector<std::size_t> lines;
      // The true stands where remove-field passes EveryLine: an object that has the name on
      // several lines is skipped like one that has it once, instead of ending the command with an
      // error.
      DBE_RETURN_IF_ERROR(FindTargetLines(draft.Object, present, true, "", &lines));
      if (!lines.empty()) {
        *skip = "with " + present.Given + " already";
        return Status::Ok();
      }
    }
    // Line count is one past the last, so it means the end. For an object of 5 lines, 0 to 5 are
    // accepted and 6 is refused.
    plan->At = options.At.value_or(count);
    if (plan->At > count) {
      return Status::BadArgument(Message::Plain(
          "there is no line " + std::to_string(plan->At) + " to add before: the object has " +
          std::to_string(count) + " lines, numbered from 0 (--at " + std::to_string(count) +
          " adds at the end)"));
    }
    changes->push_back({draft.Record, plan->At, present.Given, shown});
    return Status::Ok();
  };
  const ApplyEdit apply = [&](EditingSession& edited, const LinePlan& plan) {
    SessionChange change;
    // What is stored is the checked value, not shown, which is only the text for the listing.
    return edited.AddFieldLine(plan.Record, id, value, plan.At, &change);
  };
  return EditAndSave(ctx, session, {record, options.Where, options.Category, options.DryRun},
                     plan_edit, apply);
}

int RemoveFieldCommand(ToolContext& ctx, const RemoveFieldOptions& options) {
  std::string record = options.Record, given = options.Target;
  ShiftForWhere(&record, &given, options.Where);
  if (!options.Where.empty() && !record.empty()) {
    return ReportError(ctx, "with --where no RECORD is given: the objects are those it picks");
  }
  EditingSession session(ctx.fs);
  Status status = OpenSession(session, options.DryRun ? LoadMode::kRead : LoadMode::kEdit);
  if (!status.ok()) return ReportError(ctx, status);
  const TGXFieldList& fields = session.Db().FieldList;
  LineTarget target;
  // Reading the target takes the dictionary, so unlike the assignment of add-field it cannot be
  // checked before the session is open.
  status = ParseLineTarget(given, fields, &target);
  if (!status.ok()) return ReportError(ctx, status);

  const PlanEdit plan_edit = [&](const ObjectDraft& draft, bool many, LinePlan* plan,
                                 std::vector<LineChange>* changes, std::string* skip) {
    DBE_RETURN_IF_ERROR(
        FindTargetLines(draft.Object, target, options.EveryLine, "", &plan->Remove));
    // For one named record a missing line is an error; over a selection it only passes the object
    // by.
    if (plan->Remove.empty()) {
      if (!many) return MissingLineError(draft.Object, target);
      *skip = "without " + target.Given;
      return Status::Ok();
    }
    for (std::size_t line : plan->Remove) {
      const TData& field = draft.Object.Fields[line];
      changes->push_back({draft.Record, line, Cp1251ToUtf8(FieldName(field, fields)),
                          Cp1251ToUtf8(FieldValueText(field, fields))});
    }
    return Status::Ok();
  };
  const ApplyEdit apply = [&](EditingSession& edited, const LinePlan& plan) {
    // From the last, so that the numbers of the others hold.
    for (auto line = plan.Remove.rbegin(); line != plan.Remove.rend(); ++line) {
      SessionChange change;
      DBE_RETURN_IF_ERROR(edited.RemoveFieldLine(plan.Record, *line, &change));
    }
    return Status::Ok();
  };
  return EditAndSave(ctx, session, {record, options.Where, options.Category, options.DryRun},
                     plan_edit, apply);
}

}  // namespace dbe
