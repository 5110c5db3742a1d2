// The window in English: the catalogue in the repository holds every text
// the window's code marks, each translated soundly, the compiled catalogue
// gives each of them, and the window then shows no Russian text of its own.
#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QListView>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>

#include "catalogue/category_table.h"
#include "editor_fixture.h"
#include "ui/cp1251_text.h"
#include "ui/entry_list_model.h"
#include "ui/language.h"
#include "ui/main_window.h"
#include "ui/window_text.h"
#include "window_texts.h"

namespace dbe::testing {
namespace {

const QRegularExpression kCyrillic(QStringLiteral("[\\x{0400}-\\x{04FF}]"));

QStringList Sources(const QList<CatalogueEntry>& entries) {
  QStringList sources;
  for (const CatalogueEntry& entry : entries) sources << entry.Context + "|" + entry.Source;
  std::sort(sources.begin(), sources.end());
  return sources;
}

}  // namespace

class EnglishWindowTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    QVERIFY(LoadWindowLanguage(QStringLiteral("en")));
    fixture_ = std::make_unique<EditorFixture>(80, 3);
    OpenEveryWindow(*fixture_);
  }
  void cleanupTestCase() { fixture_.reset(); }

  // The translation tools, run over the window's code now, find no text the
  // committed catalogue lacks or holds beyond it, and leave nothing untranslated.
  void catalogue_holds_every_text() {
    const QList<CatalogueEntry> committed = ReadCatalogue(CommittedCatalogue());
    QVERIFY(committed.size() > 100);
    QTemporaryDir scratch;
    QVERIFY(scratch.isValid());
    const QString ts = scratch.filePath("now.ts");
    QVERIFY(QFile::copy(CommittedCatalogue(), ts));
    QStringList arguments = {"-silent",    "-I",   DBE_SOURCE_DIR "/src", "-source-language", "ru",
                             "-locations", "none", "-no-obsolete"};
    const QDir ui(DBE_SOURCE_DIR "/src/ui");
    for (const QString& name : ui.entryList({"*.cc", "*.h"}, QDir::Files)) {
      arguments << ui.filePath(name);
    }
    arguments << "-ts" << ts;
    QProcess lupdate;
    lupdate.start(DBE_LUPDATE, arguments);
    QVERIFY(lupdate.waitForFinished(60000));
    QCOMPARE(lupdate.exitCode(), 0);
    const QList<CatalogueEntry> now = ReadCatalogue(ts);
    QCOMPARE(Sources(now), Sources(committed));
    for (const CatalogueEntry& entry : now) {
      QVERIFY2(entry.Context == QLatin1String("WindowText"), qPrintable(entry.Source));
      QVERIFY2(entry.Finished, qPrintable(entry.Source));
    }
  }

  // English all through, with the parts a text is filled with kept.
  void translations_are_sound() {
    for (const CatalogueEntry& entry : ReadCatalogue(CommittedCatalogue())) {
      QVERIFY2(entry.Finished, qPrintable(entry.Source));
      QVERIFY2(!entry.Translation.contains(kCyrillic), qPrintable(entry.Translation));
      QCOMPARE(FilledParts(entry.Translation, "%\\d"), FilledParts(entry.Source, "%\\d"));
      QCOMPARE(entry.Translation.startsWith('\n'), entry.Source.startsWith('\n'));
      QCOMPARE(entry.Translation.endsWith('\n'), entry.Source.endsWith('\n'));
      QCOMPARE(entry.Translation.endsWith(' '), entry.Source.endsWith(' '));
      QCOMPARE(entry.Translation.count('&'), entry.Source.count('&'));
    }
  }

  // The catalogue built into the program gives every one of them.
  void compiled_catalogue_translates_every_text() {
    for (const CatalogueEntry& entry : ReadCatalogue(CommittedCatalogue())) {
      QCOMPARE(WindowText::tr(entry.Source.toUtf8().constData()), entry.Translation);
    }
  }

  void captions_are_english() {
    const EditorForm& f = *fixture_->form;
    QCOMPARE(f.MainWindow->windowTitle(), QStringLiteral("Editor for \"Kvarnids\""));
    const QList<std::pair<QAbstractButton*, QString>> buttons = {
        {f.SearchButton, "Search"},
        {f.LoadButton, "Load DB"},
        {f.WriteButton, "Write to DB"},
        {f.SaveButton, "Save"},
        {f.CreateRollbackButton, "Make rollback"},
        {f.RestoreLastButton, "Restore rollback"},
        {f.RestoreChosenButton, "Restore ..."},
        {f.DataRadio, "Data"},
        {f.TextsRadio, "Texts"},
    };
    for (const auto& [button, caption] : buttons) QCOMPARE(button->text(), caption);
    QCOMPARE(f.ModeGroup->title(), QStringLiteral("Mode"));
    QCOMPARE(f.CategoryCombo->itemText(0), QStringLiteral("All"));
    QCOMPARE(f.CategoryCombo->itemText(1), QStringLiteral("Weapons"));
    for (std::size_t row = 0; row < CategoryTable.size(); ++row) {
      QVERIFY(!f.CategoryCombo->itemText(static_cast<int>(row)).contains(kCyrillic));
    }
    QStringList menu;
    for (QAction* action : f.EntryList->actions()) menu << action->text();
    QCOMPARE(menu, QStringList({"Copy…", "Add…", "Rename…", "Delete", "Find by value…", "Table…",
                                "Apply patch…"}));
    QStringList line_menu;
    for (QAction* action : f.FieldLines->actions()) line_menu << action->text();
    QCOMPARE(line_menu, QStringList({"Add line…", "Delete line"}));
    QCOMPARE(fixture_->prompts.messages.value(0), QStringLiteral("Data loaded"));
    QCOMPARE(OpenWindow<TableWindow>(*fixture_)->windowTitle(), QStringLiteral("Table — All"));
    QCOMPARE(OpenWindow<HelpWindow>(*fixture_)->windowTitle(), QStringLiteral("Help"));
    QDialogButtonBox box(QDialogButtonBox::Cancel);
    QCOMPARE(box.button(QDialogButtonBox::Cancel)->text(), QStringLiteral("Cancel"));
  }

  // No window shows a Russian text of its own (the data base's names and
  // fields stay as they are).
  void no_russian_text() {
    const QStringList texts = WindowTexts(fixture_->form->MainWindow.get());
    QVERIFY(texts.size() > 60);
    for (const QString& text : texts) QVERIFY2(!text.contains(kCyrillic), qPrintable(text));
  }

  // What the rollback buttons tell once they have worked is English too.
  void rollback_reports_are_english() {
    EditorFixture f(20, 4);
    Click(f.form->CreateRollbackButton);
    QCOMPARE(f.prompts.messages, QStringList{"Rollback made."});
    f.prompts.choices = {0};
    Click(f.form->RestoreLastButton);
    QCOMPARE(f.prompts.messages.size(), 2);
    QCOMPARE(f.prompts.messages[1],
             QStringLiteral("Data restored from the rollback Backup\\Backup1.stb\n"
                            "The former data are kept in the rollback Backup\\Backup2.stb"));
  }

  // A question the window asks is English as a whole.
  void questions_are_english() {
    EditorForm& f = *fixture_->form;
    f.EntryList->setFocus();
    f.EntryList->setCurrentIndex(f.Entries->index(0, 0));
    fixture_->prompts.questions.clear();
    for (QAction* action : f.EntryList->actions()) {
      if (action->shortcut() == QKeySequence(Qt::Key_F2)) action->trigger();
    }
    QCOMPARE(fixture_->prompts.questions.size(), 1);
    QVERIFY2(fixture_->prompts.questions[0].startsWith("New name of object \""),
             qPrintable(fixture_->prompts.questions[0]));
  }

 private:
  std::unique_ptr<EditorFixture> fixture_;
};

}  // namespace dbe::testing

QTEST_MAIN(dbe::testing::EnglishWindowTest)
#include "english_window_test.moc"
