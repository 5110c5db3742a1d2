// The small dialog of "Добавить строку…": the field, by its dictionary name
// in an editable box that completes from the dictionary, and the value.
// Enter adds the line; a refused line keeps the dialog open to be corrected.
#pragma once

#include <QDialog>

#include "ui/editor_form.h"

class QComboBox;
class QLineEdit;
class QPushButton;

namespace dbe {

class FieldLineDialog : public QDialog {
 public:
  FieldLineDialog(EditorForm& form, QWidget* parent);
  // Shows it, window-modal, for a line to go before line `at`, with the
  // names of the loaded dictionary; the field box has the focus.
  void Open(int at);

  QComboBox* NameCombo = nullptr;
  QLineEdit* ValueEdit = nullptr;
  QPushButton* AddButton = nullptr;

  // Closes it with the completions of the field box, which would otherwise
  // stay over the window and keep its keys.
  void done(int result) override;

 private:
  void Add();

  EditorForm& form_;
  int at_ = 0;
};

}  // namespace dbe
