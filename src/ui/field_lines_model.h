// The display lines of the selected object, one per field, held as the
// Windows-1251 bytes they were built from. A line is converted to Unicode
// only to be drawn, so a line the user did not edit goes back to the data
// base as exactly the bytes it came from.
#pragma once

#include <QAbstractListModel>
#include <string>
#include <vector>

namespace dbe {

class FieldLinesModel : public QAbstractListModel {
 public:
  explicit FieldLinesModel(QObject* parent = nullptr);

  void SetLines(std::vector<std::string> lines);
  void Clear() { SetLines({}); }
  // The lines of the same object after its record changed (an undo or a
  // redo): when their number is the same, only the rows that differ are
  // replaced and announced, so the view keeps its place and redraws just
  // them; otherwise as SetLines. The lines count as unchanged after it.
  void RefreshLines(std::vector<std::string> lines);
  // Replaces one line in place; row must exist.
  void ReplaceLine(int row, std::string line);
  // A line added before row (row == Count(): at the end), or a line taken
  // out; both count as a change, as an edited line does.
  void InsertLine(int row, std::string line);
  void RemoveLine(int row);
  // Some line differs from what SetLines gave.
  bool Changed() const { return changed_; }

  int Count() const { return static_cast<int>(lines_.size()); }
  const std::string& Line(int row) const { return lines_[static_cast<std::size_t>(row)]; }

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role) const override;

 private:
  std::vector<std::string> lines_;
  bool changed_ = false;
};

}  // namespace dbe
