// The context of every event handler: the main window, each of its controls
// by role, the archive dialog, and the data base they show. Which step the
// user may take next is told by which controls are enabled; beside that it
// remembers only what the files looked like when they were loaded, and
// whether a long operation is running.
#pragma once

#include <QString>
#include <QWidget>
#include <memory>
#include <vector>

#include "catalogue/edit_history.h"
#include "db/database.h"
#include "platform/file_system.h"
#include "ui/prompts.h"

class QComboBox;
class QFileDialog;
class QGroupBox;
class QLineEdit;
class QListView;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

namespace dbe {

class EntryListModel;
class FieldLinesModel;

struct EditorForm {
  explicit EditorForm(DataBase& db) : Db(db), Files(*db.Files) {}
  ~EditorForm();
  EditorForm(const EditorForm&) = delete;
  EditorForm& operator=(const EditorForm&) = delete;

  DataBase& Db;
  FileSystem& Files;
  // The folder the file system is rooted at (absolute): the game's folder,
  // where the Backup folder of the rollback archives lies.
  QString GameFolder;

  Prompts* Ask = nullptr;
  std::unique_ptr<Prompts> OwnPrompts;  // the window's own, unless a test gives its own

  // Owns the window and through it every control, the models and the dialog.
  std::unique_ptr<QWidget> MainWindow;

  QListView* EntryList = nullptr;
  EntryListModel* Entries = nullptr;  // the rows of EntryList
  QLineEdit* SearchEdit = nullptr;
  QPushButton* SearchButton = nullptr;
  QPlainTextEdit* DescriptionMemo = nullptr;
  QLineEdit* NameEdit = nullptr;
  QPushButton* LoadButton = nullptr;
  QPushButton* WriteButton = nullptr;
  QPushButton* SaveButton = nullptr;
  QPushButton* CopyButton = nullptr;
  QLineEdit* FieldEdit = nullptr;
  QListView* FieldLines = nullptr;
  FieldLinesModel* Lines = nullptr;  // the lines of FieldLines
  QGroupBox* ModeGroup = nullptr;
  QRadioButton* DataRadio = nullptr;
  QRadioButton* TextsRadio = nullptr;
  QPushButton* AddButton = nullptr;
  QComboBox* CategoryCombo = nullptr;
  QPushButton* CreateRollbackButton = nullptr;
  QPushButton* RestoreLastButton = nullptr;
  QPushButton* RestoreChosenButton = nullptr;
  QPushButton* DescriptionButton = nullptr;
  QPushButton* DeleteButton = nullptr;
  QPushButton* DeleteDescriptionButton = nullptr;

  QFileDialog* ArchiveDialog = nullptr;

  // The four data-base files as the window last loaded, saved or restored
  // them, so that a save can tell whether another program changed them
  // since (empty while nothing is loaded).
  std::vector<FileStamp> LoadedStamps;
  // The writes since the last load or save, for undo and redo; SaveButton
  // is enabled exactly while one is left to undo.
  EditHistory History;
  // A long operation runs on its worker thread: the data base belongs to it
  // and the window starts nothing else until it is over.
  bool Busy = false;
};

}  // namespace dbe
