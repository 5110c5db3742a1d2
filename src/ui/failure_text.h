// How the window tells a failure of the core: what did not happen, then the
// core's reason in the window's language (core_text.h).
#pragma once

#include <QString>
#include <string_view>

#include "platform/status.h"
#include "ui/core_text.h"

namespace dbe {

inline QString CoreMessage(std::string_view utf8) {
  return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

inline QString Failure(const QString& what, const Status& reason) {
  return what + QStringLiteral("\n") + CoreText(reason);
}

}  // namespace dbe
