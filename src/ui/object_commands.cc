#include "ui/object_commands.h"

#include <QComboBox>
#include <QListView>
#include <QPushButton>
#include <functional>
#include <optional>
#include <string>
#include <utility>

#include "catalogue/category_table.h"
#include "catalogue/object_edits.h"
#include "ui/cp1251_text.h"
#include "ui/editor_commands.h"
#include "ui/entry_list_model.h"
#include "ui/failure_text.h"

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

bool MayEdit(const EditorForm& form) { return !form.Busy && form.Db.DbLoaded; }

// The record of the current row of EntryList, or kNoRecord.
std::uint32_t CurrentRecord(const EditorForm& form) {
  const int row = form.EntryList->currentIndex().row();
  if (row < 0 || row >= form.Entries->rowCount()) return kNoRecord;
  const std::uint32_t record = form.Db.ViewIndex[static_cast<std::size_t>(row)];
  return record < form.Db.RecCount() ? record : kNoRecord;
}

QString NameOf(const DataBase& db, std::uint32_t record) {
  return FromCp1251(std::string(NameText(db.Recs[record].Name)));
}

// Asks a name; nothing when cancelled or when the code page cannot hold it
// (the user is told).
std::optional<std::string> AskName(EditorForm& form, const QString& label, const QString& initial,
                                   const QString& failure) {
  const std::optional<QString> typed = form.Ask->AskText(label, initial);
  if (!typed) return std::nullopt;
  std::optional<std::string> name = ToCp1251(*typed);
  if (!name) form.Ask->Message(failure + QStringLiteral("\n") + kNameNotCp1251);
  return name;
}

// Runs one change of the index as an undoable write, tells a failure, and
// shows the data base after it with the object `*select` chosen in the list
// when it is listed.
void ChangeIndex(EditorForm& form, const QString& failure,
                 const std::function<Status(std::uint32_t* select, IndexChange* made)>& change) {
  std::uint32_t select = kNoRecord;
  IndexChange made;
  const Status status = change(&select, &made);
  if (!status.ok()) {
    form.Ask->Message(Failure(failure, status.message()));
    return;
  }
  form.History.NoteIndexChange(std::move(made));
  ShowChangedIndex(form, HistoryStep::kIndex);
  for (int row = 0; row < form.Entries->rowCount(); ++row) {
    if (form.Db.ViewIndex[static_cast<std::size_t>(row)] == select) {
      form.EntryList->setCurrentIndex(form.Entries->index(row));
      break;
    }
  }
}

}  // namespace

void CopyObjectClick(EditorForm& form) {
  if (!MayEdit(form)) return;
  const std::uint32_t record = CurrentRecord(form);
  if (record == kNoRecord || !MayDropUnwrittenEdits(form)) return;
  const QString old_name = NameOf(form.Db, record);
  const std::optional<std::string> name =
      AskName(form, kAskCopyName.arg(old_name), old_name, kNotCopied);
  if (!name) return;
  ChangeIndex(form, kNotCopied, [&](std::uint32_t* select, IndexChange* made) {
    return CopyObject(form.Db, record, *name, std::nullopt, select, made);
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
  const std::optional<std::string> name = AskName(form, kAskAddName, QString(), kNotAdded);
  if (!name) return;
  ChangeIndex(form, kNotAdded, [&](std::uint32_t* select, IndexChange* made) {
    return AddObject(form.Db, kind, *name, select, made);
  });
}

void RenameObjectClick(EditorForm& form) {
  if (!MayEdit(form)) return;
  const std::uint32_t record = CurrentRecord(form);
  if (record == kNoRecord || !MayDropUnwrittenEdits(form)) return;
  const QString old_name = NameOf(form.Db, record);
  const std::optional<std::string> name =
      AskName(form, kAskNewName.arg(old_name), old_name, kNotRenamed);
  if (!name) return;
  ChangeIndex(form, kNotRenamed, [&](std::uint32_t* select, IndexChange* made) {
    *select = record;
    return RenameObject(form.Db, record, *name, made);
  });
}

void DeleteObjectClick(EditorForm& form) {
  if (!MayEdit(form)) return;
  const std::uint32_t record = CurrentRecord(form);
  if (record == kNoRecord || !MayDropUnwrittenEdits(form)) return;
  DeletedObject plan;
  const Status planned = PlanDeleteObject(form.Db, record, &plan);
  if (!planned.ok()) {
    form.Ask->Message(Failure(kNotDeleted, planned.message()));
    return;
  }
  const QString question = (plan.text_record != kNoRecord ? kAskDeleteWithText : kAskDelete)
                               .arg(NameOf(form.Db, record));
  if (!form.Ask->Confirm(question)) return;
  ChangeIndex(form, kNotDeleted, [&](std::uint32_t*, IndexChange* made) {
    DeletedObject deleted;
    return DeleteObject(form.Db, record, &deleted, made);
  });
}

}  // namespace dbe
