#include "ui/editor_commands.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "catalogue/category_table.h"
#include "catalogue/entry_filters.h"
#include "catalogue/game_texts.h"
#include "catalogue/text_links.h"
#include "catalogue/value_check.h"
#include "catalogue/value_forms.h"
#include "db/load_database.h"
#include "db/object_record.h"
#include "db/save_database.h"
#include "platform/quoted_text.h"
#include "ui/cp1251_text.h"
#include "ui/entry_list_model.h"
#include "ui/failure_text.h"
#include "ui/field_lines_model.h"
#include "ui/long_operation.h"

namespace dbe {
namespace {

const QString kLoaded = QStringLiteral("Данные загружены");
const QString kSaved = QStringLiteral("Данные сохранены");
const QString kNoGameName = QStringLiteral("Нет игрового имени");
const QString kNoGameDescription = QStringLiteral("Нет игрового описания");
const QString kNotLoaded = QStringLiteral("Данные не загружены.");
const QString kNotSaved = QStringLiteral("Данные не сохранены.");
const QString kReloadFailed = QStringLiteral("Данные сохранены, но загрузить их снова не удалось.");
const QString kNotCp1251 =
    QStringLiteral("В тексте есть знаки, которых нет в кодировке Windows-1251. Текст не сохранён.");
const QString kNotWritten = QStringLiteral("Объект не записан в БД.");
const QString kNotShown = QStringLiteral("Объект не показан.");
const QString kLinesOutOfStep =
    QStringLiteral("Строки полей не относятся к выбранному объекту: выберите объект снова.");
const QString kLoading = QStringLiteral("Загрузка данных...");
const QString kSaving = QStringLiteral("Сохранение данных...");
const QString kAskWriteEdits =
    QStringLiteral("Изменения объекта не записаны в БД и пропадут. Записать их?");
const QStringList kWriteEditsButtons = {QStringLiteral("Записать"), QStringLiteral("Не записывать"),
                                        QStringLiteral("Отмена")};
const QString kAskOutsideChange = QStringLiteral(
    "Файлы данных изменены другой программой после загрузки. Перезаписать их своими данными, "
    "загрузить новые (записанные, но не сохранённые объекты пропадут) или отменить сохранение?");
const QStringList kOutsideChangeButtons = {
    QStringLiteral("Перезаписать"), QStringLiteral("Загрузить новые"), QStringLiteral("Отмена")};
const QStringList kNumberButtons = {QStringLiteral("Сохранить"), QStringLiteral("Исправить")};
const QString kAskSaveBeforeClose =
    QStringLiteral("Объекты, записанные в БД, не сохранены. Сохранить их перед выходом?");

// "db.dat: object 17 "Laser"", for messages about one record.
std::string RecordPlace(const char* file, std::uint32_t number, const TRec& rec) {
  return std::string(file) + ": record " + std::to_string(number) + " " +
         QuotedCp1251(NameText(rec.Name));
}

// The stamps of the four data-base files; none when one cannot be read.
std::vector<FileStamp> ReadStamps(FileSystem& files, const std::string& prefix) {
  std::vector<FileStamp> stamps;
  for (const std::string& name : DataBaseFileNames()) {
    FileStamp stamp;
    if (!files.GetFileStamp(prefix + name, &stamp).ok()) return {};
    stamps.push_back(stamp);
  }
  return stamps;
}

// What SaveFiles found and did.
struct SaveOutcome {
  bool changed_outside = false;  // nothing was written: the files are not those loaded
  std::vector<FileStamp> found;  // the stamps found then
  bool reloaded = false;
};

// On the thread that owns the data base: saves, unless the files on disk are
// no longer those of `expected`, and loads the saved files again when asked.
// One lock covers the check, the save and the reload, so that no other
// program's save can slip in between.
Status SaveFiles(EditorForm& form, const std::vector<FileStamp>& expected, bool reload,
                 SaveOutcome* outcome) {
  DataBase& db = form.Db;
  std::unique_ptr<FolderLock> lock;
  Status status = form.Files.LockFolder("", LockKind::kExclusive, &lock);
  if (!status.ok()) return status;
  if (!expected.empty()) {
    outcome->found = ReadStamps(form.Files, db.DbPath);
    if (outcome->found != expected) {
      outcome->changed_outside = true;
      return Status::Ok();
    }
  }
  status = SaveDataBase(db, db.DbPath);
  if (!status.ok()) return status;
  if (reload) {
    outcome->reloaded = LoadFiles(form);
  } else {
    form.LoadedStamps = ReadStamps(form.Files, db.DbPath);
  }
  return Status::Ok();
}

}  // namespace

bool LoadFiles(EditorForm& form) {
  DataBase& db = form.Db;
  form.LoadedStamps.clear();
  // Nothing written before refers to the images about to be loaded.
  form.History.Clear();
  // The stamps are read under the same lock as the files, so that they are
  // the stamps of what was loaded.
  std::unique_ptr<FolderLock> lock;
  const Status locked = form.Files.LockFolder("", LockKind::kExclusive, &lock);
  if (!locked.ok()) {
    db.DbLoaded = false;
    db.LoadError = locked.message();
    return false;
  }
  db.DbLoaded = !LoadDataBase(db, db.DbPath);
  if (db.DbLoaded) {
    BuildTextLinks(db);
    form.LoadedStamps = ReadStamps(form.Files, db.DbPath);
  }
  return db.DbLoaded;
}

void PrepareReload(EditorForm& form) {
  // The lines and the decoded object belong to images that are about to be
  // replaced: writing them back now would store what the lines no longer show.
  form.WriteButton->setEnabled(false);
  form.FieldEdit->setEnabled(false);
  form.SaveButton->setEnabled(false);
  // The list reads the data base, which the load replaces under it.
  form.Entries->ShowEntries(0);
  form.Lines->Clear();
}

void ShowLoaded(EditorForm& form, bool reapply_category) {
  DataBase& db = form.Db;
  form.LoadButton->setEnabled(!db.DbLoaded);
  if (db.DbLoaded) {
    if (reapply_category) {
      CategoryChange(form);
    } else {
      ShowEntries(form, db.RecCount());
    }
  }
  form.SearchButton->setEnabled(db.DbLoaded);
  form.SearchEdit->setEnabled(db.DbLoaded);
  form.CategoryCombo->setEnabled(db.DbLoaded);
}

namespace {

// The name a box keeps of the text it was given, as the box holds it.
const char kGivenText[] = "dbeGivenText";

// Whether a box was edited is told by its text, not by how the text came
// (typing, setText, an assistive tool): only a text other than the one it
// was given counts.
bool Edited(const QLineEdit& edit) { return edit.text() != edit.property(kGivenText).toString(); }

bool Edited(const QPlainTextEdit& memo) {
  return memo.document()->toRawText() != memo.property(kGivenText).toString();
}

void GiveText(QLineEdit& edit, const QString& text) {
  edit.setText(text);
  edit.setProperty(kGivenText, edit.text());
}

// The bytes a text box stands for: the original bytes while the user has not
// edited it, so that an untouched text goes back byte for byte, whatever the
// box made of it for display (line ends, no-break spaces).
std::optional<std::string> EditedBytes(const QLineEdit& edit, const std::string& original) {
  if (!Edited(edit)) return original;
  return ToCp1251(edit.text());
}

// The memo's own line breaks are taken back to those of the text it was
// given, so that editing one word does not change every line end.
std::optional<std::string> EditedBytes(const QPlainTextEdit& memo, const std::string& original) {
  if (!Edited(memo)) return original;
  const QString line_break =
      original.find("\r\n") != std::string::npos ? QStringLiteral("\r\n") : QStringLiteral("\n");
  QString text = memo.document()->toRawText();
  text.replace(QChar::ParagraphSeparator, line_break);
  text.replace(QChar::LineSeparator, line_break);
  return ToCp1251(text);
}

// A description as the memo shows it: one paragraph per line.
QString MemoText(const std::string& bytes) {
  QString text = FromCp1251(bytes);
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  return text;
}

const char kGivenSource[] = "dbeGivenSource";

void SetMemoText(QPlainTextEdit& memo, const QString& text) {
  memo.setPlainText(text);
  memo.setProperty(kGivenText, memo.document()->toRawText());
  memo.setProperty(kGivenSource, text);
}

// The same, but a box that already shows the text unedited is left alone:
// giving a box its text lays it out and redraws it anew.
void RefreshText(QLineEdit& edit, const QString& text) {
  if (edit.text() != text || Edited(edit)) GiveText(edit, text);
}

void RefreshMemoText(QPlainTextEdit& memo, const QString& text) {
  if (memo.property(kGivenSource).toString() != text || Edited(memo)) SetMemoText(memo, text);
}

}  // namespace

bool HasUnsavedWrites(const EditorForm& form) { return form.SaveButton->isEnabled(); }

bool HasUnwrittenEdits(const EditorForm& form) {
  if (!form.WriteButton->isEnabled()) return false;
  if (form.Lines->Changed()) return true;
  return form.Db.CurText.RecIndex != -1 &&
         (Edited(*form.NameEdit) || Edited(*form.DescriptionMemo));
}

bool MayDropUnwrittenEdits(EditorForm& form) {
  if (!HasUnwrittenEdits(form)) return true;
  switch (form.Ask->Choose(kAskWriteEdits, kWriteEditsButtons, 2)) {
    case 0:
      WriteClick(form);
      // A write that failed has said why and keeps its button.
      return !form.WriteButton->isEnabled();
    case 1:
      return true;
    default:
      return false;
  }
}

void ShowEntries(EditorForm& form, std::uint32_t n) { form.Entries->ShowEntries(n); }

void LoadClick(EditorForm& form) {
  if (!MayDropUnwrittenEdits(form)) return;
  form.Entries->ShowEntries(0);
  form.Lines->Clear();
  // On the window's thread: a load takes well under a second even for a
  // million objects, and a worker thread's allocations would cost it more
  // than that saves.
  LoadFiles(form);
  ShowLoaded(form, /*reapply_category=*/false);
  if (form.Db.DbLoaded) {
    form.Ask->Message(kLoaded);
  } else {
    form.Ask->Message(Failure(kNotLoaded, form.Db.LoadError));
  }
}

bool ReloadDataBase(EditorForm& form) {
  PrepareReload(form);
  (void)RunLongOperation(form, kLoading, [&form](const Progress&) {
    LoadFiles(form);
    return Status::Ok();
  });
  ShowLoaded(form, /*reapply_category=*/true);
  return form.Db.DbLoaded;
}

void CategoryChange(EditorForm& form) {
  const int row = form.CategoryCombo->currentIndex();
  if (row < 0 || static_cast<std::size_t>(row) >= CategoryTable.size()) return;
  ShowEntries(form, FilterByCategory(form.Db, CategoryTable[static_cast<std::size_t>(row)].Code));
}

void SearchClick(EditorForm& form) {
  // Text the code page cannot hold is in no name, so it finds nothing.
  const std::optional<std::string> text = ToCp1251(form.SearchEdit->text());
  if (!text) {
    ShowEntries(form, 0);
    return;
  }
  ShowEntries(form, SearchByName(form.Db, *text));
}

namespace {

// Shows record idx (which must be in Recs) in the field lines and the boxes of
// its game texts. In place: the object shown already is shown after a change
// of its records, and only the lines and boxes that differ are given anew.
void ShowRecord(EditorForm& form, std::uint32_t idx, bool in_place = false) {
  DataBase& db = form.Db;
  form.FieldEdit->setEnabled(false);
  // Each box is given its final text once: the lines (none when the record
  // cannot be read), then the game texts.
  const TRec& rec = db.Recs[idx];
  Status decoded = DecodeObject(db.CurObject, *db.DatImage, rec.Offset, rec.Size);
  db.CurObject.RecIndex = static_cast<std::int32_t>(idx);
  std::vector<std::string> lines;
  if (decoded.ok()) {
    lines.reserve(db.CurObject.Fields.size());
    for (const TData& field : db.CurObject.Fields) lines.push_back(FieldLine(field, db.FieldList));
  } else {
    decoded = decoded.Within(RecordPlace("db.dat", idx, rec));
  }
  if (in_place) {
    form.Lines->RefreshLines(std::move(lines));
  } else {
    form.Lines->SetLines(std::move(lines));
  }

  const std::uint32_t link = db.TextLink[idx];
  db.CurText.RecIndex = static_cast<std::int32_t>(link);
  QString name;
  QString description;
  if (link == kNoRecord) {
    name = kNoGameName;
    description = kNoGameDescription;
  } else if (decoded.ok()) {
    if (link < db.QuestRecs.size() && db.QuestImage) {
      const TRec& text_rec = db.QuestRecs[link];
      decoded = DecodeObject(db.CurText, *db.QuestImage, text_rec.Offset, text_rec.Size)
                    .Within(RecordPlace("quest.dat", link, text_rec));
    } else {
      decoded = Status::Error(RecordPlace("db.dat", idx, rec) + ": its text record " +
                              std::to_string(link) + " is not in quest.ind");
    }
    if (decoded.ok()) {
      const GameTexts texts = ReadGameTexts(db.CurText);
      name = FromCp1251(texts.Name);
      description = MemoText(texts.Description);
      form.DescriptionMemo->setEnabled(true);
      form.NameEdit->setEnabled(true);
    }
  }
  if (in_place) {
    RefreshText(*form.NameEdit, name);
    RefreshMemoText(*form.DescriptionMemo, description);
  } else {
    GiveText(*form.NameEdit, name);
    SetMemoText(*form.DescriptionMemo, description);
  }
  form.FieldLines->setEnabled(true);
  // An object that was not read whole must never be written back.
  form.WriteButton->setEnabled(decoded.ok());
  if (!decoded.ok()) form.Ask->Message(Failure(kNotShown, decoded.message()));
}

}  // namespace

void EntryDblClick(EditorForm& form) {
  DataBase& db = form.Db;
  const int row = form.EntryList->currentIndex().row();
  if (row < 0 || row >= form.Entries->rowCount() || !db.DatImage) return;
  const std::uint32_t idx = db.ViewIndex[static_cast<std::size_t>(row)];
  if (idx >= db.Recs.size()) return;
  if (!MayDropUnwrittenEdits(form)) return;
  ShowRecord(form, idx);
}

namespace {

// The start of the line as FieldLine made it for the shown object's field;
// its value begins after it (a name may itself hold ": ").
std::string HeadOfLine(const EditorForm& form, int line) {
  const std::vector<TData>& fields = form.Db.CurObject.Fields;
  if (line < 0 || static_cast<std::size_t>(line) >= fields.size()) return {};
  return FieldLineHead(fields[static_cast<std::size_t>(line)], form.Db.FieldList);
}

}  // namespace

void FieldLineDblClick(EditorForm& form) {
  const int line = form.FieldLines->currentIndex().row();
  if (line < 0 || line >= form.Lines->Count()) return;
  GiveText(*form.FieldEdit,
           FromCp1251(LineValueText(form.Lines->Line(line), HeadOfLine(form, line))));
  form.FieldLines->setEnabled(false);
  form.FieldEdit->setEnabled(true);
  // Typing goes on in the box, over the old value.
  form.FieldEdit->setFocus(Qt::OtherFocusReason);
  form.FieldEdit->selectAll();
}

namespace {

// A typed value that is not wholly a number of its field's type is stored
// only when the user agrees to what the write-back will make of it; the
// line then shows that value. Returns false to go back to editing.
bool AcceptValue(EditorForm& form, int line, std::string* value) {
  const std::vector<TData>& fields = form.Db.CurObject.Fields;
  if (line < 0 || static_cast<std::size_t>(line) >= fields.size()) return true;
  const TFieldDesc* desc =
      FindFieldDesc(form.Db.FieldList, fields[static_cast<std::size_t>(line)].Id);
  if (desc == nullptr) return true;
  const ValueCheck check = CheckValueText(desc->ValueType, *value);
  if (check.exact) return true;
  const QString what =
      desc->ValueType == kIntValue ? QStringLiteral("не целое число") : QStringLiteral("не число");
  const QString question = QStringLiteral("«%1» — %2. Сохранить %3?")
                               .arg(FromCp1251(*value), what, FromCp1251(check.stored_text));
  if (form.Ask->Choose(question, kNumberButtons, 1) != 0) return false;
  *value = check.stored_text;
  return true;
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
        form.Ask->Message(kNotCp1251);
        return;
      }
      if (Edited(*form.FieldEdit) && !AcceptValue(form, line, &*value)) {
        form.FieldEdit->setFocus(Qt::OtherFocusReason);
        return;
      }
      form.Lines->ReplaceLine(line, LineHead(old_line, head) + *value);
    }
  }
  form.FieldLines->setEnabled(true);
  form.FieldEdit->setEnabled(false);
  form.FieldLines->setFocus(Qt::OtherFocusReason);
}

