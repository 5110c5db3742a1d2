#include "ui/rollback_commands.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <optional>

#include "rollback/archive_names.h"
#include "rollback/rollback_archive.h"
#include "rollback/rollback_messages.h"
#include "rollback/startup_rollback.h"
#include "ui/cp1251_text.h"
#include "ui/editor_commands.h"

namespace dbe {
namespace {

const QString kRollbackNotCreated = QStringLiteral("Откат не создан.");
const QString kRollbackNotRestored = QStringLiteral("Данные не восстановлены с отката.");
const QString kReloadFailed = QStringLiteral("Загрузить восстановленные данные не удалось.");
const QString kAskRestoreOverWrites = QStringLiteral(
    "Объекты, записанные в БД, не сохранены и после восстановления пропадут. "
    "Вернуть откат?");

QString Failure(const QString& what, const std::string& reason) {
  return what + QStringLiteral("\n") + FromCp1251(reason);
}

// Writes that were not saved are lost to a restore followed by a reload, so
// the user says first whether that is what they want.
bool MayRestore(EditorForm& form) {
  if (!form.Db.DbLoaded || !HasUnsavedWrites(form)) return true;
  return form.Ask->Confirm(kAskRestoreOverWrites);
}

// After the files were restored: the data base in memory, if one is loaded,
// becomes the restored one; the message says what happened.
void AfterRestore(EditorForm& form, const QString& shown_archive) {
  QString message = FromCp1251(kRollbackRestoredMessagePrefix) + shown_archive;
  if (form.Db.DbLoaded && !ReloadDataBase(form)) {
    message += QStringLiteral("\n") + Failure(kReloadFailed, form.Db.LoadError);
  }
  form.Ask->Message(message);
}

}  // namespace

void CreateRollbackClick(EditorForm& form) {
  std::string archive;
  const Status made = CreateRollback(form.Files, form.Db.DbPath, &archive);
  if (!made.ok()) {
    form.Ask->Message(Failure(kRollbackNotCreated, made.message()));
    return;
  }
  form.Ask->Message(FromCp1251(kRollbackCreatedMessage));
}

void RestoreLastClick(EditorForm& form) {
  if (!MayRestore(form)) return;
  std::string archive;
  const Status restored = RestoreLastRollback(form.Files, form.Db.DbPath, &archive);
  if (!restored.ok()) {
    form.Ask->Message(Failure(kRollbackNotRestored, restored.message()));
    return;
  }
  AfterRestore(form, FromCp1251(archive));
}

void RestoreChosenClick(EditorForm& form) {
  const std::optional<QString> chosen = form.Ask->ChooseArchive();
  if (!chosen) return;
  const ChosenArchive archive = ArchiveOfChosenPath(form.GameFolder, *chosen);
  if (!MayRestore(form)) return;
  const Status restored = RestoreRollback(form.Files, form.Db.DbPath, archive.Name);
  if (!restored.ok()) {
    form.Ask->Message(Failure(kRollbackNotRestored, restored.message()));
    return;
  }
  AfterRestore(form, archive.Shown);
}

void RunStartupRollback(EditorForm& form) {
  bool made = false;
  const Status status = StartupRollback(form.Db, form.Files, &made);
  if (!status.ok()) {
    form.Ask->Message(Failure(kRollbackNotCreated, status.message()));
  } else if (made) {
    form.Ask->Message(FromCp1251(kRollbackCreatedMessage));
  }
}

ChosenArchive ArchiveOfChosenPath(const QString& game_folder, const QString& chosen_path) {
  const QFileInfo chosen(QDir(game_folder).absoluteFilePath(chosen_path));
  const QFileInfo backup(QDir(game_folder).filePath(QString::fromLatin1(kBackupFolder)));
  const QString chosen_folder = QFileInfo(chosen.absolutePath()).canonicalFilePath();
  if (!chosen_folder.isEmpty() && chosen_folder == backup.canonicalFilePath()) {
    // The form "Backup.ini" uses, which the file system reads on any platform.
    const QString name = QString::fromLatin1(kBackupFolder) + QLatin1Char('\\') + chosen.fileName();
    return {QFile::encodeName(name).toStdString(), name};
  }
  const QString path = chosen.absoluteFilePath();
  return {QFile::encodeName(path).toStdString(), QDir::toNativeSeparators(path)};
}

}  // namespace dbe
