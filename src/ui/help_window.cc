/*
 * Builds the help as one HTML string from translated texts and shows it in a read-only browser.
 * Text() puts the sections together through three small helpers, which add the markup and escape
 * whatever they are given. The constructor calls it once, so the window keeps the language that
 * was loaded when it was made. Keys and menu names are written out here as plain text and have to
 * be changed by hand together with the commands they describe.
 */
#include "ui/help_window.h"

#include <QDialogButtonBox>
#include <QPushButton>
#include <QTextBrowser>
#include <QVBoxLayout>
#include <utility>
#include <vector>

#include "ui/window_text.h"

namespace dbe {
namespace {

// One row of a table of keys: the keys (the same in every language) and what they do.
using KeyRow = std::pair<QString, QString>;

// Rows appear in the order given. Both cells are escaped, so a translation that contains < or &
// shows as typed instead of breaking the table.
QString KeyTable(const std::vector<KeyRow>& rows) {
  QString html = QStringLiteral("<table cellspacing=\"0\" cellpadding=\"2\">");
  for (const KeyRow& row : rows) {
    // Both texts go into one arg() call, which fills the two places in a single pass; with chained
    // calls a "%2" inside the first text would be replaced as well.
    html += QStringLiteral("<tr><td><b>%1</b></td><td>%2</td></tr>")
                .arg(row.first.toHtmlEscaped(), row.second.toHtmlEscaped());
  }
  return html + QStringLiteral("</table>");
}

QString Heading(const QString& text) {
  return QStringLiteral("<h3>%1</h3>").arg(text.toHtmlEscaped());
}

// As the whole text is escaped, a caller cannot pass tags for bold type or line breaks; a new
// paragraph needs another call.
QString Paragraph(const QString& text) {
  return QStringLiteral("<p>%1</p>").arg(text.toHtmlEscaped());
}

}  // namespace

// Needs no widget, but the translators must be installed before the call, since each tr() is
// resolved while the string is being built.
QString HelpWindow::Text() {
  QString html;
  html += Heading(WindowText::tr("Части окна"));
  html += Paragraph(WindowText::tr(
      "Слева — список объектов: его сужают категория под ним и поиск по имени внизу. "
      "Посередине — поля показанного объекта, под ними строка правки значения и кнопки "
      "«Загрузить БД», «Запись в БД», «Сохранить» и кнопки откатов. Справа — игровое имя "
      "и игровое описание объекта."));
  html += Paragraph(WindowText::tr(
      "«Загрузить БД» читает файлы данных из папки игры. «Запись в БД» записывает изменения "
      "показанного объекта в загруженную БД, «Сохранить» сохраняет записанное в файлы. Окно "
      "спрашивает, прежде чем пропадёт хоть одно изменение."));

  html += Heading(WindowText::tr("Клавиши"));
  // Key names stay outside tr() and only the descriptions are translated. A key that acts
  // differently by place, such as Enter or Insert, has one row that names each place, rather than
  // several rows.
  html += KeyTable({
      {QStringLiteral("Enter"),
       WindowText::tr("на объекте — показать его поля; на строке поля — начать правку значения; "
                      "в строке правки — поставить значение в строку поля; в поиске — искать")},
      {QStringLiteral("Escape"), WindowText::tr("в строке правки — отменить правку")},
      {QStringLiteral("Ctrl+S"), WindowText::tr("сохранить записанные объекты в файлы")},
      {QStringLiteral("Ctrl+F"), WindowText::tr("перейти к поиску по имени")},
      {QStringLiteral("Ctrl+Shift+F"), WindowText::tr("найти объекты по значению поля")},
      {QStringLiteral("Ctrl+Z"), WindowText::tr("отменить последнее изменение БД")},
      {QStringLiteral("Ctrl+Y, Ctrl+Shift+Z"), WindowText::tr("повторить отменённое изменение")},
      {QStringLiteral("Ctrl+T"), WindowText::tr("таблица показанных объектов")},
      {QStringLiteral("Insert"),
       WindowText::tr("в списке объектов — добавить объект; в полях — добавить строку")},
      {QStringLiteral("Delete"),
       WindowText::tr("в списке объектов — удалить объект; в полях — удалить строку")},
      {QStringLiteral("F2"), WindowText::tr("в списке объектов — переименовать объект")},
      {QStringLiteral("F1"), WindowText::tr("эта справка")},
  });

  html += Heading(WindowText::tr("Контекстные меню"));
  // The command names are quoted inside the sentence, so a translation has to use the same words
  // as the translated menus or the reader will not find them.
  html += Paragraph(WindowText::tr(
      "Правая кнопка мыши или клавиша меню открывает команды. В списке объектов: "
      "«Копировать…», «Добавить…», «Переименовать…», «Удалить», «Найти по значению…», "
      "«Таблица…», «Применить патч…». В полях объекта: «Добавить строку…», «Удалить строку»."));

  html += Heading(WindowText::tr("Таблица"));
  // The table window has its own list because some keys mean something else there: Enter edits a
  // cell instead of showing an object's fields. The last row's key text is translated, unlike the
  // others, because it contains ordinary words.
  html += KeyTable({
      {QStringLiteral("Enter, F2"), WindowText::tr("править ячейку")},
      {QStringLiteral("Ctrl+Enter"), WindowText::tr("поставить значение во все выбранные ячейки")},
      {QStringLiteral("Ctrl+C, Ctrl+V"),
       WindowText::tr("копировать и вставить ячейки (текст с табуляциями)")},
      {QStringLiteral("Ctrl+Z, Ctrl+Y"), WindowText::tr("отменить и повторить изменение")},
      {QStringLiteral("Ctrl+S"), WindowText::tr("сохранить")},
      {WindowText::tr("Пробел, Enter на заголовке"), WindowText::tr("сортировать по столбцу")},
  });

  html += Heading(WindowText::tr("Откаты"));
  // The file and folder names are part of the translated text and must be carried over unchanged.
  html += Paragraph(WindowText::tr(
      "Откат — сжатая копия файлов данных db.dat, db.ind, quest.dat и quest.ind. Откаты "
      "лежат в папке Backup папки игры; файл Backup.ini в папке игры называет последний "
      "сделанный откат. «Создать откат» делает новый, «Вернуть откат» возвращает тот, что "
      "назван в Backup.ini, «Вернуть ...» — выбранный в папке Backup. Когда Backup.ini ещё "
      "нет, откат делается сам при запуске."));
  return html;
}

HelpWindow::HelpWindow(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("HelpWindow"));
  setWindowTitle(WindowText::tr("Справка"));
  Browser = new QTextBrowser(this);
  Browser->setAccessibleName(WindowText::tr("Справка"));
  Browser->setHtml(Text());
  auto* buttons = new QDialogButtonBox(this);
  // Closing goes through reject(), the same path Escape takes in a QDialog. It hides the window
  // without deleting it; the parent passed to the constructor owns it.
  QPushButton* close = buttons->addButton(WindowText::tr("Закрыть"), QDialogButtonBox::RejectRole);
  connect(close, &QPushButton::clicked, this, &QDialog::reject);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(Browser);
  layout->addWidget(buttons);
  // Only the starting size; the layout lets the browser grow and shrink with the window, and
  // longer text scrolls.
  resize(560, 520);
}

}  // namespace dbe
