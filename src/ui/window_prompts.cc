/*
 * Asks the user through modal boxes and dialogs over one window, holding the caller until there is
 * an answer, and turns the button pressed into a return value. Leaving without a choice counts as
 * the cautious answer: false, kStay, the safe button or no value. Only the path of the last
 * archive is kept between calls.
 */
#include "ui/window_prompts.h"

#include <QFileDialog>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QStringList>

#include "ui/window_text.h"

namespace dbe {

void WindowPrompts::Message(const QString& text) {
  QMessageBox box(QMessageBox::NoIcon, window_->windowTitle(), text, QMessageBox::Ok, window_);
  box.exec();
}

bool WindowPrompts::Confirm(const QString& text) {
  QMessageBox box(QMessageBox::NoIcon, window_->windowTitle(), text, QMessageBox::NoButton,
                  window_);
  QPushButton* ok = box.addButton(QMessageBox::Ok);
  box.addButton(WindowText::tr("Отмена"), QMessageBox::RejectRole);
  box.setDefaultButton(ok);
  box.exec();
  // The other button is the only one with the reject role, so Qt takes it for Escape and for
  // closing the box, and both give false.
  return box.clickedButton() == ok;
}

Prompts::CloseChoice WindowPrompts::AskSaveBeforeClose(const QString& text) {
  QMessageBox box(QMessageBox::NoIcon, window_->windowTitle(), text, QMessageBox::NoButton,
                  window_);
  QPushButton* save = box.addButton(WindowText::tr("Сохранить"), QMessageBox::AcceptRole);
  QPushButton* discard =
      box.addButton(WindowText::tr("Не сохранять"), QMessageBox::DestructiveRole);
  QPushButton* stay = box.addButton(WindowText::tr("Отмена"), QMessageBox::RejectRole);
  box.setDefaultButton(save);
  box.setEscapeButton(stay);
  box.exec();
  if (box.clickedButton() == save) return CloseChoice::kSave;
  if (box.clickedButton() == discard) return CloseChoice::kDiscard;
  // Escape and closing the box press the stay button, so neither can lose unsaved changes.
  return CloseChoice::kStay;
}

int WindowPrompts::Choose(const QString& text, const QStringList& buttons, int safe) {
  QMessageBox box(QMessageBox::NoIcon, window_->windowTitle(), text, QMessageBox::NoButton,
                  window_);
  QList<QPushButton*> added;
  for (const QString& caption : buttons) {
    added << box.addButton(caption, QMessageBox::ActionRole);
  }
  box.setDefaultButton(added.value(safe));
  // Buttons of the action role give Qt no hint which one Escape means, so it is named here. The
  // value() call gives a null pointer, not a failed access, when safe is out of range.
  box.setEscapeButton(added.value(safe));
  box.exec();
  // The buttons were added in the order of the captions, so the position is the caller's index.
  const int chosen = added.indexOf(static_cast<QPushButton*>(box.clickedButton()));
  return chosen < 0 ? safe : chosen;
}

std::optional<QString> WindowPrompts::AskText(const QString& label, const QString& initial) {
  bool ok = false;
  const QString text = QInputDialog::getText(window_, window_->windowTitle(), label,
                                             QLineEdit::Normal, initial, &ok);
  // An empty text that was accepted is an answer, and differs from a cancel.
  if (!ok) return std::nullopt;
  return text;
}

std::optional<int> WindowPrompts::AskItem(const QString& label, const QStringList& items,
                                          int current) {
  bool ok = false;
  const QString item = QInputDialog::getItem(window_, window_->windowTitle(), label, items, current,
                                             /*editable=*/false, &ok);
  if (!ok) return std::nullopt;
  // The dialog gives back the text and not the row, so the items must be distinct for the row to
  // be the one picked.
  const int row = static_cast<int>(items.indexOf(item));
  if (row < 0) return std::nullopt;
  return row;
}

std::optional<QString> WindowPrompts::ChooseArchive() {
  // The folder may have been made after the dialog (by the first rollback).
  if (last_path_.isEmpty()) dialog_->setDirectory(initial_folder_);
  dialog_->selectFile(last_path_);
  if (dialog_->exec() != QDialog::Accepted || dialog_->selectedFiles().isEmpty()) {
    // The next call then starts in the initial folder again.
    last_path_.clear();
    return std::nullopt;
  }
  last_path_ = dialog_->selectedFiles().first();
  return last_path_;
}

}  // namespace dbe
