// The text boxes of the window and the bytes they stand for. A box is given
// its text by the window and remembers it, so that whether it was edited is
// told by its text alone (typing, a paste, an assistive tool), and an
// unedited box gives back the very bytes it was given.
#pragma once

#include <QString>
#include <optional>
#include <string>

class QLineEdit;
class QPlainTextEdit;

namespace dbe {

void GiveText(QLineEdit& edit, const QString& text);
void GiveText(QPlainTextEdit& memo, const QString& text);
// The same, but a box that shows the text already, unedited, is left
// alone: giving a box its text lays it out and redraws it anew.
void RefreshText(QLineEdit& edit, const QString& text);
void RefreshText(QPlainTextEdit& memo, const QString& text);

// Its text is other than the one it was given.
bool Edited(const QLineEdit& edit);
bool Edited(const QPlainTextEdit& memo);

// The bytes a box stands for: `original` while it is unedited, else its
// text in Windows-1251 (nothing when the code page cannot hold it). The
// memo's line breaks go back to those of the original.
std::optional<std::string> EditedBytes(const QLineEdit& edit, const std::string& original);
std::optional<std::string> EditedBytes(const QPlainTextEdit& memo, const std::string& original);

// A description as the memo shows it: one paragraph per line.
QString MemoText(const std::string& bytes);

}  // namespace dbe
