// Answers for the window's questions in a benchmark: the safe choice, no
// text, no archive, and a count of the messages it would have shown.
#pragma once

#include <QString>
#include <QStringList>
#include <optional>

#include "ui/prompts.h"

namespace dbe::bench {

class SilentPrompts : public Prompts {
 public:
  // `confirm`: the answer to every yes-or-no question.
  explicit SilentPrompts(bool confirm = true) : confirm_(confirm) {}

  void Message(const QString&) override { ++messages; }
  bool Confirm(const QString&) override { return confirm_; }
  CloseChoice AskSaveBeforeClose(const QString&) override { return CloseChoice::kDiscard; }
  int Choose(const QString&, const QStringList&, int safe) override { return safe; }
  std::optional<QString> AskText(const QString&, const QString&) override { return std::nullopt; }
  std::optional<int> AskItem(const QString&, const QStringList&, int) override {
    return std::nullopt;
  }
  std::optional<QString> ChooseArchive() override { return std::nullopt; }

  int messages = 0;

 private:
  const bool confirm_;
};

}  // namespace dbe::bench
