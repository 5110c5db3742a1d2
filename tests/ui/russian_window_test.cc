// The window with no choice of language: exactly the Russian texts it was
// written with, Qt's own buttons in Russian too, no English text anywhere,
// and the help where people look (tooltips, F1).
#include <QApplication>
#include <QDialogButtonBox>
#include <QInputDialog>
#include <QListView>
#include <QMessageBox>
#include <QPushButton>
#include <QSet>
#include <QTest>

#include "catalogue/category_table.h"
#include "editor_fixture.h"
#include "ui/cp1251_text.h"
#include "ui/language.h"
#include "ui/main_window.h"
#include "window_texts.h"

namespace dbe::testing {

// One editor, with its windows opened, is built in initTestCase and shared by the slots, which
// QtTest runs in the order they are declared. The first slots hold captions and menu texts against
// fixed Russian strings, the category table and the committed catalogue; the later ones look at
// buttons Qt itself makes, at tooltips and at the help window. A slot that changes the shared form
// changes what the slots after it see.
class RussianWindowTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    // Loaded before the fixture, so that the windows are built with the language already in place.
    // A failure here makes QtTest skip the test slots.
    QVERIFY(LoadWindowLanguage(WindowLanguages().first()));
    QCOMPARE(WindowLanguages().first(), QStringLiteral("ru"));
    fixture_ = std::make_unique<EditorFixture>(80, 3);
    OpenEveryWindow(*fixture_);
  }
  // Runs even when initTestCase failed; resetting an empty pointer does nothing.
  void cleanupTestCase() { fixture_.reset(); }

  void captions_are_the_windows_own() {
    const EditorForm& f = *fixture_->form;
    QCOMPARE(f.MainWindow->windowTitle(), QStringLiteral("Редактор для \"Кварнидов\""));
    const QList<std::pair<QAbstractButton*, QString>> buttons = {
        {f.SearchButton, "Поиск"},
        {f.LoadButton, "Загрузить БД"},
        {f.WriteButton, "Запись в БД"},
        {f.SaveButton, "Сохранить"},
        {f.CreateRollbackButton, "Создать откат"},
        {f.RestoreLastButton, "Вернуть откат"},
        {f.RestoreChosenButton, "Вернуть ..."},
        {f.DataRadio, "Данные"},
        {f.TextsRadio, "Текста"},
    };
    for (const auto& [button, caption] : buttons) QCOMPARE(button->text(), caption);
    // An item's index in the box is its row in the category table, so a reordered box fails too.
    // The table's captions are converted from CP1251 before comparing.
    for (std::size_t row = 0; row < CategoryTable.size(); ++row) {
      QCOMPARE(f.CategoryCombo->itemText(static_cast<int>(row)),
               FromCp1251(CategoryTable[row].Caption));
    }
    QStringList menu;
    for (QAction* action : f.EntryList->actions()) menu << action->text();
    // The whole list is compared: a command added, dropped or moved fails here. The ending is the
    // single character "…", not three dots.
    QCOMPARE(menu, QStringList({"Копировать…", "Добавить…", "Переименовать…", "Удалить",
                                "Найти по значению…", "Таблица…", "Применить патч…"}));
    QStringList line_menu;
    for (QAction* action : f.FieldLines->actions()) line_menu << action->text();
    QCOMPARE(line_menu, QStringList({"Добавить строку…", "Удалить строку"}));
    // The load that gave this message ran during initTestCase. With no message, value(0) gives an
    // empty string and the comparison fails without reading past the list.
    QCOMPARE(fixture_->prompts.messages.value(0), QStringLiteral("Данные загружены"));
    QCOMPARE(OpenWindow<TableWindow>(*fixture_)->windowTitle(), QStringLiteral("Таблица — Все"));
  }

  // Not one text of any window is one of the English translations.
  void no_english_text() {
    QSet<QString> english;
    for (const CatalogueEntry& entry : ReadCatalogue(CommittedCatalogue())) {
      // An entry whose translation equals its source is left out, since finding that text in a
      // window would not show that it is English.
      if (entry.Translation != entry.Source) english << entry.Translation;
    }
    // A catalogue read as empty would let the loop below pass with nothing checked; the floor on
    // the window texts guards the other side.
    QVERIFY(english.size() > 100);
    const QStringList texts = WindowTexts(fixture_->form->MainWindow.get());
    QVERIFY(texts.size() > 60);
    for (const QString& text : texts) {
      // The set matches whole texts only; the next check also finds "Load DB" inside a longer one.
      QVERIFY2(!english.contains(text), qPrintable(text));
      QVERIFY2(!text.contains(QLatin1String("Load DB")), qPrintable(text));
    }
  }

  // Qt's own dialogs speak the window's language.
  void qt_buttons_are_russian() {
    QDialogButtonBox box(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    QCOMPARE(box.button(QDialogButtonBox::Cancel)->text(), QStringLiteral("Отмена"));
    QInputDialog input;
    // QInputDialog creates its buttons only when it is shown; before that findChildren would find
    // none.
    input.show();
    QStringList captions;
    for (QPushButton* button : input.findChildren<QPushButton*>()) captions << button->text();
    QVERIFY2(captions.contains(QStringLiteral("Отмена")), qPrintable(captions.join('|')));
    QVERIFY2(!captions.contains(QStringLiteral("Cancel")), qPrintable(captions.join('|')));
  }

  // Every control a person can reach says what it does, and its keys where it has any.
  void every_control_has_a_tooltip() {
    const EditorForm& f = *fixture_->form;
    const QList<QWidget*> controls = {
        f.EntryList,         f.SearchEdit,          f.SearchButton, f.CategoryCombo,
        f.FieldLines,        f.FieldEdit,           f.NameEdit,     f.DescriptionMemo,
        f.LoadButton,        f.WriteButton,         f.SaveButton,   f.CreateRollbackButton,
        f.RestoreLastButton, f.RestoreChosenButton, f.ModeGroup};
    for (QWidget* control : controls) {
      QVERIFY2(!control->toolTip().isEmpty(), qPrintable(control->objectName()));
    }
    QVERIFY(f.SaveButton->toolTip().contains("Ctrl+S"));
    QVERIFY(f.SearchEdit->toolTip().contains("Ctrl+F"));
    QVERIFY(f.WriteButton->toolTip().contains("Ctrl+Z"));
    for (const char* keys : {"Insert", "F2", "Delete", "Ctrl+Shift+F", "Ctrl+T", "F1"}) {
      QVERIFY2(f.EntryList->toolTip().contains(keys), keys);
    }
    // Over the rows too, where the list's items take the pointer's events.
    QCOMPARE(f.EntryList->viewport()->toolTip(), f.EntryList->toolTip());
    auto* search = OpenWindow<ValueSearchDialog>(*fixture_);
    // QVERIFY leaves the slot when it fails, so the fields below are not read through a null
    // pointer.
    QVERIFY(search != nullptr);
    for (QWidget* control :
         QList<QWidget*>{search->FieldCombo, search->OperatorCombo, search->ValueEdit,
                         search->FindButton, search->ClearButton}) {
      QVERIFY(!control->toolTip().isEmpty());
    }
  }

  // F1 shows every key and every command of the context menus, and where the
  // rollbacks are.
  void help_names_every_shortcut() {
    auto* help = OpenWindow<HelpWindow>(*fixture_);
    QVERIFY(help != nullptr);
    QVERIFY(help->isVisible());
    // Plain text is searched, so markup around a key or inside it cannot hide it.
    const QString text = help->Browser->toPlainText();
    for (const char* keys :
         {"Enter", "Escape", "Ctrl+S", "Ctrl+F", "Ctrl+Shift+F", "Ctrl+Z", "Ctrl+Y", "Ctrl+T",
          "Insert", "Delete", "F2", "F1", "Backup", "Backup.ini", "Добавить строку…",
          "Удалить строку", "Применить патч…"}) {
      QVERIFY2(text.contains(QString::fromUtf8(keys)), keys);
    }
    // These captions come from the live menu, so a command added there must be named in the help
    // too.
    for (QAction* action : fixture_->form->EntryList->actions()) {
      QVERIFY2(text.contains(action->text()), qPrintable(action->text()));
    }
    // F1 again brings the same window back rather than another.
    QTest::keyClick(fixture_->form->MainWindow.get(), Qt::Key_F1);
    // findChildren counts hidden windows as well, so a second one could not go unnoticed.
    QCOMPARE(fixture_->form->MainWindow->findChildren<HelpWindow*>().size(), 1);
  }

 private:
  std::unique_ptr<EditorFixture> fixture_;
};

}  // namespace dbe::testing

QTEST_MAIN(dbe::testing::RussianWindowTest)
#include "russian_window_test.moc"
