// Patches in the Russian window: a patch file the dialog cannot read, a value
// a patch cannot store, and what a patch does and where it conflicts, each a
// sentence of the core's catalogue that reads in Russian, as the dialog shows
// it.
#include <QComboBox>
#include <QFile>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <unordered_map>

#include "catalogue/database_diff.h"
#include "catalogue/editing_session.h"
#include "catalogue/make_patch.h"
#include "catalogue/object_draft.h"
#include "catalogue/patch_apply.h"
#include "catalogue/value_forms.h"
#include "core_message_checks.h"
#include "editor_fixture.h"
#include "platform/cp1251.h"
#include "tool/output_sink.h"
#include "tool/patch_file.h"
#include "ui/language.h"
#include "ui/patch_dialog.h"

namespace dbe::testing {
namespace {

const QByteArray kHead = "{\"format\":\"dbeditor-patch\",\"version\":1}\n";
const QByteArray kEndOfOne = "{\"end\":true,\"changes\":1}\n";

std::string Cp1251(std::string_view utf8) {
  std::string cp1251;
  if (!Utf8ToCp1251(utf8, &cp1251).ok()) return std::string();
  return cp1251;
}

// The first field of the dictionary of that form whose name is its alone,
// so that a patch file names it by that name (UTF-8); empty when there is
// none.
QByteArray FieldOfForm(const TGXFieldList& fields, ValueForm form, std::uint32_t* id) {
  std::unordered_map<std::string, int> uses;
  for (const TFieldDesc& desc : fields.Items) ++uses[std::string(NameText(desc.Name))];
  for (std::uint32_t k = 0; k < fields.Items.size(); ++k) {
    const std::string name(NameText(fields.Items[k].Name));
    if (uses[name] == 1 && !name.empty() && name[0] != '#' &&
        FormOfField(k, kNumberValueSize, fields) == form) {
      *id = k;
      return QByteArray::fromStdString(Cp1251ToUtf8(name));
    }
  }
  return {};
}

// One change line of an object, in the patch file's form.
QByteArray ChangeLine(const QByteArray& members) {
  return "{\"object\":\"changed\",\"name\":\"Объект\",\"place\":0,\"category\":0," + members +
         "}\n";
}

// Reads a patch file as the window's dialog does: a path of anywhere.
Status ReadAsTheWindowDoes(const QString& path, const TGXFieldList& fields, Patch* patch) {
  PosixFileSystem files{std::string()};
  std::unique_ptr<SequentialFile> file;
  Status status = files.NewSequentialFile(path.toStdString(), &file);
  if (status.ok()) status = ReadPatch(*file, fields, patch);
  return status;
}

PatchDialog* OpenDialog(EditorForm& form) {
  for (QAction* action : form.EntryList->actions()) {
    if (action->text() == QStringLiteral("Применить патч…")) action->trigger();
  }
  auto* dialog = form.MainWindow->findChild<QDialog*>(QStringLiteral("PatchDialog"));
  return dialog != nullptr && dialog->isVisible() ? static_cast<PatchDialog*>(dialog) : nullptr;
}

// A report of the core (a record, what a patch did, a side of a conflict)
// is held to what a failure's message is: all of the catalogue, Russian in
// the Russian window.
void CheckCoreReport(const Message& message, const char* label) {
  CheckCoreFailure(Status::Error(message), label);
}

// The index of the first line of the draft whose field is `id`.
std::size_t LineOfField(const ObjectDraft& draft, std::uint32_t id) {
  for (std::size_t k = 0; k < draft.Object.Fields.size(); ++k) {
    if (draft.Object.Fields[k].Id == id) return k;
  }
  return draft.Lines.size();
}

}  // namespace

class CoreMessagesPatchesTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { QVERIFY(LoadWindowLanguage(QStringLiteral("ru"))); }