void WriteClick(EditorForm& form) {
  DataBase& db = form.Db;
  const std::int32_t obj_index = db.CurObject.RecIndex;
  if (!db.DatImage || obj_index < 0 || static_cast<std::size_t>(obj_index) >= db.Recs.size()) {
    return;
  }
  if (form.Lines->Count() != db.CurObject.Count()) {
    form.Ask->Message(Failure(kNotWritten, {}) + kLinesOutOfStep);
    return;
  }

  // Everything is prepared on copies first, so that a text that cannot be
  // stored or a record that does not fit leaves the data base as it was.
  TGXObject object = db.CurObject;
  for (std::size_t i = 0; i < object.Fields.size(); ++i) {
    StoreLineValue(object.Fields[i],
                   LineValueText(form.Lines->Line(static_cast<int>(i)),
                                 FieldLineHead(object.Fields[i], db.FieldList)),
                   db.FieldList);
  }
  const std::int32_t text_index = db.CurText.RecIndex;
  const bool has_text = text_index != -1;
  if (has_text && (text_index < 0 || static_cast<std::size_t>(text_index) >= db.QuestRecs.size() ||
                   !db.QuestImage)) {
    return;
  }
  TGXObject text;
  if (has_text) {
    const GameTexts shown = ReadGameTexts(db.CurText);
    const std::optional<std::string> name = EditedBytes(*form.NameEdit, shown.Name);
    const std::optional<std::string> description =
        EditedBytes(*form.DescriptionMemo, shown.Description);
    if (!name || !description) {
      form.Ask->Message(kNotCp1251 + QStringLiteral("\n") + kNotWritten);
      return;
    }
    text = db.CurText;
    WriteGameTexts(text, *name, *description);
  }

  std::uint32_t offset = 0;
  std::uint32_t size = 0;
  Status status = EncodeObject(object, *db.DatImage, &offset, &size);
  if (!status.ok()) {
    form.Ask->Message(Failure(kNotWritten, status.Within("db.dat").message()));
    return;
  }
  std::uint32_t text_offset = 0;
  std::uint32_t text_size = 0;
  if (has_text) {
    // A failure here leaves the object's new copy unreferenced in the image;
    // the next save drops it like any old copy.
    status = EncodeObject(text, *db.QuestImage, &text_offset, &text_size);
    if (!status.ok()) {
      form.Ask->Message(Failure(kNotWritten, status.Within("quest.dat").message()));
      return;
    }
  }

  form.History.NoteRecordWrite(db, static_cast<std::uint32_t>(obj_index),
                               has_text ? static_cast<std::uint32_t>(text_index) : kNoRecord);
  db.Recs[static_cast<std::size_t>(obj_index)].Offset = offset;
  db.Recs[static_cast<std::size_t>(obj_index)].Size = size;
  db.CurObject = std::move(object);
  if (has_text) {
    db.QuestRecs[static_cast<std::size_t>(text_index)].Offset = text_offset;
    db.QuestRecs[static_cast<std::size_t>(text_index)].Size = text_size;
    db.CurText = std::move(text);
  }
  form.WriteButton->setEnabled(false);
  form.SaveButton->setEnabled(true);
}

