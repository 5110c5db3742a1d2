/*
 * Reads a patch file, previews its effect on the loaded data base and applies it on request. Load
 * fills patches_, Plan turns them and the chosen conflict rule into outcome_ and the preview text,
 * and Apply plans once more before giving outcome_.Plan to the session. The enabled state of
 * ApplyButton holds the verdict of the latest plan, and Apply reads it back as its condition.
 */
#include "ui/patch_dialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <memory>

#include "platform/posix_file_system.h"
#include "tool/patch_file.h"
#include "ui/editor_commands.h"
#include "ui/failure_text.h"
#include "ui/session_view.h"
#include "ui/window_text.h"

namespace dbe {
namespace {

const char* const kTitle = QT_TRANSLATE_NOOP("WindowText", "Применить патч");
const char* const kNotApplied = QT_TRANSLATE_NOOP("WindowText", "Патч не применён.");

// The rows must keep the order in which the constructor fills PreferCombo. Any other row,
// including -1 for no selection, takes neither side.
PreferSide SideOf(int row) {
  return row == 1 ? PreferSide::kPatch : row == 2 ? PreferSide::kOurs : PreferSide::kNone;
}

}  // namespace

PatchDialog::PatchDialog(EditorForm& form, QWidget* parent) : QDialog(parent), form_(form) {
  setObjectName(QStringLiteral("PatchDialog"));
  setWindowTitle(Tr(kTitle));
  FileEdit = new QLineEdit(this);
  BrowseButton = new QPushButton(WindowText::tr("Обзор…"), this);
  PreferCombo = new QComboBox(this);
  PreferCombo->addItems({WindowText::tr("не применять ничего"),
                         WindowText::tr("взять значение патча"),
                         WindowText::tr("оставить значение базы")});
  ChangesText = new QPlainTextEdit(this);
  ChangesText->setReadOnly(true);
  ChangesText->setLineWrapMode(QPlainTextEdit::NoWrap);
  ChangesText->setAccessibleName(WindowText::tr("Изменения и конфликты патча"));
  FileEdit->setAccessibleName(WindowText::tr("Файл патча"));
  PreferCombo->setAccessibleName(WindowText::tr("При конфликте"));
  auto* buttons = new QDialogButtonBox(this);
  ApplyButton = buttons->addButton(WindowText::tr("Применить"), QDialogButtonBox::AcceptRole);
  buttons->addButton(WindowText::tr("Закрыть"), QDialogButtonBox::RejectRole);
  // Stays off until a plan finds something that can be applied.
  ApplyButton->setEnabled(false);

  auto* file_row = new QHBoxLayout;
  // Each box is named by its label, for screen readers as for the eye.
  auto* file_label = new QLabel(WindowText::tr("Файл патча:"), this);
  file_label->setBuddy(FileEdit);
  file_row->addWidget(file_label);
  file_row->addWidget(FileEdit, 1);
  file_row->addWidget(BrowseButton);
  auto* prefer_row = new QHBoxLayout;
  auto* prefer_label = new QLabel(WindowText::tr("При конфликте:"), this);
  prefer_label->setBuddy(PreferCombo);
  prefer_row->addWidget(prefer_label);
  prefer_row->addWidget(PreferCombo, 1);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(file_row);
  layout->addLayout(prefer_row);
  layout->addWidget(ChangesText, 1);
  layout->addWidget(buttons);
  resize(640, 420);

  connect(FileEdit, &QLineEdit::returnPressed, this, [this] { Load(FileEdit->text()); });
  connect(BrowseButton, &QPushButton::clicked, this, [this] {
    const QString path =
        QFileDialog::getOpenFileName(this, Tr(kTitle), FileEdit->text(),
                                     WindowText::tr("Патчи (*.jsonl *.json);;Все файлы (*)"));
    // A cancelled file dialog returns an empty path, which leaves the current patch and preview
    // alone.
    if (!path.isEmpty()) Load(path);
  });
  // Connected only after the combo is filled: adding the first item changes the index, and Plan
  // would then run before ApplyButton exists. A new choice plans again from the patch in memory
  // without rereading the file.
  connect(PreferCombo, &QComboBox::currentIndexChanged, this, [this] { Plan(); });
  // The button box's accepted signal is not connected, so pressing the button closes the dialog
  // only if Apply gets as far as accept().
  connect(ApplyButton, &QPushButton::clicked, this, [this] { Apply(); });
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

// show() returns at once and the dialog is kept between uses, so the preview from last time may
// still be there. Apply therefore does not rely on it.
void PatchDialog::Open() {
  show();
  raise();
  activateWindow();
  FileEdit->setFocus();
}

void PatchDialog::Load(const QString& path) {
  FileEdit->setText(path);
  // The old patch and outcome go first, so that a file that fails to open or parse cannot leave
  // the previous patch ready to apply.
  patches_.clear();
  outcome_ = PatchOutcome();
  ApplyButton->setEnabled(false);
  if (!form_.Session.Loaded()) return;
  // A file the user chose anywhere: not a name within the game's folder.
  PosixFileSystem files{std::string()};
  std::unique_ptr<SequentialFile> file;
  Patch patch;
  Status status = files.NewSequentialFile(path.toStdString(), &file);
  // Reads only if the file was opened, since `file` is dereferenced here. The patch is read
  // against the field list of the loaded data base.
  if (status.ok()) status = ReadPatch(*file, form_.Session.Db().FieldList, &patch);
  if (!status.ok()) {
    ChangesText->setPlainText(Failure(Tr(kNotApplied), status));
    return;
  }
  patches_.push_back(std::move(patch));
  Plan();
}

// Returns true when a plan was made and shown, even if it changes nothing or is stopped by
// conflicts; those cases show only in the state of ApplyButton.
bool PatchDialog::Plan() {
  // Switched off first, so that every early return leaves it off.
  ApplyButton->setEnabled(false);
  if (patches_.empty() || !form_.Session.Loaded()) return false;
  const Status status =
      PlanPatches(form_.Session.Db(), patches_, SideOf(PreferCombo->currentIndex()), &outcome_);
  if (!status.ok()) {
    ChangesText->setPlainText(Failure(Tr(kNotApplied), status));
    return false;
  }
  QString text;
  for (const PatchEffect& effect : outcome_.Effects) {
    text += CoreText(effect.Record) + QStringLiteral("\t") + CoreText(effect.What) +
            QStringLiteral("\n");
  }
  for (const PatchConflict& c : outcome_.Conflicts) {
    text += WindowText::tr("Конфликт: %1\t%2\tв патче: %3 -> %4\tв базе: %5\n")
                .arg(CoreText(c.Record), CoreText(c.Field), CoreText(c.PatchBefore),
                     CoreText(c.PatchAfter), CoreText(c.Ours));
  }
  text += WindowText::tr("Изменений: %1, уже сделано: %2, конфликтов: %3")
              .arg(outcome_.Effects.size())
              .arg(outcome_.AlreadyThere)
              .arg(outcome_.Conflicts.size());
  ChangesText->setPlainText(text);
  // With neither side chosen, a single conflict holds back the whole patch: five effects and one
  // conflict leave the button off. Choosing a side lifts this, and then only outcome_.Changed
  // matters.
  const bool stopped =
      SideOf(PreferCombo->currentIndex()) == PreferSide::kNone && !outcome_.Conflicts.empty();
  ApplyButton->setEnabled(outcome_.Changed && !stopped);
  return true;
}

void PatchDialog::Apply() {
  // The dialog does not block the main window, so an operation or unwritten edits may have come up
  // since it was opened.
  if (form_.Busy || !MayDropUnwrittenEdits(form_)) return;
  // Planned again: the data base may have changed since it was shown.
  if (!Plan() || !ApplyButton->isEnabled()) return;
  SessionChange change;
  const Status status = form_.Session.ReplaceRecords(outcome_.Plan, &change);
  if (!status.ok()) {
    // On failure the dialog stays open with its preview, so the user can pick another rule or
    // file.
    form_.Ask->Message(Failure(Tr(kNotApplied), status));
    return;
  }
  ShowChange(form_, change);
  TellOtherViews(form_, change);
  // Only hides the dialog; the main window keeps the object for the next use.
  accept();
}

}  // namespace dbe