  // Files the dialog cannot read as a patch: each failure reads in Russian,
  // and the dialog shows it so, with nothing to apply.
  void unreadable_patch_files_read_in_russian() {
    EditorFixture f(60);
    EditorForm& form = *f.form;
    Click(form.LoadButton);
    QVERIFY(form.Session.Loaded());
    const TGXFieldList& fields = f.Db().FieldList;
    std::uint32_t id = 0;
    const QByteArray number_field = FieldOfForm(fields, ValueForm::kInt, &id);
    const QByteArray bytes_field = FieldOfForm(fields, ValueForm::kBytes, &id);
    QVERIFY(!number_field.isEmpty());
    QVERIFY(!bytes_field.isEmpty());
    const auto line_of = [](const QByteArray& field, const QByteArray& rest) {
      return "\"lines\":[{\"line\":\"" + field + "\",\"place\":0," + rest + "}]";
    };
    const QByteArray good_change =
        ChangeLine(line_of(number_field, "\"before\":\"1\",\"after\":\"2\""));
    const struct {
      const char* label;
      QByteArray text;
    } kCases[] = {
        {"an empty file", ""},
        {"a file that is no patch", "hello\n"},
        {"a patch of a later version", "{\"format\":\"dbeditor-patch\",\"version\":2}\n"},
        {"a patch cut short", kHead + good_change},
        {"a patch cut in a line", kHead + good_change.left(good_change.size() / 2)},
        {"a line that does not parse", kHead + "{\"object\":\"changed\",\n" + kEndOfOne},
        {"a line that is no object", kHead + "[1]\n" + kEndOfOne},
        {"a control byte", kHead + ChangeLine("\"x\":\"\x01\"") + kEndOfOne},
        {"bytes that are not UTF-8", kHead + ChangeLine("\"x\":\"\xFF\"") + kEndOfOne},
        {"a field the dictionary lacks",
         kHead + ChangeLine(line_of("Нет такого поля", "\"before\":\"1\",\"after\":\"2\"")) +
             kEndOfOne},
        {"a word for a number field",
         kHead + ChangeLine(line_of(number_field, "\"before\":\"1\",\"after\":\"12x\"")) +
             kEndOfOne},
        {"a field shown as bytes without its bytes",
         kHead + ChangeLine(line_of(bytes_field, "\"before\":\"1\",\"after\":\"2\"")) + kEndOfOne},
        {"a line change without its values",
         kHead + ChangeLine(line_of(number_field, "\"x\":1")) + kEndOfOne},
        {"a member missing",
         kHead + "{\"object\":\"changed\",\"name\":\"Объект\",\"category\":0}\n" + kEndOfOne},
        {"an unknown member", kHead + ChangeLine("\"colour\":1") + kEndOfOne},
        {"a change of no known kind",
         kHead + "{\"object\":\"moved\",\"name\":\"Объект\",\"place\":0,\"category\":0}\n" +
             kEndOfOne},
        {"a name too long", kHead + "{\"object\":\"changed\",\"name\":\"" +
                                QByteArray("Ж").repeated(40) + "\",\"place\":0,\"category\":0}\n" +
                                kEndOfOne},
        {"bytes that are not hex",
         kHead +
             "{\"object\":\"added\",\"name\":\"Объект\",\"place\":0,\"category\":0,\"record\":0,"
             "\"bytes\":\"zz\"}\n" +
             kEndOfOne},
        {"an end line of another count", kHead + good_change + "{\"end\":true,\"changes\":2}\n"},
        {"a line after the end line", kHead + good_change + kEndOfOne + good_change},
    };
    PatchDialog* dialog = OpenDialog(form);
    QVERIFY(dialog != nullptr);
    for (const auto& c : kCases) {
      f.Write(QStringLiteral("bad.jsonl"), c.text);
      const QString path = f.Path(QStringLiteral("bad.jsonl"));
      Patch patch;
      const Status status = ReadAsTheWindowDoes(path, fields, &patch);
      CheckCoreFailure(status, c.label);
      dialog->Load(path);
      QVERIFY2(dialog->ChangesText->toPlainText().contains(CoreText(status)), c.label);
      QVERIFY2(!dialog->ApplyButton->isEnabled(), c.label);
    }
    QVERIFY(!form.Session.Dirty());
  }