namespace {

// Saves the data base, first making sure that the files on disk are still
// those the window loaded (or asking the user what to do when they are not).
// With reload, the saved files are loaded again and the chosen category
// listed and the outcome told. Tells every failure.
enum class SaveResult {
  kSaved,
  kKept,     // not saved; the writes are still in memory
  kDropped,  // not saved; the user had the new files loaded instead
};
SaveResult SaveWithChecks(EditorForm& form, bool reload) {
  DataBase& db = form.Db;
  std::vector<FileStamp> expected = form.LoadedStamps;
  for (;;) {
    const int rows = form.Entries->rowCount();
    form.Entries->ShowEntries(0);  // the list reads the data base, which a reload replaces
    SaveOutcome outcome;
    const Status saved =
        RunLongOperation(form, kSaving, [&form, &expected, reload, &outcome](const Progress&) {
          return SaveFiles(form, expected, reload, &outcome);
        });
    if (saved.ok() && !outcome.changed_outside) {
      if (reload) {
        PrepareReload(form);
        ShowLoaded(form, /*reapply_category=*/true);
        form.Ask->Message(outcome.reloaded ? kSaved : Failure(kReloadFailed, db.LoadError));
      }
      return SaveResult::kSaved;
    }
    // Nothing was written: the data in memory is as it was.
    ShowEntries(form, static_cast<std::uint32_t>(rows));
    if (!saved.ok()) {
      form.Ask->Message(Failure(kNotSaved, saved.message()));
      return SaveResult::kKept;
    }
    switch (form.Ask->Choose(kAskOutsideChange, kOutsideChangeButtons, 2)) {
      case 0:  // overwrite what is there now (and ask again if it changes once more)
        expected = outcome.found;
        continue;
      case 1:
        if (ReloadDataBase(form)) {
          form.Ask->Message(kLoaded);
        } else {
          form.Ask->Message(Failure(kNotLoaded, db.LoadError));
        }
        return SaveResult::kDropped;
      default:
        return SaveResult::kKept;
    }
  }
}

}  // namespace

