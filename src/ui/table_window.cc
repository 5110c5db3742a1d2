#include "ui/table_window.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QSettings>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>

#include "catalogue/object_draft.h"
#include "catalogue/value_check.h"
#include "ui/cp1251_text.h"
#include "ui/failure_text.h"
#include "ui/tab_separated.h"
#include "ui/table_model.h"
#include "ui/value_question.h"
#include "ui/window_text.h"

namespace dbe {
namespace {

const char* const kNothingChanged = QT_TRANSLATE_NOOP("WindowText", "Ничего не изменено.");
const char* const kCell = QT_TRANSLATE_NOOP("WindowText", "Строка %1, столбец «%2» (объект «%3»)");
const char* const kNotCp1251 =
    QT_TRANSLATE_NOOP("WindowText", "в тексте есть знаки, которых нет в кодировке Windows-1251.");
const char* const kPastEdge = QT_TRANSLATE_NOOP(
    "WindowText",
    "Вставка не помещается в таблицу: %1 строк по %2 ячеек с ячейки «%3» в строке %4 "
    "выходят за край таблицы.");
const char* const kNothingToPaste =
    QT_TRANSLATE_NOOP("WindowText", "В буфере обмена нет текста для вставки.");

// The object name's column, which every table has second.
constexpr int kNameColumn = 1;

QString TitleOf(const QString& caption) { return WindowText::tr("Таблица — %1").arg(caption); }

// The settings where the layout of each category's table is kept.
QString LayoutKey(std::uint32_t category, const char* what) {
  return QStringLiteral("table/%1/%2").arg(category).arg(QLatin1String(what));
}

QSettings Settings() { return QSettings(QStringLiteral("dbeditor"), QStringLiteral("dbeditor")); }

// The cells' editor: Enter stores the typed value into its cell (through the
// window, by the window's rules), Ctrl+Enter into every selected cell. A
// value that was not stored comes back in the editor, so nothing typed is
// lost.
class CellDelegate : public QStyledItemDelegate {
 public:
  CellDelegate(TableWindow* window, QTableView* view)
      : QStyledItemDelegate(view), window_(window), view_(view) {}

  void setEditorData(QWidget* editor, const QModelIndex& index) const override {
    auto* edit = qobject_cast<QLineEdit*>(editor);
    if (edit != nullptr && pending_ && pending_index_ == index) {
      edit->setText(*pending_);
      pending_.reset();
      return;
    }
    QStyledItemDelegate::setEditorData(editor, index);
  }

  void setModelData(QWidget* editor, QAbstractItemModel*, const QModelIndex& index) const override {
    auto* edit = qobject_cast<QLineEdit*>(editor);
    if (edit != nullptr && !Store(*edit, index)) EditAgain(index, edit->text());
  }

  // Stores what the editor holds into its cell, unless it is what the cell
  // shows; false when it was not stored.
  bool Store(const QLineEdit& edit, const QModelIndex& index) const {
    if (!index.isValid()) return true;
    const QString text = edit.text();
    if (text == index.data(Qt::EditRole).toString()) return true;
    return window_->StoreCells({{index.row(), index.column(), text}}, /*typed=*/true);
  }

 protected:
  bool eventFilter(QObject* object, QEvent* event) override {
    if (event->type() == QEvent::KeyPress) {
      const auto* key = static_cast<QKeyEvent*>(event);
      auto* edit = qobject_cast<QLineEdit*>(object);
      if (edit != nullptr && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
          key->modifiers().testFlag(Qt::ControlModifier)) {
        const QString text = edit->text();
        const QModelIndex index = view_->currentIndex();
        // The editor closes first without storing: the value goes to every
        // selected cell at once, its own included.
        emit closeEditor(edit, QAbstractItemDelegate::NoHint);
        if (!window_->StoreIntoSelection(text)) EditAgain(index, text);
        return true;
      }
    }
    return QStyledItemDelegate::eventFilter(object, event);
  }

 private:
  void EditAgain(const QModelIndex& index, const QString& text) const {
    pending_ = text;
    pending_index_ = index;
    QPointer<QTableView> view = view_;
    const QPersistentModelIndex at = index;
    // After the editor that is closing now is gone.
    QTimer::singleShot(0, view, [view, at] {
      if (view && at.isValid()) {
        // The selection stays, for Ctrl+Enter once the value is corrected.
        view->selectionModel()->setCurrentIndex(at, QItemSelectionModel::NoUpdate);
        view->edit(at);
      }
    });
  }

