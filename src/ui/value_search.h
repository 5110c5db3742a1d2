// Find by value: the entry list shows the objects of the chosen category that
// have a field of a dictionary name whose value compares so with a value, as
// the core's field conditions judge it; a small dialog of the window asks the
// field, the operator and the value and says how many objects it found.
#pragma once

#include <QDialog>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>

#include "ui/editor_form.h"

class QComboBox;
class QLabel;
class QLineEdit;

namespace dbe {

// The operators offered, as the conditions write them.
const QStringList& CompareOperators();

// The distinct names of the dictionary, in its order.
QStringList DictionaryFieldNames(const DataBase& db);

// Lists the matching objects of the chosen category and returns their count,
// or tells why the condition cannot be looked for (in *error) and changes
// nothing. The field is a dictionary name as it stands and the value is
// taken as typed (a number's surrounding spaces aside).
std::optional<std::uint32_t> FindByValue(EditorForm& form, const QString& field, const QString& op,
                                         const QString& value, QString* error);

// Lists the chosen category again.
void ClearFindByValue(EditorForm& form);

// The dialog, a child of the main window that stays open beside it.
class ValueSearchDialog : public QDialog {
  Q_OBJECT

 public:
  ValueSearchDialog(EditorForm& form, QWidget* parent);
  // Shows it with the names of the loaded dictionary.
  void Open();

  QComboBox* FieldCombo = nullptr;
  QComboBox* OperatorCombo = nullptr;
  QLineEdit* ValueEdit = nullptr;
  QLabel* ResultLabel = nullptr;
  QPushButton* FindButton = nullptr;
  QPushButton* ClearButton = nullptr;

 private:
  void Find();

  EditorForm& form_;
};

}  // namespace dbe