void SaveClick(EditorForm& form) {
  if (!MayDropUnwrittenEdits(form)) return;
  form.SaveButton->setEnabled(false);
  // Writes that were not saved are still in memory: the user may try again.
  if (SaveWithChecks(form, /*reload=*/true) == SaveResult::kKept) form.SaveButton->setEnabled(true);
}

namespace {

// No object is shown: the lines and boxes are empty and nothing can be written.
void ShowNoObject(EditorForm& form) {
  DataBase& db = form.Db;
  db.CurObject = TGXObject();
  db.CurText = TGXObject();
  form.WriteButton->setEnabled(false);
  form.FieldEdit->setEnabled(false);
  form.NameEdit->setEnabled(false);
  form.DescriptionMemo->setEnabled(false);
  form.Lines->Clear();
  GiveText(*form.NameEdit, QString());
  SetMemoText(*form.DescriptionMemo, QString());
}

}  // namespace

void ShowChangedIndex(EditorForm& form, HistoryStep step) {
  DataBase& db = form.Db;
  form.SaveButton->setEnabled(form.History.CanUndo());
  if (step == HistoryStep::kIndex) {
    ShowNoObject(form);
    CategoryChange(form);
    return;
  }
  const std::int32_t shown = db.CurObject.RecIndex;
  if (shown >= 0 && static_cast<std::size_t>(shown) < db.Recs.size()) {
    ShowRecord(form, static_cast<std::uint32_t>(shown), /*in_place=*/true);
  }
}

