// Prompts answered by the test instead of a person: every message is kept,
// questions get the answers set beforehand, and nothing ever blocks.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

#include "ui/prompts.h"

namespace dbe::testing {

class ScriptedPrompts : public Prompts {
 public:
  void Message(const QString& text) override { messages << text; }
  bool Confirm(const QString& text) override {
    questions << text;
    return confirm_answer;
  }
  CloseChoice AskSaveBeforeClose(const QString& text) override {
    questions << text;
    return close_answer;
  }
  int Choose(const QString& text, const QStringList& buttons, int safe) override {
    questions << text;
    choice_buttons << buttons;
    return choices.isEmpty() ? safe : choices.takeFirst();
  }
  std::optional<QString> ChooseArchive() override {
    ++archive_dialogs;
    return archive_choice;
  }

  QStringList messages;   // shown, in order
  QStringList questions;  // asked, in order
  bool confirm_answer = true;
  CloseChoice close_answer = CloseChoice::kStay;
  std::optional<QString> archive_choice;  // nothing: the dialog is cancelled
  int archive_dialogs = 0;
  QList<int> choices;                 // answers to Choose, in order; then its safe button
  QList<QStringList> choice_buttons;  // the buttons each Choose offered
};

}  // namespace dbe::testing
