#include "ui/rollback_commands.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <functional>
#include <optional>
#include <vector>

#include "rollback/archive_names.h"
#include "rollback/rollback_archive.h"
#include "rollback/startup_rollback.h"
#include "ui/cp1251_text.h"
#include "ui/editor_commands.h"
#include "ui/failure_text.h"
#include "ui/long_operation.h"
#include "ui/session_view.h"
#include "ui/window_text.h"

namespace dbe {
namespace {

const char* const kRollbackCreated = QT_TRANSLATE_NOOP("WindowText", "Откат создан.");
const char* const kRollbackNotCreated = QT_TRANSLATE_NOOP("WindowText", "Откат не создан.");
const char* const kRollbackNotRestored =
    QT_TRANSLATE_NOOP("WindowText", "Данные не восстановлены с отката.");
const char* const kReloadFailed =
    QT_TRANSLATE_NOOP("WindowText", "Загрузить восстановленные данные не удалось.");
const char* const kCreatingRollback = QT_TRANSLATE_NOOP("WindowText", "Создание отката...");
const char* const kRestoring = QT_TRANSLATE_NOOP("WindowText", "Восстановление данных с отката...");
QStringList YesNo() { return {WindowText::tr("Да"), WindowText::tr("Нет")}; }

// The failure with the archive named as the window shows it: the core's
// message holds the name's bytes, which are Windows-1251 when "Backup.ini"
// gave them.
Status WithArchiveShown(const Status& failure, const std::string& archive, const QString& shown) {
  return Status::OfKind(failure.kind(),
                        failure.what().WithValueShown(archive, shown.toStdString()));
}

// Asks before the files are replaced, naming the archive and when it was
// made, and what in the window the restore would drop; "No" is the default.
// Returns whether to restore. An archive whose time cannot be read is told
// as a failure instead.
bool MayRestore(EditorForm& form, const std::string& archive, const QString& shown) {
  std::int64_t seconds = 0;
  const Status timed = form.Files.GetModificationTime(archive, &seconds);
  if (!timed.ok()) {
    form.Ask->Message(Failure(Tr(kRollbackNotRestored), WithArchiveShown(timed, archive, shown)));
    return false;
  }
  const QString when =
      QDateTime::fromSecsSinceEpoch(seconds).toString(QStringLiteral("dd.MM.yyyy HH:mm:ss"));
  QString question =
      WindowText::tr("Вернуть откат %1 от %2? Файлы данных будут заменены файлами отката.")
          .arg(shown, when);
  if (form.DbLoaded() && HasUnwrittenEdits(form)) {
    question += WindowText::tr("\nИзменения объекта, не записанные в БД, пропадут.");
  }
  if (HasUnsavedWrites(form)) {
    question += WindowText::tr("\nОбъекты, записанные в БД и не сохранённые, пропадут.");
  }
  return form.Ask->Choose(question, YesNo(), 1) == 0;
}

// Restores the archive on the worker and, when a data base is loaded, reads
// the restored files there too; the window then takes them in with its place
// kept and tells what happened. A failed restore leaves the window as it
// was, unsaved writes included.
void Restore(EditorForm& form, const std::string& archive, const QString& shown) {
  const bool loaded = form.DbLoaded();
  // The name of the archive that keeps the files the restore replaced, which
  // the restore gives back once it makes one.
  std::string safety_archive;
  std::vector<Message> notes;
  ReadDataBase read;
  const Status restored = RunLongOperation(
      form, Tr(kRestoring),
      [&form, &archive, &safety_archive, &notes, &read, loaded](const Progress&) {
        Status status = RestoreRollback(form.Files, form.DbPath, archive, &safety_archive, &notes);
        if (status.ok() && loaded) read = EditingSession::ReadFolder(form.Files, LoadMode::kEdit);
        return status;
      });
  if (!restored.ok()) {
    form.Ask->Message(
        Failure(Tr(kRollbackNotRestored), WithArchiveShown(restored, archive, shown)));
    return;
  }
  Status reloaded = Status::Ok();
  if (loaded) {
    SessionChange change;
    reloaded = form.Session.Adopt(std::move(read), &change);
    ShowReloaded(form, /*keep_place=*/true);
    TellOtherViews(form, change);
  }
  QString message = WindowText::tr("Данные восстановлены с отката %1").arg(shown);
  if (!safety_archive.empty()) {
    message +=
        WindowText::tr("\nПрежние данные сохранены в откате %1").arg(FromCp1251(safety_archive));
  }
  for (const Message& note : notes) message += QStringLiteral("\n") + CoreText(note);
  if (!reloaded.ok()) message += QStringLiteral("\n") + Failure(Tr(kReloadFailed), reloaded);
  form.Ask->Message(message);
}

}  // namespace

void CreateRollbackClick(EditorForm& form) {
  std::string archive;
  const Status made =
      RunLongOperation(form, Tr(kCreatingRollback), [&form, &archive](const Progress& progress) {
        return CreateRollback(form.Files, form.DbPath, &archive, progress);
      });
  if (!made.ok()) {
    form.Ask->Message(Failure(Tr(kRollbackNotCreated), made));
    return;
  }
  form.Ask->Message(Tr(kRollbackCreated));
}

void RestoreLastClick(EditorForm& form) {
  std::string archive;
  const Status named = ReadBackupIni(form.Files, &archive);
  if (!named.ok()) {
    form.Ask->Message(Failure(Tr(kRollbackNotRestored), named));
    return;
  }
  // The archive named in the question is the one restored, whatever
  // "Backup.ini" says by the time the user answers.
  const QString shown = FromCp1251(archive);
  if (!MayRestore(form, archive, shown)) return;
  Restore(form, archive, shown);
}

void RestoreChosenClick(EditorForm& form) {
  const std::optional<QString> chosen = form.Ask->ChooseArchive();
  if (!chosen) return;
  const ChosenArchive archive = ArchiveOfChosenPath(form.GameFolder, *chosen);
  if (!MayRestore(form, archive.Name, archive.Shown)) return;
  Restore(form, archive.Name, archive.Shown);
}

void RunStartupRollback(EditorForm& form) {
  bool made = false;
  const Status status =
      RunLongOperation(form, Tr(kCreatingRollback), [&form, &made](const Progress& progress) {
        // It only clears the prefix of a data base, which the window's is already.
        DataBase none(form.Files);
        return StartupRollback(none, form.Files, &made, progress);
      });
  if (!status.ok()) {
    form.Ask->Message(Failure(Tr(kRollbackNotCreated), status));
  } else if (made) {
    form.Ask->Message(Tr(kRollbackCreated));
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
