// Tells every open view what an operation of the editing session changed,
// whoever made it (the main window, the table, a patch), so that each view
// refreshes what it shows of those records and nothing more.
#pragma once

#include <QObject>

#include "catalogue/editing_session.h"

namespace dbe {

class SessionNotifier : public QObject {
  Q_OBJECT

 public:
  using QObject::QObject;

  // Called by whoever ran the operation, once it has done its own refresh.
  void Tell(const SessionChange& change) { emit Changed(change); }

 signals:
  void Changed(const dbe::SessionChange& change);
};

}  // namespace dbe