  // A patch made in memory with a value the window cannot store is refused
  // when it is planned, in Russian.
  void values_a_patch_cannot_store_read_in_russian() {
    EditorFixture f(60);
    Click(f.form->LoadButton);
    const TGXFieldList& fields = f.Db().FieldList;
    const struct {
      const char* label;
      ValueForm form;
      const char* value;
    } kCases[] = {
        {"a word for a number field", ValueForm::kInt, "12x"},
        {"a field shown as bytes without its bytes", ValueForm::kBytes, "1"},
    };
    for (const auto& c : kCases) {
      std::uint32_t id = 0;
      QVERIFY2(!FieldOfForm(fields, c.form, &id).isEmpty(), c.label);
      PatchChange change;
      change.What = PatchChange::Kind::kAdded;
      const std::string name = Cp1251("Новый объект");
      std::copy(name.begin(), name.end(), change.Name.begin());
      change.Record = 0;
      change.Content.Fields.push_back({id, {c.value, std::nullopt}});
      Patch patch;
      patch.Changes.push_back(change);
      PatchOutcome outcome;
      CheckCoreFailure(PlanPatches(f.Db(), {patch}, PreferSide::kNone, &outcome), c.label);
    }
  }

  // A patch made from another data base, planned against the window's,
  // which changed one of its values too and lacks an object a second patch
  // changes: every record, change and side of a conflict reads in Russian,
  // and the dialog shows them so.
  void what_a_patch_does_reads_in_russian() {
    EditorFixture f(60);
    EditorForm& form = *f.form;
    Click(form.LoadButton);
    const std::string other_path = f.Path(QStringLiteral("other")).toStdString();
    std::filesystem::create_directory(other_path);
    for (const std::string& name : DataBaseFileNames()) {
      std::filesystem::copy_file(f.Path(QString::fromStdString(name)).toStdString(),
                                 other_path + "/" + name);
    }
    std::filesystem::copy_file(f.Path(QStringLiteral("db.tab")).toStdString(),
                               other_path + "/db.tab");
    const TGXFieldList& fields = f.Db().FieldList;
    std::uint32_t number_id = 0;
    const QByteArray number_field = FieldOfForm(fields, ValueForm::kInt, &number_id);
    QVERIFY(!number_field.isEmpty());

    // The other data base: a value changed, a line added and one removed,
    // game texts, a rename, an object removed and one added.
    PosixFileSystem other_fs(other_path);
    EditingSession other(other_fs);
    SessionChange change;
    QVERIFY(other.Load(LoadMode::kEdit, &change).ok());
    std::uint32_t changed = kNoRecord;
    ObjectDraft draft;
    for (std::uint32_t record = 0; record < other.Db().Recs.size(); ++record) {
      QVERIFY(other.Show(record, &draft).ok());
      if (LineOfField(draft, number_id) < draft.Lines.size() && draft.Lines.size() > 2 &&
          draft.TextRecord != kNoRecord) {
        changed = record;
        break;
      }
    }
    QVERIFY(changed != kNoRecord);
    const std::size_t number_line = LineOfField(draft, number_id);
    QVERIFY(SetLineValue(draft, fields, number_line, "424242").ok());
    // The last line of its field goes, so that the lines kept keep their
    // places among their fields' lines.
    const std::size_t last = draft.Lines.size() - 1;
    QVERIFY(RemoveFieldLine(draft, number_line == last ? last - 1 : last).ok());
    QVERIFY(InsertFieldLine(draft, fields, draft.Lines.size(), number_id, "17").ok());
    draft.GameName = Cp1251("Новое имя");
    QVERIFY(other.Write(draft, &change).ok());
    const std::uint32_t renamed = changed == 1 ? 2 : 1;
    QVERIFY(other.Rename(renamed, Cp1251("Пушка новая"), &change).ok());
    QVERIFY(other.Copy(renamed, Cp1251("Копия"), std::nullopt, &change).ok());
    QVERIFY(other.Delete(changed == 3 ? 4 : 3, &change).ok());
    const Patch patch = MakePatch(f.Db(), other.Db(), CompareDataBases(f.Db(), other.Db()));
    std::unique_ptr<OutputSink> sink;
    std::ostringstream unused;
    QVERIFY(OpenOutput(f.posix, {OutputTarget::Kind::kPlainFile, "mod.jsonl"}, unused, &sink).ok());
    QVERIFY(WritePatch(patch, fields, *sink).ok());
    QVERIFY(sink->Finish().ok());

    // Here the same value changed otherwise.
    QVERIFY(form.Session.Show(changed, &draft).ok());
    QVERIFY(SetLineValue(draft, fields, LineOfField(draft, number_id), "7").ok());
    QVERIFY(form.Session.Write(draft, &change).ok());
    // And a patch changes an object that is not here.
    f.Write(QStringLiteral("missing.jsonl"),
            kHead +
                ChangeLine("\"lines\":[{\"line\":\"" + number_field +
                           "\",\"place\":0,\"before\":\"1\",\"after\":\"2\"}]") +
                kEndOfOne);
    Patch missing;
    QVERIFY(ReadAsTheWindowDoes(f.Path(QStringLiteral("missing.jsonl")), fields, &missing).ok());

    PatchOutcome outcome;
    QVERIFY(PlanPatches(f.Db(), {patch, missing}, PreferSide::kPatch, &outcome).ok());
    QVERIFY(outcome.Effects.size() >= 6);
    QVERIFY(outcome.Conflicts.size() >= 2);
    for (const PatchEffect& effect : outcome.Effects) {
      CheckCoreReport(effect.Record, "the record of a change");
      CheckCoreReport(effect.What, "a change");
    }
    for (const PatchConflict& conflict : outcome.Conflicts) {
      CheckCoreReport(conflict.Record, "the record of a conflict");
      CheckCoreReport(conflict.Field, "what conflicts");
      CheckCoreReport(conflict.PatchBefore, "the patch's before");
      CheckCoreReport(conflict.PatchAfter, "the patch's after");
      CheckCoreReport(conflict.Ours, "this data base's");
    }

    // The dialog's text: the changes and the conflict as CoreText gives them.
    PatchDialog* dialog = OpenDialog(form);
    QVERIFY(dialog != nullptr);
    dialog->Load(f.Path(QStringLiteral("mod.jsonl")));
    const QString shown = dialog->ChangesText->toPlainText();
    QVERIFY2(shown.contains(QStringLiteral("Конфликт: объект \"")), qPrintable(shown));
    QVERIFY2(shown.contains(QStringLiteral(" -> 424242")), qPrintable(shown));
    QVERIFY2(shown.contains(QStringLiteral("\tпереименован в \"Пушка новая\"")), qPrintable(shown));
    QVERIFY2(shown.contains(QStringLiteral("\tудалён\n")), qPrintable(shown));
    QVERIFY2(shown.contains(QStringLiteral("\tдобавлен\n")), qPrintable(shown));
    QVERIFY2(shown.contains(QStringLiteral("игровое имя: ")), qPrintable(shown));
    QVERIFY2(shown.contains(QStringLiteral("\t+ ") + QString::fromUtf8(number_field) +
                            QStringLiteral(": 17\n")),
             qPrintable(shown));
    QVERIFY2(shown.contains(QStringLiteral("\t- ")), qPrintable(shown));
    QVERIFY2(!shown.contains(QStringLiteral("object \"")), qPrintable(shown));
    QVERIFY2(!shown.contains(QStringLiteral("renamed")), qPrintable(shown));
  }
};

}  // namespace dbe::testing

QTEST_MAIN(dbe::testing::CoreMessagesPatchesTest)
#include "core_messages_patches_test.moc"
