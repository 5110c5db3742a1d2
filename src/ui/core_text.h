// The core's messages in the window's language. The core words them in
// English from its catalogue; the chosen language's translation of each
// template is filled with the same parts. A message any template of which
// has no translation is shown in English, whole.
#pragma once

#include <QString>

#include "platform/message.h"
#include "platform/status.h"

class QTranslator;

namespace dbe {

QString CoreText(const Message& message);
inline QString CoreText(const Status& status) { return CoreText(status.what()); }

// The translation of the core's catalogue that CoreText uses, or null for
// English. Set once by LoadWindowLanguage; the application owns it.
void UseCoreTranslation(const QTranslator* translator);

}  // namespace dbe
