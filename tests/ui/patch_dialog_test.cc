// "Применить патч…" from the window: the dialog shows what a patch file would
// change, applies it as one step to undo without saving, and holds back a
// patch that conflicts until a side is chosen.
#include "ui/patch_dialog.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <filesystem>
#include <sstream>

#include "catalogue/database_diff.h"
#include "catalogue/make_patch.h"
#include "catalogue/object_draft.h"
#include "catalogue/value_forms.h"
#include "editor_fixture.h"
#include "tool/output_sink.h"
#include "tool/patch_file.h"
#include "ui/editor_commands.h"

namespace dbe::testing {
namespace {

// Tests the patch dialog against patch files made on the spot. WritePatch changes one value in a
// copy of the fixture's folder and writes the difference as a patch; a test then loads it into the
// dialog and reads the outcome from the dialog's boxes and, through LineOf, from the window's
// session. OpenDialog triggers the menu action and finds the dialog by its object name, giving
// null when it is absent or hidden; the static_cast relies on that name belonging to a
// PatchDialog. Each test loads the data base before it opens the dialog.
PatchDialog* OpenDialog(EditorForm& form) {
  for (QAction* action : form.EntryList->actions()) {
    if (action->text() == QStringLiteral("Применить патч…")) action->trigger();
  }
  auto* dialog = form.MainWindow->findChild<QDialog*>(QStringLiteral("PatchDialog"));
  return dialog != nullptr && dialog->isVisible() ? static_cast<PatchDialog*>(dialog) : nullptr;
}

// The first integer line of record 0.
std::size_t IntLine(const ObjectDraft& draft, const TGXFieldList& fields) {
  for (std::size_t k = 0; k < draft.Object.Fields.size(); ++k) {
    if (FormOf(draft.Object.Fields[k], fields) == ValueForm::kInt) return k;
  }
  // One past the last field means that no integer line was found. WritePatch and LineOf compare
  // the result with the number of lines before using it.
  return draft.Object.Fields.size();
}

// A patch that gives record 0's first integer line the value 424242, made
// against a copy of the fixture's folder; its path (empty when it could not
// be made).
QString WritePatch(EditorFixture& f) {
  const std::string other_path = f.Path(QStringLiteral("other")).toStdString();
  std::filesystem::create_directory(other_path);
  for (const char* name : {"db.dat", "db.ind", "quest.dat", "quest.ind", "db.tab"}) {
    std::filesystem::copy_file(f.Path(name).toStdString(), other_path + "/" + name);
  }
  PosixFileSystem fs(other_path);
  // Both sessions read files, not the window's data base, so an edit still unsaved in the window
  // cannot get into the patch. Only the copy is loaded for editing.
  EditingSession base(f.posix), other(fs);
  SessionChange change;
  ObjectDraft draft;
  if (!base.Load(LoadMode::kRead, &change).ok() || !other.Load(LoadMode::kEdit, &change).ok() ||
      !other.Show(0, &draft).ok()) {
    return {};
  }
  const std::size_t line = IntLine(draft, other.Db().FieldList);
  // The test of the index comes first, as the later calls would use a line that does not exist.
  // The change goes into the copy's data base in memory, which is enough for the comparison below,
  // so the copy is not saved.
  if (line >= draft.Lines.size() ||
      !SetLineValue(draft, other.Db().FieldList, line, "424242").ok() ||
      !other.Write(draft, &change).ok()) {
    return {};
  }
  // The order matters: the patch leads from the first data base to the second, so 424242 is its
  // new value.
  const Patch patch = MakePatch(base.Db(), other.Db(), CompareDataBases(base.Db(), other.Db()));
  std::unique_ptr<OutputSink> sink;
  std::ostringstream unused;
  // A relative name, which f.posix puts in the fixture's folder; the path returned at the end
  // points there.
  const OutputTarget target{OutputTarget::Kind::kPlainFile, "mod.jsonl"};
  // The core's WritePatch is qualified to tell it from this helper of the same name. A sink that
  // fails to finish counts as no patch, so a path is returned only for a file written to its end.
  if (!OpenOutput(f.posix, target, unused, &sink).ok() ||
      !dbe::WritePatch(patch, base.Db().FieldList, *sink).ok() || !sink->Finish().ok()) {
    return {};
  }
  return f.Path(QStringLiteral("mod.jsonl"));
}

// Asks the session for a new draft on each call, so it gives the present value and not that of an
// older draft. A failure gives an empty string, which cannot pass for 424242.
std::string LineOf(EditorForm& form, std::size_t line) {
  ObjectDraft draft;
  if (!form.Session.Show(0, &draft).ok() || line >= draft.Lines.size()) return std::string();
  return LineValueText(draft.Lines[line]);
}

}  // namespace

class PatchDialogTest : public QObject {
  Q_OBJECT

