/*
 * Carries out the copy, add, rename and delete commands on the loaded data base. Each one first
 * passes its checks: no operation is running, a data base is loaded, a current record exists where
 * one is needed, and MayDropUnwrittenEdits agrees. Copy, add and rename then hand a change
 * function to one shared loop that asks for the name, while delete plans first so that its
 * question can mention the text. A change the session accepts fills a SessionChange, which is
 * shown in this window and then told to the other views.
 */
#include "ui/object_commands.h"

#include <QComboBox>
#include <QListView>
#include <optional>
#include <string>

#include "catalogue/category_table.h"
#include "catalogue/copy_name.h"
#include "catalogue/object_edits.h"
#include "ui/category_captions.h"
#include "ui/cp1251_text.h"
#include "ui/editor_commands.h"
#include "ui/failure_text.h"
#include "ui/session_view.h"
#include "ui/window_text.h"

namespace dbe {
namespace {

// QT_TRANSLATE_NOOP only marks a literal for the translation tools. The text goes through Tr where
// it is used, and %1 is filled after that, so a translation may place the name anywhere.
const char* const kAskCopyName = QT_TRANSLATE_NOOP("WindowText", "Имя копии объекта «%1»:");
const char* const kAskNewName = QT_TRANSLATE_NOOP("WindowText", "Новое имя объекта «%1»:");
const char* const kAskCategory = QT_TRANSLATE_NOOP("WindowText", "Категория нового объекта:");
const char* const kAskAddName = QT_TRANSLATE_NOOP("WindowText", "Имя нового объекта:");
const char* const kAskDelete = QT_TRANSLATE_NOOP("WindowText", "Удалить объект «%1»?");
const char* const kAskDeleteWithText =
    QT_TRANSLATE_NOOP("WindowText", "Удалить объект «%1» вместе с его игровым текстом?");
const char* const kNotCopied = QT_TRANSLATE_NOOP("WindowText", "Объект не скопирован.");
const char* const kNotAdded = QT_TRANSLATE_NOOP("WindowText", "Объект не добавлен.");
const char* const kNotRenamed = QT_TRANSLATE_NOOP("WindowText", "Объект не переименован.");
const char* const kNotDeleted = QT_TRANSLATE_NOOP("WindowText", "Объект не удалён.");
const char* const kNameNotCp1251 =
    QT_TRANSLATE_NOOP("WindowText", "В имени есть знаки, которых нет в кодировке Windows-1251.");

bool MayEdit(const EditorForm& form) { return !form.Busy && form.Session.Loaded(); }

// The data base must be loaded and `record` must be a valid index into Recs, so callers rule out
// kNoRecord first.
QString NameOf(const EditorForm& form, std::uint32_t record) {
  return FromCp1251(NameText(form.Session.Db().Recs[record].Name));
}

// Asks a name, starting from `offered`, and runs `change` with it until the
// session takes it or the user cancels: a refused name is told and comes
// back in the question to be corrected. The change is then shown (its
// object selected and shown) and told to the other views.
template <typename Change>
void AskNameAndChange(EditorForm& form, const QString& label, QString offered,
                      const QString& failure, const Change& change) {
  for (;;) {
    const std::optional<QString> typed = form.Ask->AskText(label, offered);
    if (!typed) return;
    offered = *typed;
    // The session takes names in Windows-1251. A name that does not convert is refused here,
    // before `change` runs.
    const std::optional<std::string> name = ToCp1251(*typed);
    if (!name) {
      form.Ask->Message(failure + QStringLiteral("\n") + Tr(kNameNotCp1251));
      continue;
    }
    // Made anew on each round, so nothing from a refused attempt reaches the views.
    SessionChange made;
    const Status status = change(*name, &made);
    if (!status.ok()) {
      form.Ask->Message(Failure(failure, status));
      continue;
    }
    // This window is updated directly, because its own Changed handler skips changes while Telling
    // is set.
    ShowChange(form, made);
    TellOtherViews(form, made);
    return;
  }
}

}  // namespace

void CopyObjectClick(EditorForm& form) {
  if (!MayEdit(form)) return;
  const std::uint32_t record = CurrentRecord(form);
  // kNoRecord is tested first, so the user is not troubled about unwritten edits when there is
  // nothing to copy.
  if (record == kNoRecord || !MayDropUnwrittenEdits(form)) return;
  const DataBase& db = form.Session.Db();
  const QString offered = FromCp1251(FreeCopyName(db, NameText(db.Recs[record].Name)));
  AskNameAndChange(form, Tr(kAskCopyName).arg(NameOf(form, record)), offered, Tr(kNotCopied),
                   [&form, record](const std::string& name, SessionChange* made) {
                     return form.Session.Copy(record, name, std::nullopt, made);
                   });
}

void AddObjectClick(EditorForm& form) {
  if (!MayEdit(form)) return;
  if (!MayDropUnwrittenEdits(form)) return;
  // Every category but "Все", which is no kind of object.
  QStringList captions;
  for (std::size_t i = 1; i < CategoryTable.size(); ++i) {
    captions << CategoryCaption(i);
  }
  // The captions leave out table row 0, so positions shift by one: combo row 3 preselects item 2.
  // Row 0, or no row at all (-1), preselects the first item.
  const int chosen = form.CategoryCombo->currentIndex();
  const std::optional<int> row =
      form.Ask->AskItem(Tr(kAskCategory), captions, chosen > 0 ? chosen - 1 : 0);
  // No value means the user cancelled. The range check protects the table lookup below from an
  // answer outside the list.
  if (!row || *row < 0 || *row >= captions.size()) return;
  // Adding one undoes the shift: answer 2 is table row 3.
  const std::uint32_t kind = CategoryTable[static_cast<std::size_t>(*row) + 1].Code;
  AskNameAndChange(form, Tr(kAskAddName), QString(), Tr(kNotAdded),
                   [&form, kind](const std::string& name, SessionChange* made) {
                     return form.Session.Add(kind, name, made);
                   });
}

void RenameObjectClick(EditorForm& form) {
  if (!MayEdit(form)) return;
  const std::uint32_t record = CurrentRecord(form);
  if (record == kNoRecord || !MayDropUnwrittenEdits(form)) return;
  const QString old_name = NameOf(form, record);
  AskNameAndChange(form, Tr(kAskNewName).arg(old_name), old_name, Tr(kNotRenamed),
                   [&form, record](const std::string& name, SessionChange* made) {
                     return form.Session.Rename(record, name, made);
                   });
}

void DeleteObjectClick(EditorForm& form) {
  if (!MayEdit(form)) return;
  const std::uint32_t record = CurrentRecord(form);
  if (record == kNoRecord || !MayDropUnwrittenEdits(form)) return;
  DeletedObject plan;
  // Planning comes before the question, so a refusal is told without asking, and text_record
  // decides which question is put.
  const Status planned = PlanDeleteObject(form.Session.Db(), record, &plan);
  if (!planned.ok()) {
    form.Ask->Message(Failure(Tr(kNotDeleted), planned));
    return;
  }
  const QString question = (plan.text_record != kNoRecord ? Tr(kAskDeleteWithText) : Tr(kAskDelete))
                               .arg(NameOf(form, record));
  if (!form.Ask->Confirm(question)) return;
  SessionChange made;
  // The session gets only the record, not the plan, and can still refuse, so its status is checked
  // as well.
  const Status deleted = form.Session.Delete(record, &made);
  if (!deleted.ok()) {
    form.Ask->Message(Failure(Tr(kNotDeleted), deleted));
    return;
  }
  ShowChange(form, made);
  TellOtherViews(form, made);
}

}  // namespace dbe
