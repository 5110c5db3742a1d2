// dbtool's export, import and diff against the core operations that bound
// them, on a generated data base of 200,000 objects (flushes to disk
// excluded on both sides).
//
// Targets: export --format json and import each within 3 x (load + save) of
// the same data base; diff of two such data bases within 2 x loading both.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <sstream>

#include "catalogue/value_forms.h"
#include "db/load_database.h"
#include "db/save_database.h"
#include "support/bench_folder.h"
#include "tool/diff_command.h"
#include "tool/export_command.h"
#include "tool/import_command.h"
#include "tool/json_import.h"

namespace dbe::bench {
namespace {

constexpr std::uint32_t kObjects = 200000;

class NullBuffer : public std::streambuf {
 protected:
  int overflow(int c) override { return c; }
  std::streamsize xsputn(const char*, std::streamsize n) override { return n; }
};

struct Run {
  NullBuffer null;
  std::ostream out{&null};
  std::ostringstream err;
  NoSyncFileSystem fs;
  ToolContext ctx;
  explicit Run(const std::string& folder) : fs(folder), ctx{fs, folder, out, err} {}
};

void LoadAndSave(FileSystem& fs, benchmark::State& state) {
  DataBase db(fs);
  if (LoadDataBase(db, "")) state.SkipWithError(db.LoadError.English().c_str());
  if (!SaveDataBase(db, "").ok()) state.SkipWithError("save");
}

void BM_LoadAndSave(benchmark::State& state) {
  NoSyncFileSystem fs(CopyOfDemo(kObjects, "load-save"));
  for (auto _ : state) LoadAndSave(fs, state);
}
BENCHMARK(BM_LoadAndSave)->Unit(benchmark::kMillisecond);

void BM_ExportJson(benchmark::State& state) {
  Run run(DemoFolder(kObjects));
  for (auto _ : state) {
    if (ExportCommand(run.ctx, {"json", "export.json"}) != kExitOk) {
      state.SkipWithError(run.err.str().c_str());
    }
  }
  state.counters["json_MiB"] =
      static_cast<double>(FileSize(DemoFolder(kObjects) + "/export.json")) / (1 << 20);
}
BENCHMARK(BM_ExportJson)->Unit(benchmark::kMillisecond);

void BM_ImportJson(benchmark::State& state) {
  const std::string folder = CopyOfDemo(kObjects, "import");
  Run run(folder);
  if (ExportCommand(run.ctx, {"json", "export.json"}) != kExitOk) {
    state.SkipWithError(run.err.str().c_str());
  }
  for (auto _ : state) {
    if (ImportCommand(run.ctx, {"export.json"}) != kExitOk) {
      state.SkipWithError(run.err.str().c_str());
    }
  }
}
BENCHMARK(BM_ImportJson)->Unit(benchmark::kMillisecond);

// The reading of the text alone, held in memory: no file system on either
// side, so that the figure shows the reader and the record building.
void BM_ReadJsonImport(benchmark::State& state) {
  const std::string folder = CopyOfDemo(kObjects, "import-memory");
  Run run(folder);
  if (ExportCommand(run.ctx, {"json", "export.json"}) != kExitOk) {
    state.SkipWithError(run.err.str().c_str());
    return;
  }
  MemoryImage text;
  if (!run.fs.ReadWholeFile("export.json", UINT64_MAX, &text).ok()) {
    state.SkipWithError("cannot read the export");
    return;
  }
  const std::string_view json(reinterpret_cast<const char*>(text.Data()), text.Size());
  DataBase loaded(run.fs);
  if (LoadDataBase(loaded, "")) state.SkipWithError(loaded.LoadError.English().c_str());
  for (auto _ : state) {
    DataBase target(run.fs);
    target.FieldList = loaded.FieldList;
    if (!ReadJsonImport(json, target).ok()) state.SkipWithError("the export does not import");
  }
}
BENCHMARK(BM_ReadJsonImport)->Unit(benchmark::kMillisecond);

// A copy in which every 100th object has a changed value and every 1000th
// another name (so it is removed and added).
const std::string& EditedCopy() {
  static const std::string folder = [] {
    const std::string copy = CopyOfDemo(kObjects, "edited");
    NoSyncFileSystem fs(copy);
    DataBase db(fs);
    if (LoadDataBase(db, "")) std::abort();
    TGXObject object;
    for (std::uint32_t i = 0; i < db.RecCount(); i += 100) {
      TRec& rec = db.Recs[i];
      if (i % 1000 == 0) rec.Name[0] ^= 1;
      if (!DecodeObject(object, *db.DatImage, rec.Offset, rec.Size).ok()) std::abort();
      if (object.Fields.empty()) continue;
      StoreLineValue(object.Fields[0], "1", db.FieldList);
      if (!EncodeObject(object, *db.DatImage, &rec.Offset, &rec.Size).ok()) std::abort();
    }
    if (!SaveDataBase(db, "").ok()) std::abort();
    return copy;
  }();
  return folder;
}

void LoadBoth(FileSystem& a, FileSystem& b, benchmark::State& state) {
  DataBase da(a), db(b);
  if (LoadDataBase(da, "") || LoadDataBase(db, "")) state.SkipWithError("load");
}

void BM_LoadBoth(benchmark::State& state) {
  PosixFileSystem a(DemoFolder(kObjects));
  PosixFileSystem b(EditedCopy());
  for (auto _ : state) LoadBoth(a, b, state);
}
BENCHMARK(BM_LoadBoth)->Unit(benchmark::kMillisecond);

void BM_Diff(benchmark::State& state) {
  Run run(DemoFolder(kObjects));
  const std::string other = EditedCopy();
  for (auto _ : state) {
    if (DiffCommand(run.ctx, {other}) != kExitFindings) state.SkipWithError(run.err.str().c_str());
  }
}
BENCHMARK(BM_Diff)->Unit(benchmark::kMillisecond);

// The targets as ratios, each command timed in turn with what bounds it in
// the same iterations rather than in benchmarks run a minute apart. On a
// machine whose speed drifts (a shared virtual one), the ratio still varies
// from one repetition to the next: take the median of several.
template <typename Bound, typename Command>
void RatioToBound(benchmark::State& state, Bound bound, Command command) {
  using Clock = std::chrono::steady_clock;
  Clock::duration bound_time{}, command_time{};
  for (auto _ : state) {
    const Clock::time_point start = Clock::now();
    bound();
    const Clock::time_point between = Clock::now();
    command();
    bound_time += between - start;
    command_time += Clock::now() - between;
  }
  const auto ms = [&](Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count() /
           static_cast<double>(state.iterations());
  };
  state.counters["bound_ms"] = ms(bound_time);
  state.counters["command_ms"] = ms(command_time);
  state.counters["ratio"] = ms(command_time) / ms(bound_time);
}

// Target: 3.
void BM_ExportOverLoadAndSave(benchmark::State& state) {
  NoSyncFileSystem fs(CopyOfDemo(kObjects, "load-save"));
  Run run(DemoFolder(kObjects));
  RatioToBound(
      state, [&] { LoadAndSave(fs, state); },
      [&] {
        if (ExportCommand(run.ctx, {"json", "export.json"}) != kExitOk) {
          state.SkipWithError(run.err.str().c_str());
        }
      });
}
BENCHMARK(BM_ExportOverLoadAndSave)->Unit(benchmark::kMillisecond)->MinTime(2);

// Target: 3.
void BM_ImportOverLoadAndSave(benchmark::State& state) {
  NoSyncFileSystem fs(CopyOfDemo(kObjects, "load-save"));
  Run run(CopyOfDemo(kObjects, "import"));
  if (ExportCommand(run.ctx, {"json", "export.json"}) != kExitOk) {
    state.SkipWithError(run.err.str().c_str());
  }
  RatioToBound(
      state, [&] { LoadAndSave(fs, state); },
      [&] {
        if (ImportCommand(run.ctx, {"export.json"}) != kExitOk) {
          state.SkipWithError(run.err.str().c_str());
        }
      });
}
BENCHMARK(BM_ImportOverLoadAndSave)->Unit(benchmark::kMillisecond)->MinTime(2);

// Target: 2.
void BM_DiffOverLoadingBoth(benchmark::State& state) {
  PosixFileSystem a(DemoFolder(kObjects));
  PosixFileSystem b(EditedCopy());
  Run run(DemoFolder(kObjects));
  const std::string other = EditedCopy();
  RatioToBound(
      state, [&] { LoadBoth(a, b, state); },
      [&] {
        if (DiffCommand(run.ctx, {other}) != kExitFindings) {
          state.SkipWithError(run.err.str().c_str());
        }
      });
}
BENCHMARK(BM_DiffOverLoadingBoth)->Unit(benchmark::kMillisecond)->MinTime(2);

}  // namespace
}  // namespace dbe::bench

BENCHMARK_MAIN();
