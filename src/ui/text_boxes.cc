/*
 * Tells an edited box from an untouched one by comparing its text with a copy kept in the box's
 * own dynamic properties. GiveText sets both, so it must come before the other calls: a box never
 * given a text counts as edited once it holds any.
 */
#include "ui/text_boxes.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QVariant>

#include "ui/cp1251_text.h"

namespace dbe {
namespace {

// The property names under which a box keeps the text it was given.
const char kGivenText[] = "dbeGivenText";
const char kGivenSource[] = "dbeGivenSource";

}  // namespace

void GiveText(QLineEdit& edit, const QString& text) {
  edit.setText(text);
  // Read back from the box, as QLineEdit may cut the text to its maximum length, which would
  // otherwise pass for an edit.
  edit.setProperty(kGivenText, edit.text());
}

void GiveText(QPlainTextEdit& memo, const QString& text) {
  memo.setPlainText(text);
  memo.setProperty(kGivenText, memo.document()->toRawText());
  // Raw text parts paragraphs with U+2029, not "\n", so RefreshText needs the source itself to
  // compare.
  memo.setProperty(kGivenSource, text);
}

bool Edited(const QLineEdit& edit) { return edit.text() != edit.property(kGivenText).toString(); }

bool Edited(const QPlainTextEdit& memo) {
  return memo.document()->toRawText() != memo.property(kGivenText).toString();
}

void RefreshText(QLineEdit& edit, const QString& text) {
  // Typed text equal to `text` is given again, so that it no longer counts as an edit.
  if (edit.text() != text || Edited(edit)) GiveText(edit, text);
}

void RefreshText(QPlainTextEdit& memo, const QString& text) {
  if (memo.property(kGivenSource).toString() != text || Edited(memo)) GiveText(memo, text);
}

std::optional<std::string> EditedBytes(const QLineEdit& edit, const std::string& original) {
  if (!Edited(edit)) return original;
  return ToCp1251(edit.text());
}

std::optional<std::string> EditedBytes(const QPlainTextEdit& memo, const std::string& original) {
  if (!Edited(memo)) return original;
  // Editing one word does not change every line end.
  const QString line_break =
      original.find("\r\n") != std::string::npos ? QStringLiteral("\r\n") : QStringLiteral("\n");
  // Unlike toPlainText, this keeps no-break spaces.
  QString text = memo.document()->toRawText();
  text.replace(QChar::ParagraphSeparator, line_break);
  text.replace(QChar::LineSeparator, line_break);
  return ToCp1251(text);
}

QString MemoText(const std::string& bytes) {
  QString text = FromCp1251(bytes);
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  return text;
}

}  // namespace dbe
