// The editor window on a generated data base in a scratch folder, with
// scripted prompts and a file system that can be told to fail, plus the
// user's gestures on the real widgets.
#pragma once

#include <QByteArray>
#include <QListView>
#include <QString>
#include <QTemporaryDir>
#include <cstdint>
#include <map>
#include <memory>

#include "db/database.h"
#include "platform/posix_file_system.h"
#include "scripted_prompts.h"
#include "testing/fault_injecting_file_system.h"
#include "ui/editor_form.h"

class QAbstractButton;
class QAbstractItemView;

namespace dbe::testing {

class EditorFixture {
 public:
  // objects: size of the generated data base; 0 writes no data-base files.
  // The window is built (the start-up rollback included) and shown; the
  // messages of the start are cleared unless keep_start_messages.
  explicit EditorFixture(std::uint32_t objects = 120, std::uint32_t seed = 1,
                         bool keep_start_messages = false);
  ~EditorFixture();

  QString Path(const QString& name) const { return dir.filePath(name); }
  QByteArray Read(const QString& name) const;
  void Write(const QString& name, const QByteArray& bytes) const;
  void Remove(const QString& name) const;
  // The four data-base files and their contents.
  std::map<QString, QByteArray> DataBaseFiles() const;

  // Writes another generated data base over the files (the window is not told).
  void WriteDemo(std::uint32_t objects, std::uint32_t seed) const;

  // The window's data base, while one is loaded.
  DataBase& Db() const { return form->Session.Db(); }

  QTemporaryDir dir;
  PosixFileSystem posix;
  FaultInjectingFileSystem files;
  ScriptedPrompts prompts;
  std::unique_ptr<EditorForm> form;
};

// What a user does, as mouse and key events on the widgets.
void Click(QAbstractButton* button);
void DoubleClickRow(QAbstractItemView* list, int row);
void TypeText(QWidget* widget, const QString& text);
void SelectAllAndType(QWidget* widget, const QString& text);
void PressKey(QWidget* widget, Qt::Key key);

// The row of EntryList that shows record `rec`, or -1.
int RowOfRecord(const EditorForm& form, std::uint32_t rec);

// The first record of db whose object is of `kind`, has a text record when
// with_text says so (or none when it says not), and has fields of every
// value type; kNoRecord when there is none.
std::uint32_t FindObject(DataBase& db, std::uint32_t kind, bool with_text);

// The index of the first field of the shown object with that value type.
int FieldOfType(const EditorForm& form, std::uint32_t value_type);

}  // namespace dbe::testing
