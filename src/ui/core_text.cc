/*
 * Words a core message through the translator set last, or in English when none is set or a
 * template lacks a translation.
 */
#include "ui/core_text.h"

#include <QTranslator>

namespace dbe {
namespace {

// Not owned: it must outlive every CoreText call, or be set back to null first.
const QTranslator* core_translation = nullptr;

QString FromUtf8(const std::string& text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

void UseCoreTranslation(const QTranslator* translator) { core_translation = translator; }

QString CoreText(const Message& message) {
  if (core_translation != nullptr) {
    std::optional<std::string> translated =
        message.Translated([](const char* english) -> std::optional<std::string> {
          QString text = core_translation->translate("CoreMessage", english);
          // QTranslator gives an empty text for a template it does not know.
          if (text.isEmpty()) return std::nullopt;
          return text.toStdString();
        });
    if (translated) return FromUtf8(*translated);
  }
  return FromUtf8(message.English());
}

}  // namespace dbe
