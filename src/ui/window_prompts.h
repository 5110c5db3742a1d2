// Prompts as modal boxes over the main window: no icon, titled with the
// window's caption; archives are chosen in the window's open dialog.
#pragma once

#include <QString>
#include <utility>

#include "ui/prompts.h"

class QFileDialog;
class QWidget;

namespace dbe {

class WindowPrompts : public Prompts {
 public:
  // Both must outlive this object; the dialog belongs to the window.
  // initial_folder: where the dialog opens while no archive has been chosen.
  WindowPrompts(QWidget* window, QFileDialog* dialog, QString initial_folder)
      : window_(window), dialog_(dialog), initial_folder_(std::move(initial_folder)) {}

  void Message(const QString& text) override;
  bool Confirm(const QString& text) override;
  CloseChoice AskSaveBeforeClose(const QString& text) override;
  int Choose(const QString& text, const QStringList& buttons, int safe) override;
  std::optional<QString> AskText(const QString& label, const QString& initial) override;
  std::optional<int> AskItem(const QString& label, const QStringList& items, int current) override;
  std::optional<QString> ChooseArchive() override;

 private:
  QWidget* window_;
  QFileDialog* dialog_;
  QString initial_folder_;
  QString last_path_;  // offered again next time; forgotten on a cancel
};

}  // namespace dbe
