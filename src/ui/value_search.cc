/*
 * Turns a field name, an operator and a value, all given as text, into a condition that filters
 * the form's entry list, and gives a dialog for asking them. The dialog keeps no search state of
 * its own: it passes the texts of its widgets to FindByValue, which checks them, puts the
 * condition into the form's filter and lists the entries. Clearing goes the other way, through the
 * form's category change. The form is held by reference and must outlive the dialog.
 */
#include "ui/value_search.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <string>
#include <utility>

#include "catalogue/field_conditions.h"
#include "ui/cp1251_text.h"
#include "ui/editor_commands.h"
#include "ui/failure_text.h"
#include "ui/session_view.h"
#include "ui/window_text.h"

namespace dbe {

// The dialog offers these texts and sends the chosen one back through FindByValue to
// CompareOpNamed, so an operator added here must be known there too. The list is built on the
// first call and the reference stays valid.
const QStringList& CompareOperators() {
  static const QStringList ops = {QStringLiteral("="),  QStringLiteral("!="), QStringLiteral("<"),
                                  QStringLiteral("<="), QStringLiteral(">"),  QStringLiteral(">="),
                                  QStringLiteral("~")};
  return ops;
}

QStringList DictionaryFieldNames(const DataBase& db) {
  QStringList names;
  for (const TFieldDesc& desc : db.FieldList.Items) {
    const QString name = FromCp1251(std::string(NameText(desc.Name)));
    // A repeated name keeps the place of its first use: A, B, A gives A, B. Fields without a name
    // cannot be chosen and are left out.
    if (!name.isEmpty() && !names.contains(name)) names << name;
  }
  return names;
}

std::optional<std::uint32_t> FindByValue(EditorForm& form, const QString& field, const QString& op,
                                         const QString& value, QString* error) {
  // The error pointer is written without a check, so it must not be null.
  if (form.Busy || !form.DbLoaded()) {
    *error = WindowText::tr("Данные не загружены.");
    return std::nullopt;
  }
  // The parts go to the core one by one, so that a name holding an
  // operator character or spaces is looked for as it stands.
  const std::optional<std::string> name = ToCp1251(field);
  // The dictionary's names are held in Windows-1251, so both texts have to be converted before
  // they can be compared with the data.
  const std::optional<std::string> bytes = ToCp1251(value);
  if (!name || !bytes) {
    *error = WindowText::tr("В тексте есть знаки, которых нет в кодировке Windows-1251.");
    return std::nullopt;
  }
  const std::optional<CompareOp> compare = CompareOpNamed(op.toStdString());
  if (!compare) {
    *error = WindowText::tr("Нет такого сравнения: %1").arg(op);
    return std::nullopt;
  }
  FieldCondition condition;
  const Status made =
      MakeFieldCondition(*name, *compare, *bytes, form.Session.Db().FieldList, &condition);
  if (!made.ok()) {
    *error = CoreText(made);
    return std::nullopt;
  }
  // The filter is touched only once every check has passed, so a refused condition leaves the list
  // and its earlier filter as they were.
  form.Filter.What = EntryFilter::Kind::kCondition;
  form.Filter.Condition = std::move(condition);
  return ListEntries(form);
}

void ClearFindByValue(EditorForm& form) {
  // Unlike FindByValue, this gives no reason when the form is busy or has no data; it just does
  // nothing.
  if (form.Busy || !form.DbLoaded()) return;
  CategoryChange(form);
}

ValueSearchDialog::ValueSearchDialog(EditorForm& form, QWidget* parent)
    : QDialog(parent), form_(form) {
  setObjectName(QStringLiteral("ValueSearchDialog"));
  setWindowTitle(WindowText::tr("Поиск по значению"));
  FieldCombo = new QComboBox(this);
  OperatorCombo = new QComboBox(this);
  FieldCombo->setObjectName(QStringLiteral("FieldCombo"));
  OperatorCombo->setObjectName(QStringLiteral("OperatorCombo"));
  OperatorCombo->addItems(CompareOperators());
  ValueEdit = new QLineEdit(this);
  ResultLabel = new QLabel(this);
  ResultLabel->setWordWrap(true);
  FieldCombo->setAccessibleName(WindowText::tr("Поле"));
  OperatorCombo->setAccessibleName(WindowText::tr("Сравнение"));
  ValueEdit->setAccessibleName(WindowText::tr("Значение"));
  ResultLabel->setAccessibleName(WindowText::tr("Итог поиска"));
  FieldCombo->setToolTip(WindowText::tr("Поле, значение которого сравнивается (Alt+П)"));
  OperatorCombo->setToolTip(WindowText::tr("Как сравнивается значение (Alt+С)"));
  ValueEdit->setToolTip(WindowText::tr("С чем сравнивается значение поля (Alt+З)"));

  auto* fields = new QFormLayout;
  // The form layout makes each combo or edit the buddy of its label, so the letter after & is its
  // Alt key. The tooltips above name the same letters and must be changed with them.
  fields->addRow(WindowText::tr("&Поле:"), FieldCombo);
  fields->addRow(WindowText::tr("&Сравнение:"), OperatorCombo);
  fields->addRow(WindowText::tr("&Значение:"), ValueEdit);
  auto* buttons = new QDialogButtonBox(this);
  FindButton = buttons->addButton(WindowText::tr("Найти"), QDialogButtonBox::ActionRole);
  ClearButton = buttons->addButton(WindowText::tr("Сбросить"), QDialogButtonBox::ResetRole);
  QPushButton* close = buttons->addButton(WindowText::tr("Закрыть"), QDialogButtonBox::RejectRole);
  // Enter in the value line then starts the search.
  FindButton->setDefault(true);
  FindButton->setToolTip(WindowText::tr("Показать в списке объекты, чьё поле подходит (Enter)"));
  ClearButton->setToolTip(WindowText::tr("Снова показать объекты выбранной категории"));
  close->setToolTip(WindowText::tr("Закрыть окно поиска (Escape)"));
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(fields);
  layout->addWidget(ResultLabel);
  layout->addWidget(buttons);

  connect(FindButton, &QPushButton::clicked, this, [this] { Find(); });
  connect(ClearButton, &QPushButton::clicked, this, [this] {
    ClearFindByValue(form_);
    // The count shown belonged to the search that has just been dropped.
    ResultLabel->clear();
  });
  connect(close, &QPushButton::clicked, this, &QDialog::reject);
}

void ValueSearchDialog::Open() {
  const QString chosen = FieldCombo->currentText();
  FieldCombo->clear();
  if (form_.DbLoaded()) FieldCombo->addItems(DictionaryFieldNames(form_.Session.Db()));
  // The choice is kept by its text, since another dictionary may hold the name in another row. If
  // the name is gone, the combo stays on its first entry.
  const int row = FieldCombo->findText(chosen);
  if (row >= 0) FieldCombo->setCurrentIndex(row);
  show();
  raise();
  activateWindow();
  ValueEdit->setFocus(Qt::ShortcutFocusReason);
}

void ValueSearchDialog::Find() {
  QString error;
  const std::optional<std::uint32_t> count = FindByValue(
      form_, FieldCombo->currentText(), OperatorCombo->currentText(), ValueEdit->text(), &error);
  // A search that finds nothing still holds a count, 0, and is reported as done; only a missing
  // count is a failure.
  ResultLabel->setText(count ? WindowText::tr("Найдено объектов: %1").arg(*count)
                             : WindowText::tr("Поиск не выполнен.\n") + error);
}

}  // namespace dbe
