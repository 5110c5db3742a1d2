// The table: the listed objects side by side in a window of its own, sorted
// by any column, edited in place, many cells at once or pasted from a
// spreadsheet. Every change is a write through the editing session (one
// undo step an action), told to every view through the notifier; the table
// itself refreshes only from what the notifier says.
#pragma once

#include <QString>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "catalogue/editing_session.h"
#include "ui/prompts.h"
#include "ui/session_notifier.h"

class QAbstractItemModel;
class QTableView;

namespace dbe {

class TableModel;

class TableWindow : public QWidget {
  Q_OBJECT

 public:
  // What the table asks of whoever opened it, so that undo, redo and save
  // run as they do in the main window (with its questions). Left empty,
  // undo and redo go straight to the session and Ctrl+S does nothing.
  struct Actions {
    std::function<void()> Undo;
    std::function<void()> Redo;
    std::function<void()> Save;
    // Whether the session may be changed now (not while a long operation
    // works on it); empty: always.
    std::function<bool()> Idle;
  };

  // A top-level window, owned by parent (closed with it). The session, the
  // notifier and the prompts must outlive it.
  TableWindow(EditingSession& session, SessionNotifier& notifier, Prompts& ask,
              QWidget* parent = nullptr);
  ~TableWindow() override;

  void SetActions(Actions actions) { actions_ = std::move(actions); }

  // The records a list shows, in its order.
  using ListedRecords = std::function<std::span<const std::uint32_t>()>;
  // The table follows the list: whenever the list is made anew, its rows
  // become the first rowCount() of `records`.
  void Follow(const QAbstractItemModel* list, ListedRecords records);
  // The rows become these records.
  void ShowRows(std::span<const std::uint32_t> records);
  // The category shown: the title names it, and the columns' order and
  // widths are remembered for it.
  void SetCategory(std::uint32_t code, const QString& caption);

  QTableView* View() const { return view_; }
  TableModel* Model() const { return model_; }

  // One cell's new text, by the model's row and column.
  struct CellValue {
    int Row = 0;
    int Column = 0;
    QString Text;
  };
  // Stores the values as one action: every cell is checked first (one that
  // cannot take its value stops the action, naming the cell, before anything
  // is stored), then the objects are written as one undo step. `typed`: one
  // value typed into its cell, for which a text that is not wholly a number
  // is asked about as in the field lines. Returns whether the action went
  // through (also when nothing differed).
  bool StoreCells(const std::vector<CellValue>& cells, bool typed);
  // Ctrl+Enter: the text into every selected cell.
  bool StoreIntoSelection(const QString& text);
  // Ctrl+V and Ctrl+C.
  bool Paste(const QString& text);
  QString CopySelection() const;
  // A value being typed into a cell is stored, as Enter would store it;
  // false when it was not (the editor then stays open with it).
  bool FinishEdit();

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void OnChanged(const SessionChange& change);
  void ShowListed();
  void SaveLayout();
  void RestoreLayout();
  void ShowSortIndicator();
  void SortByKeyboard();
  bool eventFilter(QObject* watched, QEvent* event) override;
  QString CellName(int row, int column) const;
  // Logical column of the visual one, and back.
  int LogicalColumn(int visual) const;

  EditingSession& session_;
  SessionNotifier& notifier_;
  Prompts& ask_;
  Actions actions_;
  TableModel* model_ = nullptr;
  QTableView* view_ = nullptr;
  const QAbstractItemModel* list_ = nullptr;
  ListedRecords listed_;
  std::uint32_t category_ = 0;
  QString caption_;
  bool restoring_ = false;  // the layout is being restored: not saved meanwhile
  // The object of the current cell when it became current: its record and
  // name, by which it is found again when the rows are made anew.
  std::uint32_t current_record_ = kNoRecord;
  std::string current_name_;
};

}  // namespace dbe