  TableWindow* window_;
  QTableView* view_;
  mutable std::optional<QString> pending_;
  mutable QPersistentModelIndex pending_index_;
};

}  // namespace

TableWindow::TableWindow(EditingSession& session, SessionNotifier& notifier, Prompts& ask,
                         QWidget* parent)
    : QWidget(parent, Qt::Window), session_(session), notifier_(notifier), ask_(ask) {
  setWindowTitle(TitleOf(QString()));
  resize(900, 500);
  model_ = new TableModel(
      [this]() -> const DataBase* { return session_.Loaded() ? &session_.Db() : nullptr; }, this);
  view_ = new QTableView(this);
  view_->setModel(model_);
  view_->setItemDelegate(new CellDelegate(this, view_));
  view_->setSelectionMode(QAbstractItemView::ExtendedSelection);
  view_->setSelectionBehavior(QAbstractItemView::SelectItems);
  view_->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                         QAbstractItemView::AnyKeyPressed);
  view_->setWordWrap(false);
  view_->setAccessibleName(WindowText::tr("Таблица объектов"));
  {
    const QString tip = WindowText::tr(
        "Enter, F2 или двойной щелчок правит ячейку, Ctrl+Enter ставит значение во все "
        "выбранные ячейки. Ctrl+C и Ctrl+V копируют и вставляют ячейки, Ctrl+Z и Ctrl+Y "
        "отменяют и повторяют, Ctrl+S сохраняет");
    view_->setToolTip(tip);
    view_->viewport()->setToolTip(tip);
  }
  // Tab leaves the cells for the header, where the keyboard sorts.
  view_->setTabKeyNavigation(false);
  view_->installEventFilter(this);

  connect(view_->selectionModel(), &QItemSelectionModel::currentChanged, this,
          [this](const QModelIndex& current) {
            current_record_ = current.isValid() ? model_->RecordAt(current.row()) : kNoRecord;
            current_name_ = current.isValid() ? model_->CellBytes(current.row(), kNameColumn) : "";
          });

  QHeaderView* header = view_->horizontalHeader();
  header->setSectionsMovable(true);
  header->setSectionsClickable(true);
  header->setSortIndicatorShown(true);
  header->setSortIndicator(-1, Qt::AscendingOrder);
  header->setHighlightSections(true);
  header->setFocusPolicy(Qt::TabFocus);
  header->installEventFilter(this);
  header->setAccessibleName(WindowText::tr("Столбцы: Пробел или Enter сортирует"));
  header->setToolTip(WindowText::tr("Щелчок, Пробел или Enter сортирует по столбцу"));
  QWidget::setTabOrder(view_, header);
  connect(header, &QHeaderView::sortIndicatorChanged, this,
          [this](int column, Qt::SortOrder order) {
            if (!restoring_ && column >= 0) model_->sort(column, order);
          });
  connect(header, &QHeaderView::sectionMoved, this, [this] { SaveLayout(); });
  connect(header, &QHeaderView::sectionResized, this, [this] { SaveLayout(); });
  connect(model_, &QAbstractItemModel::modelReset, this, [this] {
    RestoreLayout();
    ShowSortIndicator();
  });

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(view_);

  auto add_action = [this](const QKeySequence& keys, auto handler) {
    auto* action = new QAction(this);
    action->setShortcut(keys);
    action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    connect(action, &QAction::triggered, this, handler);
    addAction(action);
  };
  add_action(QKeySequence::Copy,
             [this] { QGuiApplication::clipboard()->setText(CopySelection()); });
  add_action(QKeySequence::Paste, [this] { Paste(QGuiApplication::clipboard()->text()); });
  add_action(QKeySequence(Qt::CTRL | Qt::Key_Z), [this] {
    if (actions_.Undo) {
      actions_.Undo();
    } else if (session_.Loaded() && session_.CanUndo()) {
      SessionChange change;
      const Status status = session_.Undo(&change);
      if (!status.ok()) ask_.Message(Failure(Tr(kNothingChanged), status));
      notifier_.Tell(change);
    }
  });
  add_action(QKeySequence(Qt::CTRL | Qt::Key_Y), [this] {
    if (actions_.Redo) {
      actions_.Redo();
    } else if (session_.Loaded() && session_.CanRedo()) {
      SessionChange change;
      const Status status = session_.Redo(&change);
      if (!status.ok()) ask_.Message(Failure(Tr(kNothingChanged), status));
      notifier_.Tell(change);
    }
  });
  add_action(QKeySequence(Qt::CTRL | Qt::Key_S), [this] {
    // A value being typed is saved with the rest; the reload after the save
    // would drop it.
    if (actions_.Save && FinishEdit()) actions_.Save();
  });

