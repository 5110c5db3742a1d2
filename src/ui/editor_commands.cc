#include "ui/editor_commands.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "catalogue/value_check.h"
#include "catalogue/value_forms.h"
#include "ui/cp1251_text.h"
#include "ui/entry_list_model.h"
#include "ui/failure_text.h"
#include "ui/field_lines_model.h"
#include "ui/long_operation.h"
#include "ui/session_view.h"
#include "ui/text_boxes.h"
#include "ui/value_question.h"
#include "ui/window_text.h"

namespace dbe {
namespace {

const char* const kLoaded = QT_TRANSLATE_NOOP("WindowText", "Данные загружены");
const char* const kSaved = QT_TRANSLATE_NOOP("WindowText", "Данные сохранены");
const char* const kNotLoaded = QT_TRANSLATE_NOOP("WindowText", "Данные не загружены.");
const char* const kNotSaved = QT_TRANSLATE_NOOP("WindowText", "Данные не сохранены.");
const char* const kReloadFailed =
    QT_TRANSLATE_NOOP("WindowText", "Данные сохранены, но загрузить их снова не удалось.");
const char* const kNotCp1251 = QT_TRANSLATE_NOOP(
    "WindowText", "В тексте есть знаки, которых нет в кодировке Windows-1251. Текст не сохранён.");
const char* const kNotWritten = QT_TRANSLATE_NOOP("WindowText", "Объект не записан в БД.");
const char* const kNotUndone = QT_TRANSLATE_NOOP("WindowText", "Изменение не отменено.");
const char* const kNotRedone = QT_TRANSLATE_NOOP("WindowText", "Изменение не повторено.");
const char* const kLinesOutOfStep = QT_TRANSLATE_NOOP(
    "WindowText", "Строки полей не относятся к выбранному объекту: выберите объект снова.");
const char* const kLoading = QT_TRANSLATE_NOOP("WindowText", "Загрузка данных...");
const char* const kSaving = QT_TRANSLATE_NOOP("WindowText", "Сохранение данных...");
const char* const kAskWriteEdits =
    QT_TRANSLATE_NOOP("WindowText", "Изменения объекта не записаны в БД и пропадут. Записать их?");
QStringList WriteEditsButtons() {
  return {WindowText::tr("Записать"), WindowText::tr("Не записывать"), WindowText::tr("Отмена")};
}
const char* const kAskOutsideChange = QT_TRANSLATE_NOOP(
    "WindowText",
    "Файлы данных изменены другой программой после загрузки. Перезаписать их своими данными, "
    "загрузить новые (записанные, но не сохранённые объекты пропадут) или отменить сохранение?");
QStringList OutsideChangeButtons() {
  return {WindowText::tr("Перезаписать"), WindowText::tr("Загрузить новые"),
          WindowText::tr("Отмена")};
}
const char* const kAskSaveBeforeClose = QT_TRANSLATE_NOOP(
    "WindowText", "Объекты, записанные в БД, не сохранены. Сохранить их перед выходом?");

// A value typed into FieldEdit and not confirmed with Enter.
bool HasUnconfirmedValue(const EditorForm& form) {
  return form.LineOpen && Edited(*form.FieldEdit);
}

// Reads the folder on the worker (the window repaints, and the box says so
// while another program holds the folder) and swaps the result in.
Status ReadAndAdopt(EditorForm& form, SessionChange* change) {
  ReadDataBase read;
  const Status ran = RunLongOperation(
      form, Tr(kLoading),
      [&form, &read](const Progress&) {
        read = EditingSession::ReadFolder(form.Files, LoadMode::kEdit);
        return Status::Ok();
      },
      &form.Files);
  if (!ran.ok()) return ran;
  return form.Session.Adopt(std::move(read), change);
}

// Writes the shown object as its lines and boxes now stand, whether or not
// "Запись в БД" is enabled; false when nothing was written (the user was
// told why).
bool WriteShown(EditorForm& form) {
  if (!form.Session.Loaded() || form.Shown.Record == kNoRecord || !form.ShownWhole) return false;
  if (static_cast<std::size_t>(form.Lines->Count()) != form.Shown.Object.Fields.size()) {
    form.Ask->Message(Failure(Tr(kNotWritten), {}) + Tr(kLinesOutOfStep));
    return false;
  }
  ObjectDraft draft = form.Shown;
  draft.Lines.reserve(static_cast<std::size_t>(form.Lines->Count()));
  for (int i = 0; i < form.Lines->Count(); ++i) draft.Lines.push_back(form.Lines->Line(i));
  if (draft.TextRecord != kNoRecord) {
    const std::optional<std::string> name = EditedBytes(*form.NameEdit, form.Shown.GameName);
    const std::optional<std::string> description =
        EditedBytes(*form.DescriptionMemo, form.Shown.GameDescription);
    if (!name || !description) {
      form.Ask->Message(Tr(kNotCp1251) + QStringLiteral("\n") + Tr(kNotWritten));
      return false;
    }
    draft.GameName = *name;
    draft.GameDescription = *description;
  }
  SessionChange change;
  const Status written = form.Session.Write(draft, &change);
  if (!written.ok()) {
    form.Ask->Message(Failure(Tr(kNotWritten), written));
    return false;
  }
  ShowWritten(form);
  TellOtherViews(form, change);
  return true;
}

}  // namespace

bool HasUnsavedWrites(const EditorForm& form) {
  return form.Session.Loaded() && form.Session.Dirty();
}

bool HasUnwrittenEdits(const EditorForm& form) {
  if (HasUnconfirmedValue(form)) return true;
  if (!form.Writable) return false;
  if (form.Lines->Changed()) return true;
  return form.Shown.TextRecord != kNoRecord &&
         (Edited(*form.NameEdit) || Edited(*form.DescriptionMemo));
}

bool MayDropUnwrittenEdits(EditorForm& form) {
  if (!HasUnwrittenEdits(form)) return true;
  switch (form.Ask->Choose(Tr(kAskWriteEdits), WriteEditsButtons(), 2)) {
    case 0:
      // The value typed goes in as Enter would put it; a value the user
      // goes back to correct keeps the window where it is.
      if (HasUnconfirmedValue(form)) {
        FieldEditKeyDown(form, kEnterKey);
        if (form.LineOpen) return false;
      }
      // A write that failed has said why.
      return WriteShown(form);
    case 1:
      return true;
    default:
      return false;
  }
}

void ShowEntries(EditorForm& form, std::uint32_t n) { form.Entries->ShowEntries(n); }

void LoadClick(EditorForm& form) {
  if (form.Busy || !MayDropUnwrittenEdits(form)) return;
  SessionChange change;
  const Status loaded = ReadAndAdopt(form, &change);
  ShowReloaded(form, /*keep_place=*/false);
  TellOtherViews(form, change);
  form.Ask->Message(loaded.ok() ? Tr(kLoaded) : Failure(Tr(kNotLoaded), loaded));
}

Status ReloadDataBase(EditorForm& form) {
  SessionChange change;
  const Status loaded = ReadAndAdopt(form, &change);
  ShowReloaded(form, /*keep_place=*/true);
  TellOtherViews(form, change);
  return loaded;
}

void CategoryChange(EditorForm& form) {
  form.Filter.What = EntryFilter::Kind::kCategory;
  ListEntries(form);
}

void SearchClick(EditorForm& form) {
  form.Filter.What = EntryFilter::Kind::kSearch;
  // Text the code page cannot hold is in no name, and neither is a NUL
  // (a name ends at its first one), so it finds nothing.
  form.Filter.Search = ToCp1251(form.SearchEdit->text()).value_or(std::string(1, '\0'));
  ListEntries(form);
}

void EntryDblClick(EditorForm& form) {
  if (!form.Session.Loaded()) return;
  const std::uint32_t record = CurrentRecord(form);
  if (record == kNoRecord) return;
  if (!MayDropUnwrittenEdits(form)) return;
  ShowRecord(form, record);
}

namespace {

// The start of the line as FieldLine made it for the shown object's field;
// its value begins after it (a name may itself hold ": ").
std::string HeadOfLine(const EditorForm& form, int line) {
  const std::vector<TData>& fields = form.Shown.Object.Fields;
  if (!form.Session.Loaded() || line < 0 || static_cast<std::size_t>(line) >= fields.size()) {
    return {};
  }
  return FieldLineHead(fields[static_cast<std::size_t>(line)], form.Session.Db().FieldList);
}

}  // namespace

void FieldLineDblClick(EditorForm& form) {
  const int line = form.FieldLines->currentIndex().row();
  if (line < 0 || line >= form.Lines->Count()) return;
  GiveText(*form.FieldEdit,
           FromCp1251(LineValueText(form.Lines->Line(line), HeadOfLine(form, line))));
  form.LineOpen = true;
  ShowEnabledStates(form);
  // Typing goes on in the box, over the old value.
  form.FieldEdit->setFocus(Qt::OtherFocusReason);
  form.FieldEdit->selectAll();
}

bool AcceptTypedValue(EditorForm& form, std::uint32_t id, std::string* value) {
  if (!form.Session.Loaded()) return true;
  const TFieldDesc* desc = FindFieldDesc(form.Session.Db().FieldList, id);
  if (desc == nullptr) return true;
  const ValueCheck check = CheckValueText(desc->ValueType, *value);
  if (check.exact) return true;
  if (form.Ask->Choose(NumberQuestion(desc->ValueType, *value, check.stored_text),
                       NumberQuestionButtons(), kNumberQuestionCorrect) != kNumberQuestionStore) {
    return false;
  }
  *value = check.stored_text;
  return true;
}

namespace {

// A typed value that is not wholly a number of its field's type is stored
// only when the user agrees (see AcceptTypedValue); the line then shows that
// value. Returns false to go back to editing.
bool AcceptValue(EditorForm& form, int line, std::string* value) {
  const std::vector<TData>& fields = form.Shown.Object.Fields;
  if (!form.Session.Loaded() || line < 0 || static_cast<std::size_t>(line) >= fields.size()) {
    return true;
  }
  return AcceptTypedValue(form, fields[static_cast<std::size_t>(line)].Id, value);
}

}  // namespace

void FieldEditKeyDown(EditorForm& form, int key) {
  if (key != kEnterKey && key != kEscapeKey) return;
  if (key == kEnterKey) {
    const int line = form.FieldLines->currentIndex().row();
    if (line >= 0 && line < form.Lines->Count()) {
      const std::string& old_line = form.Lines->Line(line);
      const std::string head = HeadOfLine(form, line);
      std::optional<std::string> value =
          EditedBytes(*form.FieldEdit, LineValueText(old_line, head));
      if (!value) {
        // The line stays as it was and the edit stays open for a correction.
        form.Ask->Message(Tr(kNotCp1251));
        return;
      }
      if (Edited(*form.FieldEdit) && !AcceptValue(form, line, &*value)) {
        form.FieldEdit->setFocus(Qt::OtherFocusReason);
        return;
      }
      form.Lines->ReplaceLine(line, LineHead(old_line, head) + *value);
    }
  }
  form.LineOpen = false;
  ShowEnabledStates(form);
  form.FieldLines->setFocus(Qt::OtherFocusReason);
}

void WriteClick(EditorForm& form) {
  if (!form.Writable) return;
  WriteShown(form);
}

namespace {

// Saves the data base, first making sure that the files on disk are still
// those last loaded or saved (or asking the user what to do when they are
// not); the saved files are read back and shown with the window's place
// kept. Tells every failure.
enum class SaveResult {
  kSaved,
  kKept,     // not saved; the writes are still in memory
  kDropped,  // not saved; the user had the new files loaded instead
};

SaveResult SaveWithChecks(EditorForm& form) {
  std::optional<std::vector<FileStamp>> overwrite;
  for (;;) {
    SaveOutcome outcome;
    ReadDataBase saved;
    // The worker only reads the session; the list goes on showing it.
    const Status status = RunLongOperation(
        form, Tr(kSaving),
        [&form, &overwrite, &outcome, &saved](const Progress&) {
          return form.Session.SaveFiles(overwrite, &outcome, &saved);
        },
        &form.Files);
    if (status.ok() && !outcome.ChangedOutside) {
      SessionChange change;
      const Status reloaded = form.Session.FinishSave(std::move(saved), &change);
      ShowReloaded(form, /*keep_place=*/true);
      TellOtherViews(form, change);
      QString message = reloaded.ok() ? Tr(kSaved) : Failure(Tr(kReloadFailed), reloaded);
      for (const Message& note : outcome.Notes) message += QStringLiteral("\n") + CoreText(note);
      form.Ask->Message(message);
      return SaveResult::kSaved;
    }
    // Nothing was written: the data in memory is as it was.
    if (!status.ok()) {
      form.Ask->Message(Failure(Tr(kNotSaved), status));
      return SaveResult::kKept;
    }
    switch (form.Ask->Choose(Tr(kAskOutsideChange), OutsideChangeButtons(), 2)) {
      case 0:  // overwrite what is there now (and ask again if it changes once more)
        overwrite = outcome.Found;
        continue;
      case 1: {
        const Status loaded = ReloadDataBase(form);
        form.Ask->Message(loaded.ok() ? Tr(kLoaded) : Failure(Tr(kNotLoaded), loaded));
        return SaveResult::kDropped;
      }
      default:
        return SaveResult::kKept;
    }
  }
}

}  // namespace

void SaveClick(EditorForm& form) {
  if (form.Busy || !form.Session.Loaded()) return;
  if (!MayDropUnwrittenEdits(form)) return;
  SaveWithChecks(form);
  ShowEnabledStates(form);
}

namespace {

void StepHistory(EditorForm& form, bool undo) {
  if (form.Busy || !form.Session.Loaded()) return;
  if (!(undo ? form.Session.CanUndo() : form.Session.CanRedo())) return;
  if (!MayDropUnwrittenEdits(form)) return;
  SessionChange change;
  const Status stepped = undo ? form.Session.Undo(&change) : form.Session.Redo(&change);
  if (!stepped.ok()) {
    form.Ask->Message(Failure(undo ? Tr(kNotUndone) : Tr(kNotRedone), stepped));
    return;
  }
  if (change.Index || change.Reloaded) {
    ShowChange(form, change);
  } else if (form.Shown.Record != kNoRecord && form.Shown.Record < form.Session.Db().RecCount()) {
    // The shown object as the step left it, edits dropped, ready to be
    // written again.
    form.LineOpen = false;
    ShowRecord(form, form.Shown.Record, /*in_place=*/true);
  }
  ShowEnabledStates(form);
  TellOtherViews(form, change);
}

}  // namespace

void UndoClick(EditorForm& form) { StepHistory(form, /*undo=*/true); }

void RedoClick(EditorForm& form) { StepHistory(form, /*undo=*/false); }

bool FormClose(EditorForm& form) {
  if (!MayDropUnwrittenEdits(form)) return false;
  if (HasUnsavedWrites(form)) {
    switch (form.Ask->AskSaveBeforeClose(Tr(kAskSaveBeforeClose))) {
      case Prompts::CloseChoice::kStay:
        return false;
      case Prompts::CloseChoice::kSave:
        if (SaveWithChecks(form) != SaveResult::kSaved) return false;
        break;
      case Prompts::CloseChoice::kDiscard:
        break;
    }
  }
  // The data base and the shown object go with the window: a session that
  // takes in nothing holds none.
  SessionChange change;
  (void)form.Session.Adopt(
      ReadDataBase{Status::Error(Message::Plain("the window was closed")), nullptr, {}}, &change);
  form.Shown = ObjectDraft();
  TellOtherViews(form, change);
  return true;
}

}  // namespace dbe
