// The editing session as dbtool's commands that change objects use it: the
// folder's data base loaded for editing, and saved once at the end.
#pragma once

#include "catalogue/editing_session.h"

namespace dbe {

// Loads for editing; the error says that the data base was not loaded, and
// why.
Status OpenSession(EditingSession& session);

// Saves, and reads the saved files back as the window does; the error says
// what failed. Files another program changed since the load are not
// overwritten.
Status SaveSession(EditingSession& session);

}  // namespace dbe
