// What the language tests read: the committed catalogue of English texts,
// and every text the window's own widgets show (captions, titles, tooltips,
// accessible names, menu commands), leaving out the data base's data.
#pragma once

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QList>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QTableView>
#include <QTest>
#include <QTextBrowser>
#include <QWidget>
#include <QXmlStreamReader>
#include <algorithm>

#include "editor_fixture.h"
#include "ui/editor_form.h"
#include "ui/help_window.h"
#include "ui/table_commands.h"
#include "ui/table_window.h"
#include "ui/value_search.h"

namespace dbe::testing {

struct CatalogueEntry {
  QString Context;
  QString Source;
  QString Translation;
  bool Finished = false;  // translated, and not marked unfinished, vanished or obsolete
};

inline QString CommittedCatalogue() {
  return QStringLiteral(DBE_SOURCE_DIR "/translations/dbeditor_en.ts");
}

// The distinct pieces of `text` that `pattern` matches, sorted: the parts a
// text is filled with (%1, {file}), which its translation must keep.
inline QStringList FilledParts(const QString& text, const QString& pattern) {
  QStringList found;
  for (const QRegularExpressionMatch& m : QRegularExpression(pattern).globalMatch(text)) {
    found << m.captured();
  }
  std::sort(found.begin(), found.end());
  found.removeDuplicates();
  return found;
}

// The entries of a Qt Linguist file; empty when it cannot be read.
inline QList<CatalogueEntry> ReadCatalogue(const QString& path) {
  QList<CatalogueEntry> entries;
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return entries;
  QXmlStreamReader xml(&file);
  QString context;
  CatalogueEntry entry;
  while (!xml.atEnd()) {
    xml.readNext();
    if (!xml.isStartElement()) continue;
    if (xml.name() == QLatin1String("name")) {
      context = xml.readElementText();
    } else if (xml.name() == QLatin1String("message")) {
      entry = CatalogueEntry{context, {}, {}, false};
    } else if (xml.name() == QLatin1String("source")) {
      entry.Source = xml.readElementText();
    } else if (xml.name() == QLatin1String("translation")) {
      const bool marked = !xml.attributes().value(QLatin1String("type")).isEmpty();
      entry.Translation = xml.readElementText();
      entry.Finished = !marked && !entry.Translation.isEmpty();
      entries << entry;
    }
  }
  if (xml.hasError()) entries.clear();
  return entries;
}

// The texts of one widget that the window wrote (not the data it shows).
inline void AddTextsOf(QWidget* widget, QStringList* texts) {
  *texts << widget->toolTip() << widget->accessibleName() << widget->accessibleDescription();
  if (widget->isWindow()) *texts << widget->windowTitle();
  if (auto* button = qobject_cast<QAbstractButton*>(widget)) *texts << button->text();
  if (auto* group = qobject_cast<QGroupBox*>(widget)) *texts << group->title();
  if (auto* label = qobject_cast<QLabel*>(widget)) *texts << label->text();
  if (auto* browser = qobject_cast<QTextBrowser*>(widget)) *texts << browser->toPlainText();
  // The value search's field names come from the data base's dictionary.
  auto* combo = qobject_cast<QComboBox*>(widget);
  if (combo != nullptr && combo->objectName() != QLatin1String("FieldCombo")) {
    for (int i = 0; i < combo->count(); ++i) *texts << combo->itemText(i);
  }
  // The table's own columns; the others are named by the dictionary.
  if (auto* table = qobject_cast<QTableView*>(widget)) {
    for (int column = 0; column < 4 && column < table->model()->columnCount(); ++column) {
      *texts << table->model()->headerData(column, Qt::Horizontal).toString();
    }
  }
  for (QAction* action : widget->actions()) *texts << action->text() << action->toolTip();
}

// Every text of the window `root` and of the widgets and windows it holds.
inline QStringList WindowTexts(QWidget* root) {
  QStringList texts;
  AddTextsOf(root, &texts);
  for (QWidget* child : root->findChildren<QWidget*>()) AddTextsOf(child, &texts);
  texts.removeAll(QString());
  texts.removeDuplicates();
  return texts;
}

// Loads the fixture's data base and opens every window the editor has: the
// table, the value search and the help, all held by the main window.
inline void OpenEveryWindow(EditorFixture& f) {
  Click(f.form->LoadButton);
  OpenTableClick(*f.form);
  for (QAction* action : f.form->EntryList->actions()) {
    if (action->shortcut() == QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F)) action->trigger();
  }
  QTest::keyClick(f.form->MainWindow.get(), Qt::Key_F1);
}

template <typename Window>
Window* OpenWindow(const EditorFixture& f) {
  return f.form->MainWindow->findChild<Window*>();
}

}  // namespace dbe::testing
