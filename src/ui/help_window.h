// The short help F1 opens: the window's parts, every shortcut and context
// menu, and where the rollbacks live. A window of its own, so that it can
// stay open beside the editor.
#pragma once

#include <QDialog>
#include <QString>

class QTextBrowser;

namespace dbe {

class HelpWindow : public QDialog {
  Q_OBJECT

 public:
  explicit HelpWindow(QWidget* parent);

  // The help as shown, for the tests (HTML).
  static QString Text();

  QTextBrowser* Browser = nullptr;
};

}  // namespace dbe
