/*
 * Collects a field name and a value and hands them to AddLineToShown, which does the checking and
 * tells the user of a refusal. The dialog object is reused: each Open stores the target position,
 * reloads the names from the loaded dictionary and empties the value, while the typed field name
 * survives. Add closes the dialog only when the line really went in.
 */
#include "ui/field_line_dialog.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QCompleter>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "ui/field_line_commands.h"
#include "ui/value_search.h"
#include "ui/window_text.h"

namespace dbe {

FieldLineDialog::FieldLineDialog(EditorForm& form, QWidget* parent) : QDialog(parent), form_(form) {
  setObjectName(QStringLiteral("FieldLineDialog"));
  setWindowTitle(WindowText::tr("Добавить строку"));
  setWindowModality(Qt::WindowModal);
  NameCombo = new QComboBox(this);
  NameCombo->setEditable(true);
  // A name is typed, not only picked: the box offers the names that hold
  // what was typed so far, whatever its letter case.
  NameCombo->setInsertPolicy(QComboBox::NoInsert);
  // An editable combo box completes inline by default, which can only extend the typed text at its
  // end; a match in the middle of a name needs the popup list.
  NameCombo->completer()->setCompletionMode(QCompleter::PopupCompletion);
  NameCombo->completer()->setCaseSensitivity(Qt::CaseInsensitive);
  NameCombo->completer()->setFilterMode(Qt::MatchContains);
  ValueEdit = new QLineEdit(this);
  NameCombo->setAccessibleName(WindowText::tr("Поле"));
  NameCombo->setAccessibleDescription(WindowText::tr("Имя поля из словаря"));
  ValueEdit->setAccessibleName(WindowText::tr("Значение"));

  auto* fields = new QFormLayout;
  fields->addRow(WindowText::tr("&Поле:"), NameCombo);
  fields->addRow(WindowText::tr("&Значение:"), ValueEdit);
  auto* buttons = new QDialogButtonBox(this);
  AddButton = buttons->addButton(WindowText::tr("Добавить"), QDialogButtonBox::AcceptRole);
  QPushButton* cancel = buttons->addButton(WindowText::tr("Отмена"), QDialogButtonBox::RejectRole);
  AddButton->setDefault(true);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(fields);
  layout->addWidget(buttons);
  setTabOrder(NameCombo, ValueEdit);
  setTabOrder(ValueEdit, AddButton);
  setTabOrder(AddButton, cancel);

  // The buttons are connected directly and the box's accepted signal is not used, because a click
  // on AddButton must not close the dialog until Add has succeeded.
  connect(AddButton, &QPushButton::clicked, this, [this] { Add(); });
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void FieldLineDialog::Open(int at) {
  at_ = at;
  // Saved first, since clear() also empties the edit text.
  const QString typed = NameCombo->currentText();
  NameCombo->clear();
  if (form_.DbLoaded()) NameCombo->addItems(DictionaryFieldNames(form_.Session.Db()));
  // Filling an empty combo box selects its first item, so the typed name is put back afterwards;
  // on first use this leaves the box empty instead of showing the first field.
  NameCombo->setEditText(typed);
  NameCombo->lineEdit()->selectAll();
  ValueEdit->clear();
  open();
  NameCombo->setFocus(Qt::OtherFocusReason);
}

// Both accept() and reject() end here, so one override covers every button and Escape.
void FieldLineDialog::done(int result) {
  NameCombo->completer()->popup()->hide();
  QDialog::done(result);
}

void FieldLineDialog::Add() {
  if (AddLineToShown(form_, NameCombo->currentText(), ValueEdit->text(), at_)) {
    accept();
    return;
  }
  // Still open for a correction.
  ValueEdit->setFocus(Qt::OtherFocusReason);
}

}  // namespace dbe
