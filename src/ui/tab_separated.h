// Cells as a spreadsheet puts them on the clipboard: lines are rows, tabs
// part the cells, and a cell holding a tab, a line break or a quote is
// quoted ("a ""b"""), its quotes doubled.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace dbe {

QString JoinTabSeparated(const QList<QStringList>& rows);

// The rows of the text. Line ends may be "\r\n" or "\n"; the line end after
// the last row is no row of its own. An empty text has no rows.
QList<QStringList> SplitTabSeparated(const QString& text);

}  // namespace dbe
