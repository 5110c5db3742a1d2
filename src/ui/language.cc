#include "ui/language.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

#include "ui/core_text.h"

namespace dbe {

QStringList WindowLanguages() { return {QStringLiteral("ru"), QStringLiteral("en")}; }

bool LoadWindowLanguage(const QString& language) {
  if (!WindowLanguages().contains(language)) return false;
  QCoreApplication* app = QCoreApplication::instance();
  if (language != WindowLanguages().first()) {
    auto* own = new QTranslator(app);
    if (!own->load(QStringLiteral(":/i18n/dbeditor_%1.qm").arg(language))) {
      delete own;
      return false;
    }
    QCoreApplication::installTranslator(own);
  }
  // The core speaks English; any other language translates its catalogue.
  if (language != QStringLiteral("en")) {
    auto* core = new QTranslator(app);
    if (!core->load(QStringLiteral(":/i18n/core_messages_%1.qm").arg(language))) {
      delete core;
      return false;
    }
    UseCoreTranslation(core);
  }
  // Qt's texts are English unless translated; a system without Qt's
  // catalogue still gets a working window.
  auto* qt = new QTranslator(app);
  if (qt->load(QStringLiteral("qtbase_%1").arg(language),
               QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    QCoreApplication::installTranslator(qt);
  } else {
    delete qt;
  }
  return true;
}

}  // namespace dbe