  connect(&notifier_, &SessionNotifier::Changed, this, &TableWindow::OnChanged);
}

TableWindow::~TableWindow() = default;

void TableWindow::Follow(const QAbstractItemModel* list, ListedRecords records) {
  if (list_ != nullptr) disconnect(list_, nullptr, this, nullptr);
  list_ = list;
  listed_ = std::move(records);
  if (list_ == nullptr) return;
  connect(list_, &QAbstractItemModel::modelReset, this, &TableWindow::ShowListed);
  connect(list_, &QObject::destroyed, this, [this] { list_ = nullptr; });
  ShowListed();
}

void TableWindow::ShowListed() {
  if (list_ == nullptr || !listed_) return;
  const std::span<const std::uint32_t> records = listed_();
  ShowRows(records.first(
      std::min<std::size_t>(records.size(), static_cast<std::size_t>(list_->rowCount()))));
}

void TableWindow::ShowRows(std::span<const std::uint32_t> records) {
  // The rows are made anew (after a save, an undo, another listing): the
  // current cell stays on its record and column, where they are still
  // shown, so that the next key typed or pasted goes where it went before.
  const QModelIndex current = view_->currentIndex();
  const std::uint32_t record = current.isValid() ? model_->RecordAt(current.row()) : kNoRecord;
  std::optional<TableModel::Column> column;
  if (current.isValid()) column = model_->ColumnAt(current.column());
  // A deletion or a restore may have given the number to another object:
  // the name it had when it became current tells.
  const std::string name = current_name_;
  model_->ShowRows(records);
  if (record == kNoRecord || record != current_record_) return;
  int row = 0;
  while (row < model_->rowCount() && model_->RecordAt(row) != record) ++row;
  int at = 0;
  while (at < model_->columnCount() && !(model_->ColumnAt(at) == *column)) ++at;
  if (row == model_->rowCount() || at == model_->columnCount() ||
      model_->CellBytes(row, kNameColumn) != name) {
    return;
  }
  const QModelIndex again = model_->index(row, at);
  view_->selectionModel()->setCurrentIndex(again, QItemSelectionModel::ClearAndSelect);
  view_->scrollTo(again);
}

void TableWindow::SetCategory(std::uint32_t code, const QString& caption) {
  const bool other = code != category_;
  category_ = code;
  caption_ = caption;
  setWindowTitle(TitleOf(caption));
  if (other) RestoreLayout();
}

void TableWindow::OnChanged(const SessionChange& change) {
  if (change.Reloaded || change.Index) {
    // Record numbers may have moved: the rows are read anew from the list
    // (which its window lists again after such a change); a table that
    // follows no list keeps the records that still exist.
    if (list_ != nullptr) {
      ShowListed();
    } else {
      std::vector<std::uint32_t> records;
      records.reserve(static_cast<std::size_t>(model_->rowCount()));
      for (int row = 0; row < model_->rowCount(); ++row) records.push_back(model_->RecordAt(row));
      ShowRows(records);
    }
    return;
  }
  if (!change.Objects.empty() || !change.Texts.empty()) model_->RecordsChanged();
}

QString TableWindow::CellName(int row, int column) const {
  const std::uint32_t record = model_->RecordAt(row);
  QString name;
  if (session_.Loaded() && record < session_.Db().Recs.size()) {
    name = FromCp1251(NameText(session_.Db().Recs[record].Name));
  }
  return Tr(kCell).arg(row + 1).arg(model_->ColumnTitle(column), name);
}

