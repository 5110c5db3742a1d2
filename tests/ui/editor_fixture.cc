/*
 * Sets up a real editor window over a scratch folder and drives it with synthetic mouse and key
 * events. The constructor writes the generated data base first, then builds and shows the form,
 * and last runs the start-up rollback. The form works through files, which wraps posix, while the
 * helpers that read, write or remove files go to the disk directly. Set-up and file read or write
 * failures throw, and the free functions at the end search the loaded records and the shown object
 * for something to act on.
 */
#include "editor_fixture.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QTest>
#include <QWidget>
#include <stdexcept>

#include "catalogue/category_table.h"
#include "db/object_record.h"
#include "demo_database.h"
#include "ui/entry_list_model.h"
#include "ui/main_window.h"
#include "ui/rollback_commands.h"

namespace dbe::testing {

// The header declares dir, posix and files in that order, so each initialiser reads a member that
// is already built.
EditorFixture::EditorFixture(std::uint32_t objects, std::uint32_t seed, bool keep_start_messages)
    : posix(QFile::encodeName(dir.path()).toStdString()), files(posix) {
  if (!dir.isValid()) throw std::runtime_error("no scratch folder");
  if (objects > 0) WriteDemo(objects, seed);
  form = CreateEditorForm(files, dir.path(), &prompts);
  form->MainWindow->show();
  if (!QTest::qWaitForWindowExposed(form->MainWindow.get())) {
    throw std::runtime_error("the window was not shown");
  }
  RunStartupRollback(*form);
  if (!keep_start_messages) prompts.messages.clear();
}

EditorFixture::~EditorFixture() {
  // Closing would ask about unsaved writes; the test is over.
  form.reset();
}

QByteArray EditorFixture::Read(const QString& name) const {
  QFile file(Path(name));
  if (!file.open(QIODevice::ReadOnly))
    throw std::runtime_error("cannot read " + name.toStdString());
  return file.readAll();
}

void EditorFixture::Write(const QString& name, const QByteArray& bytes) const {
  // Creates missing parent folders, so name may contain a subfolder; if this fails, the open below
  // fails and throws.
  QDir().mkpath(QFileInfo(Path(name)).absolutePath());
  QFile file(Path(name));
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size()) {
    throw std::runtime_error("cannot write " + name.toStdString());
  }
}

void EditorFixture::Remove(const QString& name) const { QFile::remove(Path(name)); }

std::map<QString, QByteArray> EditorFixture::DataBaseFiles() const {
  std::map<QString, QByteArray> contents;
  for (const std::string& name : DataBaseFileNames()) {
    const QString file = QString::fromStdString(name);
    // A missing file is stored as empty bytes, so each name has an entry and an absent file
    // compares equal to an empty one.
    contents[file] = QFile::exists(Path(file)) ? Read(file) : QByteArray();
  }
  return contents;
}

void EditorFixture::WriteDemo(std::uint32_t objects, std::uint32_t seed) const {
  DemoOptions options;
  options.objects = objects;
  options.seed = seed;
  // A separate file system on the same folder, so faults set on files don't touch this write.
  PosixFileSystem fs(QFile::encodeName(dir.path()).toStdString());
  const Status written = WriteDemoDataBase(fs, options);
  if (!written.ok()) throw std::runtime_error(written.message());
}

void Click(QAbstractButton* button) { QTest::mouseClick(button, Qt::LeftButton); }

void DoubleClickRow(QAbstractItemView* list, int row) {
  const QModelIndex index = list->model()->index(row, 0);
  // A list is laid out from the event loop, a long one in batches.
  QTRY_VERIFY(list->visualRect(index).isValid());
  list->scrollTo(index);
  // Waits until the scroll has really brought the row under its own centre; on a timeout the macro
  // leaves this function and no click is sent.
  QTRY_COMPARE(list->indexAt(list->visualRect(index).center()), index);
  const QPoint at = list->visualRect(index).center();
  // A double-click is preceded by the click that makes the row current.
  QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, at);
  QTest::mouseDClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, at);
}

void TypeText(QWidget* widget, const QString& text) {
  // One key per character, a character beyond 16 bits included.
  for (const char32_t code : text.toUcs4()) {
    // A character such as U+1F600 becomes two UTF-16 units here, yet travels in one key event.
    const QString ch = QString::fromUcs4(&code, 1);
    QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, ch);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, ch);
    QCoreApplication::sendEvent(widget, &press);
    QCoreApplication::sendEvent(widget, &release);
  }
}

void SelectAllAndType(QWidget* widget, const QString& text) {
  QTest::keyClick(widget, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClick(widget, Qt::Key_Delete);
  TypeText(widget, text);
}

void PressKey(QWidget* widget, Qt::Key key) { QTest::keyClick(widget, key); }

int RowOfRecord(const EditorForm& form, std::uint32_t rec) {
  const int rows = form.Entries->rowCount();
  for (int row = 0; row < rows; ++row) {
    if (form.ViewIndex[static_cast<std::size_t>(row)] == rec) return row;
  }
  return -1;
}

std::uint32_t FindObject(DataBase& db, std::uint32_t kind, bool with_text) {
  for (std::uint32_t i = 0; i < db.RecCount(); ++i) {
    // With with_text false, a record whose TextLink is kNoRecord gives false != false and is kept;
    // a linked one is skipped.
    if (db.Recs[i].Kind != kind || (db.TextLink[i] != kNoRecord) != with_text) continue;
    TGXObject object;
    if (!DecodeObject(object, *db.DatImage, db.Recs[i].Offset, db.Recs[i].Size).ok()) continue;
    // Reset for each record, so all three value types must come from the same object.
    bool types[3] = {false, false, false};
    for (const TData& field : object.Fields) {
      const TFieldDesc* desc = FindFieldDesc(db.FieldList, field.Id);
      // The bound of 3 protects the index into types; a non-text field counts only when it holds
      // exactly 4 bytes.
      if (desc != nullptr && desc->ValueType < 3 &&
          (desc->ValueType == kTextValue || field.Size == 4)) {
        types[desc->ValueType] = true;
      }
    }
    if (types[0] && types[1] && types[2]) return i;
  }
  return kNoRecord;
}

int FieldOfType(const EditorForm& form, std::uint32_t value_type) {
  const std::vector<TData>& fields = form.CurObject().Fields;
  for (std::size_t i = 0; i < fields.size(); ++i) {
    // A field whose id has no description is passed over; -1 means nothing matched.
    const TFieldDesc* desc = FindFieldDesc(form.Session.Db().FieldList, fields[i].Id);
    if (desc != nullptr && desc->ValueType == value_type) return static_cast<int>(i);
  }
  return -1;
}

}  // namespace dbe::testing
