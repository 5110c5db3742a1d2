// Checks of the core's messages as the window shows them: a failure the core
// really gives is a sentence of its catalogue, every part of which the
// Russian window shows in Russian and the English one in English. Names, file
// names and numbers come in as the data base and the user have them, so the
// checks look at the sentences with their values left out.
#pragma once

#include <QRegularExpression>
#include <QString>
#include <QTest>
#include <string>
#include <vector>

#include "platform/message.h"
#include "platform/status.h"
#include "ui/core_text.h"

namespace dbe::testing {

inline const QRegularExpression& CyrillicLetter() {
  static const QRegularExpression letter(QStringLiteral("[\\x{0400}-\\x{04FF}]"));
  return letter;
}

// Latin letters a Russian sentence may hold: the code page's name, file
// names (db.dat, Backup.ini, a *.stb), and the {parts} it is filled with.
inline QString WithoutAllowedLatin(QString text) {
  text.remove(QStringLiteral("Windows-1251"));
  text.remove(QRegularExpression(QStringLiteral("\\{[a-z_]+\\}")));
  text.remove(QRegularExpression(QStringLiteral("[\\w*]+\\.(dat|ind|tab|ini|stb|json|csv)\\b"),
                                 QRegularExpression::CaseInsensitiveOption));
  return text;
}

inline bool HasLatinLetter(const QString& text) {
  return text.contains(QRegularExpression(QStringLiteral("[A-Za-z]")));
}

// The message with every value part empty: what the catalogue's sentences
// say themselves. A plain text (of no catalogue) stays as it is.
inline Message WithoutValues(const Message& message) {
  if (message.Sentence() == nullptr) return message;
  std::vector<MessagePart> parts;
  for (const MessagePart& part : message.Parts()) {
    if (part.Inner() != nullptr) {
      parts.emplace_back(part.Name(), WithoutValues(*part.Inner()));
    } else {
      parts.emplace_back(part.Name(), std::string());
    }
  }
  return Message(MessageTemplate{message.Sentence()}, std::move(parts));
}

// Whether every sentence of the message, its parts' included, is of the
// catalogue.
inline bool AllOfCatalogue(const Message& message) {
  if (message.Sentence() == nullptr) return false;
  for (const MessagePart& part : message.Parts()) {
    if (part.Inner() != nullptr && !AllOfCatalogue(*part.Inner())) return false;
  }
  return true;
}

// For a test program that has loaded the Russian window (LoadWindowLanguage):
// `failure` failed, with a message of the catalogue that reads in Russian
// (no Latin letter but in names, file names and "Windows-1251") and in
// English (no Cyrillic letter but in names).
inline void CheckCoreFailure(const Status& failure, const char* label) {
  QVERIFY2(!failure.ok(), label);
  const QString english = QString::fromStdString(failure.message());
  const QString russian = CoreText(failure);
  const QString where = QStringLiteral("%1: %2 / %3").arg(label, english, russian);
  QVERIFY2(AllOfCatalogue(failure.what()), qPrintable(where));
  const QString bare_russian = CoreText(WithoutValues(failure.what()));
  const QString bare_english = QString::fromStdString(WithoutValues(failure.what()).English());
  QVERIFY2(!HasLatinLetter(WithoutAllowedLatin(bare_russian)), qPrintable(where));
  QVERIFY2(!bare_english.contains(CyrillicLetter()), qPrintable(where));
  QVERIFY2(russian != english || !HasLatinLetter(WithoutAllowedLatin(bare_english)),
           qPrintable(where));
}

}  // namespace dbe::testing