bool TableWindow::StoreCells(const std::vector<CellValue>& cells, bool typed) {
  if (!session_.Loaded() || (actions_.Idle && !actions_.Idle())) return false;
  struct Planned {
    TableModel::CellTarget Target;
    std::string Bytes;
  };
  std::vector<Planned> planned;
  planned.reserve(cells.size());
  // Every cell is checked before anything is stored.
  for (const CellValue& cell : cells) {
    const TableModel::CellTarget target = model_->Target(cell.Row, cell.Column);
    auto where = [this, &cell] { return CellName(cell.Row, cell.Column); };
    if (!target.Editable) {
      ask_.Message(Tr(kNothingChanged) + QStringLiteral("\n") + where() + QStringLiteral(": ") +
                   target.Why);
      return false;
    }
    std::optional<std::string> bytes = ToCp1251(cell.Text);
    if (!bytes) {
      ask_.Message(Tr(kNothingChanged) + QStringLiteral("\n") + where() + QStringLiteral(": ") +
                   Tr(kNotCp1251));
      return false;
    }
    if (target.Kind == TableModel::ColumnKind::kField) {
      const ValueCheck check = CheckValueText(target.ValueType, *bytes);
      if (!check.exact) {
        if (!typed) {
          ask_.Message(Tr(kNothingChanged) + QStringLiteral("\n") + where() + QStringLiteral(": ") +
                       NotWhollyNumber(target.ValueType, *bytes) + QStringLiteral("."));
          return false;
        }
        if (ask_.Choose(NumberQuestion(target.ValueType, *bytes, check.stored_text),
                        NumberQuestionButtons(), kNumberQuestionCorrect) != kNumberQuestionStore) {
          return false;
        }
        *bytes = check.stored_text;
      }
    }
    // A cell that shows the value already is left alone: writing its object
    // would store its other lines again for nothing.
    if (model_->CellBytes(cell.Row, cell.Column) == *bytes) continue;
    planned.push_back({target, std::move(*bytes)});
  }
  if (planned.empty()) return true;

  std::vector<ObjectDraft> drafts;
  std::unordered_map<std::uint32_t, std::size_t> draft_of;
  for (const Planned& cell : planned) {
    const auto [it, added] = draft_of.emplace(cell.Target.Record, drafts.size());
    if (added) {
      drafts.emplace_back();
      const Status shown = session_.Show(cell.Target.Record, &drafts.back());
      if (!shown.ok()) {
        ask_.Message(Failure(Tr(kNothingChanged), shown));
        return false;
      }
    }
    ObjectDraft& draft = drafts[it->second];
    switch (cell.Target.Kind) {
      case TableModel::ColumnKind::kGameName:
        draft.GameName = cell.Bytes;
        break;
      case TableModel::ColumnKind::kGameDescription:
        draft.GameDescription = cell.Bytes;
        break;
      default: {
        const Status set =
            SetLineValue(draft, session_.Db().FieldList, cell.Target.Line, cell.Bytes);
        if (!set.ok()) {
          ask_.Message(Failure(Tr(kNothingChanged), set));
          return false;
        }
      }
    }
  }
  SessionChange change;
  const Status written = drafts.size() == 1 ? session_.Write(drafts.front(), &change)
                                            : session_.WriteAll(drafts, &change);
  if (!written.ok()) {
    ask_.Message(Failure(Tr(kNothingChanged), written));
    return false;
  }
  notifier_.Tell(change);
  return true;
}

bool TableWindow::StoreIntoSelection(const QString& text) {
  QModelIndexList selected = view_->selectionModel()->selectedIndexes();
  if (selected.isEmpty() && view_->currentIndex().isValid()) selected << view_->currentIndex();
  std::sort(selected.begin(), selected.end(), [](const QModelIndex& a, const QModelIndex& b) {
    return std::pair(a.row(), a.column()) < std::pair(b.row(), b.column());
  });
  std::vector<CellValue> cells;
  cells.reserve(static_cast<std::size_t>(selected.size()));
  for (const QModelIndex& index : selected) cells.push_back({index.row(), index.column(), text});
  return StoreCells(cells, /*typed=*/cells.size() == 1);
}

int TableWindow::LogicalColumn(int visual) const {
  return view_->horizontalHeader()->logicalIndex(visual);
}

