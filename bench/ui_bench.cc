// The window's handlers against the core work they wrap, on a generated data
// base of 1,000,000 objects, with the window shown (offscreen) and every
// handler followed by the event processing that lays out and paints its
// result.
//
// Targets: LoadClick (read on the worker, swapped in, listed) within 1.5 x
// LoadDataBase + BuildTextLinks; SaveClick within 1.2 x the session's save
// plus the list's update;
// CategoryChange and SearchClick within 1.2 x their filter + 15 ms;
// EntryDblClick on an object of 1,000 fields within 1.5 x decoding it and
// formatting its lines; the entry list at most 16 bytes a row beyond the
// data base (counter list_bytes_per_row); UndoClick and RedoClick of a write
// within 2 x WriteClick of the same object; find by value from its dialog
// within 2 x `dbtool list --where` of the same condition (run as a user runs
// it: a process of its own, its output to /dev/null) plus the list's own
// update (BM_CategoryChangeAll, or BM_SearchClick for few rows).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <malloc.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "catalogue/category_table.h"
#include "catalogue/editing_session.h"
#include "catalogue/entry_filters.h"
#include "catalogue/field_conditions.h"
#include "catalogue/game_texts.h"
#include "catalogue/text_links.h"
#include "catalogue/value_forms.h"
#include "db/load_database.h"
#include "db/object_record.h"
#include "platform/coding.h"
#include "support/bench_folder.h"
#include "support/silent_prompts.h"
#include "ui/editor_commands.h"
#include "ui/entry_list_model.h"
#include "ui/field_lines_model.h"
#include "ui/main_window.h"
#include "ui/value_search.h"