 private slots:
  void applies_as_one_step_not_saved() {
    EditorFixture f(200);
    EditorForm& form = *f.form;
    Click(form.LoadButton);
    const QString path = WritePatch(f);
    QVERIFY(!path.isEmpty());
    ObjectDraft draft;
    QVERIFY(form.Session.Show(0, &draft).ok());
    // Finds the same line as WritePatch did, since both take the first integer line of record 0
    // from the same data.
    const std::size_t line = IntLine(draft, f.Db().FieldList);
    const std::string old_value = LineOf(form, line);
    const auto files = f.DataBaseFiles();

    PatchDialog* dialog = OpenDialog(form);
    QVERIFY(dialog != nullptr);
    dialog->Load(path);
    QVERIFY(dialog->ChangesText->toPlainText().contains(QStringLiteral("-> 424242")));
    QVERIFY(dialog->ApplyButton->isEnabled());
    Click(dialog->ApplyButton);
    QCOMPARE(LineOf(form, line), std::string("424242"));
    // Applying changes the session only: there is something to save, while the files on disk stay
    // as they were.
    QVERIFY(form.Session.Dirty());
    QVERIFY(f.DataBaseFiles() == files);
    // One step back gives the data base as it was.
    QVERIFY(form.Session.CanUndo());
    UndoClick(form);
    QCOMPARE(LineOf(form, line), old_value);
    // Nothing is left to undo after a single step back, which shows that the whole patch was
    // applied as one step.
    QVERIFY(!form.Session.CanUndo());
  }

  void a_conflict_waits_for_a_side() {
    EditorFixture f(200);
    EditorForm& form = *f.form;
    Click(form.LoadButton);
    const QString path = WritePatch(f);
    QVERIFY(!path.isEmpty());
    ObjectDraft draft;
    QVERIFY(form.Session.Show(0, &draft).ok());
    const std::size_t line = IntLine(draft, f.Db().FieldList);
    // Here the value changed too.
    QVERIFY(SetLineValue(draft, f.Db().FieldList, line, "7").ok());
    SessionChange change;
    QVERIFY(form.Session.Write(draft, &change).ok());

    PatchDialog* dialog = OpenDialog(form);
    QVERIFY(dialog != nullptr);
    dialog->Load(path);
    QVERIFY(dialog->ChangesText->toPlainText().contains(QStringLiteral("Конфликт:")));
    QVERIFY(!dialog->ApplyButton->isEnabled());
    // Keeping 7 settles the conflict but leaves the patch empty, so there is still nothing to
    // apply.
    dialog->PreferCombo->setCurrentIndex(2);  // ours: nothing is left to change
    QVERIFY(!dialog->ApplyButton->isEnabled());
    dialog->PreferCombo->setCurrentIndex(1);  // the patch's
    QVERIFY(dialog->ApplyButton->isEnabled());
    Click(dialog->ApplyButton);
    // The chosen side replaces the 7 written above.
    QCOMPARE(LineOf(form, line), std::string("424242"));
  }

  void a_file_that_is_no_patch_is_told() {
    EditorFixture f(50);
    EditorForm& form = *f.form;
    Click(form.LoadButton);
    // A header line with nothing after it: the dialog must tell that the file ends too early, not
    // take it for a patch without changes.
    f.Write(QStringLiteral("bad.jsonl"),
            QByteArray("{\"format\":\"dbeditor-patch\",\"version\":1}\n"));
    PatchDialog* dialog = OpenDialog(form);
    QVERIFY(dialog != nullptr);
    dialog->Load(f.Path(QStringLiteral("bad.jsonl")));
    QVERIFY(dialog->ChangesText->toPlainText().contains(QStringLiteral("cut short")));
    QVERIFY(!dialog->ApplyButton->isEnabled());
    QVERIFY(!form.Session.Dirty());
  }

  // A screen reader names every box of the dialog.
  void every_box_has_a_name() {
    EditorFixture f(50);
    Click(f.form->LoadButton);
    PatchDialog* dialog = OpenDialog(*f.form);
    QVERIFY(dialog != nullptr);
    // The list's type is spelled out because the three boxes have different pointer types, from
    // which no common one would be deduced.
    for (QWidget* box : std::initializer_list<QWidget*>{dialog->FileEdit, dialog->PreferCombo,
                                                        dialog->ChangesText}) {
      // On a failure the class name tells which box has no name.
      QVERIFY2(!box->accessibleName().isEmpty(), box->metaObject()->className());
    }
  }
};

}  // namespace dbe::testing

QTEST_MAIN(dbe::testing::PatchDialogTest)
#include "patch_dialog_test.moc"