bool TableWindow::Paste(const QString& text) {
  const QList<QStringList> rows = SplitTabSeparated(text);
  if (rows.isEmpty()) {
    ask_.Message(Tr(kNothingToPaste));
    return false;
  }
  const QModelIndex current = view_->currentIndex();
  if (!current.isValid()) return false;
  const int top = current.row();
  const int left = view_->horizontalHeader()->visualIndex(current.column());
  qsizetype width = 0;
  for (const QStringList& row : rows) width = std::max(width, row.size());
  if (top + rows.size() > model_->rowCount() || left + width > model_->columnCount()) {
    ask_.Message(Tr(kNothingChanged) + QStringLiteral("\n") +
                 Tr(kPastEdge)
                     .arg(rows.size())
                     .arg(width)
                     .arg(model_->ColumnTitle(current.column()))
                     .arg(top + 1));
    return false;
  }
  std::vector<CellValue> cells;
  for (qsizetype r = 0; r < rows.size(); ++r) {
    for (qsizetype c = 0; c < rows[r].size(); ++c) {
      cells.push_back(
          {top + static_cast<int>(r), LogicalColumn(left + static_cast<int>(c)), rows[r][c]});
    }
  }
  return StoreCells(cells, /*typed=*/false);
}

QString TableWindow::CopySelection() const {
  QModelIndexList selected = view_->selectionModel()->selectedIndexes();
  if (selected.isEmpty() && view_->currentIndex().isValid()) selected << view_->currentIndex();
  if (selected.isEmpty()) return {};
  const QHeaderView* header = view_->horizontalHeader();
  std::set<int> rows;
  std::set<int> visuals;
  std::set<std::pair<int, int>> cells;
  for (const QModelIndex& index : selected) {
    const int visual = header->visualIndex(index.column());
    rows.insert(index.row());
    visuals.insert(visual);
    cells.emplace(index.row(), visual);
  }
  // The rows and columns that hold a selected cell, in the order shown; a
  // cell between them that is not selected stays empty.
  QList<QStringList> table;
  for (const int row : rows) {
    QStringList line;
    for (const int visual : visuals) {
      line << (cells.count({row, visual}) != 0 ? model_->CellText(row, LogicalColumn(visual))
                                               : QString());
    }
    table << line;
  }
  return JoinTabSeparated(table);
}

void TableWindow::ShowSortIndicator() {
  restoring_ = true;
  view_->horizontalHeader()->setSortIndicator(model_->SortColumn(), model_->SortOrder());
  restoring_ = false;
}

void TableWindow::SortByKeyboard() {
  const QModelIndex current = view_->currentIndex();
  const int column = current.isValid() ? current.column() : LogicalColumn(0);
  if (column < 0) return;
  QHeaderView* header = view_->horizontalHeader();
  const Qt::SortOrder order =
      header->sortIndicatorSection() == column && header->sortIndicatorOrder() == Qt::AscendingOrder
          ? Qt::DescendingOrder
          : Qt::AscendingOrder;
  header->setSortIndicator(column, order);
}

bool TableWindow::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::KeyPress) return QWidget::eventFilter(watched, event);
  const auto* key = static_cast<QKeyEvent*>(event);
  QHeaderView* header = view_->horizontalHeader();
  if (watched == header) {
    // On the header, Left and Right choose the column, Space or Enter sorts
    // by it (again: the other way), Escape or Down goes back to the cells.
    const QModelIndex current = view_->currentIndex();
    const int row = current.isValid() ? current.row() : 0;
    const int visual = current.isValid() ? header->visualIndex(current.column()) : 0;
    switch (key->key()) {
      case Qt::Key_Left:
      case Qt::Key_Right: {
        const int to = std::clamp(visual + (key->key() == Qt::Key_Left ? -1 : 1), 0,
                                  std::max(0, model_->columnCount() - 1));
        if (model_->rowCount() > 0) {
          view_->setCurrentIndex(model_->index(row, LogicalColumn(to)));
        }
        return true;
      }
      case Qt::Key_Space:
      case Qt::Key_Return:
      case Qt::Key_Enter:
        SortByKeyboard();
        return true;
      case Qt::Key_Escape:
      case Qt::Key_Down:
        view_->setFocus(Qt::ShortcutFocusReason);
        return true;
      default:
        return false;
    }
  }
  // Text typed on a value's cell that takes none is refused there, saying
  // why: the view would search the column for it instead, and the rest of
  // the value would open the editor of the row it found. (On the record and
  // name columns, typing finds a row as in any list.)
  if (watched == view_ && QApplication::focusWidget() == view_ &&
      !key->text().trimmed().isEmpty() && key->text()[0].isPrint() &&
      !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))) {
    const QModelIndex current = view_->currentIndex();
    if (current.isValid() && !(model_->flags(current) & Qt::ItemIsEditable)) {
      const TableModel::ColumnKind kind = model_->ColumnAt(current.column()).Kind;
      if (kind != TableModel::ColumnKind::kRecord && kind != TableModel::ColumnKind::kName) {
        ask_.Message(kNothingChanged + QStringLiteral("\n") +
                     CellName(current.row(), current.column()) + QStringLiteral(": ") +
                     model_->Target(current.row(), current.column()).Why);
        return true;
      }
    }
  }
  // An open editor's Enter comes here too, when the editor passes it on.
  if (watched == view_ && QApplication::focusWidget() == view_ &&
      (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
      key->modifiers() == Qt::NoModifier) {
    // Enter on a cell starts its edit, as F2 does.
    if (view_->currentIndex().isValid()) view_->edit(view_->currentIndex());
    return true;
  }
  return QWidget::eventFilter(watched, event);
}

