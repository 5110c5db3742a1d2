// The table window on 200,000 objects of one category (a generated data
// base whose every object is made a weapon), opened with Ctrl+T from the
// main window listing them, shown offscreen.
//
// Targets: the first page painted within 300 ms of Ctrl+T (BM_OpenTable); a sort by a numeric
// column within 1.5 x decoding that column for every row plus a std::stable_sort of the values
// (BM_SortNumericColumn against BM_DecodeColumnAndStableSort); the table's
// own memory at most 32 bytes a row (counters model_bytes_per_row and
// window_bytes_per_row of BM_OpenTable); a value stored into 10,000
// selected cells within 1.5 x the session's WriteAll of the same change
// (BM_StoreIntoSelection against BM_SessionWriteAll), without a save.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QListView>
#include <QTableView>
#include <algorithm>
#include <bit>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "catalogue/editing_session.h"
#include "catalogue/entry_filters.h"
#include "catalogue/object_draft.h"
#include "catalogue/value_forms.h"
#include "db/object_record.h"
#include "platform/coding.h"
#include "support/bench_folder.h"
#include "support/silent_prompts.h"
#include "ui/editor_commands.h"
#include "ui/entry_list_model.h"
#include "ui/main_window.h"
#include "ui/prompts.h"
#include "ui/session_notifier.h"
#include "ui/table_model.h"
#include "ui/table_window.h"

namespace dbe::bench {
namespace {

constexpr std::uint32_t kObjects = 200000;
constexpr std::uint32_t kWeapons = 9;
constexpr int kSelectedCells = 10000;

// The demo data base with every object made a weapon, in a folder of its own.
const std::string& WeaponsFolder() {
  static const std::string folder = [] {
    const std::string path = DemoFolder(kObjects);
    const std::string index = path + "/db.ind";
    PosixFileSystem fs(path);
    MemoryImage image;
    if (!fs.ReadWholeFile("db.ind", UINT64_MAX, &image).ok()) std::abort();
    std::vector<std::uint8_t> bytes(image.Bytes().begin(), image.Bytes().end());
    const std::uint32_t count = DecodeFixed32(bytes.data());
    for (std::uint32_t i = 0; i < count; ++i)
      EncodeFixed32(bytes.data() + 4 + i * kRecSize, kWeapons);
    std::unique_ptr<WritableFile> file;
    if (!fs.NewWritableFile("db.ind", &file).ok() || !file->Append(bytes).ok() ||
        !file->Close().ok()) {
      std::abort();
    }
    return path;
  }();
  return folder;
}

// The main window on that data base, loaded, its weapons listed.
struct Session {
  Session() : files(WeaponsFolder()) {
    form = CreateEditorForm(files, QString::fromStdString(WeaponsFolder()), &prompts);
    form->MainWindow->show();
    LoadClick(*form);
    form->CategoryCombo->setCurrentIndex(1);  // "Оружие"
    CategoryChange(*form);
    QCoreApplication::processEvents();
    rows = static_cast<std::uint32_t>(form->Entries->rowCount());
    for (QAction* action : form->EntryList->actions()) {
      if (action->shortcut() == QKeySequence(Qt::CTRL | Qt::Key_T)) open_table = action;
    }
    if (rows != kObjects || open_table == nullptr) std::abort();
  }
  std::span<const std::uint32_t> Listed() const { return std::span(form->ViewIndex).first(rows); }
  PosixFileSystem files;
  SilentPrompts prompts;
  std::unique_ptr<EditorForm> form;
  QAction* open_table = nullptr;  // Ctrl+T
  std::uint32_t rows = 0;
};
std::unique_ptr<Session> the_session;
Session& TheSession() {
  if (!the_session) the_session = std::make_unique<Session>();
  return *the_session;
}

// Counts the paints of a widget.
class PaintCounter : public QObject {
 public:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint) ++paints;
    return QObject::eventFilter(watched, event);
  }
  int paints = 0;
};

