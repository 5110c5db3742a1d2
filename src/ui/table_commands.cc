#include "ui/table_commands.h"

#include <QComboBox>
#include <span>

#include "catalogue/category_table.h"
#include "ui/cp1251_text.h"
#include "ui/editor_commands.h"
#include "ui/entry_list_model.h"
#include "ui/table_window.h"
#include "ui/window_text.h"

namespace dbe {
namespace {

TableWindow* OpenTable(const EditorForm& form) {
  return form.MainWindow->findChild<TableWindow*>(QString(), Qt::FindDirectChildrenOnly);
}

// The title and the remembered layout follow the category chosen; a name
// search says what it looked for.
void ShowCategory(EditorForm& form, TableWindow& table) {
  const int row = form.CategoryCombo->currentIndex();
  const std::uint32_t code = row >= 0 && static_cast<std::size_t>(row) < CategoryTable.size()
                                 ? CategoryTable[static_cast<std::size_t>(row)].Code
                                 : kAllCategories;
  QString caption = form.CategoryCombo->currentText();
  if (form.Filter.What == EntryFilter::Kind::kSearch) {
    caption = WindowText::tr("поиск «%1»").arg(FromCp1251(form.Filter.Search));
  }
  table.SetCategory(code, caption);
}

}  // namespace

void OpenTableClick(EditorForm& form) {
  if (form.Busy || !form.DbLoaded()) return;
  TableWindow* table = OpenTable(form);
  if (table == nullptr) {
    table = new TableWindow(form.Session, *form.Notifier, *form.Ask, form.MainWindow.get());
    table->setAttribute(Qt::WA_DeleteOnClose);
    EditorForm* f = &form;
    table->SetActions({
        .Undo = [f] { UndoClick(*f); },
        .Redo = [f] { RedoClick(*f); },
        .Save =
            [f] {
              if (HasUnsavedWrites(*f)) SaveClick(*f);
            },
        .Idle = [f] { return !f->Busy; },
    });
    // The category first, so that the rows come in its remembered layout.
    ShowCategory(form, *table);
    QObject::connect(form.Entries, &QAbstractItemModel::modelReset, table,
                     [f, table] { ShowCategory(*f, *table); });
    table->Follow(form.Entries, [f] { return std::span<const std::uint32_t>(f->ViewIndex); });
  }
  table->show();
  table->raise();
  table->activateWindow();
}

bool FinishTableEdit(EditorForm& form) {
  TableWindow* table = OpenTable(form);
  return table == nullptr || table->FinishEdit();
}

void CloseTable(EditorForm& form) {
  if (TableWindow* table = OpenTable(form)) table->close();
}

}  // namespace dbe