void TableWindow::SaveLayout() {
  if (restoring_ || model_->columnCount() == 0) return;
  const QHeaderView* header = view_->horizontalHeader();
  QStringList order;
  QVariantMap widths;
  for (int visual = 0; visual < header->count(); ++visual) {
    const int logical = header->logicalIndex(visual);
    const QString title = model_->ColumnTitle(logical);
    order << title;
    widths.insert(title, header->sectionSize(logical));
  }
  QSettings settings = Settings();
  // Columns this list lacks keep what was remembered of them.
  QVariantMap all = settings.value(LayoutKey(category_, "widths")).toMap();
  for (auto it = widths.cbegin(); it != widths.cend(); ++it) all.insert(it.key(), it.value());
  settings.setValue(LayoutKey(category_, "widths"), all);
  if (header->sectionsMoved()) {
    QStringList saved = settings.value(LayoutKey(category_, "order")).toStringList();
    for (const QString& title : order) saved.removeAll(title);
    settings.setValue(LayoutKey(category_, "order"), order + saved);
  }
}

void TableWindow::RestoreLayout() {
  QHeaderView* header = view_->horizontalHeader();
  const int count = model_->columnCount();
  if (count == 0) return;
  restoring_ = true;
  QSettings settings = Settings();
  const QStringList saved = settings.value(LayoutKey(category_, "order")).toStringList();
  const QVariantMap widths = settings.value(LayoutKey(category_, "widths")).toMap();
  // The remembered columns in their remembered order; a column never placed
  // follows the one before it in the dictionary's order.
  std::vector<int> order;
  std::vector<int> unplaced;
  std::map<qsizetype, int> placed;
  for (int logical = 0; logical < count; ++logical) {
    const qsizetype at = saved.indexOf(model_->ColumnTitle(logical));
    if (at >= 0) {
      placed.emplace(at, logical);
    } else {
      unplaced.push_back(logical);
    }
  }
  for (const auto& [at, logical] : placed) order.push_back(logical);
  for (const int logical : unplaced) {
    const auto after = std::find(order.begin(), order.end(), logical - 1);
    order.insert(after == order.end() ? order.begin() : after + 1, logical);
  }
  for (int visual = 0; visual < count; ++visual) {
    header->moveSection(header->visualIndex(order[static_cast<std::size_t>(visual)]), visual);
  }
  for (int logical = 0; logical < count; ++logical) {
    const auto it = widths.constFind(model_->ColumnTitle(logical));
    const int width = it != widths.constEnd() ? it->toInt() : 0;
    // A column never resized is wide enough for its header to be read whole.
    header->resizeSection(logical, width > 0 ? width
                                             : std::max(header->defaultSectionSize(),
                                                        header->sectionSizeHint(logical)));
  }
  restoring_ = false;
}

bool TableWindow::FinishEdit() {
  const QModelIndex current = view_->currentIndex();
  auto* editor = qobject_cast<QLineEdit*>(view_->indexWidget(current));
  if (editor == nullptr) return true;
  // The view would store it on losing the focus; here it is stored now, and
  // the editor stays open when it cannot be.
  const auto* delegate = static_cast<const CellDelegate*>(view_->itemDelegate());
  if (!delegate->Store(*editor, current)) return false;
  emit view_->itemDelegate()->closeEditor(editor, QAbstractItemDelegate::NoHint);
  return true;
}

void TableWindow::closeEvent(QCloseEvent* event) {
  if (!FinishEdit()) {
    event->ignore();
    return;
  }
  SaveLayout();
  event->accept();
}

}  // namespace dbe
