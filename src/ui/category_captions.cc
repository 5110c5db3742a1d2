#include "ui/category_captions.h"

#include "catalogue/category_table.h"
#include "ui/cp1251_text.h"
#include "ui/window_text.h"

namespace dbe {
namespace {

// CategoryTable's captions marked for the translation tools, which do not
// read its bytes; the table stays the one source of what a row shows (the
// window's tests see every row translated).
[[maybe_unused]] const char* const kCaptionsToTranslate[] = {
    QT_TRANSLATE_NOOP("WindowText", "Все"),
    QT_TRANSLATE_NOOP("WindowText", "Оружие"),
    QT_TRANSLATE_NOOP("WindowText", "Глайдеры"),
    QT_TRANSLATE_NOOP("WindowText", "Оборудование"),
    QT_TRANSLATE_NOOP("WindowText", "Снаряды"),
    QT_TRANSLATE_NOOP("WindowText", "Взрывы"),
    QT_TRANSLATE_NOOP("WindowText", "Конфигурации"),
    QT_TRANSLATE_NOOP("WindowText", "Организации"),
    QT_TRANSLATE_NOOP("WindowText", "Товары"),
    QT_TRANSLATE_NOOP("WindowText", "Звуки"),
    QT_TRANSLATE_NOOP("WindowText", "Музыка"),
    QT_TRANSLATE_NOOP("WindowText", "Аномальные зоны"),
    QT_TRANSLATE_NOOP("WindowText", "Модели"),
    QT_TRANSLATE_NOOP("WindowText", "Текстуры"),
};

}  // namespace

QString CategoryCaption(std::size_t row) {
  const QString caption = FromCp1251(CategoryTable[row].Caption);
  return WindowText::tr(caption.toUtf8().constData());
}

}  // namespace dbe
