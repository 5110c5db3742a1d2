#include "ui/object_commands.h"

#include <QComboBox>
#include <QListView>
#include <optional>
#include <string>

#include "catalogue/category_table.h"
#include "catalogue/copy_name.h"
#include "catalogue/object_edits.h"
#include "ui/cp1251_text.h"
#include "ui/editor_commands.h"
#include "ui/failure_text.h"
#include "ui/session_view.h"

namespace dbe {
namespace {

const QString kAskCopyName = QStringLiteral("Имя копии объекта «%1»:");
const QString kAskNewName = QStringLiteral("Новое имя объекта «%1»:");
const QString kAskCategory = QStringLiteral("Категория нового объекта:");
const QString kAskAddName = QStringLiteral("Имя нового объекта:");
const QString kAskDelete = QStringLiteral("Удалить объект «%1»?");
const QString kAskDeleteWithText =
    QStringLiteral("Удалить объект «%1» вместе с его игровым текстом?");
const QString kNotCopied = QStringLiteral("Объект не скопирован.");
const QString kNotAdded = QStringLiteral("Объект не добавлен.");
const QString kNotRenamed = QStringLiteral("Объект не переименован.");
const QString kNotDeleted = QStringLiteral("Объект не удалён.");
const QString kNameNotCp1251 =
    QStringLiteral("В имени есть знаки, которых нет в кодировке Windows-1251.");

bool MayEdit(const EditorForm& form) { return !form.Busy && form.Session.Loaded(); }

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
    const std::optional<std::string> name = ToCp1251(*typed);
    if (!name) {
      form.Ask->Message(failure + QStringLiteral("\n") + kNameNotCp1251);
      continue;
    }
    SessionChange made;
    const Status status = change(*name, &made);
    if (!status.ok()) {
      form.Ask->Message(Failure(failure, status.message()));
      continue;
    }
    ShowChange(form, made);
    TellOtherViews(form, made);
    return;
  }
}

}  // namespace

void CopyObjectClick(EditorForm& form) {
  if (!MayEdit(form)) return;
  const std::uint32_t record = CurrentRecord(form);
  if (record == kNoRecord || !MayDropUnwrittenEdits(form)) return;
  const DataBase& db = form.Session.Db();
  const QString offered = FromCp1251(FreeCopyName(db, NameText(db.Recs[record].Name)));
  AskNameAndChange(form, kAskCopyName.arg(NameOf(form, record)), offered, kNotCopied,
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
    captions << FromCp1251(std::string(CategoryTable[i].Caption));
  }
  const int chosen = form.CategoryCombo->currentIndex();
  const std::optional<int> row =
      form.Ask->AskItem(kAskCategory, captions, chosen > 0 ? chosen - 1 : 0);
  if (!row || *row < 0 || *row >= captions.size()) return;
  const std::uint32_t kind = CategoryTable[static_cast<std::size_t>(*row) + 1].Code;
  AskNameAndChange(form, kAskAddName, QString(), kNotAdded,
                   [&form, kind](const std::string& name, SessionChange* made) {
                     return form.Session.Add(kind, name, made);
                   });
}

void RenameObjectClick(EditorForm& form) {
  if (!MayEdit(form)) return;
  const std::uint32_t record = CurrentRecord(form);
  if (record == kNoRecord || !MayDropUnwrittenEdits(form)) return;
  const QString old_name = NameOf(form, record);
  AskNameAndChange(form, kAskNewName.arg(old_name), old_name, kNotRenamed,
                   [&form, record](const std::string& name, SessionChange* made) {
                     return form.Session.Rename(record, name, made);
                   });
}

void DeleteObjectClick(EditorForm& form) {
  if (!MayEdit(form)) return;
  const std::uint32_t record = CurrentRecord(form);
  if (record == kNoRecord || !MayDropUnwrittenEdits(form)) return;
  DeletedObject plan;
  const Status planned = PlanDeleteObject(form.Session.Db(), record, &plan);
  if (!planned.ok()) {
    form.Ask->Message(Failure(kNotDeleted, planned.message()));
    return;
  }
  const QString question =
      (plan.text_record != kNoRecord ? kAskDeleteWithText : kAskDelete).arg(NameOf(form, record));
  if (!form.Ask->Confirm(question)) return;
  SessionChange made;
  const Status deleted = form.Session.Delete(record, &made);
  if (!deleted.ok()) {
    form.Ask->Message(Failure(kNotDeleted, deleted.message()));
    return;
  }
  ShowChange(form, made);
  TellOtherViews(form, made);
}

}  // namespace dbe
