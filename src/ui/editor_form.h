// The context of every event handler: the main window, each of its controls
// by role, the archive dialog, the editing session they show, and what this
// window shows of it (its own row map and shown object, so that another
// view of the same session never fights it over them). Which step the user
// may take next is derived from the session and the shown object (see
// ShowEnabledStates), never read back from a control.
#pragma once

#include <QString>
#include <QWidget>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "catalogue/editing_session.h"
#include "catalogue/field_conditions.h"
#include "catalogue/object_draft.h"
#include "platform/file_system.h"
#include "ui/lock_wait_watch.h"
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
class SessionNotifier;

// What made the rows of the entry list, so that a reload lists them again.
struct EntryFilter {
  enum class Kind { kCategory, kSearch, kCondition };
  Kind What = Kind::kCategory;
  std::string Search;        // kSearch: the name text, Windows-1251
  FieldCondition Condition;  // kCondition: within the chosen category
};

struct EditorForm {
  explicit EditorForm(FileSystem& fs) : Files(fs), Session(Files) {}
  ~EditorForm();
  EditorForm(const EditorForm&) = delete;
  EditorForm& operator=(const EditorForm&) = delete;

  // All file access of the window, through which it sees when a worker
  // waits for another program's lock.
  LockWaitWatch Files;
  // Every change to the data base goes through it, whichever view asks.
  EditingSession Session;
  // Tells the other views what an operation of this window changed, and
  // this window what theirs did. Belongs to MainWindow.
  SessionNotifier* Notifier = nullptr;
  // The folder the file system is rooted at (absolute): the game's folder,
  // where the Backup folder of the rollback archives lies.
  QString GameFolder;
  // Prefix of the data-base file names: always empty in the editor.
  const std::string DbPath;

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

  // --- What this window shows of the session ---------------------------------
  // Row of EntryList -> record number (the first rows of it are listed).
  std::vector<std::uint32_t> ViewIndex;
  EntryFilter Filter;
  // The object shown, as the session gave it (Record is kNoRecord while
  // none is). Its lines are in the field lines' model (Lines), which holds
  // them as they are edited, and its edited texts in their boxes; both go
  // back into a copy of the draft when it is written.
  ObjectDraft Shown;
  const TGXObject& CurObject() const { return Shown.Object; }
  const TGXObject& CurText() const { return Shown.Text; }
  bool DbLoaded() const { return Session.Loaded(); }
  // Its name when it was shown, to find it again after a reload.
  std::string ShownName;
  // It was read whole: only such an object is ever written back.
  bool ShownWhole = false;
  // ... and it has not been written since it was shown: "Запись в БД" may
  // write it.
  bool Writable = false;
  // An entry was opened: the field lines take input (but while a line is
  // being edited).
  bool LinesOn = false;
  // A line's value is being edited in FieldEdit.
  bool LineOpen = false;
  // The boxes of the game texts take input: an object with a text record
  // was shown, and they stay so until no object is shown.
  bool TextBoxesOn = false;
  // A long operation runs on its worker thread: the window starts nothing
  // else until it is over.
  bool Busy = false;
  // The window is telling the other views of its own change, which it has
  // shown already.
  bool Telling = false;
};

}  // namespace dbe
