// Everything the editor asks of the user or tells them goes through Prompts,
// so that the window's tests can answer in place of a person and never
// block on a modal box.
#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace dbe {

class Prompts {
 public:
  enum class CloseChoice { kSave, kDiscard, kStay };

  virtual ~Prompts() = default;

  // A message with a single OK button.
  virtual void Message(const QString& text) = 0;
  // A question answered with OK (true) or Cancel (false).
  virtual bool Confirm(const QString& text) = 0;
  // Asked on closing the window while written objects are not saved.
  virtual CloseChoice AskSaveBeforeClose(const QString& text) = 0;
  // A question with the given buttons, in order; returns the index of the
  // one chosen. `safe` is the button that changes nothing: the default, and
  // what Escape or closing the box picks.
  virtual int Choose(const QString& text, const QStringList& buttons, int safe) = 0;
  // A line of text the user typed, starting from `initial`; nothing when cancelled.
  virtual std::optional<QString> AskText(const QString& label, const QString& initial) = 0;
  // The row of `items` the user picked, starting at `current`; nothing when cancelled.
  virtual std::optional<int> AskItem(const QString& label, const QStringList& items,
                                     int current) = 0;
  // The archive the user chose in the open dialog; nothing when cancelled.
  virtual std::optional<QString> ChooseArchive() = 0;
};

}  // namespace dbe