namespace {

void StepHistory(EditorForm& form, bool undo) {
  if (form.Busy || !form.Db.DbLoaded) return;
  if (!(undo ? form.History.CanUndo() : form.History.CanRedo())) return;
  if (!MayDropUnwrittenEdits(form)) return;
  const HistoryStep step = undo ? form.History.Undo(form.Db) : form.History.Redo(form.Db);
  ShowChangedIndex(form, step);
}

}  // namespace

void UndoClick(EditorForm& form) { StepHistory(form, /*undo=*/true); }

void RedoClick(EditorForm& form) { StepHistory(form, /*undo=*/false); }

bool FormClose(EditorForm& form) {
  DataBase& db = form.Db;
  if (!MayDropUnwrittenEdits(form)) return false;
  if (HasUnsavedWrites(form)) {
    switch (form.Ask->AskSaveBeforeClose(kAskSaveBeforeClose)) {
      case Prompts::CloseChoice::kStay:
        return false;
      case Prompts::CloseChoice::kSave:
        if (SaveWithChecks(form, /*reload=*/false) != SaveResult::kSaved) return false;
        break;
      case Prompts::CloseChoice::kDiscard:
        break;
    }
  }
  db.DatImage.reset();
  db.CurObject.Fields.clear();
  return true;
}

}  // namespace dbe
