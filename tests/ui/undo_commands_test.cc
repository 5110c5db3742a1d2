// Writes taken back and made again with the keyboard: the shown lines, the
// enabled state of "Сохранить" and the files a save then writes.
#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include "editor_fixture.h"
#include "ui/editor_commands.h"
#include "ui/field_lines_model.h"

namespace dbe::testing {
namespace {

constexpr std::uint32_t kWeapons = 9;

// The value part of a line of the shown object.
QString ValueOf(const EditorForm& form, int line) {
  return form.Lines->index(line).data().toString().section(": ", 1);
}

// Opens record `rec` and writes `value` into its first integer field; returns that line.
int WriteInteger(EditorFixture& f, std::uint32_t rec, const QString& value) {
  EditorForm& form = *f.form;
  DoubleClickRow(form.EntryList, RowOfRecord(form, rec));
  const int line = FieldOfType(*f.form, kIntValue);
  DoubleClickRow(form.FieldLines, line);
  SelectAllAndType(form.FieldEdit, value);
  PressKey(form.FieldEdit, Qt::Key_Return);
  Click(form.WriteButton);
  return line;
}

void Keys(EditorFixture& f, Qt::Key key, Qt::KeyboardModifiers mods) {
  QWidget* window = f.form->MainWindow.get();
  window->activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(window));
  f.form->EntryList->setFocus();
  QTest::keyClick(QApplication::focusWidget(), key, mods);
}

// Where each index record points.
std::vector<std::pair<std::uint32_t, std::uint32_t>> Places(const TRecs& recs) {
  std::vector<std::pair<std::uint32_t, std::uint32_t>> places;
  for (const TRec& rec : recs) places.emplace_back(rec.Offset, rec.Size);
  return places;
}

void Undo(EditorFixture& f) { Keys(f, Qt::Key_Z, Qt::ControlModifier); }

}  // namespace

class UndoCommandsTest : public QObject {
  Q_OBJECT

 private slots:
  void writes_are_undone_and_redone_and_saved() {
    EditorFixture f;
    EditorForm& form = *f.form;
    Click(form.LoadButton);
    const std::map<QString, QByteArray> original = f.DataBaseFiles();
    const std::uint32_t with_text = FindObject(f.Db(), kWeapons, true);
    const std::uint32_t without_text = FindObject(f.Db(), kWeapons, false);
    QVERIFY(with_text != kNoRecord && without_text != kNoRecord);
    const auto loaded = Places(f.Db().Recs);
    const auto loaded_texts = Places(f.Db().QuestRecs);

    DoubleClickRow(form.EntryList, RowOfRecord(form, without_text));
    const int line = FieldOfType(*f.form, kIntValue);
    const QString before = ValueOf(form, line);
    WriteInteger(f, with_text, "12345");
    WriteInteger(f, without_text, "777");
    QCOMPARE(ValueOf(form, line), QStringLiteral("777"));

    Undo(f);
    QCOMPARE(ValueOf(form, line), before);  // the shown object follows
    QVERIFY(form.SaveButton->isEnabled());
    Undo(f);
    QVERIFY(!form.SaveButton->isEnabled());
    QVERIFY(Places(f.Db().Recs) == loaded);
    QVERIFY(Places(f.Db().QuestRecs) == loaded_texts);
    Undo(f);  // nothing left: nothing changes
    QVERIFY(Places(f.Db().Recs) == loaded);

    Keys(f, Qt::Key_Y, Qt::ControlModifier);
    QVERIFY(form.SaveButton->isEnabled());
    Keys(f, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(ValueOf(form, line), QStringLiteral("777"));
    Undo(f);

    // Saved with only the first write: the files of a window that made only it.
    Click(form.SaveButton);
    QCOMPARE(f.prompts.messages.last(), QStringLiteral("Данные сохранены"));
    QVERIFY(!form.SaveButton->isEnabled());
    const std::map<QString, QByteArray> saved = f.DataBaseFiles();
    {
      EditorFixture g;
      Click(g.form->LoadButton);
      WriteInteger(g, with_text, "12345");
      Click(g.form->SaveButton);
      QVERIFY(g.DataBaseFiles() == saved);
      QVERIFY(saved != original);
    }

    // A save ends the history: nothing before it can be taken back.
    const auto after_save = Places(f.Db().Recs);
    Undo(f);
    QVERIFY(Places(f.Db().Recs) == after_save);
    QVERIFY(!form.SaveButton->isEnabled());
  }

  void a_save_after_undoing_every_write_writes_the_files_as_they_were() {
    EditorFixture f;
    EditorForm& form = *f.form;
    Click(form.LoadButton);
    const std::map<QString, QByteArray> original = f.DataBaseFiles();
    WriteInteger(f, FindObject(f.Db(), kWeapons, true), "1");
    WriteInteger(f, FindObject(f.Db(), kWeapons, true), "2");
    UndoClick(form);
    UndoClick(form);
    QVERIFY(!form.SaveButton->isEnabled());
    SaveClick(form);
    QCOMPARE(f.prompts.messages.last(), QStringLiteral("Данные сохранены"));
    QVERIFY(f.DataBaseFiles() == original);
  }

  // Edits not written and dropped at the undo's question do not stay in the
  // lines and boxes: they show the object as the undo left it.
  void an_undo_after_dropped_edits_shows_the_object_anew() {
    EditorFixture f;
    EditorForm& form = *f.form;
    Click(form.LoadButton);
    const std::uint32_t rec = FindObject(f.Db(), kWeapons, true);
    QVERIFY(rec != kNoRecord);
    DoubleClickRow(form.EntryList, RowOfRecord(form, rec));
    const QString name = form.NameEdit->text();
    const QString description = form.DescriptionMemo->toPlainText();
    const int line = WriteInteger(f, rec, "4321");
    const QString written = ValueOf(form, line);

    DoubleClickRow(form.EntryList, RowOfRecord(form, rec));
    DoubleClickRow(form.FieldLines, line);
    SelectAllAndType(form.FieldEdit, "99");
    PressKey(form.FieldEdit, Qt::Key_Return);
    SelectAllAndType(form.NameEdit, QStringLiteral("чужое имя"));
    SelectAllAndType(form.DescriptionMemo, QStringLiteral("чужое описание"));
    QVERIFY(HasUnwrittenEdits(form));
    f.prompts.choices = {1};  // drop them
    Undo(f);
    QVERIFY(ValueOf(form, line) != written);
    QVERIFY(ValueOf(form, line) != QStringLiteral("99"));
    QCOMPARE(form.NameEdit->text(), name);
    QCOMPARE(form.DescriptionMemo->toPlainText(), description);
    QVERIFY(!HasUnwrittenEdits(form));
  }
};

}  // namespace dbe::testing

QTEST_MAIN(dbe::testing::UndoCommandsTest)
#include "undo_commands_test.moc"
