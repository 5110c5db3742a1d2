#include "ui/session_view.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListView>
#include <QPersistentModelIndex>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <utility>

#include "catalogue/category_table.h"
#include "catalogue/entry_filters.h"
#include "catalogue/value_forms.h"
#include "ui/cp1251_text.h"
#include "ui/entry_list_model.h"
#include "ui/failure_text.h"
#include "ui/field_lines_model.h"
#include "ui/session_notifier.h"
#include "ui/text_boxes.h"
#include "ui/window_text.h"

namespace dbe {
namespace {

const char* const kNoGameName = QT_TRANSLATE_NOOP("WindowText", "Нет игрового имени");
const char* const kNoGameDescription = QT_TRANSLATE_NOOP("WindowText", "Нет игрового описания");
const char* const kNotShown = QT_TRANSLATE_NOOP("WindowText", "Объект не показан.");

std::uint32_t ChosenCategory(const EditorForm& form) {
  const int row = form.CategoryCombo->currentIndex();
  if (row < 0 || static_cast<std::size_t>(row) >= CategoryTable.size()) return kAllCategories;
  return CategoryTable[static_cast<std::size_t>(row)].Code;
}

// Runs a filter of the core into the window's own row map, leaving the data
// base's for the other views.
template <typename Filter>
std::uint32_t FilterInto(EditorForm& form, const Filter& filter) {
  DataBase& db = form.Session.Db();
  std::swap(db.ViewIndex, form.ViewIndex);
  db.ViewIndex.resize(db.RecCount());
  const std::uint32_t rows = filter(db);
  std::swap(db.ViewIndex, form.ViewIndex);
  return rows;
}

// The record that shows the object `name` after the data base was read
// anew: the same number when its name is the same there, else the first of
// that name; kNoRecord when none has it.
std::uint32_t FindAgain(const DataBase& db, std::uint32_t record, const std::string& name) {
  if (record < db.RecCount() && NameText(db.Recs[record].Name) == name) return record;
  for (std::uint32_t i = 0; i < db.RecCount(); ++i) {
    if (NameText(db.Recs[i].Name) == name) return i;
  }
  return kNoRecord;
}

// Empties the lines and boxes; the enabled states stay as they were.
void ClearShown(EditorForm& form) {
  form.Shown = ObjectDraft();
  form.ShownName.clear();
  form.ShownWhole = false;
  form.Writable = false;
  form.LineOpen = false;
  form.Lines->Clear();
  GiveText(*form.NameEdit, QString());
  GiveText(*form.DescriptionMemo, QString());
}

// A list lays its rows out in batches from the event loop, after every new
// listing: a row that is not laid out yet is scrolled to once it is.
constexpr int kScrollTries = 500;
constexpr int kScrollRetryMs = 10;

void ScrollWhenLaidOut(QListView* list, const QPersistentModelIndex& index, int tries) {
  if (!index.isValid() || list->currentIndex() != index) return;  // the user went on
  if (list->visualRect(index).isValid()) {
    list->scrollTo(index);
    return;
  }
  if (tries == 0) return;
  QTimer::singleShot(kScrollRetryMs, list,
                     [list, index, tries] { ScrollWhenLaidOut(list, index, tries - 1); });
}

}  // namespace

void ShowEnabledStates(EditorForm& form) {
  const bool loaded = form.Session.Loaded();
  form.LoadButton->setEnabled(!loaded);
  form.SearchEdit->setEnabled(loaded);
  form.SearchButton->setEnabled(loaded);
  form.CategoryCombo->setEnabled(loaded);
  form.FieldLines->setEnabled(form.LinesOn && !form.LineOpen);
  form.FieldEdit->setEnabled(form.LineOpen);
  form.NameEdit->setEnabled(form.TextBoxesOn);
  form.DescriptionMemo->setEnabled(form.TextBoxesOn);
  form.WriteButton->setEnabled(loaded && form.Writable);
  form.SaveButton->setEnabled(loaded && form.Session.Dirty());
}

std::uint32_t ListEntries(EditorForm& form) {
  if (!form.Session.Loaded()) {
    form.ViewIndex.clear();
    form.Entries->ShowEntries(0);
    return 0;
  }
  const std::uint32_t category = ChosenCategory(form);
  EntryFilter& filter = form.Filter;
  std::uint32_t rows = 0;
  switch (filter.What) {
    case EntryFilter::Kind::kCategory:
      rows = FilterInto(form, [category](DataBase& db) { return FilterByCategory(db, category); });
      break;
    case EntryFilter::Kind::kSearch:
      rows = FilterInto(form, [&filter](DataBase& db) { return SearchByName(db, filter.Search); });
      break;
    case EntryFilter::Kind::kCondition: {
      // Made anew on the dictionary now loaded; one that no longer applies
      // gives way to the category.
      FieldCondition condition;
      const FieldCondition& was = filter.Condition;
      if (!MakeFieldCondition(was.Name, was.Op, was.Value, form.Session.Db().FieldList, &condition)
               .ok()) {
        filter.What = EntryFilter::Kind::kCategory;
        return ListEntries(form);
      }
      filter.Condition = std::move(condition);
      rows = FilterInto(form, [&filter, category](DataBase& db) {
        return FilterByConditions(db, category, {}, {&filter.Condition, 1});
      });
      break;
    }
  }
  form.Entries->ShowEntries(rows);
  return rows;
}

std::uint32_t CurrentRecord(const EditorForm& form) {
  const int row = form.EntryList->currentIndex().row();
  if (row < 0 || row >= form.Entries->rowCount()) return kNoRecord;
  const std::uint32_t record = form.ViewIndex[static_cast<std::size_t>(row)];
  return form.Session.Loaded() && record < form.Session.Db().RecCount() ? record : kNoRecord;
}

void SelectRecord(EditorForm& form, std::uint32_t record) {
  const int rows = form.Entries->rowCount();
  for (int row = 0; row < rows; ++row) {
    if (form.ViewIndex[static_cast<std::size_t>(row)] != record) continue;
    const QModelIndex index = form.Entries->index(row);
    form.EntryList->setCurrentIndex(index);
    ScrollWhenLaidOut(form.EntryList, QPersistentModelIndex(index), kScrollTries);
    return;
  }
}

void ShowRecord(EditorForm& form, std::uint32_t record, bool in_place) {
  ObjectDraft draft;
  const Status shown = form.Session.Show(record, &draft);
  draft.Record = record;
  form.ShownName = std::string(NameText(form.Session.Db().Recs[record].Name));
  form.ShownWhole = shown.ok();
  form.Writable = shown.ok();
  form.LinesOn = true;
  if (!in_place) form.LineOpen = false;
  // Each box is given its final text once. The lines go to the field
  // lines' model, where they are edited (see EditorForm::Shown).
  std::vector<std::string> lines = std::move(draft.Lines);
  draft.Lines.clear();
  if (in_place) {
    form.Lines->RefreshLines(std::move(lines));
  } else {
    form.Lines->SetLines(std::move(lines));
  }
  QString name;
  QString description;
  if (draft.TextRecord == kNoRecord) {
    name = Tr(kNoGameName);
    description = Tr(kNoGameDescription);
  } else if (shown.ok()) {
    name = FromCp1251(draft.GameName);
    description = MemoText(draft.GameDescription);
    form.TextBoxesOn = true;
  }
  if (in_place) {
    RefreshText(*form.NameEdit, name);
    RefreshText(*form.DescriptionMemo, description);
  } else {
    GiveText(*form.NameEdit, name);
    GiveText(*form.DescriptionMemo, description);
  }
  form.Shown = std::move(draft);
  ShowEnabledStates(form);
  if (!shown.ok()) form.Ask->Message(Failure(Tr(kNotShown), shown));
}

void ShowNoObject(EditorForm& form) {
  ClearShown(form);
  form.TextBoxesOn = false;
  ShowEnabledStates(form);
}

void ShowReloaded(EditorForm& form, bool keep_place) {
  // Record numbers of the data base before; a save keeps them, a restore
  // may not, hence the names.
  const std::uint32_t current = keep_place ? CurrentRecord(form) : kNoRecord;
  const std::uint32_t shown = keep_place ? form.Shown.Record : kNoRecord;
  if (!form.Session.Loaded()) {
    ListEntries(form);
    ClearShown(form);
    ShowEnabledStates(form);
    return;
  }
  if (keep_place) {
    ListEntries(form);
  } else {
    // Every entry in index order, whatever the category shows.
    const std::uint32_t rows =
        FilterInto(form, [](DataBase& db) { return FilterByCategory(db, kAllCategories); });
    form.Entries->ShowEntries(rows);
  }
  const std::uint32_t again =
      shown == kNoRecord ? kNoRecord : FindAgain(form.Session.Db(), shown, form.ShownName);
  if (current != kNoRecord) {
    SelectRecord(form, current == shown ? again : current);
  }
  if (again == kNoRecord) {
    ClearShown(form);
    ShowEnabledStates(form);
    return;
  }
  // Shown anew as it now is; a write it allowed before, it allows still.
  const bool writable = form.Writable;
  form.LineOpen = false;
  ShowRecord(form, again, /*in_place=*/again == shown);
  form.Writable = form.Writable && writable;
  ShowEnabledStates(form);
}

void ShowWritten(EditorForm& form) {
  ShowRecord(form, form.Shown.Record, /*in_place=*/true);
  form.Writable = false;
  ShowEnabledStates(form);
}

void ShowChangedElsewhere(EditorForm& form) {
  // What the user typed here and did not write yet: the lines and boxes
  // that differ from what they were given.
  const TGXFieldList& fields = form.Session.Db().FieldList;
  std::vector<std::string> given;
  for (const TData& field : form.Shown.Object.Fields) given.push_back(FieldLine(field, fields));
  std::vector<std::string> typed;
  for (int i = 0; i < form.Lines->Count(); ++i) typed.push_back(form.Lines->Line(i));
  const std::string given_name = form.Shown.GameName;
  const std::string given_description = form.Shown.GameDescription;
  const bool name_typed = Edited(*form.NameEdit);
  const bool description_typed = Edited(*form.DescriptionMemo);
  const QString name = form.NameEdit->text();
  const QString description = form.DescriptionMemo->toPlainText();
  const bool had_edits = form.Writable && form.Lines->Changed();

  ShowRecord(form, form.Shown.Record, /*in_place=*/true);
  // Each edit stays where the other view left its line or text as it was.
  bool kept = false;
  if (had_edits && static_cast<std::size_t>(form.Lines->Count()) == given.size() &&
      typed.size() == given.size()) {
    for (std::size_t i = 0; i < given.size(); ++i) {
      if (typed[i] == given[i] || form.Lines->Line(static_cast<int>(i)) != given[i]) continue;
      form.Lines->ReplaceLine(static_cast<int>(i), typed[i]);
      kept = true;
    }
  }
  if (name_typed && form.Shown.GameName == given_name) {
    form.NameEdit->setText(name);
    kept = true;
  }
  if (description_typed && form.Shown.GameDescription == given_description) {
    form.DescriptionMemo->setPlainText(description);
    kept = true;
  }
  // As if it had been written here, unless edits of the user's are left to
  // write.
  form.Writable = form.Writable && kept;
  ShowEnabledStates(form);
}

void ShowChange(EditorForm& form, const SessionChange& change) {
  if (change.Reloaded) {
    ShowReloaded(form, /*keep_place=*/true);
    return;
  }
  if (!form.Session.Loaded()) return;
  const DataBase& db = form.Session.Db();
  if (change.Index) {
    const std::uint32_t current = CurrentRecord(form);
    const std::uint32_t shown = form.Shown.Record;
    const std::string shown_name = form.ShownName;
    ListEntries(form);
    if (change.Focus != kNoRecord && change.Focus < db.RecCount()) {
      SelectRecord(form, change.Focus);
      ShowRecord(form, change.Focus);
      return;
    }
    // Records may have moved: the shown object stays only where it still is.
    if (current != kNoRecord && current < db.RecCount()) SelectRecord(form, current);
    if (shown != kNoRecord && shown < db.RecCount() &&
        NameText(db.Recs[shown].Name) == shown_name) {
      const bool writable = form.Writable;
      ShowRecord(form, shown, /*in_place=*/true);
      form.Writable = form.Writable && writable;
      ShowEnabledStates(form);
    } else {
      ShowNoObject(form);
    }
    return;
  }
  const std::uint32_t shown = form.Shown.Record;
  bool touched = false;
  for (const std::uint32_t record : change.Objects) touched = touched || record == shown;
  if (form.Shown.TextRecord != kNoRecord) {
    for (const std::uint32_t text : change.Texts)
      touched = touched || text == form.Shown.TextRecord;
  }
  if (shown != kNoRecord && touched && shown < db.RecCount()) ShowChangedElsewhere(form);
  ShowEnabledStates(form);
}

void TellOtherViews(EditorForm& form, const SessionChange& change) {
  if (form.Notifier == nullptr) return;
  form.Telling = true;
  form.Notifier->Tell(change);
  form.Telling = false;
}

}  // namespace dbe
