// How the window tells a failure of the core: what did not happen, then the
// core's reason in the window's language (core_text.h).
#pragma once

#include <QString>

#include "platform/status.h"
#include "ui/core_text.h"

namespace dbe {

inline QString Failure(const QString& what, const Status& reason) {
  return what + QStringLiteral("\n") + CoreText(reason);
}

}  // namespace dbe
