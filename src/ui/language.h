// The window's language. Russian is the window's own (its texts are written
// in it); English comes from the translation built into the program. The
// system's locale is never followed: without a choice the window is Russian.
#pragma once

#include <QString>
#include <QStringList>

namespace dbe {

// The names --language and DBEDITOR_LANGUAGE take; the first is the default.
QStringList WindowLanguages();

// Loads `language` (one of WindowLanguages) for the whole application: the
// window's own texts and Qt's (standard buttons, input and file dialogs).
// Loaded once, before the window is made. False for a language not offered
// or a catalogue of ours that is missing; Qt's own catalogue is loaded where
// the system has it.
bool LoadWindowLanguage(const QString& language);

}  // namespace dbe