namespace dbe::bench {
namespace {

constexpr std::uint32_t kObjects = 1000000;
constexpr std::uint32_t kBigObjectFields = 1000;
constexpr std::uint32_t kWeapons = 9;

// The window on the generated data base, loaded once and kept.
struct Editor {
  Editor() : files(DemoFolder(kObjects)) {
    form = CreateEditorForm(files, QString::fromStdString(DemoFolder(kObjects)), &prompts);
    form->MainWindow->show();
    LoadClick(*form);
    QCoreApplication::processEvents();
  }
  DataBase& Db() { return form->Session.Db(); }
  PosixFileSystem files;
  SilentPrompts prompts;
  std::unique_ptr<EditorForm> form;
};

// Made on first use; released by main while the application still exists.
std::unique_ptr<Editor> the_editor;

Editor& TheEditor() {
  if (!the_editor) the_editor = std::make_unique<Editor>();
  return *the_editor;
}

// The first weapon with a text record from record `from` on.
std::uint32_t FindWeaponWithText(const DataBase& db, std::uint32_t from = 0) {
  std::uint32_t idx = from;
  while (idx < db.RecCount() && (db.Recs[idx].Kind != kWeapons || db.TextLink[idx] == kNoRecord)) {
    ++idx;
  }
  return idx;
}

// Every entry in the window's list, as "Все" lists them.
void ListAll(Editor& e) {
  e.form->CategoryCombo->setCurrentIndex(0);
  CategoryChange(*e.form);
}

// Gives the first weapon with a text record a record of 1,000 fields of every
// type (appended to the image, as a write would), lists every entry and
// makes its row current. Returns its record number.
std::uint32_t PrepareBigObject(Editor& e) {
  DataBase& db = e.Db();
  const std::uint32_t idx = FindWeaponWithText(db);
  TGXObject object;
  object.Fields.resize(kBigObjectFields);
  for (std::uint32_t i = 0; i < kBigObjectFields; ++i) {
    TData& field = object.Fields[i];
    // Identifiers 0 to 17 of the demo dictionary hold texts, integers and floats.
    field.Id = i % 18;
    const TFieldDesc* desc = FindFieldDesc(db.FieldList, field.Id);
    if (desc != nullptr && desc->ValueType == kTextValue) {
      StoreTextValue(field, "value number " + std::to_string(i));
    } else {
      field.Bytes.resize(4);
      EncodeFixed32(field.Bytes.data(), 0x3FC00000u + i);
      field.Size = 4;
    }
  }
  if (!EncodeObject(object, *db.DatImage, &db.Recs[idx].Offset, &db.Recs[idx].Size).ok()) {
    std::abort();
  }
  ListAll(e);
  e.form->EntryList->setCurrentIndex(e.form->EntryList->model()->index(static_cast<int>(idx), 0));
  QCoreApplication::processEvents();
  return idx;
}

void BM_LoadDataBaseAndLinks(benchmark::State& state) {
  PosixFileSystem fs(DemoFolder(kObjects));
  DataBase db(fs);
  for (auto _ : state) {
    if (LoadDataBase(db, "")) state.SkipWithError(db.LoadError.English().c_str());
    BuildTextLinks(db);
    benchmark::DoNotOptimize(db.TextLink.data());
  }
}
BENCHMARK(BM_LoadDataBaseAndLinks)->Unit(benchmark::kMillisecond)->UseRealTime();

// The session's read of the folder alone (under its lock, with the links),
// as the worker does it for "Загрузить БД".
void BM_ReadFolder(benchmark::State& state) {
  PosixFileSystem fs(DemoFolder(kObjects));
  for (auto _ : state) {
    ReadDataBase read = EditingSession::ReadFolder(fs, LoadMode::kEdit);
    if (!read.Result.ok()) state.SkipWithError(read.Result.message().c_str());
    benchmark::DoNotOptimize(read.Db.get());
  }
}
BENCHMARK(BM_ReadFolder)->Unit(benchmark::kMillisecond)->UseRealTime();

// "Загрузить БД": read on the worker behind the progress box, swapped in,
// every entry listed and drawn.
void BM_LoadClick(benchmark::State& state) {
  Editor& e = TheEditor();
  for (auto _ : state) {
    LoadClick(*e.form);
    QCoreApplication::processEvents();
  }
  if (!e.form->DbLoaded()) state.SkipWithError("not loaded");
}
BENCHMARK(BM_LoadClick)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_FilterByCategory(benchmark::State& state) {
  Editor& e = TheEditor();
  for (auto _ : state) benchmark::DoNotOptimize(FilterByCategory(e.Db(), kWeapons));
}
BENCHMARK(BM_FilterByCategory)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_CategoryChange(benchmark::State& state) {
  Editor& e = TheEditor();
  e.form->CategoryCombo->setCurrentIndex(1);  // "Оружие"
  for (auto _ : state) {
    CategoryChange(*e.form);
    QCoreApplication::processEvents();
  }
  state.counters["rows"] = e.form->Entries->rowCount();
}
BENCHMARK(BM_CategoryChange)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_FilterAllCategories(benchmark::State& state) {
  Editor& e = TheEditor();
  for (auto _ : state) benchmark::DoNotOptimize(FilterByCategory(e.Db(), 0));
}
BENCHMARK(BM_FilterAllCategories)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_CategoryChangeAll(benchmark::State& state) {
  Editor& e = TheEditor();
  e.form->CategoryCombo->setCurrentIndex(0);  // "Все": a million rows
  for (auto _ : state) {
    CategoryChange(*e.form);
    QCoreApplication::processEvents();
  }
  state.counters["rows"] = e.form->Entries->rowCount();
}
BENCHMARK(BM_CategoryChangeAll)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same, until the list has laid out its last row (it does so in batches
// from the event loop after the first page is shown).
void BM_CategoryChangeAllLaidOut(benchmark::State& state) {
  Editor& e = TheEditor();
  e.form->CategoryCombo->setCurrentIndex(0);
  QAbstractItemView* list = e.form->EntryList;
  for (auto _ : state) {
    CategoryChange(*e.form);
    const QModelIndex last = list->model()->index(list->model()->rowCount() - 1, 0);
    while (!list->visualRect(last).isValid()) QCoreApplication::processEvents();
  }
  state.counters["rows"] = e.form->Entries->rowCount();
}
BENCHMARK(BM_CategoryChangeAllLaidOut)->Unit(benchmark::kMillisecond)->UseRealTime();

const std::string& SearchText() {
  static const std::string text = Utf8ToCp1251("Лазер");
  return text;
}

void BM_SearchByName(benchmark::State& state) {
  Editor& e = TheEditor();
  for (auto _ : state) benchmark::DoNotOptimize(SearchByName(e.Db(), SearchText()));
}
BENCHMARK(BM_SearchByName)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_SearchClick(benchmark::State& state) {
  Editor& e = TheEditor();
  e.form->SearchEdit->setText(QStringLiteral("Лазер"));
  for (auto _ : state) {
    SearchClick(*e.form);
    QCoreApplication::processEvents();
  }
  state.counters["rows"] = e.form->Entries->rowCount();
}
BENCHMARK(BM_SearchClick)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_DecodeAndFormatBigObject(benchmark::State& state) {
  Editor& e = TheEditor();
  DataBase& db = e.Db();
  const std::uint32_t idx = PrepareBigObject(e);
  const std::uint32_t link = db.TextLink[idx];
  TGXObject object;
  TGXObject text;
  for (auto _ : state) {
    if (!DecodeObject(object, *db.DatImage, db.Recs[idx].Offset, db.Recs[idx].Size).ok()) {
      state.SkipWithError("decode failed");
    }
    std::vector<std::string> lines;
    lines.reserve(object.Fields.size());
    for (const TData& field : object.Fields) lines.push_back(FieldLine(field, db.FieldList));
    if (!DecodeObject(text, *db.QuestImage, db.QuestRecs[link].Offset, db.QuestRecs[link].Size)
             .ok()) {
      state.SkipWithError("decode failed");
    }
    GameTexts texts = ReadGameTexts(text);
    benchmark::DoNotOptimize(lines.data());
    benchmark::DoNotOptimize(texts.Name.data());
  }
  state.counters["fields"] = static_cast<double>(object.Fields.size());
}
BENCHMARK(BM_DecodeAndFormatBigObject)->Unit(benchmark::kMicrosecond)->UseRealTime();

// The handler itself: decoding, the lines into the list's model, the texts
// into their boxes.
void BM_EntryDblClickBigObject(benchmark::State& state) {
  Editor& e = TheEditor();
  PrepareBigObject(e);
  for (auto _ : state) EntryDblClick(*e.form);
  QCoreApplication::processEvents();
  state.counters["fields"] = e.form->CurObject().Count();
}
BENCHMARK(BM_EntryDblClickBigObject)->Unit(benchmark::kMicrosecond)->UseRealTime();

// The same, with the repaint that follows it (the visible lines, the name and
// the description drawn): the cost the user waits for, which does not grow
// with the number of fields.
void BM_EntryDblClickBigObjectAndPaint(benchmark::State& state) {
  Editor& e = TheEditor();
  PrepareBigObject(e);
  for (auto _ : state) {
    EntryDblClick(*e.form);
    QCoreApplication::processEvents();
  }
  state.counters["fields"] = e.form->CurObject().Count();
}
BENCHMARK(BM_EntryDblClickBigObjectAndPaint)->Unit(benchmark::kMicrosecond)->UseRealTime();

// A weapon with a text record as generated (the Args' 0), or the one given
// 1,000 fields (1), shown in the field lines.
std::uint32_t ShowObjectToWrite(Editor& e, bool big) {
  if (big) {
    PrepareBigObject(e);
  } else {
    ListAll(e);
    const std::uint32_t idx = FindWeaponWithText(e.Db(), FindWeaponWithText(e.Db()) + 1);
    e.form->EntryList->setCurrentIndex(e.form->EntryList->model()->index(static_cast<int>(idx), 0));
  }
  EntryDblClick(*e.form);
  // The list lays its million rows out in batches from the event loop; that
  // is over before the user edits a line.
  QAbstractItemView* list = e.form->EntryList;
  const QModelIndex last = list->model()->index(list->model()->rowCount() - 1, 0);
  while (!list->visualRect(last).isValid()) QCoreApplication::processEvents();
  QCoreApplication::processEvents();
  return static_cast<std::uint32_t>(e.form->CurObject().RecIndex);
}

// An edit of the shown object's first integer line: the line with the value
// 1000 or 1001, as the field edit leaves it.
struct LineEdit {
  int row = -1;
  std::string lines[2];
};

LineEdit IntegerLineEdit(const EditorForm& form) {
  const DataBase& db = form.Session.Db();
  LineEdit edit;
  for (std::size_t i = 0; i < form.CurObject().Fields.size(); ++i) {
    const TData& field = form.CurObject().Fields[i];
    const TFieldDesc* desc = FindFieldDesc(db.FieldList, field.Id);
    if (desc == nullptr || desc->ValueType != kIntValue || field.Bytes.size() != 4) continue;
    edit.row = static_cast<int>(i);
    for (std::uint32_t k = 0; k < 2; ++k) {
      TData changed = field;
      EncodeFixed32(changed.Bytes.data(), 1000 + k);
      edit.lines[k] = FieldLine(changed, db.FieldList);
    }
    break;
  }
  return edit;
}

using Clock = std::chrono::steady_clock;

// Handles the events a handler left and draws what it changed now, rather
// than when the window's repaint timing next allows it.
void Settle() {
  QCoreApplication::processEvents();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
}

double SecondsSince(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// As after a double-click on the shown object's row: it may be written
// (again), its button enabled.
void MayWriteAgain(Editor& e) {
  e.form->Writable = true;
  e.form->WriteButton->setEnabled(true);
}

// Edits the line and writes the object, as the user does.
void EditAndWrite(Editor& e, const LineEdit& edit, int k) {
  MayWriteAgain(e);
  e.form->Lines->ReplaceLine(edit.row, edit.lines[k]);
  WriteClick(*e.form);
  Settle();
}

// "Запись в БД" of the shown object with one line edited (the edit untimed):
// its fields encoded and appended to the image, its index records pointed at
// them, the buttons set and drawn.
void BM_WriteClick(benchmark::State& state) {
  Editor& e = TheEditor();
  ShowObjectToWrite(e, state.range(0) != 0);
  const LineEdit edit = IntegerLineEdit(*e.form);
  if (edit.row < 0) state.SkipWithError("no integer line");
  int k = 0;
  double handler = 0;
  double edit_drawn = 0;  // the edit of the line and its drawing, untimed
  for (auto _ : state) {
    // As when the user clicks: the object shown (so the button is enabled)
    // and the edited line drawn.
    MayWriteAgain(e);
    Settle();
    const auto edited = Clock::now();
    e.form->Lines->ReplaceLine(edit.row, edit.lines[k]);
    k = 1 - k;
    Settle();
    edit_drawn += SecondsSince(edited);
    const auto start = Clock::now();
    WriteClick(*e.form);
    handler += SecondsSince(start);
    Settle();
    state.SetIterationTime(SecondsSince(start));
  }
  state.counters["handler_us"] = handler * 1e6 / state.iterations();
  state.counters["edit_drawn_us"] = edit_drawn * 1e6 / state.iterations();
  state.counters["fields"] = e.form->CurObject().Count();
}
BENCHMARK(BM_WriteClick)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->UseManualTime();

// Undo or redo of the last of two writes of that line, each followed by the
// other untimed, so that every iteration starts from the same state: the
// index records swapped back and the object's lines shown anew.
void StepAfterWrite(benchmark::State& state, bool undo) {
  Editor& e = TheEditor();
  ShowObjectToWrite(e, state.range(0) != 0);
  const LineEdit edit = IntegerLineEdit(*e.form);
  if (edit.row < 0) state.SkipWithError("no integer line");
  EditAndWrite(e, edit, 0);
  EditAndWrite(e, edit, 1);
  if (!undo) {
    UndoClick(*e.form);
    Settle();
  }
  double handler = 0;
  for (auto _ : state) {
    const auto start = Clock::now();
    (undo ? UndoClick : RedoClick)(*e.form);
    handler += SecondsSince(start);
    Settle();
    state.SetIterationTime(SecondsSince(start));
    (undo ? RedoClick : UndoClick)(*e.form);
    Settle();
  }
  if (e.form->Lines->Line(edit.row) != edit.lines[undo ? 1 : 0]) {
    state.SkipWithError("the line did not follow");
  }
  // The object as it was, for the benchmarks after.
  for (int left = undo ? 2 : 1; left > 0; --left) UndoClick(*e.form);
  QCoreApplication::processEvents();
  state.counters["handler_us"] = handler * 1e6 / state.iterations();
  state.counters["fields"] = e.form->CurObject().Count();
}

void BM_UndoClick(benchmark::State& state) { StepAfterWrite(state, /*undo=*/true); }
BENCHMARK(BM_UndoClick)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->UseManualTime();

void BM_RedoClick(benchmark::State& state) { StepAfterWrite(state, /*undo=*/false); }
BENCHMARK(BM_RedoClick)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->UseManualTime();

// Find by value: the conditions, as dbtool takes them and as the dialog's
// boxes hold them. Most objects have a "Урон" above 1000; few one of 777.
struct ValueCondition {
  const char* where;  // UTF-8, for dbtool
  const char* field;
  const char* op;
  const char* value;
};
constexpr ValueCondition kValueConditions[] = {
    {"Урон > 1000", "Урон", ">", "1000"},
    {"Урон = 777", "Урон", "=", "777"},
};

// The core's filter alone, in this process, on the loaded data base.
void BM_FilterByCondition(benchmark::State& state) {
  Editor& e = TheEditor();
  const ValueCondition& c = kValueConditions[state.range(0)];
  FieldCondition condition;
  if (!ParseFieldCondition(Utf8ToCp1251(c.where), e.Db().FieldList, &condition).ok()) {
    state.SkipWithError("condition");
  }
  std::uint32_t rows = 0;
  for (auto _ : state) rows = FilterByConditions(e.Db(), kAllCategories, {}, {&condition, 1});
  state.counters["rows"] = rows;
}
BENCHMARK(BM_FilterByCondition)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// The dialog's "Найти" among all categories: the filter, the list's new rows
// laid out and painted as far as the first page, the count shown.
void BM_FindByValueDialog(benchmark::State& state) {
  Editor& e = TheEditor();
  const ValueCondition& c = kValueConditions[state.range(0)];
  e.form->CategoryCombo->setCurrentIndex(0);
  // The window's own dialog, opened as the entry list's command opens it.
  for (QAction* action : e.form->EntryList->actions()) {
    if (action->text() == QStringLiteral("Найти по значению…")) action->trigger();
  }
  auto* found = e.form->MainWindow->findChild<QDialog*>(QStringLiteral("ValueSearchDialog"));
  if (found == nullptr) {
    state.SkipWithError("no dialog");
    return;
  }
  ValueSearchDialog& dialog = *static_cast<ValueSearchDialog*>(found);
  dialog.FieldCombo->setCurrentText(QString::fromUtf8(c.field));
  dialog.OperatorCombo->setCurrentText(QString::fromUtf8(c.op));
  dialog.ValueEdit->setText(QString::fromUtf8(c.value));
  QCoreApplication::processEvents();
  for (auto _ : state) {
    dialog.FindButton->click();
    QCoreApplication::processEvents();
  }
  if (!dialog.ResultLabel->text().startsWith(QStringLiteral("Найдено"))) {
    state.SkipWithError(dialog.ResultLabel->text().toStdString().c_str());
  }
  state.counters["rows"] = e.form->Entries->rowCount();
  dialog.ClearButton->click();
  dialog.hide();
  QCoreApplication::processEvents();
}
BENCHMARK(BM_FindByValueDialog)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// `dbtool -C FOLDER list --where COND` as a process of its own, from its start
// to its exit, its listing going to /dev/null.
void BM_DbToolListWhere(benchmark::State& state) {
  const ValueCondition& c = kValueConditions[state.range(0)];
  const std::string& folder = DemoFolder(kObjects);
  const char* argv[] = {DBE_DBTOOL, "-C", folder.c_str(), "list", "--where", c.where, nullptr};
  for (auto _ : state) {
    const pid_t child = ::fork();
    if (child == 0) {
      const int null = ::open("/dev/null", O_WRONLY);
      if (null < 0 || ::dup2(null, STDOUT_FILENO) < 0) std::_Exit(127);
      ::execv(argv[0], const_cast<char* const*>(argv));
      std::_Exit(127);
    }
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status) ||
        WEXITSTATUS(status) != 0) {
      state.SkipWithError("dbtool list --where failed");
      break;
    }
  }
}
BENCHMARK(BM_DbToolListWhere)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// "Сохранить" after one write (the write untimed): the files written and read
// back on the worker, the saved data base swapped in, the list made again
// and the shown object shown anew. Target: within 1.2 x the session's own
// save of the same (BM_SessionSave), plus the list's update
// (BM_CategoryChangeAll).
void BM_SaveClick(benchmark::State& state) {
  Editor& e = TheEditor();
  ShowObjectToWrite(e, false);
  const LineEdit edit = IntegerLineEdit(*e.form);
  if (edit.row < 0) state.SkipWithError("no integer line");
  int k = 0;
  for (auto _ : state) {
    state.PauseTiming();
    EditAndWrite(e, edit, k);
    k = 1 - k;
    const int messages = e.prompts.messages;
    state.ResumeTiming();
    SaveClick(*e.form);
    Settle();
    if (e.prompts.messages != messages + 1 || e.form->Session.Dirty()) {
      state.SkipWithError("not saved");
    }
  }
}
BENCHMARK(BM_SaveClick)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

// The session's save with nothing of the window: one object written (untimed),
// the files written and read back, the saved data base swapped in.
void BM_SessionSave(benchmark::State& state) {
  PosixFileSystem fs(DemoFolder(kObjects));
  EditingSession session(fs);
  SessionChange change;
  if (!session.Load(LoadMode::kEdit, &change).ok()) state.SkipWithError("load");
  const std::uint32_t record = FindWeaponWithText(session.Db());
  for (auto _ : state) {
    state.PauseTiming();
    ObjectDraft draft;
    if (!session.Show(record, &draft).ok() || !session.Write(draft, &change).ok()) {
      state.SkipWithError("write");
    }
    state.ResumeTiming();
    SaveOutcome outcome;
    if (!session.Save(std::nullopt, &outcome, &change).ok() || outcome.ChangedOutside) {
      state.SkipWithError("save");
    }
  }
}
BENCHMARK(BM_SessionSave)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

// The first start in a folder of 200,000 objects without "Backup.ini": from
// building the window to its first paint, while the start-up rollback runs
// behind it. Target: within 1 s.
constexpr std::uint32_t kStartObjects = 200000;

class FirstPaint : public QObject {
 public:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint && !painted) {
      painted = true;
      at = std::chrono::steady_clock::now();
    }
    return false;
  }
  bool painted = false;
  std::chrono::steady_clock::time_point at;
};

