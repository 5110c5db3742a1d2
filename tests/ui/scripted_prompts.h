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
  std::optional<QString> AskText(const QString& label, const QString& initial) override {
    questions << label;
    offered_texts << initial;
    if (texts.isEmpty()) return std::nullopt;
    return texts.takeFirst();
  }
  std::optional<int> AskItem(const QString& label, const QStringList& /*items*/,
                             int /*current*/) override {
    questions << label;
    if (items.isEmpty()) return std::nullopt;
    return items.takeFirst();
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
  QStringList texts;                  // answers to AskText, in order; then a cancel
  QStringList offered_texts;          // the text each AskText started from
  QList<int> items;                   // answers to AskItem, in order; then a cancel
};

}  // namespace dbe::testing
