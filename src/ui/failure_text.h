// How the window tells a failure of the core: what did not happen, then the
// core's reason. The core's messages are UTF-8 (the names they quote were
// converted where the message was made), so they only change form here.
#pragma once

#include <QString>
#include <string_view>

namespace dbe {

inline QString CoreMessage(std::string_view utf8) {
  return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

inline QString Failure(const QString& what, std::string_view reason) {
  return what + QStringLiteral("\n") + CoreMessage(reason);
}

}  // namespace dbe
