/*
 * Turns rows of cells into tab-separated text and back. Joining quotes just the cells that
 * splitting would otherwise misread. Both sides must agree that a quote is special only where a
 * cell starts.
 */
#include "ui/tab_separated.h"

namespace dbe {
namespace {

// A quote further in, as in a"b, can stay bare: the splitter takes it as text once the cell is not
// empty.
bool NeedsQuotes(const QString& cell) {
  return cell.contains(QLatin1Char('\t')) || cell.contains(QLatin1Char('\n')) ||
         cell.contains(QLatin1Char('\r')) || cell.startsWith(QLatin1Char('"'));
}

}  // namespace

QString JoinTabSeparated(const QList<QStringList>& rows) {
  QString text;
  for (const QStringList& row : rows) {
    for (qsizetype c = 0; c < row.size(); ++c) {
      if (c > 0) text += QLatin1Char('\t');
      QString cell = row[c];
      if (NeedsQuotes(cell)) {
        // Inner quotes are doubled before the outer pair goes on, so "a becomes """a".
        cell.replace(QStringLiteral("\""), QStringLiteral("\"\""));
        cell = QLatin1Char('"') + cell + QLatin1Char('"');
      }
      text += cell;
    }
    text += QLatin1Char('\n');
  }
  return text;
}

QList<QStringList> SplitTabSeparated(const QString& text) {
  QList<QStringList> rows;
  QStringList row;
  QString cell;
  bool in_cell = false;  // something of the current row was read
  qsizetype i = 0;
  const qsizetype n = text.size();
  while (i < n) {
    const QChar ch = text[i];
    if (ch == QLatin1Char('"') && cell.isEmpty()) {
      // A quoted cell runs to the quote that no second quote follows.
      qsizetype j = i + 1;
      QString quoted;
      bool closed = false;
      while (j < n) {
        if (text[j] == QLatin1Char('"')) {
          if (j + 1 < n && text[j + 1] == QLatin1Char('"')) {
            quoted += QLatin1Char('"');
            j += 2;
            continue;
          }
          closed = true;
          ++j;
          break;
        }
        quoted += text[j++];
      }
      if (closed) {
        cell = quoted;
        // Set here because a quoted empty cell adds no characters, yet still counts as a cell at
        // the end of the text.
        in_cell = true;
        i = j;
        continue;
      }
      // An unclosed quote is part of the text, as typed.
    }
    if (ch == QLatin1Char('\t')) {
      row << cell;
      cell.clear();
      in_cell = true;
    } else if (ch == QLatin1Char('\n') || ch == QLatin1Char('\r')) {
      // CR LF ends one row, not two.
      if (ch == QLatin1Char('\r') && i + 1 < n && text[i + 1] == QLatin1Char('\n')) ++i;
      row << cell;
      rows << row;
      row.clear();
      cell.clear();
      in_cell = false;
    } else {
      cell += ch;
      in_cell = true;
    }
    ++i;
  }
  // A last row without a line break is kept; a final line break adds no empty row.
  if (in_cell) {
    row << cell;
    rows << row;
  }
  return rows;
}

}  // namespace dbe
