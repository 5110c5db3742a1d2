/*
 * Keeps two parallel sequences in step: the fields of the shown object and the display lines in
 * form.Lines, where index i of one belongs to index i of the other. Adding and deleting both start
 * at MayEditLines, change both sequences at the same row, and then set the current line again.
 * Typed text has to get through the Windows-1251 conversion, the dictionary lookup and
 * AcceptTypedValue before either sequence is touched, so a refusal leaves the two as they were.
 */
#include "ui/field_line_commands.h"

#include <QListView>
#include <optional>
#include <string>
#include <vector>

#include "catalogue/value_forms.h"
#include "ui/cp1251_text.h"
#include "ui/editor_commands.h"
#include "ui/failure_text.h"
#include "ui/field_line_dialog.h"
#include "ui/field_lines_model.h"
#include "ui/session_view.h"
#include "ui/window_text.h"

namespace dbe {
namespace {

// These texts are only marked for translation here; the lookup happens in Tr at the point of use,
// when the window's language is already known.
const char* const kNotAdded = QT_TRANSLATE_NOOP("WindowText", "Строка не добавлена.");
const char* const kNotCp1251 =
    QT_TRANSLATE_NOOP("WindowText", "В тексте есть знаки, которых нет в кодировке Windows-1251.");
const char* const kNoSuchField = QT_TRANSLATE_NOOP("WindowText", "В словаре нет поля «%1».");
const char* const kSeveralFields = QT_TRANSLATE_NOOP(
    "WindowText", "В словаре несколько полей с именем «%1», и не ясно, какое из них добавить.");
const char* const kAskRemove = QT_TRANSLATE_NOOP("WindowText", "Удалить строку «%1»?");
QStringList RemoveButtons() { return {WindowText::tr("Удалить"), WindowText::tr("Отмена")}; }

// The one field of the dictionary that bears the name; else why not.
std::optional<std::uint32_t> FieldNamed(const TGXFieldList& fields, const std::string& name,
                                        QString* why) {
  // The scan goes on after a match, since a second one makes the name ambiguous: for the names A,
  // B, A a search for A finds id 0 and then gives up at id 2. Names are compared exactly, so
  // letter case counts here although the dialog's completion ignores it.
  std::optional<std::uint32_t> found;
  for (std::uint32_t id = 0; id < fields.Count(); ++id) {
    if (NameText(fields.Items[id].Name) != name) continue;
    if (found) {
      *why = Tr(kSeveralFields).arg(FromCp1251(name));
      return std::nullopt;
    }
    found = id;
  }
  if (!found) *why = Tr(kNoSuchField).arg(FromCp1251(name));
  return found;
}

// A row outside the list is ignored, which callers rely on when the last remaining line was
// deleted and they pass -1.
void MakeCurrent(EditorForm& form, int row) {
  if (row < 0 || row >= form.Lines->Count()) return;
  form.FieldLines->setCurrentIndex(form.Lines->index(row));
}

}  // namespace

bool MayEditLines(const EditorForm& form) {
  // The closing comparison of counts guards the row arithmetic below: a row checked against the
  // lines is then also a valid position among the fields.
  return !form.Busy && form.Session.Loaded() && form.Shown.Record != kNoRecord && form.ShownWhole &&
         form.Writable && form.LinesOn && !form.LineOpen &&
         static_cast<std::size_t>(form.Lines->Count()) == form.Shown.Object.Fields.size();
}

bool AddLineToShown(EditorForm& form, const QString& name, const QString& value, int at) {
  if (!MayEditLines(form)) return false;
  // Spaces around the name are dropped, but those around the value are kept as typed.
  const std::optional<std::string> name_bytes = ToCp1251(name.trimmed());
  std::optional<std::string> value_bytes = ToCp1251(value);
  if (!name_bytes || !value_bytes) {
    form.Ask->Message(Tr(kNotAdded) + QStringLiteral("\n") + Tr(kNotCp1251));
    return false;
  }
  const TGXFieldList& fields = form.Session.Db().FieldList;
  QString why;
  const std::optional<std::uint32_t> id = FieldNamed(fields, *name_bytes, &why);
  if (!id) {
    form.Ask->Message(Tr(kNotAdded) + QStringLiteral("\n") + why);
    return false;
  }
  // The value is passed by address, and what it holds after this call is what InsertFieldLine
  // reads.
  if (!AcceptTypedValue(form, *id, &*value_bytes)) return false;
  if (at < 0 || at > form.Lines->Count()) at = form.Lines->Count();
  // The field and its line as the core makes a new one; the shown object's
  // lines live in the model, so the two go in side by side.
  ObjectDraft made;
  // The line is built at position 0 of an empty scratch draft, so a failure cannot leave the shown
  // object half changed, and the results are the front elements.
  const Status added = InsertFieldLine(made, fields, 0, *id, *value_bytes);
  if (!added.ok()) {
    form.Ask->Message(Failure(Tr(kNotAdded), added));
    return false;
  }
  std::vector<TData>& shown = form.Shown.Object.Fields;
  // The field goes in before its line, because InsertLine notifies the views and by then the
  // object should already hold the field.
  shown.insert(shown.begin() + at, std::move(made.Object.Fields.front()));
  form.Lines->InsertLine(at, std::move(made.Lines.front()));
  MakeCurrent(form, at);
  form.FieldLines->setFocus(Qt::OtherFocusReason);
  return true;
}

void InsertLineClick(EditorForm& form) {
  if (!MayEditLines(form)) return;
  // Made on first use, and then kept with the field last typed.
  auto* dialog = form.MainWindow->findChild<FieldLineDialog*>(QStringLiteral("FieldLineDialog"));
  // The main window is the parent, so it owns the dialog and findChild returns the same one next
  // time.
  if (dialog == nullptr) dialog = new FieldLineDialog(form, form.MainWindow.get());
  const int current = form.FieldLines->currentIndex().row();
  dialog->Open(current < 0 ? form.Lines->Count() : current + 1);
}

void DeleteLineClick(EditorForm& form) {
  if (!MayEditLines(form)) return;
  const int row = form.FieldLines->currentIndex().row();
  if (row < 0 || row >= form.Lines->Count()) return;
  const QString line = FromCp1251(form.Lines->Line(row));
  // The answer is an index into RemoveButtons, so the order of its texts matters: only 0 deletes.
  if (form.Ask->Choose(Tr(kAskRemove).arg(line), RemoveButtons(), 1) != 0) return;
  std::vector<TData>& shown = form.Shown.Object.Fields;
  shown.erase(shown.begin() + row);
  form.Lines->RemoveLine(row);
  // The same row now names the line that followed. Deleting row 2 of 3 leaves two lines, so row 1
  // becomes current.
  MakeCurrent(form, row < form.Lines->Count() ? row : row - 1);
  form.FieldLines->setFocus(Qt::OtherFocusReason);
}

}  // namespace dbe
