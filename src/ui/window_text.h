// Every text the window shows is written in Russian, the window's own
// language, and translated in the one context WindowText: a window with no
// translation loaded shows exactly these texts. A text is marked where it is
// written, WindowText::tr("…") in code, QT_TRANSLATE_NOOP("WindowText", "…")
// for a constant made before any translation is loaded (shown with Tr()).
#pragma once

#include <QCoreApplication>
#include <QString>

namespace dbe {

class WindowText {
  Q_DECLARE_TR_FUNCTIONS(WindowText)
};

// The text marked with QT_TRANSLATE_NOOP("WindowText", …), in the window's language.
inline QString Tr(const char* source) { return WindowText::tr(source); }

}  // namespace dbe
