// "Применить патч…": a dialog of the window that reads a patch file (written
// by dbtool diff --patch), shows what it would change in the data base in
// memory and its conflicts, and on "Применить" makes the change as one step
// of the session, to be undone like any edit and saved with "Сохранить".
#pragma once

#include <QDialog>
#include <QString>
#include <vector>

#include "catalogue/patch.h"
#include "catalogue/patch_apply.h"
#include "ui/editor_form.h"

class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace dbe {

class PatchDialog : public QDialog {
 public:
  PatchDialog(EditorForm& form, QWidget* parent);
  // Shows the dialog; its file is chosen with "Обзор…" or typed.
  void Open();
  // Reads the patch file and shows what it would change.
  void Load(const QString& path);

  QLineEdit* FileEdit = nullptr;
  QPushButton* BrowseButton = nullptr;
  QComboBox* PreferCombo = nullptr;  // what a conflict takes: nothing, the patch's, ours
  QPlainTextEdit* ChangesText = nullptr;
  QPushButton* ApplyButton = nullptr;

 private:
  // Plans the patch against the data base as it is now; false (told in the
  // text) when it cannot be.
  bool Plan();
  void Apply();

  EditorForm& form_;
  std::vector<Patch> patches_;
  PatchOutcome outcome_;
};

}  // namespace dbe
