#include "ui/cp1251_text.h"

#include <QByteArray>

#include "platform/cp1251.h"

namespace dbe {

QString FromCp1251(std::string_view bytes) {
  // Straight from the core's table: every row of a list is converted as it
  // is drawn, and one UTF-16 unit stands for each byte.
  QString text(static_cast<qsizetype>(bytes.size()), Qt::Uninitialized);
  QChar* out = text.data();
  for (const char c : bytes) {
    const auto byte = static_cast<std::uint8_t>(c);
    *out++ = byte < 0x80 ? QChar(byte) : QChar(kCp1251UpperHalf[byte - 0x80]);
  }
  return text;
}

std::optional<std::string> ToCp1251(const QString& text) {
  // A lone surrogate becomes U+FFFD in UTF-8, which the code page refuses.
  const QByteArray utf8 = text.toUtf8();
  std::string bytes(static_cast<std::size_t>(utf8.size()), '\0');
  const std::size_t written =
      ConvertUtf8ToCp1251(std::string_view(utf8.constData(), static_cast<std::size_t>(utf8.size())),
                          reinterpret_cast<std::uint8_t*>(bytes.data()));
  if (written == kNotCp1251) return std::nullopt;
  bytes.resize(written);
  return bytes;
}

}  // namespace dbe