void BM_FirstStartWindowShown(benchmark::State& state) {
  const std::string& folder = DemoFolder(kStartObjects);
  for (auto _ : state) {
    std::filesystem::remove(folder + "/Backup.ini");
    std::filesystem::remove_all(folder + "/Backup");
    const auto start = std::chrono::steady_clock::now();
    PosixFileSystem files(folder);
    SilentPrompts prompts;
    std::unique_ptr<EditorForm> form =
        CreateEditorForm(files, QString::fromStdString(folder), &prompts);
    FirstPaint paint;
    form->MainWindow->installEventFilter(&paint);
    StartEditor(*form);
    // The rollback ends with its message; the window was painted before.
    while (prompts.messages == 0 || !paint.painted) {
      QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    form->MainWindow->removeEventFilter(&paint);
    state.SetIterationTime(std::chrono::duration<double>(paint.at - start).count());
    state.counters["rollback_s"] =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }
}
BENCHMARK(BM_FirstStartWindowShown)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

// Bytes handed out by malloc, the large blocks it maps on their own included.
std::size_t HeapInUse() {
  const struct mallinfo2 info = mallinfo2();
  return info.uordblks + info.hblkhd;
}

// Heap that listing every entry takes beyond the data base and the window's
// row map: the model, the view's layout and one paint, in a window of its
// own (a list that has been long once keeps its layout's memory).
void BM_EntryListMemory(benchmark::State& state) {
  double per_row = 0;
  double total = 0;
  for (auto _ : state) {
    SilentPrompts prompts;
    PosixFileSystem files(DemoFolder(kObjects));
    std::unique_ptr<EditorForm> form =
        CreateEditorForm(files, QString::fromStdString(DemoFolder(kObjects)), &prompts);
    form->MainWindow->show();
    LoadClick(*form);
    const std::uint32_t rows = form->Entries->rowCount();
    ShowEntries(*form, 0);
    QCoreApplication::processEvents();
    const std::size_t before = HeapInUse();
    ShowEntries(*form, rows);
    // The whole list laid out (in batches, from the event loop), and painted.
    QAbstractItemView* list = form->EntryList;
    const QModelIndex last = list->model()->index(static_cast<int>(rows) - 1, 0);
    while (!list->visualRect(last).isValid()) QCoreApplication::processEvents();
    list->repaint();
    const std::size_t after = HeapInUse();
    total = static_cast<double>(after) - static_cast<double>(before);
    per_row = total / rows;
  }
  state.counters["list_bytes"] = total;
  state.counters["list_bytes_per_row"] = per_row;
}
BENCHMARK(BM_EntryListMemory)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

}  // namespace

void ReleaseEditor() { the_editor.reset(); }

}  // namespace dbe::bench

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  dbe::bench::ReleaseEditor();
  return 0;
}