// Ctrl+T, until the table's first page is painted.
TableWindow* OpenTable(Session& s) {
  s.open_table->trigger();
  auto* window = s.form->MainWindow->findChild<TableWindow*>();
  PaintCounter counter;
  window->View()->viewport()->installEventFilter(&counter);
  while (counter.paints == 0) QCoreApplication::processEvents();
  window->View()->viewport()->removeEventFilter(&counter);
  return window;
}

void CloseTable(TableWindow* window) {
  window->close();  // deletes it
  QCoreApplication::processEvents();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void BM_OpenTable(benchmark::State& state) {
  Session& s = TheSession();
  for (auto _ : state) {
    TableWindow* window = OpenTable(s);
    state.PauseTiming();
    CloseTable(window);
    state.ResumeTiming();
  }
  state.counters["rows"] = s.rows;
}
BENCHMARK(BM_OpenTable)->Unit(benchmark::kMillisecond)->UseRealTime();

// Bytes handed out by malloc, the large blocks it maps on their own included.
std::size_t HeapInUse() {
  const struct mallinfo2 info = mallinfo2();
  return info.uordblks + info.hblkhd;
}

// Heap that the rows take: the model's own (model_bytes_per_row) and all of
// the open window's, Qt's view and headers included (window_bytes_per_row),
// from an empty table shown to the full one painted.
void BM_TableMemory(benchmark::State& state) {
  Session& s = TheSession();
  double window_bytes = 0;
  double model_bytes = 0;
  for (auto _ : state) {
    auto window = std::make_unique<TableWindow>(s.form->Session, *s.form->Notifier, s.prompts);
    window->SetCategory(kWeapons, QStringLiteral("Оружие"));
    window->show();
    QCoreApplication::processEvents();
    const std::size_t before = HeapInUse();
    window->ShowRows(s.Listed());
    window->View()->viewport()->repaint();
    QCoreApplication::processEvents();
    window_bytes = static_cast<double>(HeapInUse()) - static_cast<double>(before);
    model_bytes = static_cast<double>(window->Model()->RowBytes());
  }
  state.counters["model_bytes_per_row"] = model_bytes / s.rows;
  state.counters["window_bytes_per_row"] = window_bytes / s.rows;
}
BENCHMARK(BM_TableMemory)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

// The integer column that most rows hold.
int IntegerColumn(const TableModel& model) {
  int best = -1;
  int best_count = -1;
  for (int column = 0; column < model.columnCount(); ++column) {
    if (model.ColumnAt(column).Kind != TableModel::ColumnKind::kField) continue;
    int count = 0;
    for (int row = 0; row < 200; ++row) {
      const TableModel::CellTarget target = model.Target(row, column);
      if (target.Editable && target.ValueType == kIntValue) ++count;
    }
    if (count > best_count) {
      best = column;
      best_count = count;
    }
  }
  return best;
}

struct OpenWindow {
  OpenWindow() : window(OpenTable(TheSession())), column(IntegerColumn(*window->Model())) {}
  TableWindow* window;  // belongs to the main window
  int column;
};

std::unique_ptr<OpenWindow> the_window;
OpenWindow& TheWindow() {
  if (!the_window) the_window = std::make_unique<OpenWindow>();
  return *the_window;
}

void BM_SortNumericColumn(benchmark::State& state) {
  OpenWindow& w = TheWindow();
  QHeaderView* header = w.window->View()->horizontalHeader();
  bool ascending = true;
  for (auto _ : state) {
    header->setSortIndicator(w.column, ascending ? Qt::AscendingOrder : Qt::DescendingOrder);
    QCoreApplication::processEvents();
    ascending = !ascending;
  }
  state.counters["rows"] = w.window->Model()->rowCount();
}
BENCHMARK(BM_SortNumericColumn)->Unit(benchmark::kMillisecond)->UseRealTime();

// The yardstick: every row's object decoded, the column's value taken from
// it, and the values sorted, stable, with their records.
void BM_DecodeColumnAndStableSort(benchmark::State& state) {
  OpenWindow& w = TheWindow();
  Session& s = TheSession();
  const DataBase& db = s.form->Session.Db();
  const std::string& name = w.window->Model()->ColumnAt(w.column).Name;
  std::vector<char> of_name(db.FieldList.Items.size());
  for (std::size_t id = 0; id < of_name.size(); ++id) {
    of_name[id] = NameText(db.FieldList.Items[id].Name) == name;
  }
  MemoryImage& image = const_cast<MemoryImage&>(*db.DatImage);
  for (auto _ : state) {
    std::vector<std::pair<std::uint32_t, std::uint32_t>> values;
    values.reserve(s.rows);
    TGXObject object;
    for (std::uint32_t row = 0; row < s.rows; ++row) {
      const std::uint32_t record = s.form->ViewIndex[row];
      const TRec& rec = db.Recs[record];
      if (!DecodeObject(object, image, rec.Offset, rec.Size).ok()) continue;
      std::uint32_t value = UINT32_MAX;
      for (const TData& field : object.Fields) {
        if (field.Id < of_name.size() && of_name[field.Id] && field.Bytes.size() >= 4) {
          value = DecodeFixed32(field.Bytes.data());
          break;
        }
      }
      values.emplace_back(value, record);
    }
    std::stable_sort(values.begin(), values.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    benchmark::DoNotOptimize(values.data());
  }
}
BENCHMARK(BM_DecodeColumnAndStableSort)->Unit(benchmark::kMillisecond)->UseRealTime();

// The first 10,000 rows whose cell in the column takes a value.
std::vector<int> EditableRows(const OpenWindow& w) {
  std::vector<int> rows;
  const TableModel& model = *w.window->Model();
  for (int row = 0; row < model.rowCount() && static_cast<int>(rows.size()) < kSelectedCells;
       ++row) {
    if (model.Target(row, w.column).Editable) rows.push_back(row);
  }
  return rows;
}

void BM_StoreIntoSelection(benchmark::State& state) {
  OpenWindow& w = TheWindow();
  const std::vector<int> rows = EditableRows(w);
  QTableView* view = w.window->View();
  QItemSelection selection;
  for (const int row : rows) {
    const QModelIndex cell = view->model()->index(row, w.column);
    selection.select(cell, cell);
  }
  view->selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
  int value = 0;
  for (auto _ : state) {
    if (!w.window->StoreIntoSelection(QString::number(1000000 + value++))) {
      state.SkipWithError("not stored");
    }
    QCoreApplication::processEvents();
  }
  state.counters["cells"] = static_cast<double>(rows.size());
}
BENCHMARK(BM_StoreIntoSelection)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same change through the session alone: each object shown, its line
// set, all written as one step.
void BM_SessionWriteAll(benchmark::State& state) {
  OpenWindow& w = TheWindow();
  Session& s = TheSession();
  const std::vector<int> rows = EditableRows(w);
  std::vector<std::pair<std::uint32_t, std::size_t>> cells;
  for (const int row : rows) {
    const TableModel::CellTarget target = w.window->Model()->Target(row, w.column);
    cells.emplace_back(target.Record, target.Line);
  }
  int value = 0;
  for (auto _ : state) {
    const std::string text = std::to_string(2000000 + value++);
    std::vector<ObjectDraft> drafts(cells.size());
    for (std::size_t i = 0; i < cells.size(); ++i) {
      if (!s.form->Session.Show(cells[i].first, &drafts[i]).ok() ||
          !SetLineValue(drafts[i], s.form->Session.Db().FieldList, cells[i].second, text).ok()) {
        state.SkipWithError("not set");
      }
    }
    SessionChange change;
    if (!s.form->Session.WriteAll(drafts, &change).ok()) state.SkipWithError("not written");
    benchmark::DoNotOptimize(change.Objects.data());
  }
  state.counters["cells"] = static_cast<double>(cells.size());
}
BENCHMARK(BM_SessionWriteAll)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace dbe::bench

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  dbe::bench::the_window.reset();
  dbe::bench::the_session.reset();  // the main window, and the table with it
  return 0;
}
