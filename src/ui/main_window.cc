#include "ui/main_window.h"

#include <QAbstractItemView>
#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QFileDialog>
#include <QFont>
#include <QGroupBox>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <utility>

#include "catalogue/category_table.h"
#include "ui/category_captions.h"
#include "ui/cp1251_text.h"
#include "ui/editor_commands.h"
#include "ui/entry_list_model.h"
#include "ui/field_line_commands.h"
#include "ui/field_lines_model.h"
#include "ui/help_window.h"
#include "ui/object_commands.h"
#include "ui/patch_dialog.h"
#include "ui/rollback_commands.h"
#include "ui/session_notifier.h"
#include "ui/session_view.h"
#include "ui/table_commands.h"
#include "ui/value_search.h"
#include "ui/window_prompts.h"
#include "ui/window_text.h"

namespace dbe {

EditorForm::~EditorForm() {
  // The window and its models go first: the entry list reads the row map,
  // which is declared after the window.
  MainWindow.reset();
}

namespace {

constexpr int kCategoryRowsVisible = 8;

// The close request goes to FormClose, which may keep the window open.
class EditorWindow : public QWidget {
 public:
  explicit EditorWindow(EditorForm& form) : form_(form) {}

 protected:
  void closeEvent(QCloseEvent* event) override {
    // The data base belongs to a working operation until it ends.
    if (!form_.Busy && FinishTableEdit(form_) && FormClose(form_)) {
      CloseTable(form_);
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

// Enter on a row of a list does what a double-click on it does.
class RowEnterKey : public QObject {
 public:
  RowEnterKey(std::function<void()> handler, QObject* parent)
      : QObject(parent), handler_(std::move(handler)) {}

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::KeyPress) {
      const int key = static_cast<QKeyEvent*>(event)->key();
      if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        handler_();
        return true;
      }
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  std::function<void()> handler_;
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

QListView* PlaceList(QWidget* parent, const char* name, int left, int top, int width, int height) {
  // Rows of one height, laid out in batches, so that the entry list of a
  // million rows is shown at once rather than measured row by row.
  auto* list = Place<QListView>(parent, name, left, top, width, height, true);
  list->setUniformItemSizes(true);
  list->setLayoutMode(QListView::Batched);
  list->setSelectionMode(QAbstractItemView::ExtendedSelection);
  list->setEditTriggers(QAbstractItemView::NoEditTriggers);
  list->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  return list;
}

// Names for the controls that carry no caption of their own, as a screen
// reader says them.
void DescribeControls(EditorForm& f) {
  struct Description {
    QWidget* control;
    QString name;
    QString description;
  };
  const Description descriptions[] = {
      {f.EntryList, WindowText::tr("Объекты"),
       WindowText::tr("Enter или двойной щелчок показывает поля объекта")},
      {f.SearchEdit, WindowText::tr("Поиск по имени"),
       WindowText::tr("Enter показывает объекты, в имени которых есть этот текст")},
      {f.CategoryCombo, WindowText::tr("Категория"), QString()},
      {f.FieldLines, WindowText::tr("Поля объекта"),
       WindowText::tr("Enter или двойной щелчок начинает правку значения")},
      {f.FieldEdit, WindowText::tr("Значение поля"),
       WindowText::tr("Enter ставит значение в строку поля, Escape отменяет правку")},
      {f.NameEdit, WindowText::tr("Игровое имя"), QString()},
      {f.DescriptionMemo, WindowText::tr("Игровое описание"), QString()},
  };
  for (const Description& d : descriptions) {
    d.control->setAccessibleName(d.name);
    if (!d.description.isEmpty()) d.control->setAccessibleDescription(d.description);
  }
}

// What each control does and its keys, where a pointer rests on it.
void SetToolTips(EditorForm& f) {
  const std::pair<QWidget*, QString> tips[] = {
      {f.EntryList,
       WindowText::tr("Объекты. Enter или двойной щелчок показывает поля объекта. Правая кнопка: "
                      "команды объекта (Insert — добавить, F2 — переименовать, Delete — удалить, "
                      "Ctrl+Shift+F — найти по значению, Ctrl+T — таблица). F1 — справка")},
      {f.SearchEdit, WindowText::tr("Текст для поиска по имени (Ctrl+F). Enter — искать")},
      {f.SearchButton,
       WindowText::tr("Показать объекты, в имени которых есть текст поиска (Enter в поле поиска)")},
      {f.CategoryCombo, WindowText::tr("Категория показываемых объектов")},
      {f.FieldLines,
       WindowText::tr("Поля объекта. Enter или двойной щелчок начинает правку значения")},
      {f.FieldEdit,
       WindowText::tr("Значение поля. Enter ставит его в строку поля, Escape отменяет правку")},
      {f.NameEdit, WindowText::tr("Игровое имя объекта")},
      {f.DescriptionMemo, WindowText::tr("Игровое описание объекта")},
      {f.ModeGroup, WindowText::tr("Режим показа")},
      {f.LoadButton, WindowText::tr("Загрузить БД из файлов данных папки игры")},
      {f.WriteButton,
       WindowText::tr("Записать изменения объекта в загруженную БД (в файлы — «Сохранить»). "
                      "Ctrl+Z отменяет запись, Ctrl+Y повторяет")},
      {f.SaveButton, WindowText::tr("Сохранить записанные объекты в файлы данных (Ctrl+S)")},
      {f.CreateRollbackButton,
       WindowText::tr("Создать откат: сжатую копию файлов данных в папке Backup")},
      {f.RestoreLastButton,
       WindowText::tr("Вернуть файлы данных из последнего отката (назван в Backup.ini)")},
      {f.RestoreChosenButton,
       WindowText::tr("Выбрать откат в папке Backup и вернуть из него файлы данных")},
  };
  for (const auto& [control, tip] : tips) {
    control->setToolTip(tip);
    // Over a list's rows the tip comes from its viewport.
    if (auto* view = qobject_cast<QAbstractItemView*>(control)) view->viewport()->setToolTip(tip);
  }
}

// Tab goes down each column in turn, left to right.
void SetTabOrder(EditorForm& f) {
  QWidget* const order[] = {f.EntryList,         f.CategoryCombo,
                            f.SearchEdit,        f.SearchButton,
                            f.FieldLines,        f.FieldEdit,
                            f.LoadButton,        f.WriteButton,
                            f.SaveButton,        f.CreateRollbackButton,
                            f.RestoreLastButton, f.RestoreChosenButton,
                            f.NameEdit,          f.DescriptionMemo};
  for (std::size_t i = 0; i + 1 < std::size(order); ++i) {
    QWidget::setTabOrder(order[i], order[i + 1]);
  }
  // Tab leaves the description for the next control instead of typing a tab.
  f.DescriptionMemo->setTabChangesFocus(true);
}

}  // namespace

QString MainWindowCaption() { return WindowText::tr("Редактор для \"Кварнидов\""); }

std::unique_ptr<EditorForm> CreateEditorForm(FileSystem& files, const QString& game_folder,
                                             Prompts* prompts) {
  auto form = std::make_unique<EditorForm>(files);
  EditorForm* f = form.get();
  f->GameFolder = QDir(game_folder).absolutePath();

  auto window = std::make_unique<EditorWindow>(*f);
  QWidget* w = window.get();
  w->setWindowTitle(MainWindowCaption());
  w->move(124, 117);
  w->resize(829, 460);
  f->MainWindow = std::move(window);

  const QString backup_folder = QDir(f->GameFolder).filePath(QStringLiteral("Backup"));
  f->ArchiveDialog = new QFileDialog(w, WindowText::tr("Открыть..."), backup_folder);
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
  f->Entries = new EntryListModel(
      [f]() -> const TRecs* { return f->Session.Loaded() ? &f->Session.Db().Recs : nullptr; },
      f->ViewIndex, f->EntryList);
  f->EntryList->setModel(f->Entries);

  f->SearchEdit = Place<QLineEdit>(w, "SearchEdit", 8, 432, 137, 25, true);
  f->SearchButton = PlaceButton(w, "SearchButton", WindowText::tr("Поиск"), 152, 432, 64, 25,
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
  f->LoadButton = PlaceButton(w, "LoadButton", WindowText::tr("Загрузить БД"), 224, 392, 121, 17);
  f->WriteButton = PlaceButton(w, "WriteButton", WindowText::tr("Запись в БД"), 224, 416, 121, 17);
  f->SaveButton = PlaceButton(w, "SaveButton", WindowText::tr("Сохранить"), 224, 440, 121, 17);
  f->CopyButton = PlaceButton(w, "CopyButton", WindowText::tr("Копировать"), 352, 416, 97, 17);
  f->FieldEdit = Place<QLineEdit>(w, "FieldEdit", 224, 368, 353, 22, true);
  f->FieldLines = PlaceList(w, "FieldLines", 224, 8, 353, 353);
  f->Lines = new FieldLinesModel(f->FieldLines);
  f->FieldLines->setModel(f->Lines);

  f->ModeGroup = Place<QGroupBox>(w, "ModeGroup", 8, 8, 209, 41, false);
  f->ModeGroup->setTitle(WindowText::tr("Режим"));
  f->DataRadio = Place<QRadioButton>(f->ModeGroup, "DataRadio", 8, 16, 81, 17, false);
  f->DataRadio->setText(WindowText::tr("Данные"));
  f->TextsRadio = Place<QRadioButton>(f->ModeGroup, "TextsRadio", 104, 16, 89, 17, false);
  f->TextsRadio->setText(WindowText::tr("Текста"));

  f->AddButton = PlaceButton(w, "AddButton", WindowText::tr("Добавить"), 352, 392, 97, 17);
  f->CategoryCombo = Place<QComboBox>(w, "CategoryCombo", 8, 408, 209, 22, true);
  f->CategoryCombo->setEditable(false);
  f->CategoryCombo->setMaxVisibleItems(kCategoryRowsVisible);
  for (std::size_t row = 0; row < CategoryTable.size(); ++row) {
    f->CategoryCombo->addItem(CategoryCaption(row));
  }

  f->CreateRollbackButton =
      PlaceButton(w, "CreateRollbackButton", WindowText::tr("Создать откат"), 456, 392, 121, 17);
  f->RestoreLastButton =
      PlaceButton(w, "RestoreLastButton", WindowText::tr("Вернуть откат"), 456, 416, 121, 17);
  f->RestoreChosenButton =
      PlaceButton(w, "RestoreChosenButton", WindowText::tr("Вернуть ..."), 456, 440, 121, 17);
  f->DescriptionButton =
      PlaceButton(w, "DescriptionButton", WindowText::tr("Описание"), 584, 440, 121, 17);
  f->DeleteButton = PlaceButton(w, "DeleteButton", WindowText::tr("Удалить"), 352, 440, 97, 17);
  f->DeleteDescriptionButton = PlaceButton(w, "DeleteDescriptionButton",
                                           WindowText::tr("Удалить описание"), 712, 440, 113, 17);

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

  // What another view changed shows here at once; what this window changed
  // it has shown already.
  f->Notifier = new SessionNotifier(w);
  QObject::connect(f->Notifier, &SessionNotifier::Changed, w, [f](const SessionChange& change) {
    if (!f->Telling) ShowChange(*f, change);
  });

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

  QObject::connect(f->SearchEdit, &QLineEdit::returnPressed, w, [f] {
    if (f->DbLoaded()) SearchClick(*f);
  });
  f->EntryList->installEventFilter(new RowEnterKey([f] { EntryDblClick(*f); }, f->EntryList));
  f->FieldLines->installEventFilter(new RowEnterKey([f] { FieldLineDblClick(*f); }, f->FieldLines));
  // The shortcuts act only while their controls do (by the same state that
  // enables those).
  auto* save = new QShortcut(QKeySequence::Save, w);
  QObject::connect(save, &QShortcut::activated, w, [f] {
    if (HasUnsavedWrites(*f)) SaveClick(*f);
  });
  // The object commands live in the list's context menu (the menu key opens
  // it too); their keys act while the list has the focus. A command of the
  // list (and its key) is one more row of this table; the field lines get a
  // menu of their own in the same way.
  f->EntryList->setContextMenuPolicy(Qt::ActionsContextMenu);
  const struct {
    QString text;
    QKeySequence keys;
    void (*command)(EditorForm&);
  } object_commands[] = {
      {WindowText::tr("Копировать…"), QKeySequence(), CopyObjectClick},
      {WindowText::tr("Добавить…"), QKeySequence(Qt::Key_Insert), AddObjectClick},
      {WindowText::tr("Переименовать…"), QKeySequence(Qt::Key_F2), RenameObjectClick},
      {WindowText::tr("Удалить"), QKeySequence(QKeySequence::Delete), DeleteObjectClick},
  };
  for (const auto& c : object_commands) {
    auto* action = new QAction(c.text, f->EntryList);
    action->setShortcut(c.keys);
    action->setShortcutContext(Qt::WidgetShortcut);
    QObject::connect(action, &QAction::triggered, w, [f, command = c.command] { command(*f); });
    f->EntryList->addAction(action);
  }
  // The field lines' own commands, in their context menu and on their keys.
  f->FieldLines->setContextMenuPolicy(Qt::ActionsContextMenu);
  const struct {
    QString text;
    QKeySequence keys;
    void (*command)(EditorForm&);
  } line_commands[] = {
      {WindowText::tr("Добавить строку…"), QKeySequence(Qt::Key_Insert), InsertLineClick},
      {WindowText::tr("Удалить строку"), QKeySequence(QKeySequence::Delete), DeleteLineClick},
  };
  for (const auto& c : line_commands) {
    auto* action = new QAction(c.text, f->FieldLines);
    action->setShortcut(c.keys);
    action->setShortcutContext(Qt::WidgetShortcut);
    QObject::connect(action, &QAction::triggered, w, [f, command = c.command] { command(*f); });
    f->FieldLines->addAction(action);
  }
  auto* find_by_value = new QAction(WindowText::tr("Найти по значению…"), f->EntryList);
  find_by_value->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F));
  find_by_value->setShortcutContext(Qt::WindowShortcut);
  // The dialog is made on first use, and then kept with what it was last given.
  QObject::connect(find_by_value, &QAction::triggered, w,
                   [f, w, dialog = static_cast<ValueSearchDialog*>(nullptr)]() mutable {
                     if (!f->DbLoaded() || f->Busy) return;
                     if (dialog == nullptr) dialog = new ValueSearchDialog(*f, w);
                     dialog->Open();
                   });
  f->EntryList->addAction(find_by_value);
  auto* table = new QAction(WindowText::tr("Таблица…"), f->EntryList);
  table->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_T));
  table->setShortcutContext(Qt::WindowShortcut);
  QObject::connect(table, &QAction::triggered, w, [f] { OpenTableClick(*f); });
  f->EntryList->addAction(table);
  auto* apply_patch = new QAction(WindowText::tr("Применить патч…"), f->EntryList);
  QObject::connect(apply_patch, &QAction::triggered, w,
                   [f, w, dialog = static_cast<PatchDialog*>(nullptr)]() mutable {
                     if (!f->DbLoaded() || f->Busy) return;
                     if (dialog == nullptr) dialog = new PatchDialog(*f, w);
                     dialog->Open();
                   });
  f->EntryList->addAction(apply_patch);
  // Undo and redo of writes; a focused text box keeps these keys for its own text.
  auto* undo = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z), w);
  QObject::connect(undo, &QShortcut::activated, w, [f] { UndoClick(*f); });
  for (const QKeySequence& keys :
       {QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)}) {
    auto* redo = new QShortcut(keys, w);
    QObject::connect(redo, &QShortcut::activated, w, [f] { RedoClick(*f); });
  }
  auto* find = new QShortcut(QKeySequence::Find, w);
  QObject::connect(find, &QShortcut::activated, w, [f] {
    if (!f->DbLoaded()) return;
    f->SearchEdit->setFocus(Qt::ShortcutFocusReason);
    f->SearchEdit->selectAll();
  });

  // F1: the help, made on first use and then kept.
  auto* help = new QShortcut(QKeySequence::HelpContents, w);
  QObject::connect(help, &QShortcut::activated, w,
                   [w, window = static_cast<HelpWindow*>(nullptr)]() mutable {
                     if (window == nullptr) window = new HelpWindow(w);
                     window->show();
                     window->raise();
                     window->activateWindow();
                   });

  DescribeControls(*f);
  SetToolTips(*f);
  SetTabOrder(*f);
  return form;
}

void StartEditor(EditorForm& form) {
  form.MainWindow->show();
  // Once the window is on the screen: the rollback may take a while, and it
  // shows its progress over the window.
  QTimer::singleShot(0, form.MainWindow.get(), [&form] { RunStartupRollback(form); });
}

}  // namespace dbe
