#include "ui/cp1251_text.h"

#include <QByteArrayView>
#include <QStringDecoder>
#include <QStringEncoder>

namespace dbe {
namespace {

constexpr const char* kCodePage = "windows-1251";

// The window works on one thread. The decoder is opened once, since opening
// one by name is far dearer than converting a name, and every row of a list
// is decoded as it is drawn.
QStringDecoder& Decoder() {
  static QStringDecoder decoder(kCodePage, QStringConverter::Flag::Stateless);
  return decoder;
}

}  // namespace

QString FromCp1251(std::string_view bytes) {
  QStringDecoder& decoder = Decoder();
  decoder.resetState();
  return decoder.decode(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())));
}

std::optional<std::string> ToCp1251(const QString& text) {
  // A fresh encoder each time: resetState() does not clear a past error.
  QStringEncoder encoder(kCodePage, QStringConverter::Flag::Stateless);
  const QByteArray bytes = encoder.encode(text);
  if (encoder.hasError()) return std::nullopt;
  return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

}  // namespace dbe
