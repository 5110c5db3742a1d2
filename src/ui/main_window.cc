#include "ui/main_window.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QFileDialog>
#include <QFont>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QWidget>

#include "catalogue/category_table.h"
#include "ui/cp1251_text.h"
#include "ui/editor_commands.h"
#include "ui/entry_list_model.h"
#include "ui/field_lines_model.h"
#include "ui/rollback_commands.h"
#include "ui/uniform_list_view.h"
#include "ui/window_prompts.h"

namespace dbe {

EditorForm::~EditorForm() = default;

namespace {

constexpr int kCategoryRowsVisible = 8;

// The close request goes to FormClose, which may keep the window open.
class EditorWindow : public QWidget {
 public:
  explicit EditorWindow(EditorForm& form) : form_(form) {}

 protected:
  void closeEvent(QCloseEvent* event) override {
    if (FormClose(form_)) {
      event->accept();
    } else {
      event->ignore();
    }
  }

 private:
  EditorForm& form_;
};

// Passes Enter and Escape in FieldEdit to FieldEditKeyDown; every key still
// reaches the edit box as usual.
class FieldEditKeys : public QObject {
 public:
  FieldEditKeys(EditorForm& form, QObject* parent) : QObject(parent), form_(form) {}

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::KeyPress) {
      switch (static_cast<QKeyEvent*>(event)->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
          FieldEditKeyDown(form_, kEnterKey);
          break;
        case Qt::Key_Escape:
          FieldEditKeyDown(form_, kEscapeKey);
          break;
        default:
          break;
      }
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  EditorForm& form_;
};

// The window's small font: 11 pixels high, MS Sans Serif where it exists and
// the platform's sans-serif face otherwise.
QFont SmallFont() {
  QFont font(QStringLiteral("MS Sans Serif"));
  font.setStyleHint(QFont::SansSerif);
  font.setPixelSize(11);
  font.setWeight(QFont::Normal);
  return font;
}

template <typename Control>
Control* Place(QWidget* parent, const char* name, int left, int top, int width, int height,
               bool small_font) {
  auto* control = new Control(parent);
  control->setObjectName(QString::fromLatin1(name));
  control->setGeometry(left, top, width, height);
  if (small_font) control->setFont(SmallFont());
  return control;
}

QPushButton* PlaceButton(QWidget* parent, const char* name, const QString& caption, int left,
                         int top, int width, int height, bool small_font = true) {
  auto* button = Place<QPushButton>(parent, name, left, top, width, height, small_font);
  button->setText(caption);
  button->setAutoDefault(false);
  return button;
}

UniformListView* PlaceList(QWidget* parent, const char* name, int left, int top, int width,
                           int height) {
  // Rows of one height, so that the entry list of a million rows is laid out
  // at once rather than row by row.
  auto* list = Place<UniformListView>(parent, name, left, top, width, height, true);
  list->setSelectionMode(QAbstractItemView::ExtendedSelection);
  list->setEditTriggers(QAbstractItemView::NoEditTriggers);
  list->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  return list;
}

}  // namespace

QString MainWindowCaption() { return QStringLiteral("Редактор для \"Кварнидов\""); }

std::unique_ptr<EditorForm> CreateEditorForm(DataBase& db, const QString& game_folder,
                                             Prompts* prompts) {
  auto form = std::make_unique<EditorForm>(db);
  EditorForm* f = form.get();
  f->GameFolder = QDir(game_folder).absolutePath();

  auto window = std::make_unique<EditorWindow>(*f);
  QWidget* w = window.get();
  w->setWindowTitle(MainWindowCaption());
  w->move(124, 117);
  w->resize(829, 460);
  f->MainWindow = std::move(window);

  const QString backup_folder = QDir(f->GameFolder).filePath(QStringLiteral("Backup"));
  f->ArchiveDialog = new QFileDialog(w, QStringLiteral("Открыть..."), backup_folder);
  f->ArchiveDialog->setFileMode(QFileDialog::ExistingFile);
  f->ArchiveDialog->setAcceptMode(QFileDialog::AcceptOpen);
  f->ArchiveDialog->setDefaultSuffix(QString());

  if (prompts != nullptr) {
    f->Ask = prompts;
  } else {
    f->OwnPrompts = std::make_unique<WindowPrompts>(w, f->ArchiveDialog, backup_folder);
    f->Ask = f->OwnPrompts.get();
  }

  // The controls, in the order the window has always created them.
  f->EntryList = PlaceList(w, "EntryList", 8, 56, 209, 345);
  f->Entries = new EntryListModel(db, f->EntryList);
  f->EntryList->setModel(f->Entries);

  f->SearchEdit = Place<QLineEdit>(w, "SearchEdit", 8, 432, 137, 25, true);
  f->SearchButton = PlaceButton(w, "SearchButton", QStringLiteral("Поиск"), 152, 432, 64, 25,
                                /*small_font=*/false);

  f->DescriptionMemo = Place<QPlainTextEdit>(w, "DescriptionMemo", 584, 32, 241, 401, false);
  {
    // Only the height is set; the face stays the box's own.
    QFont font = f->DescriptionMemo->font();
    font.setPixelSize(11);
    f->DescriptionMemo->setFont(font);
  }
  f->DescriptionMemo->setLineWrapMode(QPlainTextEdit::WidgetWidth);
  f->DescriptionMemo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  f->DescriptionMemo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

  f->NameEdit = Place<QLineEdit>(w, "NameEdit", 584, 8, 241, 22, true);
  f->LoadButton = PlaceButton(w, "LoadButton", QStringLiteral("Загрузить БД"), 224, 392, 121, 17);
  f->WriteButton = PlaceButton(w, "WriteButton", QStringLiteral("Запись в БД"), 224, 416, 121, 17);
  f->SaveButton = PlaceButton(w, "SaveButton", QStringLiteral("Сохранить"), 224, 440, 121, 17);
  f->CopyButton = PlaceButton(w, "CopyButton", QStringLiteral("Копировать"), 352, 416, 97, 17);
  f->FieldEdit = Place<QLineEdit>(w, "FieldEdit", 224, 368, 353, 22, true);
  f->FieldLines = PlaceList(w, "FieldLines", 224, 8, 353, 353);
  f->Lines = new FieldLinesModel(f->FieldLines);
  f->FieldLines->setModel(f->Lines);

  f->ModeGroup = Place<QGroupBox>(w, "ModeGroup", 8, 8, 209, 41, false);
  f->ModeGroup->setTitle(QStringLiteral("Режим"));
  f->DataRadio = Place<QRadioButton>(f->ModeGroup, "DataRadio", 8, 16, 81, 17, false);
  f->DataRadio->setText(QStringLiteral("Данные"));
  f->TextsRadio = Place<QRadioButton>(f->ModeGroup, "TextsRadio", 104, 16, 89, 17, false);
  f->TextsRadio->setText(QStringLiteral("Текста"));

  f->AddButton = PlaceButton(w, "AddButton", QStringLiteral("Добавить"), 352, 392, 97, 17);
  f->CategoryCombo = Place<QComboBox>(w, "CategoryCombo", 8, 408, 209, 22, true);
  f->CategoryCombo->setEditable(false);
  f->CategoryCombo->setMaxVisibleItems(kCategoryRowsVisible);
  for (const CategoryRow& row : CategoryTable) f->CategoryCombo->addItem(FromCp1251(row.Caption));

  f->CreateRollbackButton =
      PlaceButton(w, "CreateRollbackButton", QStringLiteral("Создать откат"), 456, 392, 121, 17);
  f->RestoreLastButton =
      PlaceButton(w, "RestoreLastButton", QStringLiteral("Вернуть откат"), 456, 416, 121, 17);
  f->RestoreChosenButton =
      PlaceButton(w, "RestoreChosenButton", QStringLiteral("Вернуть ..."), 456, 440, 121, 17);
  f->DescriptionButton =
      PlaceButton(w, "DescriptionButton", QStringLiteral("Описание"), 584, 440, 121, 17);
  f->DeleteButton = PlaceButton(w, "DeleteButton", QStringLiteral("Удалить"), 352, 440, 97, 17);
  f->DeleteDescriptionButton = PlaceButton(w, "DeleteDescriptionButton",
                                           QStringLiteral("Удалить описание"), 712, 440, 113, 17);

  // Initial states.
  const QList<QWidget*> disabled = {f->SearchEdit, f->SearchButton, f->DescriptionMemo,
                                    f->NameEdit,   f->WriteButton,  f->SaveButton,
                                    f->CopyButton, f->FieldEdit,    f->FieldLines,
                                    f->ModeGroup,  f->CategoryCombo};
  for (QWidget* control : disabled) control->setEnabled(false);
  const QList<QWidget*> hidden = {f->CopyButton, f->AddButton, f->DescriptionButton,
                                  f->DeleteButton, f->DeleteDescriptionButton};
  for (QWidget* control : hidden) control->hide();
  f->DataRadio->setChecked(true);
  f->CategoryCombo->setCurrentIndex(0);

  // The window colour behind the lists and the text boxes.
  const QList<QWidget*> on_window_colour = {f->EntryList,    f->SearchEdit, f->DescriptionMemo,
                                            f->NameEdit,     f->FieldEdit,  f->FieldLines,
                                            f->CategoryCombo};
  for (QWidget* control : on_window_colour) control->setBackgroundRole(QPalette::Base);

  // Events to handlers.
  QObject::connect(f->EntryList, &QAbstractItemView::doubleClicked, w, [f] { EntryDblClick(*f); });
  QObject::connect(f->SearchButton, &QPushButton::clicked, w, [f] { SearchClick(*f); });
  QObject::connect(f->LoadButton, &QPushButton::clicked, w, [f] { LoadClick(*f); });
  QObject::connect(f->WriteButton, &QPushButton::clicked, w, [f] { WriteClick(*f); });
  QObject::connect(f->SaveButton, &QPushButton::clicked, w, [f] { SaveClick(*f); });
  f->FieldEdit->installEventFilter(new FieldEditKeys(*f, f->FieldEdit));
  QObject::connect(f->FieldLines, &QAbstractItemView::doubleClicked, w,
                   [f] { FieldLineDblClick(*f); });
  // activated: only a choice by the user, never a row set by the program.
  QObject::connect(f->CategoryCombo, &QComboBox::activated, w, [f] { CategoryChange(*f); });
  QObject::connect(f->CreateRollbackButton, &QPushButton::clicked, w,
                   [f] { CreateRollbackClick(*f); });
  QObject::connect(f->RestoreLastButton, &QPushButton::clicked, w, [f] { RestoreLastClick(*f); });
  QObject::connect(f->RestoreChosenButton, &QPushButton::clicked, w,
                   [f] { RestoreChosenClick(*f); });

  RunStartupRollback(*f);
  return form;
}

}  // namespace dbe
